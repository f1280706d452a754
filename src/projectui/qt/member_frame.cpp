/*
 * Puts a member table, the current row's fields and a memo on one page and turns the user's clicks
 * into calls on FTable, which holds the data set, the memo text and the chosen order. Push buttons
 * go through Run, which hands errors to ShowError and then redraws; navigator actions and row
 * changes in the grid redraw as well. ShowCurrent carries state from FTable to the screen, asking
 * for the data set afresh each time. FSyncing is set while it runs, so that a selection it moves
 * in the grid is not taken for a click.
 */
#include "projectui/qt/member_frame.h"

#include "projectdb/qt/select_resource_form.h"
#include "projectdb/records/member_record.h"
#include "shared/format.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace zelk {

namespace {

// Returns the same button it was given, so the call can stand inside addWidget. Without a hint the
// tooltip is left untouched.
QPushButton& Named(QPushButton& button, const char* name, const char* text,
                   const char* hint = nullptr) {
    button.setObjectName(QString::fromLatin1(name));
    button.setText(QString::fromLatin1(text));
    if (hint)
        button.setToolTip(QString::fromLatin1(hint));
    return button;
}

}  // namespace

TMemberFrame::TMemberFrame(TDBZelkData* dataModule, TStatusInformation status, QWidget* parent)
    : QWidget(parent), FTable(dataModule, std::move(status)),
      FNavigator({nbFirst, nbPrior, nbNext, nbLast, nbEdit, nbPost, nbCancel}),
      // The current row's fields: label, edit, read only.
      FEdits(*this,
             {{"NBR", TMemberColumns::Key, true},
              {"RESOURCE", TMemberColumns::ResourceKey, true},
              {"TYPE", TMemberColumns::TypeKey, true},
              {"TASK", TMemberColumns::Task, true},
              {"MEMBER", TMemberColumns::Name, false},
              {"COMMENT", TMemberColumns::Description, false},
              {"LAST PRAP ACCESS", TMemberColumns::DateStructure, true},
              {"LAST COMPILAT", TMemberColumns::DateCompilat, true},
              {"LAST VARIABLES ACCESS", TMemberColumns::LastVariableAccess, true}},
             [this](const Exception& error) { ShowError(error); }),
      FGrid(nullptr, {{TMemberColumns::Name, "MEMBER"},
                      {TMemberColumns::Description, "DESCRIPTION"},
                      {TMemberColumns::DateCompilat, "DATECOMPILAT"},
                      {TMemberColumns::MemberType, "MEMBERTYPE"},
                      {TMemberColumns::DateStructure, "DATESTRUCTURE"},
                      {TMemberColumns::LastVariableAccess, "LASTVARIABLEACCESS"},
                      {TMemberColumns::HorizontalPos, "HORICONTALPOS"},
                      {TMemberColumns::ParentKey, "PARENTKEY"},
                      {TMemberColumns::ResourceKey, "RESOURCEKEY"},
                      {TMemberColumns::TypeKey, "TYPEKEY"},
                      {TMemberColumns::VerticalPos, "VERTICALPOS"},
                      {TMemberColumns::Task, "TASK"}}) {
    setObjectName(QStringLiteral("MemberFrame"));
    // FTable asks for a resource through this callback, so the dialog can open over the frame
    // while the table code needs no widget of its own.
    FTable.SelectResourceDialog = [this](TDBZelkData& data, std::int32_t old) {
        return ExecuteSelectResource(data, old);
    };

    auto* fieldGrid = &FEdits.Layout();
    FEdits.AddBeside(1, Named(FShowResource, "ViewResourceAction", "SHOW RESOURCE"));
    // Taken before anything is added: the label would make rowCount grow, and the combo box would
    // then land one row below it.
    const int row = fieldGrid->rowCount();
    FMemberType.setObjectName(QStringLiteral("MEMBER TYPE"));
    // The order of strMemberType matters, because ShowCurrent uses the record's type number
    // directly as the item index.
    for (const char* text : strMemberType)
        FMemberType.addItem(QString::fromLatin1(text));
    // Display only: nothing here writes a choice in this box back to the row.
    FMemberType.setEnabled(false);
    auto* typeLabel = new QLabel(QStringLiteral("MEMBER TYPE"), this);
    typeLabel->setBuddy(&FMemberType);
    fieldGrid->addWidget(typeLabel, row, 0);
    fieldGrid->addWidget(&FMemberType, row, 1);

    auto* views = new QHBoxLayout;
    const struct {
        QPushButton* Button;
        const char* Name;
        const char* Text;
        void (TMemberTable::*View)();
    } viewButtons[] = {
        {&FGraphic, "ViewGraphicAction", "GRAPHIC", &TMemberTable::ViewGraphicActionExecute},
        {&FStructure, "ViewStuctureAction", "STRUCTURE",
         &TMemberTable::ViewStuctureActionExecute},
        {&FDeclaration, "ViewDeclarationAction", "DECLARATION",
         &TMemberTable::ViewDeclarationActionExecute},
        {&FImplementation, "ViewImplementationAction", "IMPLEMENTATION",
         &TMemberTable::ViewImplementationActionExecute},
        {&FLanguageDefs, "btnShowLanguageDefs", "LANGUAGEDEFS",
         &TMemberTable::ViewLanguageDefsExecute},
    };
    for (const auto& view : viewButtons) {
        views->addWidget(&Named(*view.Button, view.Name, view.Text));
        // The member pointer is copied into the lambda because viewButtons is a local array, gone
        // by the time a button is clicked.
        connect(view.Button, &QPushButton::clicked, this,
                [this, show = view.View] { Run([this, show] { (FTable.*show)(); }); });
    }
    views->addStretch();

    auto* orderGroup = new QGroupBox(QStringLiteral("Member orderd by"), this);
    orderGroup->setObjectName(QStringLiteral("MemberOrder"));
    FByName.setObjectName(QStringLiteral("Name"));
    FByName.setText(QStringLiteral("Name"));
    FByType.setObjectName(QStringLiteral("Type"));
    FByType.setText(QStringLiteral("Type"));
    // Checked before the toggled handlers are connected, so this does not set FTable.Order; the
    // table starts with the order it already has.
    FByName.setChecked(true);
    auto* orderLayout = new QHBoxLayout(orderGroup);
    orderLayout->addWidget(&FByName);
    orderLayout->addWidget(&FByType);
    auto* commands = new QHBoxLayout;
    commands->addWidget(orderGroup);
    commands->addWidget(&Named(FFetch, "frmLMDSpeedButton2", "Fetch Member"));
    commands->addWidget(&Named(FExport, "btnExportMember", "Export", "EXPORT TO CSV FILE"));
    commands->addStretch();

    QVBoxLayout& topLayout = LayOutAboveMemo(*this, FMemo);
    topLayout.addWidget(&FNavigator);
    topLayout.addLayout(fieldGrid);
    topLayout.addLayout(views);
    topLayout.addLayout(commands);
    topLayout.addWidget(&FGrid);

    FNavigator.OnPost = [this] { return FTable.Post(); };
    FNavigator.OnError = [this](const Exception& error) { ShowError(error); };
    FNavigator.AfterAction = [this](TNavigateBtn) { ShowCurrent(); };
    connect(&FShowResource, &QPushButton::clicked, this,
            [this] { Run([this] { FTable.ViewResourceActionExecute(); }); });
    // A switch fires toggled on both radio buttons, once with false for the one going off, so only
    // the one going on sets the order. Nothing is fetched or redrawn here.
    connect(&FByName, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            FTable.Order = moName;
    });
    connect(&FByType, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            FTable.Order = moType;
    });
    connect(&FFetch, &QPushButton::clicked, this,
            [this] { Run([this] { FTable.frmLMDSpeedButton2Click(); }); });
    connect(&FExport, &QPushButton::clicked, this,
            [this] { Run([this] { FTable.btnExportMemberClick(); }); });
    // Tied to the selection model the grid has at this moment. Qt's setModel gives a view a new
    // one, so a later model change would need this connection made again.
    connect(FGrid.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                TProjectDataSet* rows = FTable.DataSet();
                if (FSyncing || !rows || !rows->Active())
                    return;
                // Outside browse state the data set stays on its row. With row 2 being edited, a
                // click on row 5 skips MoveTo, and ShowCurrent then shows row 2 again.
                if (rows->State() == dsBrowse)
                    rows->MoveTo(current.row());
                ShowCurrent();
            });
    GuardTextFields(*this);
    resize(720, 560);
}

