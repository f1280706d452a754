// The main window's net commands offscreen over a real embedded project
// database: loading, editing and saving a net (both texts read back with
// isql-fb), leaving a changed net, the object commands and pop-ups, the
// hint text, a refused folder choice and a save that the database refuses.

#include "manager/qt/main_form.h"
#include "manager/qt/main_form_fixture.h"
#include "manager/qt/net_commands_form.h"

#include "neteditor/net_panel.h"
#include "neteditor/qt/net_panel_widget.h"
#include "neteditor/qt/editor_form.h"
#include "neteditor/qt/graph_panel_widget.h"
#include "neteditor/qt/print_preview_form.h"
#include "netmodel/net_data_field_graph.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/controller/inter_field.h"
#include "shared/run_command.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::ClickMember;
using test::RegisterProject;
using test::ReopenEntry;
using test::ReopenTest;

// Two operations (10000 initial, 10001) and two conditions (1, 2).
constexpr const char* PrapScriptText =
    "VERSION = 1.1.1.0\r\nNETKIND = ZUVI-ZEZ\r\n[MODUL] 0\r\nID = -1\r\nNAME = \r\n"
    "TYPE = INITIAL_OPERATION\r\n[CONDITIONS] 0\r\nID = 1\r\nNAME = PV Nr. 1\r\n"
    "TYPE = CONDITION\r\nID = 2\r\nNAME = PV Nr. 2\r\nTYPE = CONDITION\r\n"
    "[END CONDITIONS] 0\r\n[SOURCE] 0\r\nID = 0\r\nNAME = Op Nr. 10000\r\n"
    "TYPE = OPERATION\r\nEXECUTED VARIABLES IN OPERATION = \r\n[DESTINATION] 1\r\n"
    "TRANSITION PATH = 1\r\n[END DESTINATION] 1\r\n[END SOURCE] 0\r\n[SOURCE] 1\r\n"
    "ID = 1\r\nNAME = Op Nr. 10001\r\nTYPE = OPERATION\r\n"
    "EXECUTED VARIABLES IN OPERATION = \r\nSTABILITY PATH = 2\r\n[DESTINATION] 0\r\n"
    "TRANSITION PATH = -2\r\n[END DESTINATION] 0\r\n[END SOURCE] 1\r\n[END MODUL] 0";

