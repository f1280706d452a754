// The way of a new user through the real main window offscreen, from no
// project to linked code: the set-up wizard registers the local server and
// creates a project, the open command opens it; a configuration, a C
// resource with its processor, a program type and a PRAP FB type are
// inserted; the member dialog adds inputs, outputs and a timer; a
// function's body is written in the formula editor and accepted; the FB's
// net of three operations and three conditions is drawn with the element
// editor's tools and the mouse, each condition's Yes and No edges, its
// launch operation set from the operation's pop-up, the FB's output reused
// as an operation's variable, and it passes the check; a task, a program
// instance and an FB instance are made, the program's variables at the
// process image's addresses bound to the FB instance's parameters; Build
// and Save to file, gcc links the saved C with the runtime and the program
// runs a few cycles of an input script, giving the outputs the net says;
// the live display opens the saved online data file. Every window of the
// way is rendered at its default size into the test's output folder, and
// none of its texts is clipped.

#include "manager/qt/main_form.h"
#include "manager/qt/main_form_fixture.h"
#include "manager/qt/member_commands_form.h"

#include "neteditor/net_panel.h"
#include "neteditor/qt/editor_form.h"
#include "neteditor/qt/graph_panel_widget.h"
#include "neteditor/qt/net_panel_widget.h"
#include "online/qt/online_view_form.h"
#include "runtimelink/qt/plc_link.h"
#include "shared/qt/clipped_texts.h"
#include "shared/format.h"
#include "test_paths.h"
#include "translator/targets/c_cpp/c_compile.h"
#include "translator/targets/c_cpp/c_resource_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::ClickMember;
using test::ClickNode;
using test::TFolders;
using test::TFormHolder;

// A click on the indicator of a check box or radio button, where a user
// clicks it.
void ClickIndicator(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// A click on a button as a user can give it: only on one that shows and
// takes clicks.
void Press(QWidget* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible() && button->isEnabled())
        << button->objectName().toStdString() << " cannot be clicked";
    QTest::mouseClick(button, Qt::LeftButton);
}

// Where the pictures of the way's windows go.
QString UserPathImageFolder() {
    return QString::fromStdString(std::string(ZELK_BUILD_DIR) + "/test-output/UserPathTest");
}

