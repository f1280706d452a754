/*
 * Moves the station of an S7 controller between a resource's hardware record and a dialog.
 * ConfigureS7Hardware loads record 0 into an ini object, ReadMPISettings turns it into four texts,
 * and the dialog shows them; after OK the same path runs backwards and ends in ChangeHardware. The
 * values stay texts all the way, with no conversion to numbers. The dialog itself does not touch
 * the resource: it stores nothing but its own position.
 */
#include "online/qt/hw_config.h"

#include "runtimelink/resource.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zelk {

namespace {

// Reading and writing share this section name, so the two must not drift apart.
constexpr char Section[] = "Hardware";

// In a Qt input mask 0 is an optional digit, 9 a required one, and the character after the
// semicolon fills empty places. With "00;_" a single 2 is displayed as "2_", while text() gives
// "2".
QLineEdit* Edit(QWidget* parent, const char* name, const char* mask) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setInputMask(QString::fromLatin1(mask));
    return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel* Label(QWidget* parent, const char* caption, QWidget* buddy = nullptr) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}

// An empty edit gives an empty string, not the default of the setting.
std::string Text(const QLineEdit* edit) { return Trim(ToLatin1(edit->text())); }

// OK, Cancel and Help at the foot of a page.
QHBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel, QPushButton* help) {
    // The row has no parent yet; the addLayout call of the page takes it over. The leading stretch
    // pushes the buttons to the right.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    return row;
}

}  // namespace

// Each key falls back on its own, taken from a default-constructed TMPISettings. A section holding
// nothing but MPI_SlotNo=3 gives address "2", segment "0", slot "3" and rack "0".
TMPISettings ReadMPISettings(const TCustomIniFile& ini) {
    const TMPISettings defaults;
    TMPISettings s;
    s.StationAddress = ini.ReadString(Section, "MPI_StationAddress", defaults.StationAddress);
    s.SegmentID = ini.ReadString(Section, "MPI_SegmentID", defaults.SegmentID);
    s.SlotNo = ini.ReadString(Section, "MPI_SlotNo", defaults.SlotNo);
    s.RackNo = ini.ReadString(Section, "MPI_RackNo", defaults.RackNo);
    return s;
}

void WriteMPISettings(TCustomIniFile& ini, const TMPISettings& settings) {
    ini.WriteString(Section, "MPI_StationAddress", settings.StationAddress);
    ini.WriteString(Section, "MPI_SegmentID", settings.SegmentID);
    ini.WriteString(Section, "MPI_SlotNo", settings.SlotNo);
    ini.WriteString(Section, "MPI_RackNo", settings.RackNo);
}

// --- THWConfig ---------------------------------------------------------------------