// Each test seeds the project database over its own connection, opens it in the main window,
// drives actions and panel callbacks, and reads the result from the drawing, the message list or
// the tables. The order matters. Rows go in through AddMembers and the insert helpers before
// OpenProject, and the checks made through RunIsql come last, because RunIsql disconnects the
// window and does not reconnect it.
class NetCommandsTest : public ReopenTest {
protected:
    // Each call passes on the serial numbers returned by the ones before, so the order is fixed:
    // resource, configuration, node, then Valve and Pump, both with the node's number and told
    // apart by 0 and 1 at the end. Pump gets no STRUCTURE here, and tests rely on that when they
    // expect the warning about a missing script or a null graphic.
    void AddMembers() {
        const std::int64_t resource = NewResource("Res");
        const std::int64_t configuration = NewMember("Conf", resource, 0, 0, "Configuration");
        const std::int64_t node = NewMember("Res", resource, configuration, 0, "Resource");
        Valve = static_cast<std::int32_t>(NewMember("Valve", resource, node, 0));
        Pump = static_cast<std::int32_t>(NewMember("Pump", resource, node, 1));
        // Valve's net: two operations and two conditions, without a drawing.
        Run("UPDATE MEMBER SET STRUCTURE = ? WHERE SERIALNO = ?",
            {std::string(PrapScriptText), std::int64_t{Valve}});
    }
    // Opens the project with both members present but puts no net in the panel; a test still has
    // to call Load. A test that needs more rows calls AddMembers, its own inserts and OpenProject
    // separately instead.
    TMainForm& OpenLoaded() {
        AddMembers();
        return OpenProject();
    }
    // The alias is registered before the window opens, and ReopenEntry then has to leave the
    // window connected. The expectation on the connection makes a failed opening show up here and
    // not as a puzzling failure later in a test.
    TMainForm& OpenProject() {
        RegisterProject("NetAlias", Path);
        TMainForm& form = Window->Open();
        ReopenEntry(form);
        EXPECT_TRUE(Window->Data().Connected());
        const std::string work = Folder.File("work");
        std::filesystem::create_directories(work);
        // With a working folder set, a load has no reason to ask for one. Tests that clear this
        // field make the next load call ChooseFolder.
        form.Design().LocalWorkingFolder = work;
        return form;
    }
    // Selects the member and runs "Edit Flow Chart"; warnings are shown.
    void Load(TMainForm& form, std::int32_t member) {
        // A failed ASSERT leaves only this helper, not the calling test, so the expectations after
        // a Load that found no tree entry still run and fail as well.
        ASSERT_TRUE(ClickMember(form, member));
        // Switched on before the action runs, because the messages the tests look for are written
        // during the load.
        form.Design().ShowWarnings = true;
        form.Action("GraphFileLoad1")->trigger();
    }
    // Returns copies in row order. A caller can sort them or keep them after the list is cleared
    // without touching the widget.
    static std::vector<std::string> Messages(const TMainForm& form) {
        std::vector<std::string> texts;
        for (int row = 0; row < form.MsgListBox()->count(); ++row)
            texts.push_back(form.MsgListBox()->item(row)->text().toStdString());
        return texts;
    }
    // Matches any part of a line, so a test can give just the fixed beginning or the telling words
    // of a message. A text that is also part of some other message would match that one too, so
    // the text given has to be specific.
    static bool HasMessage(const TMainForm& form, const std::string& text) {
        for (const std::string& line : Messages(form))
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    // What isql-fb reads of the member's texts: "null" or "set" for the
    // graphic, and where the check's value stands in the script (0: not).
    // isql-fb runs once the window and the test's connection have let go
    // of the database (the embedded engine holds it while they are open).
    std::string RunIsql(const std::string& script) {
        // Both connections are closed only if still open, so several reads can follow one another
        // at the end of a test. Nothing is opened again: after the first read, a test can no
        // longer use the window's database or Run.
        if (Window->Data().Connected())
            Window->Data().Disconnect();
        if (Db.Connected())
            Db.Detach();
        return test::RunIsql(Folder, Path, script);
    }
    // The query turns the column into a fixed word, so the drawing itself never has to be printed
    // or parsed. If isql-fb yields no value, its whole output is returned, and the failing
    // comparison then shows the error text.
    std::string GraphicState(std::int32_t member) {
        const std::string output =
            RunIsql(
                          "SELECT IIF(GRAPHIC IS NULL, 'null', 'set') AS G FROM MEMBER "
                          "WHERE SERIALNO = " + std::to_string(member) + ";");
        // The two words differ in length, so the value may come back padded with blanks; trimming
        // lets "set" compare equal.
        const std::vector<std::string> values = test::ListValues(output, "G");
        return values.empty() ? output : TrimRight(values.front());
    }
    // Answers "yes" or "no". POSITION gives 0 for a text that is absent, and a null STRUCTURE
    // makes the comparison unknown, which also ends in "no". The text is pasted into an SQL
    // literal, so it must not contain a single quote.
    std::string ScriptHolds(std::int32_t member, const std::string& text) {
        const std::string output =
            RunIsql("SELECT IIF(POSITION('" + text +
                              "' IN STRUCTURE) > 0, 'yes', 'no') AS S FROM MEMBER "
                              "WHERE SERIALNO = " + std::to_string(member) + ";");
        const std::vector<std::string> values = test::ListValues(output, "S");
        return values.empty() ? output : TrimRight(values.front());
    }
    TNetPanel& Panel(TMainForm& form) { return form.NetPanel1()->Panel(); }
    // A variable of the member in a list, with its number and comment.
    void ListVariable(std::int32_t member, const std::string& name, const char* kind,
                      std::int64_t number, const std::string& comment) {
        const std::int64_t variable = NewVariable(member, name);
        // The number is what ties the row to the net: a process variable with 2 belongs to
        // condition 2, and an operation variable with 1 is the one an operation lists as 1. The
        // comment is the text the dialogs show for it, as in "1: one".
        Run("UPDATE VARIABLES SET KINDOF = ?, VARLISTINDICATOR = ?, VARLISTCOMMENT = ? "
            "WHERE SERIALNO = ?",
            {std::string(kind), number, comment, variable});
    }
    // The model field the drawn operation of that name stands for.
    static TInterField* Operation(TNetPanel& panel, const std::string& name) {
        // Returns the first match in drawing order and passes over transitions without a field.
        // Names come from the script, where the operation with ID 1 is called "Op Nr. 10001". The
        // result is null if no name fits, so callers assert on it before use.
        for (int i = 0; i < panel.Drawing().Transitions.Count(); ++i)
            if (TInterField* field = panel.Drawing().Transitions.GetItem(i)->GetAncestor();
                field != nullptr && field->Name() == name)
                return field;
        return nullptr;
    }
    // The identifiers of the conditions the drawn places stand for.
    static std::vector<std::int32_t> PlaceConditions(TNetPanel& panel) {
        // Gives one entry per place and keeps duplicates, because several places may stand for the
        // same condition. Tests count the entries to see places move from one condition to
        // another. Each place is expected to have its field.
        std::vector<std::int32_t> ids;
        for (int i = 0; i < panel.Drawing().Places.Count(); ++i)
            ids.push_back(panel.Drawing().Places.GetItem(i)->GetAncestor()->ID());
        return ids;
    }
    // Opens the object pop-up over the net object and clicks its item.
    static void ClickObjectItem(TMainForm& form, TInterField* object, TGraphicNodeType kind,
                                const char* item) {
        auto* objects = form.findChild<QMenu*>(QStringLiteral("PopupObject"));
        // The right click goes straight to the panel's callback, which fills and shows the pop-up
        // for this object and kind. The object may be null, as it is for a connector.
        bool accept = true;
        form.NetPanel1()->Panel().OnRightButtonDown(object, TPoint{40, 40}, TGraphicTypes{kind},
                                                    accept, false);
        ASSERT_TRUE(objects->isVisible());
        // The menu is closed before the item is triggered, so a dialog opened by the item does not
        // meet a pop-up that is still open. The enabled state set for this object is still there
        // to be checked.
        objects->close();
        // Some items are children of the pop-up, while others are actions of the window that the
        // menu shares. The menu is searched first and the window second.
        QAction* action = objects->findChild<QAction*>(QLatin1String(item));
        if (action == nullptr)
            action = form.Action(item);
        ASSERT_NE(action, nullptr);
        // Triggering a disabled action does nothing, so without this check a wrongly disabled item
        // would only show as a missing effect later.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }
    // Draws a new element as a click of the tool does.
    static void Draw(TNetPanel& panel, std::int32_t x, std::int32_t y, TEditSelection tool) {
        // No mouse event is sent here, so the last point is set by hand to the position that is
        // painted.
        panel.Tools().EditState.LastPoint = TPoint{x, y};
        panel.Tools().Edits().PaintNetObject(x, y, tool);
    }

    // Both stay -1 until AddMembers has run. They are 32 bits wide like the member key they are
    // compared with, hence the casts from the 64-bit serial numbers.
    std::int32_t Valve = -1;
    std::int32_t Pump = -1;
};

TEST_F(NetCommandsTest, LoadEditAndSaveStoreBothTextsWithTheFailedCheck) {
    TMainForm& form = OpenLoaded();
    // A member without texts: the warning and an empty net.
    Load(form, Pump);
    EXPECT_EQ(form.Design().NetMemberKey, Pump);
    EXPECT_EQ(form.Design().NetMemberName, "Pump");
    EXPECT_TRUE(HasMessage(form, PrapNotExists));
    EXPECT_EQ(Panel(form).Drawing().Transitions.Count(), 0);
    EXPECT_EQ(Panel(form).Drawing().Places.Count(), 0);
    EXPECT_EQ(Panel(form).Printing().ProjectTerm(), "Pump");
    EXPECT_EQ(form.ZELKPageControl()->tabText(form.ZELKPageControl()->currentIndex()),
              QStringLiteral("Charts"));

    // A net from its script alone is laid out.
    form.MsgListBox()->clear();
    Load(form, Valve);
    EXPECT_EQ(form.Design().NetMemberKey, Valve);
    EXPECT_FALSE(HasMessage(form, PrapNotExists));
    // The script holds two operations, so the count is 2 here. The one drawn next makes it 3, and
    // 3 must come back after saving and loading.
    const int operations = Panel(form).Drawing().Transitions.Count();
    ASSERT_EQ(operations, 2);

    // An operation without edges: the check fails, and the net is saved
    // all the same.
    Draw(Panel(form), 900, 700, esTransition);
    ASSERT_EQ(Panel(form).Drawing().Transitions.Count(), operations + 1);
    EXPECT_TRUE(form.Design().NetChanged);
    form.Action("GraphSave1")->trigger();
    // The save must give back its database lock even though the net check failed.
    EXPECT_EQ(Window->Data().GetLockMode(), lmUnlocked);

    // Loaded again, the net comes back from its drawing.
    form.Design().NetChanged = false;
    Load(form, Pump);
    Load(form, Valve);
    EXPECT_EQ(Panel(form).Drawing().Transitions.Count(), operations + 1);

    EXPECT_EQ(GraphicState(Valve), "set");
    // The result of the check is stored as text within the script itself: a [NetCheck] part with
    // the value False, because the drawn operation has no edges.
    EXPECT_EQ(ScriptHolds(Valve, "[NetCheck]"), "yes");
    EXPECT_EQ(ScriptHolds(Valve, "Value = False"), "yes");
    EXPECT_EQ(GraphicState(Pump), "null");
}

TEST_F(NetCommandsTest, LoadingOverAChangedNetAsksAndCancelKeepsIt) {
    TMainForm& form = OpenLoaded();
    Load(form, Valve);
    Draw(Panel(form), 900, 700, esTransition);
    ASSERT_TRUE(form.Design().NetChanged);

    // The answer is given before the load, since the question is asked and answered while the
    // action runs.
    Window->Ui.Answer(mrCancel);
    Load(form, Pump);
    EXPECT_EQ(Window->Ui.LastText(), SaveLastGraphic);
    EXPECT_EQ(form.Design().NetMemberKey, Valve);
    // Two operations from the script and the one drawn: the panel was not emptied before the
    // question was answered.
    EXPECT_EQ(Panel(form).Drawing().Transitions.Count(), 3);
    EXPECT_TRUE(HasMessage(form, LoadingNotAllowed));

    // Without this, LastText could still be the first question, and the test would pass even if
    // the second load did not ask.
    Window->Ui.ClearShown();
    Window->Ui.Answer(mrNo);
    Load(form, Pump);
    EXPECT_EQ(Window->Ui.LastText(), SaveLastGraphic);
    EXPECT_EQ(form.Design().NetMemberKey, Pump);
    EXPECT_FALSE(form.Design().NetChanged);
    EXPECT_EQ(Panel(form).Drawing().Transitions.Count(), 0);
    // "No" drops the change. Valve had no drawing to begin with, so its graphic must still be
    // null.
    EXPECT_EQ(GraphicState(Valve), "null");
}

TEST_F(NetCommandsTest, ObjectCommandsPopUpsAndHints) {
    // The process variable of the condition drawn next (3) has a formula.
    AddMembers();
    Run("INSERT INTO FORMULACOMPARTMENT (SERIALNO, NAME, FORMULA, REFERENCECOUNTER) "
        "VALUES (900, 'F', 'a AND b', 1)");
    const std::int64_t variable = NewVariable(Valve, "Flag");
    // The script uses the condition numbers 1 and 2, so the next condition drawn gets 3. The
    // variable is given that number in advance, which makes it the process variable of a condition
    // that does not exist yet.
    Run("UPDATE VARIABLES SET KINDOF = 'Process Variable', VARLISTINDICATOR = 3, "
        "FORMULAKEY = 900 WHERE SERIALNO = ?",
        {variable});
    TMainForm& form = OpenProject();
    Load(form, Valve);
    TNetPanel& panel = Panel(form);
    // The counts before drawing double as the indices of the new elements: with two operations at
    // 0 and 1, the drawn one is found at index 2.
    const int places = panel.Drawing().Places.Count();
    const int operations = panel.Drawing().Transitions.Count();
    Draw(panel, 900, 500, esPlace);
    Draw(panel, 900, 800, esTransition);
    ASSERT_EQ(panel.Drawing().Places.Count(), places + 1);
    ASSERT_EQ(panel.Drawing().Transitions.Count(), operations + 1);
    TInterField* condition = panel.Drawing().Places.GetItem(places)->GetAncestor();
    TInterField* operation = panel.Drawing().Transitions.GetItem(operations)->GetAncestor();
    ASSERT_NE(condition, nullptr);
    ASSERT_NE(operation, nullptr);

    // The whole set-up depends on this number. If the new condition got another one, the variable
    // with the formula would not belong to it and the delete would not be refused.
    ASSERT_EQ(condition->ID(), 3);

    TNetCommands& commands = form.NetCommands().Commands();
    // Deleting needs both settings: the index of the chosen place in the edit state and the field
    // whose variable is looked up.
    panel.Tools().EditState.LastPlace = places;
    commands.SetDataAccessObject(condition);
    form.Action("GraphObjectDelete1")->trigger();
    EXPECT_EQ(panel.Drawing().Places.Count(), places + 1);
    // The rfind from position 0 tests whether the message starts with this text. The formula
    // itself is looked for separately further on.
    EXPECT_EQ(Window->Ui.LastText().rfind("DELETE the existing FORMULA first:", 0), 0u)
        << Window->Ui.LastText();
    EXPECT_NE(Window->Ui.LastText().find("a AND b"), std::string::npos);
    EXPECT_TRUE(HasMessage(form, std::string(DataAccessCondition) + "Process Variable"));

    // The place index is reset so that the transition is the only selected element. Otherwise the
    // condition refused above would still count as chosen.
    panel.Tools().EditState.LastPlace = -1;
    panel.Tools().EditState.LastTransition = operations;
    commands.SetDataAccessObject(operation);
    form.Action("GraphObjectDelete1")->trigger();
    EXPECT_EQ(panel.Drawing().Transitions.Count(), operations);
    // This flag is global and outlives the window, so it must be down again once the delete is
    // finished.
    EXPECT_FALSE(Globals().ObjectToDelete);

    // A connector without object: the object pop-up once, its connector
    // items alone enabled.
    auto* objects = form.findChild<QMenu*>(QStringLiteral("PopupObject"));
    int shown = 0;
    // Connected before the click, so that the first showing of the pop-up is counted. A count of 1
    // also rules out that it is opened twice.
    QObject::connect(objects, &QMenu::aboutToShow, [&] { ++shown; });
    // Starts as true so that the false expected afterwards proves that the handler set it.
    bool accept = true;
    panel.OnRightButtonDown(nullptr, TPoint{50, 50}, TGraphicTypes{gntConnector}, accept, false);
    EXPECT_FALSE(accept);
    EXPECT_EQ(shown, 1);
    // Looks in the pop-up first and then among the window's actions, since the items come from
    // both. Using the window alone would miss those owned by the menu.
    const auto enabled = [&](const char* name) {
        return objects->findChild<QAction*>(QLatin1String(name)) != nullptr
                   ? objects->findChild<QAction*>(QLatin1String(name))->isEnabled()
                   : form.Action(name)->isEnabled();
    };
    EXPECT_TRUE(enabled("GraphConnectorConnect1"));
    EXPECT_TRUE(enabled("GraphConnectorDisconnect1"));
    EXPECT_FALSE(enabled("popObjectAdjective"));
    EXPECT_FALSE(enabled("popDataAccess"));
    objects->close();

    // With hints off a transition's hint says so.
    form.Design().ShowHints = false;
    // Filled with some text so that the comparison shows the hint was replaced and not merely left
    // empty.
    std::string hint = "before";
    panel.OnHintInformation(operation, TPoint{0, 0}, gntTransition, hint);
    EXPECT_EQ(hint, HintsDisabled);
}

TEST_F(NetCommandsTest, TheDataAccessHintDescribesTheConditionsProcessVariable) {
    AddMembers();
    Run("INSERT INTO FORMULACOMPARTMENT (SERIALNO, NAME, FORMULA, REFERENCECOUNTER) "
        "VALUES (900, 'F', 'a AND b', 1)");
    const std::int64_t variable = NewVariable(Valve, "Flag");
    Run("UPDATE VARIABLES SET KINDOF = 'Process Variable', VARLISTINDICATOR = 3, "
        "VARFUNCTION = 'Comparison', FORMULAKEY = 900 WHERE SERIALNO = ?",
        {variable});
    // The address is kept in the variable's ACCESS row and not in VARIABLES, so it needs an update
    // of its own.
    Run("UPDATE ACCESS SET VARADDRESS = 'E1.0' WHERE SERIALNO = ?", {AccessOf(variable)});
    // The formula's one operand.
    Run("INSERT INTO FORMULAVARIABLES (SERIALNO, VARIABLESKEY, FORMULAKEY, PARAMNBR) "
        "VALUES (901, ?, 900, 1)",
        {variable});
    TMainForm& form = OpenProject();
    Load(form, Valve);
    TNetPanel& panel = Panel(form);
    const int places = panel.Drawing().Places.Count();
    Draw(panel, 900, 500, esPlace);
    TInterField* condition = panel.Drawing().Places.GetItem(places)->GetAncestor();
    ASSERT_NE(condition, nullptr);
    // The variable was stored with number 3, so the description below is only found if the drawn
    // condition really has that number.
    ASSERT_EQ(condition->ID(), 3);

    TNetCommands& commands = form.NetCommands().Commands();
    commands.SetDataAccessObject(condition);
    std::string text;
    commands.DataAccessList("", text);
    // The text joins several tables: name and function come from VARIABLES, E1.0 from ACCESS and
    // "a AND b" from FORMULACOMPARTMENT by key 900. Each entry ends with a carriage return and
    // line feed, the last one included.
    EXPECT_EQ(text, "Variable Name (Flag): Flag\r\nADDRESS: E1.0\r\nVariable Usage: Input\r\n"
                    "Choose a function: Comparison\r\nFormula: a AND b\r\n");
}

TEST_F(NetCommandsTest, TheLaunchOperationSetFromThePopUpPassesTheCheckAndIsStored) {
    TMainForm& form = OpenLoaded();
    Load(form, Valve);
    // Runs the check on an empty message list and returns two flags, launch operation found and
    // launch operation missing. Clearing first keeps the findings of an earlier check out of the
    // answer. Expecting both flags shows that exactly one of the two messages came.
    const auto check = [&] {
        form.MsgListBox()->clear();
        form.Action("GraphCheck1")->trigger();
        return std::pair{HasMessage(form, "[CHECK] Launch Operation No. 1 found."),
                         HasMessage(form, "No Launch Operation found")};
    };
    // The script's INITIAL_OPERATION entry has the ID -1, which is no operation, so the first
    // check finds none.
    EXPECT_EQ(check(), std::pair(false, true));

    TInterField* operation = Operation(Panel(form), "Op Nr. 10001");
    ASSERT_NE(operation, nullptr);
    form.NetCommands().Commands().SetDataAccessObject(operation);
    ClickObjectItem(form, operation, gntTransition, "popObjectAdjective");
    // "Op Nr. 10001" has the ID 1 in the script. That is the number in this message and the one
    // the check reports as Launch Operation No. 1.
    EXPECT_TRUE(HasMessage(form, ChangingInitialOperation + std::string("1")));
    EXPECT_EQ(check(), std::pair(true, false)) << ::testing::PrintToString(Messages(form));

    // Stored and loaded again, the net keeps it.
    form.Action("GraphSave1")->trigger();
    // As the flag is off and Pump is loaded in between, the last check sees the stored net and not
    // the one left in the panel.
    form.Design().NetChanged = false;
    Load(form, Pump);
    Load(form, Valve);
    EXPECT_EQ(check(), std::pair(true, false)) << ::testing::PrintToString(Messages(form));
}

TEST_F(NetCommandsTest, EachInsertionsFindingsReplaceTheOnesBeforeAndAnotherNetsGo) {
    TMainForm& form = OpenLoaded();
    Load(form, Valve);
    form.Action("GraphEditor1")->trigger();
    TEditorForm* tools = form.NetPanel1()->EditorForm();
    QWidget* area = form.NetPanel1()->GraphPanel()->PaintArea();
    // The tools and the paint area get real mouse clicks here, unlike Draw, because the messages
    // written after each insertion are what is tested.
    QTest::mouseClick(tools->TransitionBtn(), Qt::LeftButton);
    // The clicks land at x = 100, 220 and 340, far enough apart to insert three separate elements.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(100 + 120 * i, 300));
    QTest::mouseClick(tools->NodeBtn(), Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(100 + 120 * i, 450));
    // The script's two operations and three new ones. Their IDs run from 0 to 4, so the last one
    // drawn is "Op Nr. 10004" with ID 4, which the message below names.
    ASSERT_EQ(Panel(form).Drawing().Transitions.Count(), 5);
    // Six insertions, each converting the drawing anew: every finding shows
    // once, those of the last operation drawn among them.
    std::vector<std::string> shown = Messages(form);
    EXPECT_TRUE(HasMessage(form, "For Operation (Op Nr. 10004)(4) no Stability Path found!"))
        << ::testing::PrintToString(shown);
    // Sorting puts equal lines next to each other, and adjacent_find then returns the end only if
    // no line occurs twice. It works on the copy, so the list in the window keeps its order.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end())
        << ::testing::PrintToString(shown);

    // Another net loaded: the findings of the one before go with it.
    Window->Ui.Answer(mrNo);
    Load(form, Pump);
    EXPECT_FALSE(HasMessage(form, "no Stability Path found")) << ::testing::PrintToString(Messages(form));
    EXPECT_TRUE(HasMessage(form, PrapNotExists));
}

TEST_F(NetCommandsTest, DataAccessOfAnOperationRunsTheStartDialogAndStoresTheNet) {
    AddMembers();
    ListVariable(Valve, "Inlet", "Operation Variable", 1, "one");
    ListVariable(Valve, "Outlet", "Operation Variable", 2, "two");
    TMainForm& form = OpenProject();
    Load(form, Valve);
    TNetPanel& panel = Panel(form);
    TInterField* first = Operation(panel, "Op Nr. 10000");
    TInterField* second = Operation(panel, "Op Nr. 10001");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first operation executes variable 1, which the dialog disconnects.
    TNetOperation* executing =
        form.Design().NetInterface1.DataFieldGraph()->GetobjOperationByID(0, first->ID());
    ASSERT_NE(executing, nullptr);
    // Added straight to the model, because the script leaves the executed variables of both
    // operations empty. The dialog is opened for the second operation, so this shows whether
    // deleting a variable reaches the other operations too.
    executing->OpVarList->Add(1);

    QStringList shown;
    // Set up before the click, because the dialog runs inside the triggered action and the call
    // returns only once it is closed. The steps are keyed by the name of the window they expect.
    TPromptScript script({{"StartFormulaForm", [&](QWidget& window) {
                               auto* list = FindChild<QListWidget>(window, "cbOpVarListe");
                               for (int i = 0; i < list->count(); ++i)
                                   shown << list->item(i)->text();
                               // Row 0 is variable 1. After its deletion variable 2 moves up to
                               // row 0 and is the one checked, which is why the operation ends up
                               // with the single number 2.
                               list->setCurrentRow(0);
                               FindChild<QAction>(window, "actDeleteOVar")->trigger();
                               ASSERT_EQ(list->count(), 1);
                               list->item(0)->setCheckState(Qt::Checked);
                               auto* statement = FindChild<QLineEdit>(window, "edComment");
                               // Everything is selected first so that the typed name replaces the
                               // old one instead of being added to it.
                               statement->selectAll();
                               QTest::keyClicks(statement, QStringLiteral("Fill Tank"));
                               QTest::mouseClick(FindChild<QPushButton>(window, "btnReturn"),
                                                 Qt::LeftButton);
                           }}});
    ClickObjectItem(form, second, gntTransition, "popDataAccess");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(shown, (QStringList{"1: one", "2: two"}));
    EXPECT_TRUE(HasMessage(form, std::string(DataAccessOperation) + "Operation Variable"));
    EXPECT_EQ(second->Name(), "Fill Tank");
    ASSERT_EQ(second->Numbers().Count(), 1);
    EXPECT_EQ(second->Numbers().GetValue(0), 2);
    // Variable 1 was deleted from the second operation's dialog, yet it must also be gone from the
    // first, which executed it.
    EXPECT_FALSE(executing->OpVarList->has(1));
    // The changed object is stored at once, the variable it dropped is gone.
    EXPECT_EQ(ScriptHolds(Valve, "Fill Tank"), "yes");
    // Two operation variables were inserted and one was deleted, so one row must remain.
    const std::string rows =
        RunIsql("SELECT COUNT(*) AS N FROM VARIABLES WHERE MEMBERKEY = " + std::to_string(Valve) +
                " AND KINDOF = 'Operation Variable';");
    EXPECT_EQ(test::ListValues(rows, "N"), std::vector<std::string>{"1"}) << rows;
}

TEST_F(NetCommandsTest, AConditionTakingAnotherVariableMovesItsPlacesToThatCondition) {
    AddMembers();
    ListVariable(Valve, "Level", "Process Variable", 2, "Level high");
    TMainForm& form = OpenProject();
    Load(form, Valve);
    TNetPanel& panel = Panel(form);
    TInterField* condition = nullptr;
    // The loop ends at the first place that stands for condition 1. Its field is kept, and the
    // same pointer is checked again after the dialogs.
    for (int i = 0; i < panel.Drawing().Places.Count() && condition == nullptr; ++i)
        if (panel.Drawing().Places.GetItem(i)->GetAncestor()->ID() == 1)
            condition = panel.Drawing().Places.GetItem(i)->GetAncestor();
    ASSERT_NE(condition, nullptr);
    const std::vector<std::int32_t> before = PlaceConditions(panel);
    // Condition 2 must already be drawn. Otherwise the counts at the end would not show that the
    // places of both conditions are added up.
    ASSERT_NE(std::count(before.begin(), before.end(), 2), 0);

    // Condition 1 has no process variable: retry with the one of condition 2.
    Window->Ui.Answer(mrRetry);
    QStringList choices;
    TPromptScript script(
        {{"RetryUsingForm",
          [&](QWidget& window) {
              auto* list = FindChild<QListWidget>(window, "List");
              for (int i = 0; i < list->count(); ++i)
                  choices << list->item(i)->text();
              list->setCurrentRow(0);
              QTest::mouseClick(FindChild<QPushButton>(window, "OK"), Qt::LeftButton);
          }},
         {"VarFunctionForm", [&](QWidget& window) {
              QTest::mouseClick(FindChild<QPushButton>(window, "btnReturn"), Qt::LeftButton);
          }}});
    bool accept = true;
    // The last argument is true here and false in ClickObjectItem. With true the dialogs open
    // straight from the click, without an item of the pop-up being chosen.
    panel.OnRightButtonDown(condition, TPoint{40, 40}, TGraphicTypes{gntCondition}, accept, true);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(choices, QStringList{"Level high"});
    EXPECT_TRUE(HasMessage(form, std::string(DataAccessCondition) + "Process Variable"));
    // The field takes over the number and the comment of the chosen variable, 2 and "Level high".
    EXPECT_EQ(condition->ID(), 2);
    EXPECT_EQ(condition->Name(), "Level high");
    const std::vector<std::int32_t> after = PlaceConditions(panel);
    // No place may be left on condition 1, and none may be lost: with one place each before, the
    // counts would go from 1 and 1 to 0 and 2.
    EXPECT_EQ(std::count(after.begin(), after.end(), 1), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), 2),
              std::count(before.begin(), before.end(), 1) +
                  std::count(before.begin(), before.end(), 2));
    EXPECT_EQ(ScriptHolds(Valve, "Level high"), "yes");
}

