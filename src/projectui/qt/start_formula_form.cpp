/*
 * Puts the TStartFormula logic, which the form also inherits, on screen. Signals of the controls
 * call the logic's click and change methods, most of them through Run, and UpdateView copies
 * edComment, Items and ItemIndex back. ShowModal repeats the modal loop until done has set
 * FClosed, and done closes only when FormCloseQuery agrees. OK and Cancel therefore run their
 * logic first and ask to close afterwards.
 */
#include "projectui/qt/start_formula_form.h"

#include "projectui/qt/var_function_window.h"
#include "shared/exception.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/text_field_guard.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zelk {

namespace {

void Name(QObject& object, const char* name) { object.setObjectName(QString::fromLatin1(name)); }

}  // namespace

TStartFormulaForm::TStartFormulaForm(QWidget* parent)
    : TZelkDialog(parent, "StartFormulaForm", StartFormulaCaption),
      FlblStatement(QStringLiteral("Statement"), this),
      FlblList(QStringLiteral("List of Operation Variables"), this),
      FbtnEditVariable(QStringLiteral("Edit Selected Variable"), this),
      FbtnInsertOVariable(QStringLiteral("Insert new Variable"), this),
      FbtnReturn(QStringLiteral("OK"), this),
      FbtnCancel(QStringLiteral("Cancel"), this),
      FbtnHelp(QStringLiteral("Help"), this),
      FactDeleteOVar(QStringLiteral("Disconnect Operation Variable"), this) {
    Name(FedComment, "edComment");
    Name(FcbOpVarListe, "cbOpVarListe");
    Name(FbtnEditVariable, "btnEditVariable");
    Name(FbtnInsertOVariable, "btnInsertOVariable");
    Name(FbtnReturn, "btnReturn");
    Name(FbtnCancel, "btnCancel");
    Name(FbtnHelp, "btnHelp");
    Name(FactDeleteOVar, "actDeleteOVar");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    FlblStatement.setBuddy(&FedComment);
    FlblList.setBuddy(&FcbOpVarListe);
    // With ActionsContextMenu the list builds its pop-up from its own actions, so adding the
    // action is all the menu needs.
    FcbOpVarListe.addAction(&FactDeleteOVar);
    FcbOpVarListe.setContextMenuPolicy(Qt::ActionsContextMenu);
    FbtnReturn.setDefault(true);

    auto* side = new QVBoxLayout;
    side->addWidget(&FbtnEditVariable);
    side->addWidget(&FbtnInsertOVariable);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(&FcbOpVarListe, 1);
    middle->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {&FbtnReturn, &FbtnCancel, &FbtnHelp})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&FlblStatement);
    layout->addWidget(&FedComment);
    layout->addWidget(&FlblList);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(420, 360);
    LoadPosition();
    GuardTextFields(*this);

    // textEdited is emitted for the user's typing only, not for the setText in UpdateView, so no
    // FSyncing test is needed here.
    connect(&FedComment, &QLineEdit::textEdited, this, [this](const QString& text) {
        edCommentChange(text.toLatin1().toStdString());
    });
    // Called without Run on purpose: Run ends in UpdateView, which clears the list and would
    // delete the item whose signal is still being handled. The flag drops the changes made while
    // the list is filled.
    connect(&FcbOpVarListe, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!FSyncing)
            cbOpVarListeClickCheck(FcbOpVarListe.row(item), item->checkState() == Qt::Checked);
    });
    // Clearing the list in UpdateView reports row -1; without the flag that would overwrite
    // ItemIndex before it is used to restore the selection.
    connect(&FcbOpVarListe, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!FSyncing)
            ItemIndex = row;
    });
    connect(&FcbOpVarListe, &QListWidget::itemDoubleClicked, this,
            [this] { Run([this] { btnEditVariableClick(); }); });
    connect(&FbtnEditVariable, &QPushButton::clicked, this,
            [this] { Run([this] { btnEditVariableClick(); }); });
    connect(&FbtnInsertOVariable, &QPushButton::clicked, this,
            [this] { Run([this] { btnInsertOVariableClick(); }); });
    connect(&FactDeleteOVar, &QAction::triggered, this,
            [this] { Run([this] { actDeleteOVarExecute(); }); });
    // accept is called even if btnReturnClick failed. Whether the window closes is decided in done
    // by FormCloseQuery.
    connect(&FbtnReturn, &QPushButton::clicked, this, [this] {
        Run([this] { btnReturnClick(); });
        accept();
    });
    connect(&FbtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(&FbtnHelp, &QPushButton::clicked, this,
            [] { UserInteraction().ShowHelp(OpVarHelpContexts[0]); });
}