void TMemberFrame::FormShow() {
    FTable.FormShow();
    ShowCurrent();
}

void TMemberFrame::Run(const std::function<void()>& command) {
    // The redraw comes after the error handling, so it also happens when a command failed part
    // way, and shows whatever state it left.
    RunGuarded(command, [this](const Exception& error) { ShowError(error); });
    ShowCurrent();
}

void TMemberFrame::ShowCurrent() {
    FSyncing = true;
    TProjectDataSet* rows = FTable.DataSet();
    FGrid.SetDataSet(rows);
    FGrid.ShowCurrentRow();
    FNavigator.SetDataSet(rows);
    FEdits.Show(rows);
    // Type 2 selects the third entry; without a current row, -1 leaves the box blank.
    FMemberType.setCurrentIndex(
        HasCurrentRow(rows) ? ReadMemberRow(*rows).Type() : -1);
    // Set only when the text differs, because setPlainText drops the cursor position and the undo
    // history.
    if (FMemo.toPlainText() != MemoToScreen(FTable.Memo))
        FMemo.setPlainText(MemoToScreen(FTable.Memo));
    FSyncing = false;
}

void TMemberFrame::ShowError(const Exception& error) { ReportFrameError(FTable, error); }

// Runs the dialog modally with the old key filled in as text. Cancelling gives no value, and so
// does accepting with a negative selection; key 0 counts as a choice.
std::optional<std::int32_t> TMemberFrame::ExecuteSelectResource(TDBZelkData& data,
                                                                std::int32_t old) {
    TSelectResource form(this);
    form.SetDataModule(&data);
    form.SetKeyToReplace(IntToStr(old));
    if (form.exec() != QDialog::Accepted || form.SelectedResource() < 0)
        return std::nullopt;
    return form.SelectedResource();
}

}  // namespace zelk
