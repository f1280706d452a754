// The command "Import Variable List" over a real project database: the rows
// the import window kept become variables of the member (read back with
// isql-fb), names already used update their variable, and an import that
// was cancelled or read nothing writes nothing.

#include "manager/import_var_list.h"

#include "manager/memory_workbook.h"
#include "manager/member_variables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace zelk {
namespace {

class ImportVarListTest : public test::MemberVariablesTest {
protected:
    void SetUp() override {
        MemberVariablesTest::SetUp();
        File = Folder.File("book.xls");
        std::ofstream(File) << "any";
        Book.Sheets = {test::ImportSheet()};
    }

    // The import window as the user runs it: "Work Book", the columns A to
    // G, "Reading" of the rows, then OK unless a question closed it.
    TModalResult RunWindow(TExcelImport& import) {
        Folders.push_back(import.DefaultDirectory());
        import.OpenWorkbook = test::MemoryOpener(Book);
        import.FileName = File;
        import.actWorkBookOpenExecute();
        test::ChooseColumnsAToG(import);
        import.FirstRow = First;
        import.LastRow = Last;
        import.actReadExecute();
        if (import.ModalResult == mrCancel)
            return mrCancel;
        import.actCloseConnectionExecute();
        return import.ModalResult;
    }
    bool Execute(std::int32_t member = -2) {
        return actImportVarListExecute(Data, member == -2 ? Member : member,
                                       static_cast<std::int32_t>(Resource),
                                       [this](TExcelImport& import) { return RunWindow(import); });
    }

    bool HasLine(const std::string& text) const {
        for (const test::TMessageLine& line : Lines)
            if (line.Text == text)
                return true;
        return false;
    }

    std::string File;
    test::TMemoryBook Book;
    int First = 1;
    int Last = 4;
    std::vector<std::string> Folders;
};

TEST_F(ImportVarListTest, RowsWithANameBecomeVariablesOfTheMember) {
    EXPECT_TRUE(Execute());
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
    EXPECT_FALSE(Data.InTransaction());
    EXPECT_EQ(Variables(),
              (std::vector<std::string>{
                  "Start|BOOL|E0.0|FALSE|S1|Start button|Input|Variable",
                  "Fuellstand_Max|INT||90|L7|Upper level|Local Static|Variable"}));
}

TEST_F(ImportVarListTest, ANameInUseUpdatesItsVariable) {
    // "Start" without an address gets the row's address only; "Level" with
    // one is renamed, retyped and re-addressed.
    AddVariable(Member, "Start", ltVar, -1, ioOut, "", "INT");
    AddVariable(Member, "Level", ltVar, -1, ioIn, "EW4", "BOOL");
    Book.Sheets = {{{"Start", "new comment", "BOOL", "", "Input", "E0.0", ""},
                    {"Level", "", "INT", "", "Input", "EW8", ""}}};
    Last = 2;
    EXPECT_TRUE(Execute());
    EXPECT_EQ(Variables(), (std::vector<std::string>{"Start|INT|E0.0|||comment|Output|Variable",
                                                     "Level|INT|EW8|||comment|Input|Variable"}));
}

TEST_F(ImportVarListTest, ARowThatCannotBeInsertedIsReportedAndTheNextFollows) {
    const std::string tooLong(70, 'N');
    Book.Sheets = {{{tooLong, "", "BOOL", "", "Input", "", ""},
                    {"Next", "", "BOOL", "", "Input", "", ""}}};
    Last = 2;
    EXPECT_TRUE(Execute());
    EXPECT_TRUE(HasLine("[Error] Variables not inserted!"));
    EXPECT_EQ(Variables(), (std::vector<std::string>{"Next|BOOL|||||Input|Variable"}));
}

TEST_F(ImportVarListTest, NothingReadOrACancelledImportWritesNothing) {
    // First row 5, last row 3.
    First = 5;
    Last = 3;
    EXPECT_FALSE(Execute());
    EXPECT_FALSE(Data.InTransaction());
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);

    // An empty data type: its question, then "no data type", Cancel there and Abort.
    Book.Sheets = {{{"Start", "", "BOOL", "", "Input", "", ""},
                    {"Motor", "", "", "", "Input", "", ""}}};
    First = 1;
    Last = 2;
    Ui.ClearShown();
    Ui.Answer(mrOk);      // found worksheets
    Ui.Answer(mrOk);      // the incorrect data type
    Ui.Answer(mrCancel);  // no data type
    Ui.Answer(mrAbort);   // the next step
    EXPECT_FALSE(Execute());
    ASSERT_EQ(Ui.Shown().size(), 4u);
    EXPECT_EQ(Ui.Shown()[1].Text.rfind("The incorrect data type \"\" has been inserted.", 0), 0u);
    EXPECT_EQ(Ui.Shown()[2].Text,
              std::string("There is no data type to the NAME \"Motor\"!") + ImportHintText);
    EXPECT_EQ(Ui.Shown()[3].Text, NextStepText);
    EXPECT_FALSE(Data.InTransaction());
    EXPECT_TRUE(Variables().empty());
}

TEST_F(ImportVarListTest, TheWindowStartsInTheResourcesRepository) {
    const std::string repository = Folder.Path().string() + "/";
    Run("UPDATE RESOURCE SET LOCALREPOSITORY = ? WHERE SERIALNO = ?", {repository, Resource});
    Connect();
    Execute();
    Run("UPDATE RESOURCE SET LOCALREPOSITORY = ? WHERE SERIALNO = ?",
        {Folder.File("gone") + "/", Resource});
    Connect();
    Execute();
    EXPECT_EQ(Folders, (std::vector<std::string>{
                           repository, std::filesystem::current_path().string() + "/"}));
}

TEST_F(ImportVarListTest, WithoutProjectOrMemberNoWindowIsShown) {
    EXPECT_FALSE(Execute(-1));
    Data.Disconnect();
    EXPECT_FALSE(Execute());
    EXPECT_TRUE(Folders.empty());
}

}  // namespace
}  // namespace zelk