TEST_F(NetCommandsTest, AConditionWithoutProcessVariableIsDeletedWithoutAsking) {
    TMainForm& form = OpenLoaded();
    Load(form, Valve);
    TNetPanel& panel = Panel(form);
    const int places = panel.Drawing().Places.Count();
    Draw(panel, 900, 500, esPlace);
    ASSERT_EQ(panel.Drawing().Places.Count(), places + 1);
    TNetCommands& commands = form.NetCommands().Commands();
    // The new condition's number has no row in VARIABLES, so there is neither a variable nor a
    // formula to ask about. This is the counterpart to the delete refused because of a formula.
    commands.SetDataAccessObject(panel.Drawing().Places.GetItem(places)->GetAncestor());
    panel.Tools().EditState.LastPlace = places;
    // Drops whatever was shown during the load, so that the empty list below speaks for the delete
    // alone.
    Window->Ui.ClearShown();
    form.Action("GraphObjectDelete1")->trigger();
    EXPECT_TRUE(Window->Ui.Shown().empty()) << Window->Ui.LastText();
    EXPECT_EQ(panel.Drawing().Places.Count(), places);
    EXPECT_FALSE(Globals().ObjectToDelete);
}

TEST_F(NetCommandsTest, DisconnectConnectorUnlinksThePartners) {
    TMainForm& form = OpenLoaded();
    Load(form, Valve);
    TNetPanel& panel = Panel(form);
    Draw(panel, 900, 500, esConnector);
    Draw(panel, 1100, 500, esConnector);
    ASSERT_EQ(panel.Drawing().Connectors.Count(), 2);
    TNetConnector* a = panel.Drawing().Connectors.GetItem(0);
    TNetConnector* b = panel.Drawing().Connectors.GetItem(1);
    // Partners are linked both ways, each holding the other's name and object number. The link is
    // made by hand, so only the disconnect is tested here.
    a->Opponent = "B";
    a->OpponentNr = b->GetObjNr();
    b->Opponent = "A";
    b->OpponentNr = a->GetObjNr();
    // Selects the first connector only; the command has to find the second through the stored
    // number and clear it as well.
    panel.Tools().EditState.LastConnector = 0;
    ClickObjectItem(form, nullptr, gntConnector, "GraphConnectorDisconnect1");
    EXPECT_EQ(a->OpponentNr, 0);
    EXPECT_EQ(b->OpponentNr, 0);
    EXPECT_TRUE(a->Opponent.empty() && b->Opponent.empty());
}

