#pragma once
// A project database in which the tests of the project check plant their
// defects through the component, the check over it with every line it
// writes recorded, and the database read back from outside with isql-fb.

#include "manager/project_check.h"
#include "projectdb/component_fixture.h"
#include "shared/global_settings.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace zelk::test {

// A line of the check: its kind, its code and its text.
struct TCheckLine {
    TProjectMsgFlags Kind;
    std::int32_t Code;
    std::string Text;
    bool operator==(const TCheckLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TCheckLine& line) {
    return out << "{" << strProjectMsgFlags[line.Kind] << ", " << line.Code << ", \"" << line.Text
               << "\"}";
}

class ProjectCheckTest : public VariableComponentTest {
protected:
    void SetUp() override {
        VariableComponentTest::SetUp();
        Globals().Reset();
        Configuration = static_cast<std::int32_t>(std::stoll(
            Value("SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = ?", {Resource})));
        Check.OnMessage = [this](TProjectMsgFlags kind, const std::string& text,
                                 std::int32_t code, const TErrorReference& reference) {
            Output.push_back({kind, code, text});
            References.push_back(reference);
            // What the main window's message list shows of it.
            if ((kind != flHint || ShowHints) && (kind != flWarning || ShowWarnings))
                Shown.push_back(text);
        };
    }
    void TearDown() override { Globals().Reset(); }

    std::int32_t Add(const std::string& name, TMemberType type, std::int32_t parent = 0,
                     std::int32_t typeKey = 0) {
        const std::int32_t key = AddMember(name, type, parent, typeKey);
        EXPECT_GT(key, 0) << name;
        return key;
    }
    void SetTask(std::int32_t member, std::int32_t task) {
        Data.Session().ExecuteWriter("UPDATE MEMBER SET TASK = ? WHERE SERIALNO = ?",
                           {std::int64_t{task}, std::int64_t{member}});
    }
    // A new access variable used by the member; the variables key.
    std::int32_t Variable(std::int32_t member, const std::string& name, TStorageType usage,
                          const std::string& dataType = "BOOL", TListType listType = ltVar,
                          std::int32_t listIndex = -1, TFormulaType function = fcNotSpecified,
                          std::int32_t formula = -1) {
        const std::int32_t key = Data.Variables().InsertInVariables(
            name, name + " comment", "", "", "", dataType, false, usage, member, false, listIndex,
            listType, function, formula, -1);
        EXPECT_GT(key, 0) << name;
        return key;
    }
    // Binds the formal variable of the type in the member to the actual
    // variable, also when the member binds it already; the row's key.
    std::int32_t Bind(std::int32_t member, std::int32_t formal, std::int32_t actual,
                      std::int32_t type, std::int32_t localInstance = -1) {
        return static_cast<std::int32_t>(
            std::stoll(Data.Session().ExecuteWriter("EXECUTE PROCEDURE INSINSTANCES(?, ?, ?, ?, ?)",
                                          {std::int64_t{member}, std::int64_t{actual},
                                           std::int64_t{type}, std::int64_t{formal},
                                           std::int64_t{localInstance}})
                           .at(0)));
    }
    // Writes the number into section "S7" of the member's language
    // definitions.
    void SetS7Number(std::int32_t member, const std::string& ident, const std::string& number) {
        TStringList lines;
        lines.SetText("[S7]\r\n" + ident + "=" + number + "\r\n");
        ASSERT_TRUE(Data.MemberTexts().SetLanguageFile(member, lines));
    }

    void RunCheck() { Check.ShowEATroubleActionExecute(Configuration, Res()); }
    std::int32_t Res() const { return static_cast<std::int32_t>(Resource); }

    // The values of the column of a query run by isql-fb, with the component
    // and the fixture's connection detached meanwhile.
    std::vector<std::string> Isql(const std::string& query, const std::string& column) {
        Data.Disconnect();
        Db.Detach();
        const std::string output = RunIsql(Folder, Path, query);
        Db.Attach(Path);
        Connect();
        return ListValues(output, column);
    }

    // Only the findings among the lines (codes other than -1).
    std::vector<TCheckLine> Findings() const {
        std::vector<TCheckLine> findings;
        for (const TCheckLine& line : Output)
            if (line.Code != -1)
                findings.push_back(line);
        return findings;
    }

    std::int32_t Configuration = -1;
    TProjectCheck Check{Data};
    std::vector<TCheckLine> Output;
    std::vector<TErrorReference> References;
    // The router's choice to show hints and warnings, and the lines it shows.
    bool ShowHints = true;
    bool ShowWarnings = true;
    std::vector<std::string> Shown;
};

}  // namespace zelk::test
