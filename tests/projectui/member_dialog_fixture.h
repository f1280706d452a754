#pragma once
// Projects for the member dialog: configurations with one resource of a
// chosen language each (with the resource's own MEMBER row, as the project
// tree has it) and members written from outside before the component logs
// in; every message recorded with its sender; boxes answered from a script.

#include "projectdb/component_fixture.h"
#include "projectui/member/member_dialog.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelk::test {

// A member dialog that records what OK hands to the write-back, and lets a
// test decide what the write-back does.
class TRecordingDialog : public TMemberDialog {
public:
    using TMemberDialog::TMemberDialog;

    void WriteBack() override {
        ++WriteBacks;
        if (OnWriteBack)
            OnWriteBack(*this);
    }
    void UpDateDescription() override { ++DescriptionUpdates; }

    std::function<void(TRecordingDialog&)> OnWriteBack;
    int WriteBacks = 0;
    int DescriptionUpdates = 0;
};

class MemberDialogTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        Data.OnMessages = RecordMessages(Sent, &Senders);
    }
    void TearDown() override {
        Globals().Reset();
        ComponentTest::TearDown();
    }

    struct TResourceKeys {
        std::int32_t Resource = -1;
        std::int32_t Configuration = -1;
        // The resource's own MEMBER row.
        std::int32_t Member = -1;
    };

    // A configuration with a resource of the language; the resource's
    // MEMBER row is named like it and carries the definitions.
    TResourceKeys AddResource(const std::string& name, TLanguage language,
                              const std::string& definitions = "") {
        TResourceKeys keys;
        keys.Resource = static_cast<std::int32_t>(NewResource(name));
        Run("UPDATE RESOURCE SET LANGUAGE = ? WHERE SERIALNO = ?",
            {std::string(strLanguage[language]), std::int64_t{keys.Resource}});
        keys.Configuration = std::stoi(Value(
            "SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = ?", {std::int64_t{keys.Resource}}));
        keys.Member = AddMember(name, keys, etResource, -1, definitions);
        return keys;
    }
    // A member written from outside; a type key of 0 makes it its own type.
    std::int32_t AddMember(const std::string& name, const TResourceKeys& resource,
                           TMemberType kind, std::int32_t parent = -1,
                           const std::string& definitions = "", std::int32_t typeKey = 0) {
        const auto key = static_cast<std::int32_t>(
            NewKey("EXECUTE PROCEDURE INSMEMBER(?, ?, ?, ?, ?, ?, ?, ?)",
                   {name, std::string("about ") + name, std::string(strMemberType[kind]),
                    std::int64_t{resource.Resource}, std::int64_t{typeKey},
                    std::int64_t{++Position}, std::int64_t{0}, std::int64_t{parent}}));
        if (!definitions.empty())
            Run("UPDATE MEMBER SET LANGUAGEDEFINITIONS = ? WHERE SERIALNO = ?",
                {definitions, std::int64_t{key}});
        return key;
    }

    // Logs in as the owner, writers committing at once, nothing recorded yet.
    void Open() {
        ASSERT_TRUE(Login("OWNER"));
        Data.SetLockMode(lmUnlocked);
        Sent.clear();
        Senders.clear();
    }

    // Every row of MEMBER, RESOURCE and CONFIGURATION as isql-fb shows them.
    std::string ProjectRows() {
        return RunIsql(Folder, Path,
                       "SET BLOB ALL;\n"
                       "SELECT * FROM MEMBER ORDER BY SERIALNO;\n"
                       "SELECT * FROM RESOURCE ORDER BY SERIALNO;\n"
                       "SELECT * FROM CONFIGURATION ORDER BY SERIALNO;");
    }
    // A member's language definitions as another attachment reads them
    // ("<null>" for none).
    std::string DefinitionsSeenOutside(std::int32_t member) {
        const auto rows = Rows("SELECT LANGUAGEDEFINITIONS FROM MEMBER WHERE SERIALNO = ? AND "
                               "LANGUAGEDEFINITIONS IS NOT NULL",
                               {std::int64_t{member}});
        return rows.empty() ? "<null>" : rows.front().front();
    }

    std::vector<TMessageLine> Sent;
    std::vector<void*> Senders;
    TScriptedUserInteraction Ui;
    int Position = 0;
};

}  // namespace zelk::test