class UserPathTest : public ::testing::Test, protected TFolders, public TFormHolder {
protected:
    UserPathTest() : TFormHolder(Folder) {
        // A window that nobody answers within seconds fails the test and is
        // closed, so that the test never hangs.
        QObject::connect(&FWatchdog, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal != FWaiting) {
                FWaiting = modal;
                FWaitingTicks = 0;
                return;
            }
            if (++FWaitingTicks < 10)
                return;
            ADD_FAILURE() << "nobody answers " << modal->objectName().toStdString() << " "
                          << modal->metaObject()->className();
            modal->close();
            FWaiting = nullptr;
        });
        FWatchdog.start(500);
    }

    // The window as it shows at its size: its picture, and no clipped text.
    void Look(QWidget& window, const char* name) {
        QTest::qWait(0);
        EXPECT_TRUE(test::SaveWindowImage(window, UserPathImageFolder(), QLatin1String(name)))
            << name;
        const std::vector<std::string> clipped = test::ClippedTexts(window);
        EXPECT_TRUE(clipped.empty()) << name << ": " << ::testing::PrintToString(clipped);
    }

    // Answers the input box with the name.
    TPromptScript::TStep Name(const char* name, const char* picture = nullptr) {
        return {InputQueryName, [this, name, picture](QWidget& box) {
                    if (picture != nullptr)
                        Look(box, picture);
                    auto* edit = box.findChild<QLineEdit*>();
                    ASSERT_NE(edit, nullptr);
                    edit->selectAll();
                    QTest::keyClicks(edit, QLatin1String(name));
                    QTest::keyClick(edit, Qt::Key_Return);
                }};
    }

    // The member dialog's identification typed anew.
    static void Identify(QWidget& dialog, const char* name) {
        auto* identification = FindChild<QLineEdit>(dialog, "DBIdentification");
        identification->selectAll();
        QTest::keyClicks(identification, QLatin1String(name));
    }

    // A variable added in the member dialog's access table: "+", its
    // fields, "Post", "Connect variable".
    static void AddVariable(QWidget& dialog, const char* name, const char* type,
                            const char* usage, const char* address) {
        Press(FindChild<QPushButton>(dialog, "nbInsert"));
        auto* edit = FindChild<QLineEdit>(dialog, "frmEditVARNAME");
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(name));
        if (*address != '\0')
            QTest::keyClicks(FindChild<QLineEdit>(dialog, "frmEditVARADDRESS"),
                             QLatin1String(address));
        Choose(FindChild<QComboBox>(dialog, "frmEditVARDATATYPE"), type);
        Choose(FindChild<QComboBox>(dialog, "frmcbStorageType"), usage);
        Press(FindChild<QPushButton>(dialog, "nbPost"));
        Press(FindChild<QPushButton>(dialog, "frmbtnOnSingleResult"));
    }

    // Chooses the item of a combo box as a user does: open, click.
    static void Choose(QComboBox* box, const char* text) {
        ASSERT_NE(box, nullptr);
        const int index = box->findText(QLatin1String(text));
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    std::int32_t ResourceKeyOf(const std::string& name) {
        for (const TMemberRecord& member : Data().Members().GetMembersByType({etResource}))
            if (TrimRight(member.Name) == name)
                return member.ResourceKey;
        return -1;
    }

    std::int32_t MemberKeyOf(TMemberType type, const std::string& name) {
        for (const TMemberRecord& member : Data().Members().GetMembersByType({type}))
            if (TrimRight(member.Name) == name)
                return member.Key;
        return -1;
    }

    std::vector<std::string> MemberNames(TMemberType type) {
        std::vector<std::string> names;
        for (const TMemberRecord& member : Data().Members().GetMembersByType({type}))
            names.push_back(TrimRight(member.Name));
        return names;
    }

    // An operation variable reused: the operation's "Data Access" adds an
    // operation variable ("+"), edits it, picks the FB's declared variable
    // in the access table and answers the question whether to reuse it with
    // Retry; the operation sets it, and it stays an operation variable.
    void ReuseOperationVariable(TMainForm& form, QWidget* area, QPoint operation,
                                std::int32_t memberKey, const char* variable) {
        QTest::mouseMove(area, operation);
        QTest::mouseClick(area, Qt::RightButton, {}, operation);
        auto* objects = form.findChild<QMenu*>(QStringLiteral("PopupObject"));
        ASSERT_TRUE(objects->isVisible());
        QAction* access = objects->findChild<QAction*>(QStringLiteral("popDataAccess"));
        ASSERT_NE(access, nullptr);
        const auto clickItem = [](QListWidget* list, int row) {
            const QRect box = list->visualItemRect(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(box.left() + 8, box.center().y()));
        };
        Ui.ClearShown();
        TPromptScript script(
            {{"StartFormulaForm",
              [&](QWidget& window) {
                  Look(window, "StartFormulaForm");
                  Press(FindChild<QPushButton>(window, "btnInsertOVariable"));
                  auto* list = FindChild<QListWidget>(window, "cbOpVarListe");
                  ASSERT_EQ(list->count(), 1);
                  list->setCurrentRow(0);
                  TPromptScript::AnswerAgain(window);
                  auto* edit = FindChild<QPushButton>(window, "btnEditVariable");
                  QTimer::singleShot(0, edit, [edit] { QTest::mouseClick(edit, Qt::LeftButton); });
              }},
             {"VarFunctionForm",
              [&](QWidget& window) {
                  Press(FindChild<QPushButton>(window, "btnSelectVariable"));
                  Look(window, "VarFunctionForm");
                  auto* grid = FindChild<QTableView>(window, "frmDBGrid1");
                  const int column = Data().Q_ACCESS().FieldIndex("VARNAME");
                  int row = 0;
                  while (row < grid->model()->rowCount() &&
                         grid->model()->index(row, column).data().toString().trimmed() !=
                             QLatin1String(variable))
                      ++row;
                  ASSERT_LT(row, grid->model()->rowCount()) << variable;
                  const QModelIndex at = grid->model()->index(row, column);
                  grid->scrollTo(at);
                  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                    grid->visualRect(at).center());
                  Ui.Answer(mrRetry);
                  Press(FindChild<QPushButton>(window, "frmbtnOnSingleResult"));
                  EXPECT_EQ(FindChild<QLineEdit>(window, "edVarName")->text(),
                            QLatin1String(variable));
                  Press(FindChild<QPushButton>(window, "btnReturn"));
              }},
             {"StartFormulaForm", [&](QWidget& window) {
                  auto* list = FindChild<QListWidget>(window, "cbOpVarListe");
                  ASSERT_EQ(list->count(), 1);
                  if (list->item(0)->checkState() != Qt::Checked)
                      clickItem(list, 0);
                  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
                  Press(FindChild<QPushButton>(window, "btnReturn"));
              }}});
        QTest::mouseClick(objects, Qt::LeftButton, {}, objects->actionGeometry(access).center());
        EXPECT_TRUE(script.Done());
        const std::vector<TShownMessage> shown = Ui.Shown();
        ASSERT_EQ(shown.size(), 1u) << Ui.LastText();
        EXPECT_EQ(shown[0].Text, std::string("Variable \"") + variable +
                                     "\" already used!\n\rReuse this Variable?");
        EXPECT_EQ(shown[0].Buttons, (TMsgDlgButtons{mbNo, mbRetry}));
        Ui.ClearShown();
        // The operation variable 1 is the declared variable, which the FB
        // declares once.
        const std::int32_t row = Data().Variables().VariablesExist(memberKey, 1, ltOVar);
        ASSERT_GT(row, 0);
        EXPECT_EQ(TrimRight(Data().Variables().GetAccessVar(row).value().Name),
                  variable);
        int declared = 0;
        for (const TVariableRow& use : Data().Variables().GetVarData(memberKey, ltNotSpecified))
            declared += TrimRight(use.Name) == variable ? 1 : 0;
        EXPECT_EQ(declared, 1);
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (int row = 0; row < Form->MsgListBox()->count(); ++row)
            texts.push_back(Form->MsgListBox()->item(row)->text().toStdString());
        return texts;
    }

    // A function with its body written in the formula editor and accepted:
    // "Function (FC)" on the resource, its member dialog with an input and
    // the output named like the function, then "Edit Formula", the body
    // typed in the editor and taken with OK.
    void WriteFunction(TMainForm& form, const char* name, const char* body) {
        ASSERT_TRUE(ClickNode(form, etResource));
        {
            TPromptScript member({{"MemberDlg", [&](QWidget& dialog) {
                Look(dialog, "MemberDlg_Function");
                Identify(dialog, name);
                // A function's variables are its parameters.
                Press(FindChild<QWidget>(dialog, "btnShowParameter"));
                AddVariable(dialog, "In1", "INT", "Input", "");
                AddVariable(dialog, name, "INT", "Output", "");
                Press(FindChild<QPushButton>(dialog, "OKBtn"));
            }}});
            form.Action("actInsertFC")->trigger();
            EXPECT_TRUE(member.Done());
        }
        const std::int32_t function = MemberKeyOf(etFunction, name);
        ASSERT_GT(function, 0) << ::testing::PrintToString(MemberNames(etFunction));
        ASSERT_TRUE(ClickMember(form, function));
        TPromptScript editor({{"SingleSection", [&](QWidget& dialog) {
            Look(dialog, "SingleSection");
            auto* text = FindChild<QPlainTextEdit>(dialog, "edFormula");
            text->setFocus();
            QTest::keyClicks(text, QLatin1String(body));
            Ui.ClearShown();
            Press(FindChild<QPushButton>(dialog, "btnOK"));
            EXPECT_FALSE(dialog.isVisible()) << Ui.LastText();
            if (dialog.isVisible())
                static_cast<QDialog&>(dialog).reject();
        }}});
        form.Action("actEditFunction")->trigger();
        EXPECT_TRUE(editor.Done());
        TFormulaType kind = fcNotSpecified;
        const std::vector<TFormulaOperand> stored =
            Data().Formulas().GetFormula(Data().Formulas().GetFunctionByMember(function), kind);
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(TrimRight(stored.front().Formula), body);
    }

    // The texts of a table view's rows, column by column.
    static std::vector<std::vector<std::string>> Rows(QTableView& table) {
        std::vector<std::vector<std::string>> rows;
        const QAbstractItemModel& model = *table.model();
        for (int row = 0; row < model.rowCount(); ++row) {
            rows.emplace_back();
            for (int col = 0; col < model.columnCount(); ++col)
                rows.back().push_back(model.index(row, col).data().toString().toStdString());
        }
        return rows;
    }
    // Clicks the row of the table whose column holds the text; false when
    // none does.
    static bool ClickRow(QTableView& table, int column, const std::string& text) {
        const QAbstractItemModel& model = *table.model();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex at = model.index(row, column);
            if (at.data().toString().toStdString() != text)
                continue;
            table.scrollTo(at);
            QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                              table.visualRect(at).center());
            return true;
        }
        return false;
    }

    // The program's variables at the addresses of the process image, added
    // in its member dialog, and the FB instance's parameters bound to them
    // in the instance's: Start and Stop read I0.0 and I0.1, Pump and Lamp
    // write Q0.0 and Q0.1.
    void WireProcessImage(TMainForm& form) {
        ASSERT_TRUE(ClickMember(form, MemberKeyOf(etTypeProgram, "Main")));
        {
            TPromptScript member({{"MemberDlg", [&](QWidget& dialog) {
                Press(FindChild<QWidget>(dialog, "btnlocalVariables"));
                AddVariable(dialog, "StartBtn", "BOOL", "Address Input", "I0.0");
                AddVariable(dialog, "StopBtn", "BOOL", "Address Input", "I0.1");
                AddVariable(dialog, "PumpOn", "BOOL", "Address Output", "Q0.0");
                AddVariable(dialog, "LampOn", "BOOL", "Address Output", "Q0.1");
                Look(dialog, "MemberDlg_Program_Addresses");
                Press(FindChild<QPushButton>(dialog, "OKBtn"));
            }}});
            form.Action("actOpenMemberDlg")->trigger();
            EXPECT_TRUE(member.Done());
        }
        EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
        ASSERT_TRUE(ClickMember(form, MemberKeyOf(etInstanceFB, "Pump1")));
        TPromptScript member({{"MemberDlg", [&](QWidget& dialog) {
            Press(FindChild<QWidget>(dialog, "btnShowParameter"));
            Press(FindChild<QWidget>(dialog, "frmbtnFetchVariables"));
            auto* params = FindChild<QTableView>(dialog, "cbParams1");
            auto* access = FindChild<QTableView>(dialog, "frmDBGrid1");
            for (const auto& [formal, actual] :
                 std::vector<std::pair<const char*, const char*>>{{"Start", "StartBtn"},
                                                                  {"Stop", "StopBtn"},
                                                                  {"Pump", "PumpOn"},
                                                                  {"Lamp", "LampOn"}}) {
                EXPECT_TRUE(ClickRow(*params, 1, formal)) << formal;
                EXPECT_TRUE(ClickRow(*access, 1, actual)) << actual;
                Press(FindChild<QPushButton>(dialog, "frmbtnOnSingleResult"));
            }
            EXPECT_EQ(Rows(*params)[0][0], "Main.StartBtn");
            EXPECT_EQ(Rows(*params)[3][0], "Main.LampOn");
            Look(dialog, "MemberDlg_FBInstance_Bound");
            Press(FindChild<QPushButton>(dialog, "OKBtn"));
        }}});
        form.Action("actOpenMemberDlg")->trigger();
        EXPECT_TRUE(member.Done());
        EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    }

    // The linked program run for a few cycles with a script of its inputs:
    // it prints the outputs the net gives them in each cycle. Start is
    // pressed in cycle 2, Stop in cycle 5.
    void RunSavedProgram(const std::string& program) {
        constexpr int cycles = 8;
        const fixtures::TResourceInputs inputs = {
            {2, {{"I0.0", 1}}}, {3, {{"I0.0", 0}}}, {5, {{"I0.1", 1}}}, {6, {{"I0.1", 0}}}};
        const std::string script = program + ".script";
        fixtures::RunScript(inputs, cycles, 10, "Q0.0 Q0.1").SaveToFile(script);
        const fixtures::TRunResult run = fixtures::RunCommand(
            "IOPLC_SCRIPT=" + fixtures::Quoted(script) + " " + fixtures::Quoted(program));
        ASSERT_EQ(run.Status, 0) << run.Output;
        EXPECT_EQ(run.Output, ExpectedPumpRun(inputs, cycles));
    }
    // What the FB's net gives Pump (Q0.0) and Lamp (Q0.1) in each cycle: the
    // operation it is in sets the outputs named for it; a condition that
    // holds leads on along its Yes edge. As drawn here the launch operation
    // sets Pump, the FB's output reused as its operation variable, and no
    // condition holds, so the launch operation stays: Pump on, Lamp off.
    static std::string ExpectedPumpRun(const fixtures::TResourceInputs& inputs, int cycles) {
        struct TOperation {
            bool Pump, Lamp;
        };
        const TOperation operations[] = {{true, false}, {false, false}, {false, false}};
        const auto holds = [](int /*condition*/, const std::map<std::string, int>&) {
            return false;
        };
        std::map<std::string, int> image;
        int operation = 0;
        std::string out;
        for (int c = 0; c < cycles; ++c) {
            if (const auto at = inputs.find(c); at != inputs.end())
                for (const auto& [address, value] : at->second)
                    image[address] = value;
            if (holds(operation, image))
                operation = (operation + 1) % 3;
            out += "cycle " + std::to_string(c) + ": Q0.0=" +
                   std::to_string(operations[operation].Pump) +
                   " Q0.1=" + std::to_string(operations[operation].Lamp) + "\n";
        }
        return out;
    }

    // The live display opens the saved online data file and shows the FB's
    // instance; its window then closes as a user closes it.
    void OpenInOnline(const std::string& file) {
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        auto online = std::make_unique<TOnlineViewForm>(TOnlineLinks{PlcLinkFactory(), {}, {}});
        online->show();
        online->OpenDialog1 = [file] { return std::optional<std::string>(file); };
        online->actOpenFileExecute();
        ASSERT_NE(online->View().OnlineResource(), nullptr) << Ui.LastText();
        // The FB's instance, double-clicked in the tree, shows its net.
        const QList<QTreeWidgetItem*> found =
            online->TreeView1->findItems("Pump1", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        online->TreeView1->setCurrentItem(found[0]);
        emit online->TreeView1->itemDoubleClicked(found[0], 0);
        EXPECT_EQ(online->NetPanel1->Panel().Drawing().Transitions.Count(), 3);
        EXPECT_EQ(online->NetPanel1->Panel().Drawing().Places.Count(), 3);
        Look(*online, "OnlineViewForm");
        online->close();
        online.reset();
    }

    QTimer FWatchdog;
    QWidget* FWaiting = nullptr;
    int FWaitingTicks = 0;
    const std::string ProjectFile = Folder.File("pump.gdb");
    const std::string Repository = Folder.File("repository");
};

