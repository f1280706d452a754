/*
 * Swaps the single frame on the administration page and keeps the project database component's
 * scroll handler in step with it. ShowAdministrationView checks the project in, frees the old
 * frame, has ShowAdministrationFrame build the new one and stores it in FFrame. FAccessFrameHooked
 * records that the scroll handler holds a pointer to that frame, so the handler must go before the
 * frame does.
 */
#include "manager/qt/administration_page.h"

#include "manager/qt/main_window.h"
#include "projectdb/db_zelk_data.h"
#include "projectui/qt/access_tbl_frame.h"
#include "projectui/qt/member_frame.h"
#include "projectui/qt/project_text_frames.h"
#include "projectui/qt/zelk_tree_view.h"
#include "shared/qt/latin1_text.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>

namespace zelk {

// Casts the numbers from 0 up to AdministrationViewCount, so the enum has to stay without gaps and
// start at 0.
void TAdministrationPage::UncheckViewMenu() {
    for (int view = 0; view < AdministrationViewCount; ++view)
        FForm.Action(AdministrationViewAction(static_cast<TAdministrationView>(view)))
            ->setChecked(false);
}

void TAdministrationPage::FreeAdministrationFrame() {
    // The handler captured the raw frame pointer; left in place, the next scroll would call a
    // deleted frame. It is cleared only when this page set it.
    if (FAccessFrameHooked)
        FForm.Design().DBZelkData.OnScrollAccessTable = nullptr;
    FAccessFrameHooked = false;
    delete FFrame;
    // With the pointer null, a second call deletes nothing, so this may run before there is a
    // frame and again at shutdown.
    FFrame = nullptr;
}

void TAdministrationPage::ShowAdministrationView(TAdministrationView view) {
    QAction* item = FForm.Action(AdministrationViewAction(view));
    TDBZelkData& data = FForm.Design().DBZelkData;
    // When check-in fails, only this item's mark and the message change; the page and its present
    // frame stay as they are.
    if (!data.CheckIn()) {
        item->setChecked(false);
        FForm.Design().AddMessage(flInfo, PleaseCheckIn);
        return;
    }
    UncheckViewMenu();
    FForm.ShowPage(pgDBAdministration);
    FreeAdministrationFrame();
    // A query that is already active is kept. That lets the one configuration selected by
    // actShowProjectDescriptionExecute stand instead of being replaced by all of them.
    if (view == avConfiguration && !data.Q_CONFIGURATION().Active())
        data.Sets().GetConfigurationSelectAllSQL();
    FFrame = ShowAdministrationFrame(view);
    data.SetLockMode(lmUser);
    item->setChecked(true);
    if (view == avAccessVariables) {
        // The cast holds because ShowAdministrationFrame builds a TAccessTblFrame for
        // avAccessVariables.
        auto* frame = static_cast<TAccessTblFrame*>(FFrame);
        data.OnScrollAccessTable = [frame](void* sender) { frame->DoOnScrollAccessTable(sender); };
        FAccessFrameHooked = true;
        frame->SingleResultButton().hide();
        frame->HelpContexts[ToLatin1(frame->objectName())] = hcAllVariables;
        frame->ShowVariables();
    }
}

QWidget* TAdministrationPage::ShowAdministrationFrame(TAdministrationView view) {
    TDBZelkData& data = FForm.Design().DBZelkData;
    QWidget* page = FForm.ZELKPageControl()->widget(pgDBAdministration);
    QWidget* frame = nullptr;
    switch (view) {
    case avConfiguration: {
        auto* configurations = new TConfigurationTblFrame(&data, page);
        configurations->FormShow();
        frame = configurations;
        break;
    }
    case avResources: {
        auto* resources = new TResourceTblFrame(&data, page);
        resources->FormShow();
        frame = resources;
        break;
    }
    case avMembers: {
        auto* members = new TMemberFrame(
            &data,
            [this](TProjectMsgFlags kind, const std::string& text) {
                FForm.Design().AddMessage(kind, text);
            },
            page);
        members->FormShow();
        frame = members;
        break;
    }
    case avVariables:
        if (CreateVariablesTblFrame) {
            frame = CreateVariablesTblFrame(page, data);
        } else {
            auto* missing = new QLabel(
                QStringLiteral("The variables table is not available in this version."), page);
            missing->setObjectName(QStringLiteral("VariablesTblFrame"));
            missing->setAlignment(Qt::AlignCenter);
            frame = missing;
        }
        break;
    case avAccessVariables: {
        auto* access = new TAccessTblFrame(page);
        access->SetDataModule(&data);
        QWidget* usage = access->findChild<QWidget*>(QStringLiteral("frmcbStorageType"));
        if (usage != nullptr) {
            // Works on a copy of the palette, so that only the Base colour changes and the others
            // stay.
            QPalette grey = usage->palette();
            grey.setColor(QPalette::Base, FForm.palette().color(QPalette::Inactive, QPalette::Window));
            usage->setPalette(grey);
            usage->setEnabled(false);
        }
        access->SingleResultButton().setEnabled(false);
        access->FormShow(access);
        frame = access;
        break;
    }
    }
    // The frame is used without a null check: each view needs a case that sets it, and
    // CreateVariablesTblFrame must return a widget.
    page->layout()->addWidget(frame);
    frame->show();
    return frame;
}

void TAdministrationPage::actShowProjectDescriptionExecute() {
    const TMemberShip* node = FForm.ZelkTree()->Tree().GetSelectedMemberShips();
    if (node == nullptr || node->ConfigurationKey <= 0)
        return;
    // The selection comes first, because ShowAdministrationView loads all configurations if it
    // finds the query inactive.
    FForm.Design().DBZelkData.Sets().GetConfigurationSelectSQL(node->ConfigurationKey);
    ShowAdministrationView(avConfiguration);
}

}  // namespace zelk
