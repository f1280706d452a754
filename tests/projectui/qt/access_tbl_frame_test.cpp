/*
 * Drives the real frame with simulated clicks and key strokes and checks the widgets, the stored
 * ACCESS rows, and the boxes and help calls the fixture records. A test stores its variables first
 * and then calls ShowFrame, which binds the frame to the data module and shows the grid. ClickRow
 * makes a variable current, Choose and Type edit its fields, and Click presses a button. The
 * project language is global, so it is set for each test and reset afterwards.
 */
#include "projectui/qt/access_tbl_frame.h"

#include "projectdb/component_fixture.h"
#include "shared/global_settings.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/qt/window_helpers.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

// The real frame over the component fixture's project ("Res" with the PRAP
// type "Conveyor"), shown offscreen with every access row.
class AccessTblFrameTest : public test::VariableComponentTest {
protected:
    void SetUp() override {
        VariableComponentTest::SetUp();
        Data.OnMessages = [](TProjectMsgFlags, const std::string&, void*) {};
        Globals().ProjectLanguage = Lng_Structured_Text;
    }
    // The order matters. The scroll callback calls through Frame, so it is removed before Frame
    // becomes null, and the frame is destroyed before the base class tears down the data module it
    // was given.
    void TearDown() override {
        Data.OnScrollAccessTable = nullptr;
        Frame.reset();
        Globals().Reset();
        VariableComponentTest::TearDown();
    }

    // Frame must exist before the scroll callback that uses it, and the callback is in place
    // before FormShow and ShowVariables, so a scroll raised while they run reaches the frame.
    // Showing it at a fixed size gives the grid a viewport to click in.
    void ShowFrame() {
        Data.Sets().GetMemberSelectSQL(Member);
        Frame = std::make_unique<TAccessTblFrame>();
        Frame->SetDataModule(&Data);
        // As the administration view has it: scrolling shows the usage.
        Data.OnScrollAccessTable = [this](void* sender) { Frame->DoOnScrollAccessTable(sender); };
        Frame->FormShow(Frame->Sender());
        Frame->ShowVariables();
        Frame->resize(900, 700);
        Frame->show();
    }
    // The call is qualified because this member hides the free function of the same name and would
    // otherwise call itself. The same holds for Click.
    template <class T>
    T& Child(const char* name) { return zelk::Child<T>(*Frame, name); }
    void Click(const char* button) { zelk::Click(*Frame, button); }
    QTableView& Grid() { return Child<QTableView>("frmDBGrid1"); }
    // The names in the grid, top to bottom.
    std::vector<std::string> GridNames() {
        QAbstractItemModel& model = *Grid().model();
        const int column = Data.Q_ACCESS().FieldIndex("VARNAME");
        std::vector<std::string> names;
        for (int row = 0; row < model.rowCount(); ++row)
            names.push_back(model.index(row, column).data().toString().toStdString());
        return names;
    }
    // Clicks the grid's row of the variable.
    void ClickRow(const std::string& name) {
        const std::vector<std::string> names = GridNames();
        // A name missing from the grid gives a row equal to the size, which the assertion rejects.
        // ASSERT leaves this helper but not the calling test, which then runs on.
        const auto row = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
        ASSERT_LT(row, static_cast<int>(names.size())) << name;
        QTableView& grid = Grid();
        const QModelIndex index = grid.model()->index(row, Data.Q_ACCESS().FieldIndex("VARNAME"));
        // visualRect is in viewport coordinates, so the row is scrolled into view first and the
        // click goes to the viewport, not to the grid widget.
        grid.scrollTo(index);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    }
    void Choose(const char* box, const std::string& text) {
        auto& combo = Child<QComboBox>(box);
        const int index = combo.findText(QString::fromLatin1(text.c_str()));
        ASSERT_GE(index, 0) << text;
        combo.setCurrentIndex(index);
        // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal
        // is raised by hand to run its handlers.
        combo.activated(index);
    }
    void Type(const char* edit, const std::string& text) {
        auto& line = Child<QLineEdit>(edit);
        line.setFocus();
        // Selecting all and pressing Delete clears the field as a user's edit would. setText would
        // not do, as it emits no textEdited.
        line.selectAll();
        QTest::keyClick(&line, Qt::Key_Delete);
        QTest::keyClicks(&line, QString::fromLatin1(text.c_str()));
        // A refusal of the field is shown once the key has returned.
        QApplication::processEvents();
    }

