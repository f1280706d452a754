/*
 * Asks for a variable to search for: its type, its value and whether letter case matters. The form
 * only shows and collects; FSearch holds the request, judges the input and sets the modal result.
 * Showing the form loads type and values from the request, leaving the value field passes the text
 * to FSearch, and Search and Retry hand over all the input through CloseWith. The caller takes the
 * outcome from FSearch, not from the dialog's own result code.
 */
#include "projectdb/qt/search_variables.h"

#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelk {

TSearchVariables::TSearchVariables(TSearchVariablesRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      FSearch(request),
      FrgSearchType(QStringLiteral("Search Type"), this),
      FSearchTypes(this),
      FSearchValue(QStringLiteral("Search Value"), this),
      FcbSearchVariables(&FSearchValue),
      FcbCaseSensitive(QStringLiteral("Case sensitive"), &FSearchValue),
      FbtnSearch(QStringLiteral("&Search"), this),
      FbtnRetry(QStringLiteral("&Retry..."), this),
      FbtnCancel(QStringLiteral("&Cancel"), this) {
    setObjectName(QStringLiteral("SearchVariables"));
    setWindowTitle(QStringLiteral("Find Variable?"));
    FrgSearchType.setObjectName(QStringLiteral("rgSearchType"));
    auto* types = new QGridLayout(&FrgSearchType);
    // The button's id is its index in SearchTypeItems. FormShow looks the request's SearchType up
    // by that id and CloseWith passes it back, so the order of the items is part of their meaning.
    for (std::size_t i = 0; i < TVariableSearch::SearchTypeItems.size(); ++i) {
        auto* item = new QRadioButton(
            QString::fromLatin1(TVariableSearch::SearchTypeItems[i]), &FrgSearchType);
        item->setObjectName(QString::fromLatin1(TVariableSearch::SearchTypeItems[i]));
        FSearchTypes.addButton(item, static_cast<int>(i));
        types->addWidget(item, 0, static_cast<int>(i));
    }
    FSearchValue.setObjectName(QStringLiteral("gbSearchValue"));
    FcbSearchVariables.setObjectName(QStringLiteral("cbSearchVariables"));
    FcbSearchVariables.setEditable(true);
    // Keeps Qt from adding typed text to the list on Return; the items come from the request's
    // values through ShowValues.
    FcbSearchVariables.setInsertPolicy(QComboBox::NoInsert);
    FcbSearchVariables.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FcbSearchVariables.setMinimumContentsLength(24);
    FcbCaseSensitive.setObjectName(QStringLiteral("cbCaseSensitive"));
    auto* value = new QVBoxLayout(&FSearchValue);
    value->addWidget(&FcbSearchVariables);
    value->addWidget(&FcbCaseSensitive);
    FbtnSearch.setObjectName(QStringLiteral("btnSearch"));
    FbtnSearch.setDefault(true);
    FbtnRetry.setObjectName(QStringLiteral("btnRetry"));
    FbtnCancel.setObjectName(QStringLiteral("btnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&FbtnSearch);
    buttons->addWidget(&FbtnRetry);
    buttons->addWidget(&FbtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&FrgSearchType);
    layout->addWidget(&FSearchValue);
    layout->addLayout(buttons);
    setTabOrder(&FcbSearchVariables, &FcbCaseSensitive);
    setTabOrder(&FcbCaseSensitive, &FbtnSearch);

    // Emitted on Return and when the field loses focus, so a typed value also reaches FSearch when
    // the user just moves on.
    connect(FcbSearchVariables.lineEdit(), &QLineEdit::editingFinished, this,
            [this] { cbSearchVariablesExit(); });
    connect(&FbtnSearch, &QPushButton::clicked, this,
            [this] { CloseWith(&TVariableSearch::SearchClick); });
    connect(&FbtnRetry, &QPushButton::clicked, this,
            [this] { CloseWith(&TVariableSearch::RetryClick); });
    // Goes through the virtual reject, so the button and the Escape key end the same way.
    connect(&FbtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    GuardTextFields(*this);
    LoadFormPosition(this, FormPositionKey);
}

TSearchVariables::~TSearchVariables() { SaveFormPositionOnClose(this, FormPositionKey); }

void TSearchVariables::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
    FormActivate();
}

void TSearchVariables::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; the focus is set
    // only on gaining it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TSearchVariables::FormShow() {
    // There is no button for a type outside the list; the selection is then left as it is.
    if (QAbstractButton* type = FSearchTypes.button(FSearch.Request().SearchType))
        type->setChecked(true);
    // The list must be filled before the index is set, as the index refers to its items.
    ShowValues();
    FcbSearchVariables.setCurrentIndex(FSearch.FormShow());
}

void TSearchVariables::FormActivate() { FcbSearchVariables.setFocus(); }

void TSearchVariables::ShowValues() {
    // Clearing the box also empties its edit field, so the user's text is saved first and put back
    // after the list is rebuilt.
    const QString text = FcbSearchVariables.currentText();
    FcbSearchVariables.clear();
    for (const std::string& value : FSearch.Request().Values)
        FcbSearchVariables.addItem(FromLatin1(value));
    FcbSearchVariables.setEditText(text);
}

void TSearchVariables::cbSearchVariablesExit() {
    const int before = FSearch.Request().Values.Count();
    FSearch.cbSearchVariablesExit(ToLatin1(FcbSearchVariables.currentText()));
    // The list is rebuilt only when the number of values has changed, say from 4 to 5, which
    // spares the edit field needless resets.
    if (FSearch.Request().Values.Count() != before)
        ShowValues();
}

// Runs the search's Search or Retry step on the current input. True closes the form with the modal
// result set by that step; false keeps it open and returns to the value field for a correction.
// With no type selected, checkedId passes -1.
void TSearchVariables::CloseWith(bool (TVariableSearch::*click)(const std::string&, int, bool)) {
    if ((FSearch.*click)(ToLatin1(FcbSearchVariables.currentText()), FSearchTypes.checkedId(),
                         FcbCaseSensitive.isChecked()))
        done(FSearch.ModalResult());
    else
        FcbSearchVariables.setFocus();
}

void TSearchVariables::reject() {
    // FSearch must learn of the cancel as well, because ModalResult is what the caller receives.
    FSearch.CancelClick();
    QDialog::reject();
}

TModalResult ExecuteSearchVariables(TDBZelkData&, TSearchVariablesRequest& request) {
    // The form lives on the stack, and exec returns only once it is closed, so the result is read
    // while the form still exists.
    TSearchVariables form(request, QApplication::activeWindow());
    form.exec();
    return form.ModalResult();
}

}  // namespace zelk