TEST_F(NetCommandsTest, NetInformationTakesTheProjectTextByItsRules) {
    TMainForm& form = OpenLoaded();
    Load(form, Valve);
    TNetPanel& panel = Panel(form);
    TStringList lines;
    lines.Add("Fills the tank");
    struct Case {
        const char* Term;
        const char* Project;
        const char* TermAfter;
        bool Description;
    };
    // Three rules for the project text. A term that already names the loaded member is used as it
    // is. A term without a member gets the member put in front for the dialog, but is itself left
    // alone. A term naming another member is cut back: "Pump" in: Plant becomes Plant, is shown as
    // "Valve" in: Plant, and the description is held back because it belongs to the other member.
    const Case cases[] = {
        {"\"Valve\" in: Plant", "\"Valve\" in: Plant", "\"Valve\" in: Plant", true},
        {"Plant", "\"Valve\" in: Plant", "Plant", true},
        {"\"Pump\" in: Plant", "\"Valve\" in: Plant", "Plant", false},
    };
    TNetCommands& commands = form.NetCommands().Commands();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Term);
        // Set anew for every case, because NetInformation can change the term, as the third case
        // shows.
        panel.Printing().SetProjectTerm(c.Term);
        panel.Document().SetCurrentObject(lines);
        const TNetInformation texts = commands.NetInformation();
        EXPECT_EQ(texts.Project, c.Project);
        EXPECT_EQ(panel.Printing().ProjectTerm(), c.TermAfter);
        EXPECT_EQ(texts.Description.Count(), c.Description ? 1 : 0);
    }

    // Through the window: the description it did not show survives an OK
    // that changed the order.
    panel.Printing().SetProjectTerm("\"Pump\" in: Plant");
    panel.Document().SetCurrentEditor("Smith");
    panel.Document().SetCurrentOrder("A-1");
    panel.Document().SetCurrentObject(lines);
    std::vector<QString> edits;
    TPromptScript script({{"OForm", [&](QWidget& window) {
                               EXPECT_EQ(window.windowTitle(),
                                         QStringLiteral("Information and Description"));
                               for (const char* name :
                                    {"EditorEdit", "ProjectEdit", "OrderEdit"})
                                   edits.push_back(FindChild<QLineEdit>(window, name)->text());
                               EXPECT_TRUE(FindChild<QPlainTextEdit>(window, "objectedit")
                                               ->toPlainText()
                                               .isEmpty());
                               // Help is clicked before OK, since OK closes the dialog.
                               QTest::mouseClick(FindChild<QPushButton>(window, "Help"),
                                                 Qt::LeftButton);
                               auto* order = FindChild<QLineEdit>(window, "OrderEdit");
                               // Moves the cursor to the end without selecting, so that the typed
                               // "/2" is added and "A-1" becomes "A-1/2".
                               order->end(false);
                               QTest::keyClicks(order, QStringLiteral("/2"));
                               QTest::mouseClick(FindChild<QPushButton>(window, "OK"),
                                                 Qt::LeftButton);
                           }}});
    // "Descriptions" of the background pop-up.
    form.Action("GraphInfo1")->trigger();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(edits, (std::vector<QString>{"Smith", "\"Valve\" in: Plant", "A-1"}));
    EXPECT_EQ(Window->Ui.HelpShown(), std::vector<std::int32_t>{175});
    EXPECT_EQ(panel.GraphFile().Order, "A-1/2");
    EXPECT_EQ(panel.GraphFile().Project, "\"Valve\" in: Plant");
    // The dialog showed an empty description and nobody typed one, so OK must not overwrite the
    // stored line with nothing.
    ASSERT_EQ(panel.GraphFile().Objects.Count(), 1);
    EXPECT_EQ(panel.GraphFile().Objects[0], "Fills the tank");

    // The texts are the net's: leaving it asks, and they come back stored.
    EXPECT_TRUE(form.Design().NetChanged);
    Window->Ui.ClearShown();
    // OK answers the question by saving. The same member is then loaded over itself, so the texts
    // checked below have gone through the database.
    Window->Ui.Answer(mrOk);
    Load(form, Valve);
    EXPECT_EQ(Window->Ui.LastText(), SaveLastGraphic);
    EXPECT_EQ(panel.GraphFile().Order, "A-1/2");
    EXPECT_EQ(panel.GraphFile().Project, "\"Valve\" in: Plant");
    ASSERT_EQ(panel.GraphFile().Objects.Count(), 1);
    EXPECT_EQ(panel.GraphFile().Objects[0], "Fills the tank");
}