    std::unique_ptr<TAccessTblFrame> Frame;
};

TEST_F(AccessTblFrameTest, ConnectingChecksTheInitialValueByDataType) {
    struct TCase {
        const char* Name;
        TLanguage Language;
        const char* DataType;
        std::string Initial;
        bool Connected;
        std::string Box;  // a part of the one box shown; empty: none
    };
    // One character more than the 127 the field takes. The last case drops one with substr(1) and
    // so tries the longest text that fits.
    const std::string longText(128, 'x');
    // The verdict depends on both language and type: DB10.DBW4 connects as WORD in both languages
    // but is refused as BYTE under S7. LongText shows a box and still connects.
    const TCase cases[] = {
        {"WordS7", Lng_S7_300, "WORD", "DB10.DBW4", true, ""},
        {"WordST", Lng_Structured_Text, "WORD", "DB10.DBW4", true, ""},
        {"ByteS7", Lng_S7_300, "BYTE", "DB10.DBW4", false, "An exception for STEP 7:"},
        {"BoolS7", Lng_S7_300, "BOOL", "DB1.DBX0.0", false, "is not conform to IEC 61131-3 BOOL"},
        {"IntST", Lng_Structured_Text, "INT", "12a", false, NumericInitialText},
        {"LrealST", Lng_Structured_Text, "LREAL", "1.5", true, ""},
        // The field takes no more than its column: the 128th character is
        // refused as it is typed.
        {"LongText", Lng_Structured_Text, "STRING", longText, true,
         "INITIAL VALUE takes at most 127 characters."},
        {"Text", Lng_Structured_Text, "STRING", longText.substr(1), true, ""},
    };
    for (const TCase& c : cases)
        AddVariable(Member, c.Name, ltVar, -1, ioIn, "", c.DataType);
    ShowFrame();
    std::vector<std::string> connected;
    Frame->OnSingleResult = [&](void* sender, std::int32_t, TStorageParams& params) {
        // The frame is converted to QWidget before void because an object with several bases can
        // have a different address for each. The comparison needs both sides to come from the same
        // base.
        EXPECT_EQ(sender, static_cast<void*>(static_cast<QWidget*>(Frame.get())));
        EXPECT_EQ(params.Section, "Conveyor");
        EXPECT_EQ(params.StorageType, ioIn);
        connected.push_back(Data.Q_ACCESS().FieldByName("VARNAME"));
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Globals().ProjectLanguage = c.Language;
        ClickRow(c.Name);
        EXPECT_EQ(Child<QLineEdit>("frmEditVARNAME").text().toStdString(), c.Name);
        EXPECT_EQ(Child<QLineEdit>("frmedSection").text().toStdString(), "Conveyor");
        Choose("frmcbStorageType", "Input");
        // Boxes are cleared before typing because the one for the 128th character comes up during
        // Type. The connected list is cleared later, so that it holds the button's result alone.
        Ui.ClearShown();
        Type("frmedInitial", c.Initial);
        connected.clear();
        Click("frmbtnOnSingleResult");
        EXPECT_EQ(connected, c.Connected ? std::vector<std::string>{c.Name} : std::vector<std::string>{});
        // The value typed is stored in any case, as much as its column holds.
        EXPECT_EQ(Value("SELECT ACCESSINITIAL FROM ACCESS WHERE VARNAME = ?", {std::string(c.Name)}),
                  c.Initial.substr(0, MaxStringInitial));
        if (c.Box.empty()) {
            EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
        } else {
            ASSERT_EQ(Ui.Shown().size(), 1u);
            EXPECT_NE(Ui.LastText().find(c.Box), std::string::npos) << Ui.LastText();
        }
    }
    // The digit check names its help.
    ClickRow("IntST");
    Ui.ClearShown();
    // The value 12a is still stored from the loop, and the last case left the language at
    // Structured Text, so the button brings up the digit box without new typing.
    Click("frmbtnOnSingleResult");
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown().front().HelpContext, NumericInitialHelpContext);
}

