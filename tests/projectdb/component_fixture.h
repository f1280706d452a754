#pragma once
// A project database made by the fixture of project_db_fixture.h, and a
// component under test that logs in to it as the design environment does:
// connection fields first, then LoadStandardDataBase.

#include "projectdb/db_zelk_data.h"
#include "projectdb/project_db_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zelk::test {

struct TMessageLine {
    TProjectMsgFlags Kind;
    std::string Text;
    bool operator==(const TMessageLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TMessageLine& line) {
    return out << static_cast<int>(line.Kind) << ":" << line.Text;
}

class ComponentTest : public ProjectDbTest {
protected:
    void SetUp() override {
        ProjectDbTest::SetUp();
        Data.OnMessages = [this](TProjectMsgFlags kind, const std::string& text, void* sender) {
            Lines.push_back({kind, text});
            EXPECT_EQ(sender, &Data);
        };
    }

    // Fills the connection fields and connects with them.
    bool Login(const std::string& user, TProtocol protocol = Local,
               const std::string& password = "pw") {
        Data.UserName = user;
        Data.Password = password;
        Data.DatabaseName = Path;
        Data.AliasName = "project";
        Data.ServerName = "Local_Server";
        Data.Protocol = protocol;
        return Data.LoadStandardDataBase(Data.DatabaseName, Data.UserName, Data.Password,
                                         Data.ServerName, Data.Protocol);
    }

    std::vector<TMessageLine> Lines;
    TDBZelkData Data;
};

}  // namespace zelk::test