TEST_F(NetCommandsTest, ACancelledFolderChoiceRefusesTheLoad) {
    TMainForm& form = OpenLoaded();
    form.Design().LocalWorkingFolder.clear();
    int asked = 0;
    // Stands in for the folder dialog; an empty path means that the choice was cancelled.
    form.NetCommands().Commands().ChooseFolder = [&] {
        ++asked;
        return std::string();
    };
    Load(form, Valve);
    // One call only: a cancelled choice ends the load and is not asked again.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(HasMessage(form, LoadingNotAllowed));
    EXPECT_TRUE(form.Design().LocalWorkingFolder.empty());
    EXPECT_FALSE(HasMessage(form, PrapNotExists));
}

TEST_F(NetCommandsTest, ARefusedLoadKeepsTheNetShownTheLoadedOne) {
    TMainForm& form = OpenLoaded();
    Load(form, Valve);
    Draw(Panel(form), 900, 700, esTransition);
    // The working folder has gone and its choice is cancelled: Valve's net
    // stays in the panel, and saving it still writes Valve's row only.
    form.Design().LocalWorkingFolder.clear();
    form.NetCommands().Commands().ChooseFolder = [] { return std::string(); };
    // This answers the question about the changed net, which comes before the folder is asked for.
    // The load then fails at the folder, so the net is still in the panel and has to count as
    // changed despite the No.
    Window->Ui.Answer(mrNo);
    Load(form, Pump);
    EXPECT_TRUE(HasMessage(form, LoadingNotAllowed));
    EXPECT_EQ(form.Design().NetMemberKey, Valve);
    EXPECT_EQ(form.Design().NetMemberName, "Valve");
    EXPECT_TRUE(form.Design().NetChanged);
    // The save writes to the member the window holds as loaded. Had the refused load already
    // switched the key to Pump, Valve's net would now end up in Pump's row.
    form.Action("GraphSave1")->trigger();
    EXPECT_EQ(GraphicState(Pump), "null");
    EXPECT_EQ(GraphicState(Valve), "set");
}

