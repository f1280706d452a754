#include "manager/qt/main_form.h"

#include "manager/qt/main_images.h"
#include "manager/qt/member_commands_form.h"
#include "manager/qt/net_commands_form.h"
#include "manager/qt/project_commands_form.h"
#include "projectdb/qt/qt_report.h"
#include "projectui/qt/variables_tbl_frame.h"
#include "projectui/qt/zelk_tree_view.h"
#include "shared/exception.h"
#include "shared/qt/form_position.h"

#include <QAction>

#include <array>
#include <string>

namespace zelk {

namespace {

// The product word and the extensions of the file types the window
// registers; each type is named after both, so that every extension keeps
// its own registration.
constexpr char ProductWord[] = "ZELK";
constexpr std::array<const char*, 3> FileExtensions = {"prj", "mtx", "prap"};

}  // namespace

TMainForm::TMainForm(QWidget* parent) : TMainWindow(parent) {
    FAdministration.CreateVariablesTblFrame = [](QWidget* page, TDBZelkData& data) -> QWidget* {
        auto* variables = new TVariablesTblFrame(page);
        variables->SetDataModule(&data);
        variables->FormShow();
        return variables;
    };
    FMenus.CreateMenus();
    FMenus.CreatePopupMenus();
    ConnectHandlers();
    new TProjectCommandsForm(*this, FAdministration);
    Design().ReopenList.OnChange = [this] { FMenus.RebuildReopenMenu(); };
    FNetCommands = new TNetCommandsForm(*this);
    new TMemberCommandsForm(*this);
    FormCreate();
}

TMainForm::~TMainForm() {
    FormDestroy();
    // The frame works on the components.
    FAdministration.FreeAdministrationFrame();
    // The net commands are bound to the components.
    delete FNetCommands;
    FNetCommands = nullptr;
}

void TMainForm::FormCreate() {
    // 1. The file types.
    try {
        for (const char* extension : FileExtensions)
            SaveRegistryInformation(std::string(ProductWord) + "_" + extension,
                                    std::string(".") + extension);
    } catch (const ERegistryException& e) {
        Design().AddMessage(flError, std::string("[Error] ") + e.what());
    }
    // 2, 3, 10 (the tree's images), 12 and 13.
    Design().FormCreate(std::make_unique<TQtReport>(this));
    // 4. Hints go through event(). 5. Help contexts.
    SetHelpContexts();
    // 6.
    Action("ShowDataBaseAction")->setEnabled(false);
    Action("ShowEATroubleAction")->setEnabled(false);
    // 7.
    LoadScreenCursors();
    // 8.
    LoadFormPosition(this, FormPositionKey);
    // 9.
    ShowPage(pgCompilerNotes);
    // 10.
    ZelkTree()->Model().SetImages(MainImageList());
    ZelkTree()->Model().SetStateImages(StateImageList());
    ZelkTree()->setProperty(HelpContextProperty, hcProjectTree);
    // 11.
    FAdministration.FreeAdministrationFrame();
    UpdateActionStates();
    Action("GraphUpDateNet1")->setEnabled(false);
    // 13.
    findChild<QAction*>(QStringLiteral("with1"))->setChecked(true);
    FMenus.RebuildReopenMenu();
    ZELKPageControlChange();
    RepaintStatusBar();
}

}  // namespace zelk
