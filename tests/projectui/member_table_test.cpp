/*
 * Checks the member table against a real project database: the rows and memo texts it shows, the
 * change of a member's resource, and the outcome of an export. The tests build a TMemberTable on
 * the fixture's Data and call FormShow before they use the rows, because the dataset is filled
 * from there. Messages of the table are collected in Sent and their senders in Senders, so a test
 * can compare both text and origin. The dialogs for choosing a resource and an export target are
 * replaced by callbacks whose answers the test sets.
 */
#include "projectui/tables/member_table.h"

#include "projectdb/member_library.h"
#include "projectui/table_frames_fixture.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::TMessageLine;

using MemberTableTest = test::TableFrameTest;

TEST_F(MemberTableTest, BrowseModusOnTheStatusLineAndNothingShownWithoutAProject) {
    std::vector<TMessageLine> status;
    TMemberTable table(&Data, [&](TProjectMsgFlags kind, const std::string& text) {
        status.push_back({kind, text});
    });
    // The message comes from the constructor itself, before FormShow has run.
    EXPECT_EQ(status, (std::vector<TMessageLine>{{flInfo, "Browse Modus"}}));
    TMemberTable quiet(&Data);  // no status line: nothing to report to

    Data.Disconnect();
    // Both lists are emptied so that the comparisons below see exactly the one message that
    // FormShow sends.
    Sent.clear();
    Senders.clear();
    EXPECT_FALSE(table.FormShow());
    EXPECT_EQ(Sent, (std::vector<TMessageLine>{{flInfo, "No ZELK - Session available...."}}));
    EXPECT_EQ(Senders, std::vector<void*>{&table});
    EXPECT_EQ(table.DataSet(), nullptr);

    // A table built without a TDBZelkData has no project to work on, so each of these entry points
    // has to notice that by itself.
    TMemberTable none;
    test::ExpectEachNeedsTheComponent({
        [&] { none.FormShow(); },
        [&] { none.ViewGraphicActionExecute(); },
        [&] { none.ViewResourceActionExecute(); },
        [&] { none.btnExportMemberClick(); },
        [&] { none.frmLMDSpeedButton2Click(); },
        [&] { none.Post(); },
    });
}

TEST_F(MemberTableTest, TheMemoShowsTheTextColumnsAsStored) {
    // Latin-1 bytes, CR LF and a line without its break, as the build stores them.
    const std::string declaration = "VAR\r\n  Z\xE4hler : INT;\r\nEND_VAR";
    // The values are bound in the order of the question marks, with the key last. The graphic
    // column is not set, which gives the null case below.
    Run("UPDATE MEMBER SET DECLARATION = ?, STRUCTURE = ?, IMPLEMENTATION = ?, "
        "LANGUAGEDEFINITIONS = ? WHERE SERIALNO = ?",
        {declaration, std::string("[Net]\n"), std::string("x := 1;"),
         std::string("[ST]\r\nA=1\r\n"), std::int64_t{Member}});
    Connect();
    TMemberTable table(&Data);
    table.FormShow();
    ASSERT_EQ(table.DataSet()->RecordCount(), 1);

    // The pointer to member lets one table run through all the views, so each case starts with the
    // memo text left by the case before it.
    struct TCase {
        void (TMemberTable::*View)();
        std::string Shown;
    };
    const TCase cases[] = {
        {&TMemberTable::ViewDeclarationActionExecute, declaration},
        {&TMemberTable::ViewGraphicActionExecute, ""},  // null
        {&TMemberTable::ViewStuctureActionExecute, "[Net]\n"},
        {&TMemberTable::ViewImplementationActionExecute, "x := 1;"},
        {&TMemberTable::ViewLanguageDefsExecute, "[ST]\r\nA=1\r\n"},
        {&TMemberTable::ViewGraphicActionExecute, ""},
    };
    // The graphic view comes twice on purpose: the second time the memo still holds the language
    // definitions, so a null column must clear the text and not merely leave it alone.
    for (const TCase& c : cases) {
        (table.*c.View)();
        EXPECT_EQ(table.Memo, c.Shown);
    }
}

