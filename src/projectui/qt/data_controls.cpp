/*
 * Connects a frame's buttons, line edits and memo to a TProjectDataSet and gives its commands
 * common error handling. The navigator and the edits hold a plain pointer to the data set, set by
 * the frame, and null is allowed. Typing in an edit goes straight into the current row, while a
 * navigator button works on the data set first and then calls AfterAction, where a frame can show
 * the row again through TDBEdits::Show. Nothing here listens to the data set, so after changes
 * made elsewhere the frame has to call UpdateButtons and Show itself.
 */
#include "projectui/qt/data_controls.h"

#include "projectdb/db_zelk_data.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>

namespace zelk {

namespace {

struct TButtonText {
    const char* Name;
    const char* Text;
    const char* Hint;
};

// Rows stand in the order of TNavigateBtn, because the navigator's constructor uses one index for
// both: index 4 is nbEdit and must find "Edit" here. A new button needs its row at the same place
// and a larger FButtons.
constexpr TButtonText ButtonTexts[] = {
    {"First", "|<", "First record"}, {"Prior", "<", "Prior record"},
    {"Next", ">", "Next record"},    {"Last", ">|", "Last record"},
    {"Edit", "Edit", "Edit record"}, {"Post", "Post", "Post edit"},
    {"Cancel", "Cancel", "Cancel edit"}, {"Refresh", "Refresh", "Refresh data"},
};

}  // namespace

// The order of the tests matters: null first, then Active, and the record number is asked of an
// open data set only. A negative number means there is no row.
bool HasCurrentRow(const TProjectDataSet* dataSet) {
    return dataSet && dataSet->Active() && dataSet->RecNo() >= 0;
}

QVBoxLayout& LayOutAboveMemo(QWidget& frame, QPlainTextEdit& memo) {
    memo.setObjectName(QStringLiteral("Memo"));
    memo.setReadOnly(true);
    memo.setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* top = new QWidget(&frame);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, &frame);
    splitter->addWidget(top);
    // The splitter becomes the memo's parent. A memo that is a member of the frame is destroyed
    // before the frame's QWidget base deletes its children, so it is not deleted twice.
    splitter->addWidget(&memo);
    auto* layout = new QVBoxLayout(&frame);
    layout->addWidget(splitter);
    return *topLayout;
}

void RunGuarded(const std::function<void()>& command,
                const std::function<void(const Exception& error)>& failed) {
    try {
        command();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        failed(error);
    }
}

bool RunShowingErrors(const std::function<void()>& command) {
    // EAbort is caught ahead of the general handler so that it opens no message box; both failures
    // end in the false below.
    try {
        command();
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        MessageDlg(error.what(), mtError, mbOKOnly());
    }
    return false;
}

void ReportFrameError(TDataModuleRef& frame, const Exception& error) {
    if (frame.HasDataModule())
        frame.GetDataModule().DoOnMessages(flError, "[Error] " + error.Message(), &frame);
    else
        MessageDlg(error.Message(), mtError, mbOKOnly());
}

