#pragma once
// The project of the component fixture ("Conf" with "Res" and its member
// "Conveyor") for the table frames: messages recorded with their sender, and
// the stored texts read from outside with isql-fb.

#include "projectdb/component_fixture.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zelk::test {

// Each operation of a frame without its component raises "DataModule not
// initialized!".
inline void ExpectEachNeedsTheComponent(const std::vector<std::function<void()>>& operations) {
    for (std::size_t i = 0; i < operations.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            operations[i]();
            ADD_FAILURE() << "nothing raised";
        } catch (const EAccessViolation& e) {
            EXPECT_EQ(e.Message(), "DataModule not initialized!");
        }
    }
}

class TableFrameTest : public SenderComponentTest {
protected:
    void SetUp() override {
        SenderComponentTest::SetUp();
        Configuration = std::stoll(
            Value("SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = ?", {Resource}));
    }

    // Logs in again (rows written from outside are seen), nothing sent yet.
    void Connect() {
        VariableComponentTest::Connect();
        Sent.clear();
        Senders.clear();
    }

    // One text column of each row of the table (key order) as isql-fb shows
    // it: "[" text "]" with CR and LF spelt \r and \n, or NULL. The
    // component and the fixture's attachment are closed for it; the
    // component logs in again afterwards.
    std::vector<std::string> Stored(const std::string& table, const std::string& column) {
        Data.Disconnect();
        Db.Detach();
        const std::string output = RunIsql(
            Folder, Path,
            "SELECT COALESCE('[' || REPLACE(REPLACE(CAST(" + column +
                " AS VARCHAR(2000)), ASCII_CHAR(13), '\\r'), ASCII_CHAR(10), '\\n') || ']', "
                "'NULL') AS STOREDTEXT FROM " + table + " ORDER BY SERIALNO;");
        Db.Attach(Path);
        Connect();
        return ListValues(output, "STOREDTEXT");
    }

    std::int64_t Configuration = 0;
};

}  // namespace zelk::test