THWConfig::THWConfig(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("HWConfig"));
    setWindowTitle(QStringLiteral("HWConfig"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // Page "S7 MPI": up to two digits per edit.
    auto* s7 = new QWidget(PageControl);
    s7->setObjectName(QStringLiteral("TabS7MPI"));
    edtStationAddress = Edit(s7, "edtStationAddress", "00;_");
    edtSegmentID = Edit(s7, "edtSegmentID", "00;_");
    edtSlotNo = Edit(s7, "edtSlotNo", "00;_");
    edtRackNo = Edit(s7, "edtRackNo", "00;_");
    OKBtn = Button(s7, "OKBtn", "OK");
    CancelBtn = Button(s7, "CancelBtn", "Cancel");
    HelpBtn = Button(s7, "HelpBtn", "Help");
    OKBtn->setDefault(true);
    auto* s7Grid = new QGridLayout;
    const std::pair<const char*, QLineEdit*> s7Rows[] = {{"Station Address", edtStationAddress},
                                                         {"Segment ID", edtSegmentID},
                                                         {"Slot No", edtSlotNo},
                                                         {"Rack No", edtRackNo}};
    // The counter moves on with the edit, not with the label, so both land in the same row:
    // Station Address in row 0, Rack No in row 3.
    int row = 0;
    for (const auto& [caption, edit] : s7Rows) {
        s7Grid->addWidget(Label(s7, caption, edit), row, 0);
        s7Grid->addWidget(edit, row++, 1);
    }
    auto* s7Layout = new QVBoxLayout(s7);
    s7Layout->addLayout(s7Grid);
    s7Layout->addStretch();
    s7Layout->addLayout(ButtonRow(OKBtn, CancelBtn, HelpBtn));
    // Added first, this page has index 0 and "UDP" gets index 1; ShowS7Page relies on that order.
    PageControl->addTab(s7, QStringLiteral("S7 MPI"));

    // Page "UDP": shown, but nothing reads or writes it.
    auto* udp = new QWidget(PageControl);
    udp->setObjectName(QStringLiteral("TabUDP"));
    edPort = Edit(udp, "edPort", "9999;_");
    edPort->setText(QStringLiteral("4951"));
    LastPort = Label(udp, "0000");
    LastPort->setObjectName(QStringLiteral("LastPort"));
    auto* note = new QLineEdit(QStringLiteral("use Portnumbers between 4500 and 5000"), udp);
    note->setObjectName(QStringLiteral("PortNote"));
    note->setReadOnly(true);
    note->setEnabled(false);
    btnOKCPP = Button(udp, "btnOKCPP", "OK");
    btnCancelCPP = Button(udp, "btnCancelCPP", "Cancel");
    btnHelpCPP = Button(udp, "btnHelpCPP", "Help");
    auto* udpGrid = new QGridLayout;
    udpGrid->addWidget(Label(udp, "Port", edPort), 0, 0);
    udpGrid->addWidget(edPort, 0, 1);
    udpGrid->addWidget(Label(udp, "Default Portnumber is 4951"), 1, 0, 1, 2);
    udpGrid->addWidget(Label(udp, "Last Port:"), 2, 0);
    udpGrid->addWidget(LastPort, 2, 1);
    udpGrid->addWidget(note, 3, 0, 1, 2);
    auto* udpLayout = new QVBoxLayout(udp);
    udpLayout->addLayout(udpGrid);
    udpLayout->addStretch();
    udpLayout->addLayout(ButtonRow(btnOKCPP, btnCancelCPP, btnHelpCPP));
    PageControl->addTab(udp, QStringLiteral("UDP"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);

    // The OK and Cancel buttons of both pages end in QDialog::done, where the position is stored.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    connect(btnOKCPP, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelCPP, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelpCPP, &QPushButton::clicked, this, [this] { btnHelpCPPClick(); });

    // Qt links a tab order pair by pair, so each call starts at the widget where the previous one
    // ended.
    setTabOrder(edtStationAddress, edtSegmentID);
    setTabOrder(edtSegmentID, edtSlotNo);
    setTabOrder(edtSlotNo, edtRackNo);
    setTabOrder(edtRackNo, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, HelpBtn);
    LoadFormPosition(this, FormPositionKey);
}

// All four members are overwritten, so the defaults of TMPISettings do not show through for an
// emptied edit.
TMPISettings THWConfig::MPISettings() const {
    TMPISettings s;
    s.StationAddress = Text(edtStationAddress);
    s.SegmentID = Text(edtSegmentID);
    s.SlotNo = Text(edtSlotNo);
    s.RackNo = Text(edtRackNo);
    return s;
}

// The input mask also applies to text set from code: of "123" the edit keeps "12", and that is
// what MPISettings returns afterwards.
void THWConfig::SetMPISettings(const TMPISettings& settings) {
    edtStationAddress->setText(FromLatin1(settings.StationAddress));
    edtSegmentID->setText(FromLatin1(settings.SegmentID));
    edtSlotNo->setText(FromLatin1(settings.SlotNo));
    edtRackNo->setText(FromLatin1(settings.RackNo));
}

void THWConfig::ShowS7Page() {
    PageControl->setCurrentIndex(0);
    PageControl->setTabEnabled(1, false);
    edtStationAddress->setFocus();
}

// Accepting, rejecting, Escape and the window's close button all arrive here, so the position is
// kept after Cancel too.
void THWConfig::done(int result) {
    SaveFormPositionOnClose(this, FormPositionKey);
    QDialog::done(result);
}

void THWConfig::HelpBtnClick() { UserInteraction().ShowHelp(HelpContext); }

void THWConfig::btnHelpCPPClick() { UserInteraction().ShowHelp(HelpContext); }

// --- The Configure command ------------------------------------------------------------

bool ConfigureS7Hardware(TResource& resource, QWidget* owner) {
    TStringList hardware;
    resource.ReadHardware(0, hardware);
    // The ini object built from the record is also the one written to after OK, rather than a
    // fresh one holding just the four keys.
    TMappedIniFile ini(hardware);
    THWConfig dialog(owner);
    dialog.SetMPISettings(ReadMPISettings(ini));
    dialog.ShowS7Page();
    // Leaving here on Cancel means ChangeHardware is not reached and the resource keeps its
    // record.
    if (dialog.exec() != QDialog::Accepted) return false;
    WriteMPISettings(ini, dialog.MPISettings());
    TStringList lines;
    ini.GetStrings(lines);
    // An exception from this call skips the return, so the caller sees the error instead of true.
    resource.ChangeHardware(0, lines);
    return true;
}

}  // namespace zelk