TEST_F(MemberTableTest, FetchMemberOrdersByNameOrByType) {
    AddMember("Alpha", etFunction);
    AddMember("Beta", etTypeProgram);
    AddMember("Delta", etTypeStructure);
    TMemberTable table(&Data);
    table.FormShow();
    // Conveyor is the member that the fixture brings along; the three others are added above.
    EXPECT_EQ(Column(*table.DataSet(), "MEMBER"),
              (std::vector<std::string>{"Alpha", "Beta", "Conveyor", "Delta"}));

    table.Order = moType;
    // The click fetches the rows again in the order chosen just before.
    table.frmLMDSpeedButton2Click();
    // Sorting goes by the stored type text, so "Prap FB" comes before "Program". By name, Beta,
    // the program, would stand before Conveyor.
    EXPECT_EQ(Column(*table.DataSet(), "MEMBERTYPE"),
              (std::vector<std::string>{"Function (FC)", "Prap FB (Type)", "Program (Type)",
                                        "Structure (Type)"}));
    table.Order = moName;
    table.frmLMDSpeedButton2Click();
    EXPECT_EQ(Column(*table.DataSet(), "MEMBER").front(), "Alpha");
}

TEST_F(MemberTableTest, ShowResourceSetsTheChosenKeyForTheNavigatorToPost) {
    const std::int32_t other = Data.Members().InsertInResource(
        static_cast<std::int32_t>(Configuration), 1, "Other", "/x", ptEntry, Lng_C);
    TMemberTable table(&Data);
    std::vector<std::int32_t> replaced;
    // An empty answer stands for a cancelled dialog, and a key for the resource that was picked.
    std::optional<std::int32_t> answer;
    table.SelectResourceDialog = [&](TDBZelkData& data, std::int32_t old) {
        EXPECT_EQ(&data, &Data);
        replaced.push_back(old);
        return answer;
    };
    table.FormShow();
    EXPECT_FALSE(table.ViewResourceActionExecute());  // cancelled
    // Cancelling must not open an edit, or a later post would write a record nobody changed.
    EXPECT_EQ(table.DataSet()->State(), dsBrowse);

    answer = other;
    EXPECT_TRUE(table.ViewResourceActionExecute());
    // The action only puts the new key into the edit buffer; the record is written by Post.
    EXPECT_EQ(table.DataSet()->State(), dsEdit);
    EXPECT_EQ(table.DataSet()->AsInteger("RESOURCEKEY"), other);
    // The dialog gets the member's present resource as the old key. It is the same both times
    // because the cancelled call changed nothing.
    EXPECT_EQ(replaced, (std::vector<std::int32_t>{static_cast<std::int32_t>(Resource),
                                                   static_cast<std::int32_t>(Resource)}));
    ASSERT_TRUE(table.Post());
    EXPECT_TRUE(Sent.empty());
    // The key is read back by a query after the disconnect, not from the table's dataset, so it
    // shows what was really stored.
    Data.Disconnect();
    EXPECT_EQ(Value("SELECT RESOURCEKEY FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{Member}}),
              std::to_string(other));
}

TEST_F(MemberTableTest, AFailingPostIsReportedAndKeepsTheEdit) {
    TMemberTable table(&Data);
    // No resource with the key 9999 is created here, so the database refuses the record.
    table.SelectResourceDialog = [](TDBZelkData&, std::int32_t) {
        return std::optional<std::int32_t>(9999);
    };
    table.FormShow();
    ASSERT_TRUE(table.ViewResourceActionExecute());
    EXPECT_FALSE(table.Post());
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Sent.front().Kind, flError);
    EXPECT_EQ(Senders.front(), &table);
    // The edit stays open after the failure, so the user can correct the value or drop it; Cancel
    // then brings back the old key.
    EXPECT_EQ(table.DataSet()->State(), dsEdit);
    table.Cancel();
    EXPECT_EQ(table.DataSet()->AsInteger("RESOURCEKEY"), Resource);
}

