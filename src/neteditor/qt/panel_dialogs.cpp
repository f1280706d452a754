/*
 * Both dialogs pair a Qt control with a TChoiceList whose rows run in the same order, so the
 * control's current row serves directly as ItemIndex. OK stores that row in the list, calls
 * OnChoose if it is set and then closes as accepted; Cancel or Abort closes without a report.
 */
#include "neteditor/qt/panel_dialogs.h"

#include "shared/qt/latin1_text.h"

namespace zelk {

// --- TConnverb ------------------------------------------------------------------------

TConnverb::TConnverb(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // The window flags ask for a title bar without a close button, so the dialog is left through
    // its buttons, a double click or Escape.
    setObjectName("Connverb");
    setWindowTitle("Choose Opposite Connectors");
    setFixedSize(193, 133);
    FConnList = new QListWidget(this);
    FConnList->setObjectName("ConnList");
    FConnList->setGeometry(0, 0, 193, 105);
    FOkClick = new QPushButton("OK", this);
    FOkClick->setObjectName("OkClick");
    FOkClick->setGeometry(12, 109, 76, 23);
    FOkClick->setDefault(true);
    FAbbruch = new QPushButton("Cancel", this);
    FAbbruch->setObjectName("Abbruch");
    FAbbruch->setGeometry(113, 109, 68, 24);
    connect(FConnList, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
    connect(FOkClick, &QPushButton::clicked, this, [this] { Choose(); });
    connect(FAbbruch, &QPushButton::clicked, this, &QDialog::reject);
}

// The two lists are emptied together; if one kept rows, a row number would name the wrong
// connector.
void TConnverb::ClearList() {
    FChoice.ClearList();
    FConnList->clear();
}

void TConnverb::AddItem(const std::string& name, std::int32_t number) {
    FChoice.AddItem(name, number);
    FConnList->addItem(FromLatin1(name));
}

void TConnverb::Choose() {
    // With no row selected this is -1, and the handler is still called. It runs before accept, so
    // the caller's exec has not returned yet.
    FChoice.ItemIndex = FConnList->currentRow();
    if (OnChoose) OnChoose(FChoice);
    accept();
}

// --- TKonfiEditor ------------------------------------------------------------------------

TKonfiEditor::TKonfiEditor(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), FChoice(ZoomChoices()) {
    setObjectName("KonfiEditor");
    setWindowTitle("Konfigurationseinstellungen");
    setFixedSize(193, 239);
    FLabel1 = new QLabel("Zoomfaktor:", this);
    FLabel1->setObjectName("Label1");
    FLabel1->setAlignment(Qt::AlignCenter);
    FLabel1->setGeometry(7, 16, 57, 13);
    FZoomBox1 = new QComboBox(this);
    FZoomBox1->setObjectName("ZoomBox1");
    FZoomBox1->setGeometry(85, 13, 59, 21);
    for (int i = 0; i < FChoice.Count(); ++i) FZoomBox1->addItem(FromLatin1(FChoice.Item(i)));
    FLabel1->setBuddy(FZoomBox1);
    FOKButton = new QPushButton("OK", this);
    FOKButton->setObjectName("OKButton");
    FOKButton->setGeometry(24, 136, 137, 25);
    FOKButton->setDefault(true);
    FESCButton = new QPushButton("Abort", this);
    FESCButton->setObjectName("ESCButton");
    FESCButton->setGeometry(24, 176, 137, 25);
    connect(FOKButton, &QPushButton::clicked, this, [this] {
        FChoice.ItemIndex = FZoomBox1->currentIndex();
        if (OnChoose) OnChoose(FChoice);
        accept();
    });
    connect(FESCButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Moves the box only; FChoice.ItemIndex follows when OK is pressed. An index of -1 leaves the box
// without a selection.
void TKonfiEditor::SetZoomIndex(int index) { FZoomBox1->setCurrentIndex(index); }

}  // namespace zelk
