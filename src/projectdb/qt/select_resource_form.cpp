/*
 * Keeps the resource data set's cursor, the grid's current row and the two read-only fields on the
 * same resource. FSelection supplies the data set and takes the choice; its cursor is the shared
 * state, which ShowCurrent copies to the grid and the fields. A navigator button moves the cursor
 * through Navigate, while a click in the grid reaches it through the selection model's signal. The
 * data set is fetched when the window is shown, not when it is built.
 */
#include "projectdb/qt/select_resource_form.h"
#include "projectdb/qt/project_table_model.h"

#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/text_field_guard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace zelk {

// The child widgets are members, not heap objects. Labels and fields have FGroupBox as parent and
// are declared after it, so they are destroyed first and leave the box before it would delete its
// children.
TSelectResource::TSelectResource(QWidget* parent)
    : QDialog(parent),
      FGroupBox(QStringLiteral("Select Resource"), this),
      FSelectedValuesLabel(QStringLiteral("Selected Values for:"), &FGroupBox),
      FReplacedLabel(QStringLiteral("Value to be replaced:"), &FGroupBox),
      FKeyLabel(&FGroupBox),
      FResourceKeyLabel(QStringLiteral("Resource Key"), &FGroupBox),
      FDescriptionLabel(QStringLiteral("Description"), &FGroupBox),
      FResourceKey(&FGroupBox),
      FDescription(&FGroupBox),
      FGrid(this),
      FFirst(QStringLiteral("|<"), this),
      FPrior(QStringLiteral("<"), this),
      FNext(QStringLiteral(">"), this),
      FLast(QStringLiteral(">|"), this),
      FbtnOK(QStringLiteral("OK"), this),
      FbtnCancel(QStringLiteral("Cancel"), this) {
    setObjectName(QStringLiteral("SelectResource"));
    setWindowTitle(QStringLiteral("Select Resource"));
    FKeyLabel.setObjectName(QStringLiteral("lbKeyToReplace"));
    FResourceKey.setObjectName(QStringLiteral("edResourceKey"));
    FResourceKey.setReadOnly(true);
    FDescription.setObjectName(QStringLiteral("edDescription"));
    FDescription.setReadOnly(true);
    FGrid.setObjectName(QStringLiteral("DBGrid"));
    FGrid.setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid.setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid.verticalHeader()->hide();
    FGrid.horizontalHeader()->setStretchLastSection(true);
    const struct {
        QPushButton* Button;
        const char* Name;
        const char* Hint;
        void (*Move)(TProjectDataSet&);
    } navigator[] = {
        {&FFirst, "First", "First resource", [](TProjectDataSet& rows) { rows.First(); }},
        {&FPrior, "Prior", "Prior resource",
         [](TProjectDataSet& rows) { rows.MoveTo(rows.RecNo() - 1); }},
        {&FNext, "Next", "Next resource", [](TProjectDataSet& rows) { rows.Next(); }},
        {&FLast, "Last", "Last resource", [](TProjectDataSet& rows) { rows.Last(); }},
    };
    for (const auto& n : navigator) {
        n.Button->setObjectName(QString::fromLatin1(n.Name));
        n.Button->setToolTip(QString::fromLatin1(n.Hint));
        // The function pointer is copied into the lambda because the navigator array is gone once
        // the constructor returns.
        connect(n.Button, &QPushButton::clicked, this, [this, move = n.Move] { Navigate(move); });
    }
    FbtnOK.setObjectName(QStringLiteral("btnOK"));
    FbtnOK.setDefault(true);
    FbtnCancel.setObjectName(QStringLiteral("btnCancel"));

    auto* fields = new QGridLayout(&FGroupBox);
    fields->addWidget(&FSelectedValuesLabel, 0, 0);
    fields->addWidget(&FResourceKeyLabel, 1, 0);
    fields->addWidget(&FResourceKey, 1, 1);
    fields->addWidget(&FDescriptionLabel, 2, 0);
    fields->addWidget(&FDescription, 2, 1);
    fields->addWidget(&FReplacedLabel, 3, 0);
    fields->addWidget(&FKeyLabel, 3, 1);
    auto* navigation = new QHBoxLayout;
    for (QPushButton* button : {&FFirst, &FPrior, &FNext, &FLast})
        navigation->addWidget(button);
    navigation->addStretch();
    navigation->addWidget(&FbtnOK);
    navigation->addWidget(&FbtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&FGroupBox);
    layout->addWidget(&FGrid);
    layout->addLayout(navigation);
    resize(480, 360);

    connect(&FbtnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Cancel goes straight to reject, past FSelection.btnOKClick, so no resource is taken.
    connect(&FbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    GuardTextFields(*this);
    // Comes after resize, so that 480 by 360 is the starting size and a stored position can still
    // replace it.
    LoadFormPosition(this, FormPositionKey);
}

// The position is saved in the destructor's body, while the window and its member widgets still
// exist.
TSelectResource::~TSelectResource() { SaveFormPositionOnClose(this, FormPositionKey); }

void TSelectResource::SetKeyToReplace(const std::string& key) {
    FSelection.KeyToReplace = key;
    FKeyLabel.setText(FromLatin1(key));
}

void TSelectResource::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TSelectResource::FormShow() {
    FSelection.FormShow(this);
    TProjectDataSet* rows = FSelection.Resources();
    // The view does not own its model. Without a data set the grid gets none and stays empty.
    FGrid.setModel(rows != nullptr ? &TableModel(*rows) : nullptr);
    // Has to follow setModel: a view that is given another model gets a new selection model, and a
    // connection to the old one would miss the clicks. The lambda keeps the plain pointer, so the
    // data set must outlive the connection.
    if (rows != nullptr)
        connect(FGrid.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, rows](const QModelIndex& current) {
                    // The row test ends the circle between grid and cursor. If Next moves the
                    // cursor from 2 to 3, ShowCurrent selects grid row 3, and this handler finds 3
                    // equal to RecNo and does nothing. If the user clicks row 5 instead, the
                    // cursor moves to 5 and the fields follow.
                    if (current.row() != rows->RecNo() && rows->MoveTo(current.row()))
                        ShowCurrent();
                });
    ShowCurrent();
    FGrid.setFocus();
}

void TSelectResource::Navigate(void (*move)(TProjectDataSet& rows)) {
    TProjectDataSet* rows = FSelection.Resources();
    if (rows == nullptr)
        return;
    move(*rows);
    ShowCurrent();
}

void TSelectResource::ShowCurrent() {
    TProjectDataSet* rows = FSelection.Resources();
    // A negative RecNo means there is no current row; the fields are emptied rather than left with
    // the previous resource.
    if (rows == nullptr || rows->RecNo() < 0) {
        FResourceKey.clear();
        FDescription.clear();
        return;
    }
    FResourceKey.setText(FromLatin1(rows->FieldByName("SERIALNO")));
    FDescription.setText(FromLatin1(rows->FieldByName("RESDESCRIPTION")));
    if (FGrid.currentIndex().row() != rows->RecNo())
        FGrid.setCurrentIndex(TableModel(*rows).index(rows->RecNo(), 0));
}

// The choice is taken before accept, so SelectedResource is set by the time the caller sees the
// window closed. An exception from the selection leaves the window open.
void TSelectResource::btnOKClick() {
    FSelection.btnOKClick();
    accept();
}

}  // namespace zelk
