// The resource selection window: it starts on the resource to be replaced
// (on the last one for a key that no resource has), its navigator moves the
// current resource and OK takes it; without a session its grid is empty.

#include "projectdb/qt/select_resource_form.h"

#include "projectdb/component_fixture.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

// Runs the resource selection window modally over a project with two resources, the fixture's own
// and one named Second. In each test a prompt script is set up first, then a form gets the data
// module and, where needed, a key; exec opens it and the script's step works its controls. Look
// copies what the window shows into a TShown, so that the checks can be made after the window has
// closed. The order of the two rows is not assumed; the tests derive it from what is shown.
class SelectResourceTest : public test::ProjectComponentTest {
protected:
    void SetUp() override {
        ProjectComponentTest::SetUp();
        Second = NewResource("Second");
        Connect();
    }

    std::int64_t Second = 0;
};

// What the window shows: key label, current grid row, the two fields.
struct TShown {
    QString Key;
    // Below the -1 that an invalid index gives, so a TShown never filled differs from a grid
    // without a current row.
    int Row = -2;
    int Rows = 0;
    QString ResourceKey;
    QString Description;
};

TShown Look(QWidget& form) {
    auto* grid = FindChild<QTableView>(form, "DBGrid");
    // The values stand in the order of the fields of TShown. A grid without a model counts as
    // having no rows, which lets the test without a session look at it too.
    return {FindChild<QLabel>(form, "lbKeyToReplace")->text(), grid->currentIndex().row(),
            grid->model() ? grid->model()->rowCount() : 0,
            FindChild<QLineEdit>(form, "edResourceKey")->text(),
            FindChild<QLineEdit>(form, "edDescription")->text()};
}

TEST_F(SelectResourceTest, AnUnknownKeyEndsOnTheLastResourceAndTheNavigatorMoves) {
    std::vector<TShown> shown;
    TPromptScript script({{"SelectResource", [&](QWidget& form) {
                               shown.push_back(Look(form));
                               FindChild<QPushButton>(form, "First")->click();
                               shown.push_back(Look(form));
                               // From row 0, Next goes to row 1 and the first Prior back to 0; the
                               // second finds no row before it.
                               FindChild<QPushButton>(form, "Next")->click();
                               FindChild<QPushButton>(form, "Prior")->click();
                               FindChild<QPushButton>(form, "Prior")->click();  // stays
                               shown.push_back(Look(form));
                               FindChild<QPushButton>(form, "btnOK")->click();
                           }}});
    TSelectResource form;
    form.SetDataModule(&Data);
    form.SetKeyToReplace("4711");
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Key, "4711");
    EXPECT_EQ(shown[0].Rows, 2);
    EXPECT_EQ(shown[0].Row, 1);
    // Either resource may come last, so the expected keys follow from what is shown: if the last
    // is Second, the first row must hold Resource.
    const QString last = shown[0].ResourceKey;
    EXPECT_TRUE(last == QString::number(Resource) || last == QString::number(Second));
    const QString first = last == QString::number(Resource) ? QString::number(Second)
                                                            : QString::number(Resource);
    EXPECT_EQ(shown[0].Description, last == QString::number(Second) ? "Second" : "Res");
    EXPECT_EQ(shown[1].Row, 0);
    EXPECT_EQ(shown[1].ResourceKey, first);
    EXPECT_EQ(shown[2].Row, 0);
    EXPECT_EQ(form.SelectedResource(), first.toInt());
}

TEST_F(SelectResourceTest, TheKeyToBeReplacedIsTheStartAndAGridClickChoosesAnother) {
    TShown start;
    TShown clicked;
    TPromptScript script({{"SelectResource", [&](QWidget& form) {
                               start = Look(form);
                               auto* grid = FindChild<QTableView>(form, "DBGrid");
                               // Takes the other of the two rows: 1 when the window started on 0,
                               // otherwise 0. The fields are read straight afterwards, so they
                               // must follow the current row at once.
                               grid->setCurrentIndex(
                                   grid->model()->index(start.Row == 0 ? 1 : 0, 1));
                               clicked = Look(form);
                               FindChild<QPushButton>(form, "btnOK")->click();
                           }}});
    TSelectResource form;
    form.SetDataModule(&Data);
    form.SetKeyToReplace(std::to_string(Resource));
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(start.ResourceKey, QString::number(Resource));
    EXPECT_EQ(start.Description, "Res");
    EXPECT_EQ(clicked.ResourceKey, QString::number(Second));
    EXPECT_EQ(clicked.Description, "Second");
    EXPECT_EQ(form.SelectedResource(), Second);
}

TEST_F(SelectResourceTest, WithoutASessionTheGridIsEmptyAndCancelTakesNothing) {
    Commands.Closeproject();
    // Drops the lines recorded up to here, so that the one message expected below comes from the
    // window.
    Lines.clear();
    Data.OnMessages = test::RecordMessages(Lines);
    TShown shown;
    TPromptScript script({{"SelectResource", [&](QWidget& form) {
                               shown = Look(form);
                               FindChild<QPushButton>(form, "btnCancel")->click();
                           }}});
    TSelectResource form;
    form.SetDataModule(&Data);
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_EQ(shown.Rows, 0);
    EXPECT_EQ(shown.ResourceKey, "");
    EXPECT_EQ(form.SelectedResource(), -1);
    EXPECT_EQ(Lines,
              (std::vector<test::TMessageLine>{{flInfo, "No ZELK - Session available...."}}));
}

}  // namespace
}  // namespace zelk
