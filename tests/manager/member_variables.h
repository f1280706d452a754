#pragma once
// The project of the component fixture with the member's variables read
// back from outside with isql-fb, as the variable import's tests look at
// what it wrote.

#include "projectdb/component_fixture.h"

#include <string>
#include <vector>

namespace zelk::test {

class MemberVariablesTest : public VariableComponentTest {
protected:
    // The member's variables as isql-fb reads them, in key order: name,
    // data type, address, initial value, measurement, comment, usage, kind.
    std::vector<std::string> Variables() {
        Data.Disconnect();
        Db.Detach();
        const std::string output = RunIsql(
            Folder, Path,
            "SELECT a.VARNAME || '|' || a.VARDATATYPE || '|' || COALESCE(a.VARADDRESS, '') || "
            "'|' || COALESCE(a.ACCESSINITIAL, '') || '|' || COALESCE(a.MEASUREMENT, '') || '|' "
            "|| COALESCE(v.VARLISTCOMMENT, '') || '|' || v.VARSTORAGETYPE || '|' || v.KINDOF "
            "AS IMPORTED FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
            "WHERE v.MEMBERKEY = " + std::to_string(Member) + " ORDER BY v.SERIALNO;");
        Db.Attach(Path);
        Connect();
        return ListValues(output, "IMPORTED");
    }
};

}  // namespace zelk::test