TEST_F(AccessTblFrameTest, FilterAndOrderThroughTheControls) {
    AddVariable(Member, "Zeta", ltVar, -1, ioIn, "", "INT");
    AddVariable(Member, "Alpha");
    AddVariable(Member, "Mid", ltVar, -1, ioIn, "", "REAL");
    // Beta belongs to Other, and M1 is an instance within Other whose type is Member. Filtering by
    // M1 therefore shows the three variables of Member and leaves Beta out.
    const std::int32_t other = AddMember("Other");
    AddVariable(other, "Beta");
    AddMember("M1", etInstanceFB, other, Member);
    ShowFrame();
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"Zeta", "Alpha", "Mid", "Beta"}));
    auto& filter = Child<QPushButton>("frmbtnFilter");
    EXPECT_EQ(filter.text(), QStringLiteral("Filter OFF"));
    auto& member = Child<QComboBox>("frmfvmember");
    EXPECT_FALSE(member.isEnabled());

    // Member checked, the instance chosen: still off until toggled.
    auto& options = Child<QListWidget>("frmchkFilterOptions");
    options.item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(member.isEnabled());
    Choose("frmfvmember", "M1");
    EXPECT_EQ(filter.text(), QStringLiteral("Filter OFF"));
    EXPECT_EQ(Child<QPlainTextEdit>("frmMemo1").toPlainText(), QStringLiteral("Choosed Member: M1\n"));
    Click("frmbtnFilter");
    EXPECT_EQ(filter.text(), QStringLiteral("Filter ON"));
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"Zeta", "Alpha", "Mid"}));

    // Ordered by name, by data type, and back to the selection's order.
    QAction& byName = Child<QAction>("actOrderByName");
    QAction& byType = Child<QAction>("actOrderByDataType");
    byName.trigger();
    EXPECT_TRUE(byName.isChecked());
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"Alpha", "Mid", "Zeta"}));
    byName.trigger();
    EXPECT_FALSE(byName.isChecked());
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"Zeta", "Alpha", "Mid"}));
    byType.trigger();
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"Alpha", "Zeta", "Mid"}));  // BOOL INT REAL

    // The navigator goes in the grid's order.
    Click("nbFirst");
    EXPECT_EQ(Child<QLineEdit>("frmEditVARNAME").text(), QStringLiteral("Alpha"));
    Click("nbNext");
    EXPECT_EQ(Child<QLineEdit>("frmEditVARNAME").text(), QStringLiteral("Zeta"));

    // A name typed and posted is written.
    Type("frmEditVARNAME", "Omega");
    Click("nbPost");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ACCESS WHERE VARNAME = 'Omega'"), "1");
    // The grid is still ordered by data type, so Omega keeps the INT place between BOOL and REAL.
    // Ordered by name it would come after Mid.
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"Alpha", "Omega", "Mid"}));

    // A host takes a usage away and locks the row's edits.
    auto& usage = Child<QComboBox>("frmcbStorageType");
    Frame->StorageTypes.Delete(Frame->StorageTypes.IndexOf("External"));
    Frame->UpdateControls();
    EXPECT_EQ(usage.count(), 10);
    EXPECT_EQ(usage.findText(QStringLiteral("External")), -1);
    Frame->DisableEditFields();
    EXPECT_FALSE(Child<QLineEdit>("frmEditVARNAME").isEnabled());
    EXPECT_FALSE(usage.isEnabled());
    Frame->EnableEditFields();
    EXPECT_TRUE(Child<QLineEdit>("frmEditVARNAME").isEnabled());
    EXPECT_TRUE(usage.isEnabled());
    EXPECT_FALSE(Child<QLineEdit>("frmEditSERIALNO").isEnabled());
}

TEST_F(AccessTblFrameTest, HelpByControlAndByMember) {
    AddVariable(Member, "Alpha");
    Data.Sets().VarFilters.MemberKey = Member;
    ShowFrame();
    Frame->activateWindow();
    // Focus and key strokes depend on an active window, so the test stops here if the frame does
    // not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    // A PRAP type's controls without a formula.
    auto& name = Child<QLineEdit>("frmEditVARNAME");
    EXPECT_EQ(name.property("helpContext").toInt(), 80);
    EXPECT_EQ(Child<QComboBox>("frmcbStorageType").property("helpContext").toInt(), 239);
    EXPECT_EQ(Child<QWidget>("FilterPanel").property("helpContext").toInt(), FilterPanelHelpContext);
    name.setFocus();
    QTest::keyClick(&name, Qt::Key_F1);
    Click("frmbtnHelp");
    // The calls are recorded in order: F1 asks for the name field's own context, 80, and the help
    // button then gives 234.
    EXPECT_EQ(Ui.HelpShown(), (std::vector<std::int32_t>{80, 234}));
}

}  // namespace
}  // namespace zelk