TEST_F(MemberTableTest, ExportReportsWhatItCameTo) {
    // The file names are appended directly to this path, so it needs the closing slash.
    const std::string library = Folder.File("library") + "/";
    std::filesystem::create_directory(library);
    AddVariable(Member, "On");
    const std::int32_t empty = AddMember("Empty");  // no variables: its export fails
    // A member of an older project without resource.
    Data.Disconnect();
    // The orphan's resource key 0 refers to no resource, so the constraint has to go before the
    // row can be inserted.
    Run("ALTER TABLE MEMBER DROP CONSTRAINT FK_M_RESOURCEKEY");
    Run("INSERT INTO MEMBER (SERIALNO, MEMBER, MEMBERTYPE, RESOURCEKEY, TYPEKEY) "
        "VALUES (900, 'Orphan', 'Prap FB (Type)', 0, 900)");
    Connect();

    int asked = 0;
    bool answer = true;
    // The callback stands in for the export dialog: it fills in name and folder through the
    // references, and returning false means cancel.
    Data.Library().ExportDialog = [&](TDBZelkData&, const std::string&, std::string& name,
                            std::string& folder) {
        ++asked;
        name = "Lib";
        folder = library;
        return answer;
    };
    TMemberTable table(&Data);
    table.FormShow();
    // Moves the dataset to the named member, since the export works on the current row, and
    // empties Sent so that only this export's messages remain.
    auto exportMember = [&](const std::string& name) {
        EXPECT_TRUE(table.DataSet()->Locate("MEMBER", name)) << name;
        Sent.clear();
        return table.btnExportMemberClick();
    };

    EXPECT_EQ(exportMember("Orphan"), eoNotExported);
    // The missing resource is found before the dialog would open, so the user is not asked for a
    // target in vain.
    EXPECT_EQ(asked, 0);
    // The library's current member is set even though nothing is exported.
    EXPECT_EQ(Data.Library().CurrentMemberID, 900);
    EXPECT_EQ(table.ExportReport, "[Warning] Member \"Orphan\" has no resource: nothing exported!");
    EXPECT_EQ(Sent, (std::vector<TMessageLine>{{flWarning, table.ExportReport}}));
    EXPECT_EQ(Senders.back(), &table);
    EXPECT_TRUE(std::filesystem::is_empty(library));

    answer = false;
    EXPECT_EQ(exportMember("Conveyor"), eoCancelled);
    EXPECT_EQ(table.ExportReport, "Cancel...");
    EXPECT_EQ(Sent.back(), (TMessageLine{flInfo, "Cancel..."}));
    EXPECT_TRUE(std::filesystem::is_empty(library));

    answer = true;
    EXPECT_EQ(exportMember("Conveyor"), eoWritten);
    EXPECT_EQ(Data.Library().CurrentMemberID, Member);
    EXPECT_EQ(table.ExportReport,
              "[Info] Member \"Conveyor\" exported to " + library + "Lib_VAR.txt");
    EXPECT_EQ(Sent.back(), (TMessageLine{flInfo, table.ExportReport}));
    for (const char* file : {"Lib_VAR.txt", "Lib.mtx", "Lib.prap"})
        EXPECT_TRUE(std::filesystem::exists(library + file)) << file;

    // The answer is queued before the export starts, because the warning box appears in the middle
    // of it.
    Ui.Answer(mrOk);  // the warning that it has no variables
    EXPECT_EQ(exportMember("Empty"), eoFailed);
    EXPECT_EQ(Data.Library().CurrentMemberID, empty);
    EXPECT_EQ(table.ExportReport, "[Error] Member \"Empty\" not exported!");
    EXPECT_EQ(Sent.back(), (TMessageLine{flError, table.ExportReport}));
    // Three dialogs were shown: for the cancelled export, the written one and the failing one. The
    // orphan did not get that far.
    EXPECT_EQ(asked, 3);
}

}  // namespace
}  // namespace zelk