TEST_F(NetCommandsTest, ASaveTheDatabaseRefusesLeavesBothTextsAsTheyWere) {
    TMainForm& form = OpenLoaded();
    Load(form, Valve);
    Draw(Panel(form), 900, 700, esTransition);
    form.MsgListBox()->clear();
    {
        // Another connection holds the member's row.
        TFbTransaction other(Db);
        other.Execute("UPDATE MEMBER SET DESCRIPTION = 'held' WHERE SERIALNO = ?",
                      {std::int64_t{Valve}});
        form.Action("GraphSave1")->trigger();
        // Rolled back before the checks, so the row is free again and the held description never
        // reaches the table.
        other.Rollback();
    }
    EXPECT_TRUE(HasMessage(form, "Net of Valve not stored"));
    // A refused save must also give up the lock, or the member would stay locked.
    EXPECT_EQ(Window->Data().GetLockMode(), lmUnlocked);
    EXPECT_EQ(GraphicState(Valve), "null");
    // Neither text may be stored without the other: the graphic is still null and the script still
    // has no check result.
    EXPECT_EQ(ScriptHolds(Valve, "[NetCheck]"), "no");
}

TEST_F(NetCommandsTest, PrintingTheLoadedNetShowsTheMemberAsProjectTerm) {
    TMainForm& form = OpenLoaded();
    QTemporaryDir dir;
    const QString file = dir.filePath("valve.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setResolution(300);
    // The panel is handed a pointer to a local printer, which is why it is taken back at the end
    // of the test.
    form.NetPanel1()->SetPrinter(&printer);
    Load(form, Valve);
    ASSERT_GT(Panel(form).Drawing().Transitions.Count(), 0);
    bool printed = false;
    // The preview blocks inside the print action, so the steps are queued beforehand and run in
    // its event loop. Queued after the trigger, they would come too late to press Print.
    QTimer::singleShot(0, [&] {
        TPrintPreViewForm* preview = form.NetPanel1()->PreViewForm();
        ASSERT_NE(preview, nullptr);
        // The logo term is set before printing.
        EXPECT_EQ(Panel(form).LogoTerm(), NetLogoTerm);
        QTest::mouseClick(preview->findChild<QPushButton*>("Print"), Qt::LeftButton);
        printed = true;
    });
    form.Action("GraphPrint1")->trigger();
    // A failed assertion inside the timer's function leaves only that function. The flag carries
    // this to the test, which would otherwise go on to read a file that was not printed.
    ASSERT_TRUE(printed);
    EXPECT_EQ(Window->Ui.LastText(), "print order sent");
    // The trailing dash makes pdftotext write to standard output, so the text of the page can be
    // searched without a second file.
    const test::TRunResult text = test::RunCommand(
        std::string(ZELK_PDFTOTEXT) + " " + test::ShellQuoted(file.toStdString()) + " -");
    ASSERT_EQ(text.Status, 0) << text.Output;
    EXPECT_NE(text.Output.find("Valve"), std::string::npos) << text.Output;
    EXPECT_EQ(text.Output.find("PRAP - Project"), std::string::npos) << text.Output;
    EXPECT_NE(text.Output.find("1 of 1"), std::string::npos) << text.Output;
    // The window lets go of the printer before it goes.
    form.NetPanel1()->SetPrinter(nullptr);
}

}  // namespace
}  // namespace zelk