// Runs in this class's destructor, while the controls and the overrides of this class still exist.
TStartFormulaForm::~TStartFormulaForm() { FormDestroy(); }

// Hides TZelkDialog::Run for the calls in this class. UpdateView follows in both cases, after
// success and after a shown error.
void TStartFormulaForm::Run(const std::function<void()>& command) {
    try {
        command();
    } catch (const Exception& error) {
        MessageDlg(error.Message(), mtError, mbOKOnly());
    } catch (const std::exception& error) {
        MessageDlg(error.what(), mtError, mbOKOnly());
    }
    UpdateView();
}

// FormShow fills the logic's state, which UpdateView then shows, so their order matters. It is not
// guarded: what it raises goes to the caller and no window opens.
void TStartFormulaForm::ShowModal() {
    FormShow();
    UpdateView();
    // Hiding the window while a variable is edited ends its modal loop;
    // it runs again until OK or Cancel closed the window.
    FClosed = false;
    while (!FClosed) {
        // ShowWindow may have made the window visible again outside a modal loop. It is hidden
        // first because modality takes effect only when a window is shown anew, which exec does.
        if (isVisible())
            hide();
        exec();
    }
}

// Escape and the Cancel button both end here. The logic is told first, because done asks
// FormCloseQuery before it closes.
void TStartFormulaForm::reject() {
    Run([this] { btnCancelClick(); });
    done(QDialog::Rejected);
}

// A refusal returns before the base call, so the window stays open and FClosed stays false.
// FormClose is guarded, so an error in it is shown but does not stop the closing.
void TStartFormulaForm::done(int result) {
    if (!FormCloseQuery())
        return;
    Run([this] { FormClose(); });
    FClosed = true;
    TZelkDialog::done(result);
}

void TStartFormulaForm::closeEvent(QCloseEvent* event) {
    // The close box: only after OK or Cancel.
    if (!FormCloseQuery()) {
        // The base handler would call reject and so turn the close box into Cancel; ignoring the
        // event leaves the window open instead.
        event->ignore();
        return;
    }
    TZelkDialog::closeEvent(event);
}

void TStartFormulaForm::UpdateView() {
    FSyncing = true;
    // Set only when different, so that the cursor stays in place while the user types.
    if (FedComment.text().toLatin1().toStdString() != edComment)
        FedComment.setText(QString::fromLatin1(edComment));
    FcbOpVarListe.clear();
    for (const TCheckItem& item : Items) {
        // Giving the list to the constructor appends the item and makes the list its owner. The
        // settings below therefore already raise itemChanged, which FSyncing silences.
        auto* entry = new QListWidgetItem(QString::fromLatin1(item.Text), &FcbOpVarListe);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        entry->setCheckState(item.Checked ? Qt::Checked : Qt::Unchecked);
        entry->setData(Qt::UserRole, item.Number);
    }
    FcbOpVarListe.setCurrentRow(ItemIndex);
    FSyncing = false;
}

std::unique_ptr<IVarFunctionRunner> TStartFormulaForm::CreateVarFunction() {
    return std::make_unique<TVarFunctionWindow>(this);
}

// No value is returned after Cancel, and also after OK with no entry chosen.
std::optional<std::int32_t> TStartFormulaForm::PickRetry(const std::vector<TKeyedName>& entries) {
    TRetryUsingForm retry(this);
    retry.SetEntries(entries);
    if (retry.exec() != QDialog::Accepted || !retry.Chosen())
        return std::nullopt;
    return retry.Chosen()->Key;
}

}  // namespace zelk
