#pragma once
// A project database made by the fixture of project_db_fixture.h, and a
// component under test that logs in to it as the design environment does:
// connection fields first, then LoadStandardDataBase.

#include "projectdb/db_zelk_data.h"
#include "projectdb/db_zelk_project.h"
#include "projectdb/message_recorder.h"
#include "projectdb/project_db_fixture.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace zelk::test {

// The values of a reader's column, in its order.
inline std::vector<std::string> Column(const TWorkQuery& query, const std::string& name) {
    std::vector<std::string> values;
    for (int row = 0; row < query.RecordCount(); ++row)
        values.push_back(query.FieldByName(row, name));
    return values;
}

// A field of a store's typed rows, as text, in their order.
template <class Row, class Field>
std::vector<std::string> Column(const std::vector<Row>& rows, Field field) {
    std::vector<std::string> values;
    for (const Row& row : rows) {
        if constexpr (std::is_convertible_v<std::invoke_result_t<Field, const Row&>, std::string>)
            values.push_back(field(row));
        else
            values.push_back(std::to_string(field(row)));
    }
    return values;
}

// A text as the lines a member text is written from.
inline TStringList TextLines(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    return lines;
}

// The member's STRUCTURE as the component reads it.
inline std::string ReadStructure(TDBZelkData& data, std::int32_t member) {
    TStringList lines;
    data.MemberTexts().GetStructurefile(member, lines);
    return lines.Text();
}

class ComponentTest : public ProjectDbTest {
protected:
    void SetUp() override {
        ProjectDbTest::SetUp();
        Data.OnMessages = RecordMessagesFrom(&Data, Lines);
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
    // The open, new and close commands over it.
    TProjectCommands Commands{Data};
};

// A project with the resource "Res" and its member "Conveyor", and the
// component logged in to it as the owner, nobody holding pending changes.
class ProjectComponentTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        Resource = NewResource();
        Member = static_cast<std::int32_t>(NewMember("Conveyor", Resource));
        Connect();
    }

    // The component reads in the snapshot of its login: rows written from
    // outside are seen after connecting again.
    void Connect() {
        Data.Disconnect();
        ASSERT_TRUE(Login("OWNER"));
        Data.SetLockMode(lmUnlocked);
        Lines.clear();
    }

    std::int64_t Resource = 0;
    std::int32_t Member = 0;
};

// The same, with questions answered from a script, and members and
// variables made through the component.
class VariableComponentTest : public ProjectComponentTest {
protected:
    std::int32_t AddMember(const std::string& name, TMemberType type = etTypePrapFB,
                           std::int32_t parent = 0, std::int32_t typeKey = 0) {
        return Data.Members().InsertInMember(name, "", type, static_cast<std::int32_t>(Resource), 0, 0,
                                   parent, typeKey);
    }
    // A new access variable with its use in the member; the variables key.
    std::int32_t AddVariable(std::int32_t member, const std::string& name,
                             TListType listType = ltVar, std::int32_t listIndex = -1,
                             TStorageType usage = ioIn, const std::string& address = "",
                             const std::string& dataType = "BOOL") {
        return Data.Variables().InsertInVariables(name, "comment", address, "", "", dataType, false,
                                                  usage, member, false, listIndex, listType,
                                                  fcNotSpecified, -1, -1);
    }
    std::string AccessKeyOf(std::int32_t variable) {
        return Value("SELECT ACCESSKEY FROM VARIABLES WHERE SERIALNO = ?",
                     {std::int64_t{variable}});
    }

    TScriptedUserInteraction Ui;
};

// The same, each message recorded with its sender (windows and frames send
// as themselves).
class SenderComponentTest : public VariableComponentTest {
protected:
    void SetUp() override {
        VariableComponentTest::SetUp();
        Data.OnMessages = RecordMessages(Sent, &Senders);
    }

    // The values of a column over the rows of a data set, in order.
    static std::vector<std::string> Column(TProjectDataSet& rows, const std::string& field) {
        std::vector<std::string> values;
        for (rows.First(); !rows.Eof(); rows.Next())
            values.push_back(rows.FieldByName(field));
        return values;
    }

    std::vector<TMessageLine> Sent;
    std::vector<void*> Senders;
};

}  // namespace zelk::test