QString MemoToScreen(const std::string& text) {
    QString shown = FromLatin1(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// Expects bare line feeds, as MemoToScreen leaves them: "a\nb" is stored as "a\r\nb".
std::string MemoFromScreen(const QString& text) {
    QString stored = text;
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ToLatin1(stored);
}

// --- TDBEdits --------------------------------------------------------------------

TDBEdits::TDBEdits(QWidget& owner, const std::vector<TField>& fields,
                   const std::function<void(const Exception& error)>& onError)
    : FLayout(new QGridLayout) {
    int row = 0;
    for (const TField& field : fields) {
        // The owner is the parent of edit and label and deletes them; FEdits just points to the
        // edits, so this object must not be used after its owner is gone.
        auto* edit = new TDBEdit(field.Label, field.Field, field.ReadOnly, &owner);
        edit->OnError = onError;
        FEdits.push_back(edit);
        auto* label = new QLabel(QString::fromLatin1(field.Label), &owner);
        label->setBuddy(edit);
        FLayout->addWidget(label, row, 0);
        FLayout->addWidget(edit, row, 1);
        ++row;
    }
}

void TDBEdits::Show(TProjectDataSet* dataSet) {
    for (TDBEdit* edit : FEdits) {
        edit->SetDataSet(dataSet);
        edit->Refresh();
    }
}

// --- TDataNavigator --------------------------------------------------------------

TDataNavigator::TDataNavigator(std::initializer_list<TNavigateBtn> buttons, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Navigator"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (std::size_t index = 0; index < FButtons.size(); ++index) {
        QPushButton& button = FButtons[index];
        const TButtonText& text = ButtonTexts[index];
        button.setObjectName(QString::fromLatin1(text.Name));
        button.setText(QString::fromLatin1(text.Text));
        button.setToolTip(QString::fromLatin1(text.Hint));
        // Buttons that the list below does not name stay hidden and without a parent. The explicit
        // hide is also why the chosen ones need their own show.
        button.hide();
        const auto kind = static_cast<TNavigateBtn>(index);
        connect(&button, &QPushButton::clicked, this, [this, kind] { Click(kind); });
    }
    for (const TNavigateBtn kind : buttons) {
        layout->addWidget(&FButtons[kind]);
        FButtons[kind].show();
    }
    layout->addStretch();
    UpdateButtons();
}

void TDataNavigator::SetDataSet(TProjectDataSet* dataSet) {
    FDataSet = dataSet;
    UpdateButtons();
}

// Without an active data set the buttons are all off. While browsing an empty one, Refresh alone
// is on; dsInsert counts as editing, so a new row can be posted or cancelled but not left by the
// moves.
void TDataNavigator::UpdateButtons() {
    const bool active = FDataSet && FDataSet->Active();
    const bool editing = active && (FDataSet->State() == dsEdit || FDataSet->State() == dsInsert);
    const bool browsing = active && !editing;
    const bool rows = browsing && !FDataSet->IsEmpty();
    for (const TNavigateBtn kind : {nbFirst, nbPrior, nbNext, nbLast, nbEdit})
        FButtons[kind].setEnabled(rows);
    FButtons[nbPost].setEnabled(editing);
    FButtons[nbCancel].setEnabled(editing);
    FButtons[nbRefresh].setEnabled(browsing);
}

void TDataNavigator::Click(TNavigateBtn button) {
    if (!FDataSet)
        return;
    TProjectDataSet& rows = *FDataSet;
    try {
        switch (button) {
        case nbFirst: rows.First(); break;
        case nbPrior: rows.MoveTo(rows.RecNo() - 1); break;
        case nbNext: rows.Next(); break;
        case nbLast: rows.Last(); break;
        case nbEdit: rows.Edit(); break;
        case nbPost:
            // The result of OnPost is not used here; the buttons follow the state the data set is
            // in afterwards.
            if (OnPost)
                OnPost();
            else
                rows.Post();
            break;
        case nbCancel: rows.Cancel(); break;
        case nbRefresh:
            // Closing and opening again reads the rows anew. If Open raises, the data set is no
            // longer active and UpdateButtons disables the buttons.
            rows.Close();
            rows.Open();
            break;
        }
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        if (OnError)
            OnError(error);
    }
    // Reached after a failure too, so buttons and frame show the state the command really left
    // behind.
    UpdateButtons();
    if (AfterAction)
        AfterAction(button);
}

// --- TDBEdit ---------------------------------------------------------------------

TDBEdit::TDBEdit(const char* name, TDataSetColumn field, bool readOnly, QWidget* parent)
    : QLineEdit(parent), FField(field) {
    setObjectName(QString::fromLatin1(name));
    setReadOnly(readOnly);
    // textEdited comes from the user's typing and not from setText, so Refresh can fill the edit
    // without putting the row into its edit state.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { Typed(text); });
}

void TDBEdit::Refresh() {
    const bool shown = HasCurrentRow(FDataSet) && FField.Index(*FDataSet) >= 0;
    // The field takes what its column takes.
    SetTextFieldMaximum(*this, FDataSet != nullptr ? FField.Width(*FDataSet) : 0);
    setText(shown ? FromLatin1(FField.ShownText(*FDataSet)) : QString());
}

void TDBEdit::Typed(const QString& text) {
    if (isReadOnly() || !HasCurrentRow(FDataSet))
        return;
    try {
        // The row must be in its edit state before the field is set. If either step raises,
        // Refresh puts the field's present value back over the typed text.
        FDataSet->Edit();
        FField.SetText(*FDataSet, ToLatin1(text));
    } catch (const Exception& error) {
        if (OnError)
            OnError(error);
        Refresh();
    }
}

}  // namespace zelk