TEST_F(UserPathTest, FromNoProjectToRunningCode) {
    std::filesystem::create_directories(Repository);
    TMainForm& form = Open();
    Look(form, "MainForm");

    // The wizard registers the local server and creates the project.
    {
        TPromptScript wizard({{"NewProjectDlgForm", [&](QWidget& dialog) {
            Look(dialog, "NewProjectDlgForm");
            auto* pages = FindChild<QTabWidget>(dialog, "PageControl");
            const auto right = [&] {
                Press(FindChild<QWidget>(dialog, "GoRight"));
            };
            right();  // Login
            QTest::keyClicks(FindChild<QLineEdit>(dialog, "edPassword"), "pump");
            QTest::keyClicks(FindChild<QLineEdit>(dialog, "edConfirmation"), "pump");
            right();  // New login
            right();  // Location
            right();  // Server properties
            EXPECT_EQ(pages->currentIndex(), 4);
            Look(dialog, "NewProjectDlgForm_Server");
            ClickIndicator(FindChild<QAbstractButton>(dialog, "cbRegisterServer"));
            auto* server = FindChild<QComboBox>(dialog, "edServer");
            QTest::keyClicks(server->lineEdit(), "Local_Server");
            auto* protocols = FindChild<QListWidget>(dialog, "lbRemoteServer");
            QTest::mouseClick(protocols->viewport(), Qt::LeftButton, {},
                              protocols->visualItemRect(protocols->item(Local)).center());
            Press(FindChild<QWidget>(dialog, "btnRegisterServer"));
            for (int page = 0; page < 3; ++page)
                right();
            EXPECT_EQ(pages->currentIndex(), 3);
            Look(dialog, "NewProjectDlgForm_Location");
            QTest::keyClicks(FindChild<QLineEdit>(dialog, "edDataBasename"),
                             QString::fromStdString(ProjectFile));
            QTest::keyClicks(FindChild<QLineEdit>(dialog, "edProjectName"), "Pump_Plant");
            Press(FindChild<QWidget>(dialog, "btnCreateRegister"));
            if (dialog.isVisible())
                static_cast<QDialog&>(dialog).reject();
        }}});
        form.findChild<QAction*>(QStringLiteral("mnuNewProject"))->trigger();
        EXPECT_TRUE(wizard.Done());
    }
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return Commands().DataBaseThread() == nullptr; }));
    ASSERT_TRUE(std::filesystem::exists(ProjectFile)) << Ui.LastText();

    // The open command opens it.
    {
        TPromptScript open({{"AliasForm",
                             [&](QWidget& aliases) {
                                 Look(aliases, "AliasForm");
                                 auto* grid = FindChild<QTableView>(aliases, "ListBox");
                                 for (int row = 0; row < grid->model()->rowCount(); ++row)
                                     if (grid->model()->index(row, 0).data().toString() ==
                                         "Pump_Plant")
                                         grid->setCurrentIndex(grid->model()->index(row, 0));
                                 Press(FindChild<QPushButton>(aliases, "OkBtn"));
                             }},
                            {"PasswordDlg", [&](QWidget& login) {
                                 Look(login, "PasswordDlg");
                                 QTest::keyClicks(FindChild<QLineEdit>(login, "edPassword"),
                                                  "pump");
                                 Press(FindChild<QPushButton>(login, "OKBtn"));
                             }}});
        form.Action("actLoadProject")->trigger();
        EXPECT_TRUE(open.Done());
    }
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return Commands().DataBaseThread() == nullptr; }));
    ASSERT_TRUE(Data().CheckIn()) << ::testing::PrintToString(Messages());

    // A configuration and a resource, by the names the input box takes.
    ASSERT_TRUE(ClickNode(form, etProjectRoot));
    {
        TPromptScript names({Name("Conf1", "InputQuery")});
        form.Action("actInsertConfiguration")->trigger();
        EXPECT_TRUE(names.Done());
    }
    ASSERT_TRUE(ClickNode(form, etconfiguration));
    {
        TPromptScript names({Name("CPU1")});
        form.Action("actInsertResource")->trigger();
        EXPECT_TRUE(names.Done());
    }
    ASSERT_TRUE(ClickNode(form, etResource));
    Look(form, "MainForm_Project");

    // The resource's language C and its repository.
    {
        TPromptScript options({{"OptionsDlg", [&](QWidget& dialog) {
            EXPECT_TRUE(form.isVisible());
            Look(dialog, "OptionsDlg");
            ClickIndicator(FindChild<QAbstractButton>(dialog, "grpOtherStandard1"));
            auto* shared = FindChild<QLineEdit>(dialog, "SharedDir");
            shared->selectAll();
            QTest::keyClicks(shared, QString::fromStdString(Repository));
            Press(FindChild<QPushButton>(dialog, "btnOK"));
        }}});
        form.Action("actOptions")->trigger();
        EXPECT_TRUE(options.Done());
    }
    {
        const std::optional<TResourceRow> resource =
            Data().Members().GetResourceQuery(ResourceKeyOf("CPU1"));
        ASSERT_TRUE(resource.has_value());
        EXPECT_EQ(TrimRight(resource->Language), "C - simple C");
    }
    // Its processor in the member dialog.
    ASSERT_TRUE(ClickNode(form, etResource));
    {
        TPromptScript member({{"MemberDlg", [&](QWidget& dialog) {
            Look(dialog, "MemberDlg_Resource");
            auto* processor = FindChild<QLineEdit>(dialog, "DBmemberType");
            processor->selectAll();
            QTest::keyClicks(processor, "PC_Host");
            Press(FindChild<QPushButton>(dialog, "OKBtn"));
        }}});
        form.Action("actOpenMemberDlg")->trigger();
        EXPECT_TRUE(member.Done());
    }
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();

    // The program type and the PRAP FB type: each new member's dialog.
    ASSERT_TRUE(ClickNode(form, etResource));
    {
        TPromptScript member({{"MemberDlg", [&](QWidget& dialog) {
            Look(dialog, "MemberDlg_Program");
            Identify(dialog, "Main");
            Press(FindChild<QPushButton>(dialog, "OKBtn"));
        }}});
        form.Action("actInsertTypeProgram")->trigger();
        EXPECT_TRUE(member.Done());
    }
    ASSERT_TRUE(ClickNode(form, etResource));
    {
        TPromptScript member({{"MemberDlg", [&](QWidget& dialog) {
            Look(dialog, "MemberDlg_PrapFB");
            Identify(dialog, "PumpCtl");
            // Its variables, added in the access table its parameters'
            // ">>>" opens (an FB type's own ">>>" is not offered): the first
            // "+" of the fresh project too.
            Press(FindChild<QWidget>(dialog, "btnShowParameter"));
            Look(dialog, "MemberDlg_PrapFB_Variables");
            AddVariable(dialog, "Start", "BOOL", "Input", "");
            AddVariable(dialog, "Stop", "BOOL", "Input", "");
            AddVariable(dialog, "Pump", "BOOL", "Output", "");
            AddVariable(dialog, "Lamp", "BOOL", "Output", "");
            AddVariable(dialog, "Delay", "TON", "Local Static", "");
            Look(dialog, "MemberDlg_PrapFB_Added");
            Press(FindChild<QPushButton>(dialog, "OKBtn"));
        }}});
        form.Action("actInsertTypePrapFB")->trigger();
        EXPECT_TRUE(member.Done());
    }
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    EXPECT_EQ(MemberNames(etTypeProgram), std::vector<std::string>{"Main"});
    ASSERT_EQ(MemberNames(etTypePrapFB), std::vector<std::string>{"PumpCtl"});

    // A formula in the formula editor: the body of a function.
    WriteFunction(form, "Scale", "Scale := In1 * 2;");
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();

    // The FB's net: "Edit Flow Chart", then the element editor's tools and
    // the mouse on the net panel. Three operations in a row, each with its
    // condition below: Yes leads on to the next operation, No back to its
    // own (round a way point beside the edge that comes down).
    ASSERT_TRUE(ClickMember(form, MemberKeyOf(etTypePrapFB, "PumpCtl")));
    form.Action("GraphFileLoad1")->trigger();
    TNetPanelWidget& net = *form.NetPanel1();
    ASSERT_TRUE(net.isVisible());
    QWidget* area = net.GraphPanel()->PaintArea();
    form.Action("GraphEditor1")->trigger();
    TEditorForm* tools = net.EditorForm();
    ASSERT_TRUE(tools->isVisible());
    Look(*tools, "EditorForm");
    const auto click = [&](QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseMove(area, at);
        QTest::mouseClick(area, button, {}, at);
    };
    const std::vector<QPoint> operations = {{120, 80}, {360, 80}, {600, 80}};
    const std::vector<QPoint> conditions = {{120, 240}, {360, 240}, {600, 240}};
    QTest::mouseClick(tools->TransitionBtn(), Qt::LeftButton);
    for (const QPoint& at : operations)
        click(at);
    QTest::mouseClick(tools->NodeBtn(), Qt::LeftButton);
    for (const QPoint& at : conditions)
        click(at);
    TNetPanel& panel = net.Panel();
    ASSERT_EQ(panel.Drawing().Transitions.Count(), 3);
    ASSERT_EQ(panel.Drawing().Places.Count(), 3);
    QTest::mouseClick(tools->EdgeBtn(), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        const QPoint operation = operations[i], condition = conditions[i];
        click(operation);
        click(condition);
        click(condition);
        click(operations[(i + 1) % 3]);
        click(condition);
        click({condition.x() - 70, (operation.y() + condition.y()) / 2});
        click(operation);
    }
    ASSERT_EQ(panel.Drawing().Edges.Count(), 9);
    Look(form, "MainForm_Net");

    // The first operation launches the net: its pop-up's "Set Launch
    // Operation".
    click(operations[0], Qt::RightButton);
    auto* objects = form.findChild<QMenu*>(QStringLiteral("PopupObject"));
    ASSERT_TRUE(objects->isVisible());
    QAction* launch = objects->findChild<QAction*>(QStringLiteral("popObjectAdjective"));
    ASSERT_NE(launch, nullptr);
    QTest::mouseClick(objects, Qt::LeftButton, {}, objects->actionGeometry(launch).center());
    EXPECT_FALSE(objects->isVisible());

    // Each condition's first edge is its Yes, the one back its No.
    int conditionEdges = 0;
    for (int i = 0; i < panel.Drawing().Edges.Count(); ++i) {
        const TNetEdge* edge = panel.Drawing().Edges.GetItem(i);
        const TNetObject* condition = edge->GetPreObject();
        if (condition->GetFieldType() != ft_Condition)
            continue;
        ++conditionEdges;
        EXPECT_EQ(edge->IsInhibit, edge->GetPostObject() != condition->PreObjects.GetItem(0)) << i;
    }
    EXPECT_EQ(conditionEdges, 6);

    // The first operation sets the FB's output Pump, reused as its
    // operation variable.
    ReuseOperationVariable(form, area, operations[0], MemberKeyOf(etTypePrapFB, "PumpCtl"),
                           "Pump");

    form.MsgListBox()->clear();
    form.Action("GraphCheck1")->trigger();
    const std::vector<std::string> checked = Messages();
    for (const char* line :
         {"[CHECK] Launch Operation No. 0 found.", "[INFO] !! CHECK SUCCESSFULLY PASSED !!"})
        EXPECT_NE(std::find(checked.begin(), checked.end(), line), checked.end())
            << line << ::testing::PrintToString(checked);
    form.Action("GraphSave1")->trigger();
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();

    // A task of the resource, and in it an instance of the program.
    ASSERT_TRUE(ClickNode(form, etResource));
    {
        TPromptScript member({{"MemberDlg", [&](QWidget& dialog) {
            Look(dialog, "MemberDlg_Task");
            Identify(dialog, "Cyclic");
            Press(FindChild<QPushButton>(dialog, "OKBtn"));
        }}});
        form.Action("actInsertTask")->trigger();
        EXPECT_TRUE(member.Done());
    }
    EXPECT_EQ(MemberNames(etTask), std::vector<std::string>{"Cyclic"});
    // The instances: of the program in the task, of the FB in the program.
    const auto instance = [&](TMemberType owner, const char* action, const char* name,
                              const char* type, const char* task, const char* picture) {
        ASSERT_TRUE(ClickNode(form, owner));
        TPromptScript member({{"MemberDlg", [&](QWidget& dialog) {
            Look(dialog, picture);
            Identify(dialog, name);
            auto* types = FindChild<QComboBox>(dialog, "cboTypes");
            Choose(types, type);
            if (task != nullptr) {
                auto* tasks = FindChild<QComboBox>(dialog, "cboTASKS");
                Choose(tasks, task);
            }
            Press(FindChild<QPushButton>(dialog, "OKBtn"));
        }}});
        form.Action(action)->trigger();
        EXPECT_TRUE(member.Done());
    };
    instance(etResource, "actInsertInstanceProgram", "MainRun", "Main", "Cyclic",
             "MemberDlg_ProgramInstance");
    instance(etTypeProgram, "actInsertInstanceFB", "Pump1", "PumpCtl", nullptr,
             "MemberDlg_FBInstance");
    EXPECT_EQ(MemberNames(etInstanceProgram), std::vector<std::string>{"MainRun"});
    EXPECT_EQ(MemberNames(etInstanceFB), std::vector<std::string>{"Pump1"});
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();

    WireProcessImage(form);

    // Build, then Save to file: the C of every member, linked with the
    // runtime.
    ASSERT_TRUE(ClickNode(form, etResource));
    form.findChild<QAction*>(QStringLiteral("Prevent1"))->trigger();
    form.Action("actBuild")->trigger();
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    const std::string notes = form.CompilerNotesEditor()->toPlainText().toStdString();
    EXPECT_EQ(notes.find("[Error]"), std::string::npos) << notes;
    form.Action("actSaveToFile")->trigger();
    EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
    std::vector<std::string> sources;
    for (const char* name : {"PumpCtl.c", "Main.c", "CPU1.c"}) {
        sources.push_back((std::filesystem::path(Repository) / name).string());
        EXPECT_TRUE(std::filesystem::exists(sources.back())) << name;
    }
    const std::string program = (std::filesystem::path(Repository) / "pump").string();
    const fixtures::TRunResult link = fixtures::LinkC(sources, program);
    ASSERT_EQ(link.Status, 0) << link.Output;

    RunSavedProgram(program);
    OpenInOnline((std::filesystem::path(Repository) / "CPU1.onl").string());
}

}  // namespace
}  // namespace zelk
