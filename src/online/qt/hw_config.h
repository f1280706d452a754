#pragma once
// THWConfig ("HWConfig"): the dialog in which the engineer enters the MPI
// station of an S7 controller, and the S7 branch of the live display's
// Configure command that drives it.
//
// The station is kept in the hardware settings of the online data file
// (record 0), an ini text whose section "Hardware" holds the keys
// "MPI_StationAddress", "MPI_SegmentID", "MPI_SlotNo" and "MPI_RackNo".
// The dialog's page "UDP" is shown but never used: the PC link takes its
// port from the resource options.

#include "shared/mapped_ini_file.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zelk {

class TResource;

// The four edits of the page "S7 MPI" as texts.
struct TMPISettings {
    std::string StationAddress = "2";
    std::string SegmentID = "0";
    std::string SlotNo = "2";
    std::string RackNo = "0";
};

// The station of the section "Hardware"; a missing key gives the default
// above.
TMPISettings ReadMPISettings(const TCustomIniFile& ini);
// Writes the four texts under their keys.
void WriteMPISettings(TCustomIniFile& ini, const TMPISettings& settings);

class THWConfig final : public QDialog {
public:
    // The help context of both help buttons.
    static constexpr std::int32_t HelpContext = 4;

    explicit THWConfig(QWidget* owner = nullptr);

    TMPISettings MPISettings() const;
    void SetMPISettings(const TMPISettings& settings);
    // Shows the page "S7 MPI" and disables the page "UDP".
    void ShowS7Page();

    // Stores the dialog's place as it closes.
    void done(int result) override;

    void HelpBtnClick();
    void btnHelpCPPClick();

    QTabWidget* PageControl;
    QLineEdit* edtStationAddress;
    QLineEdit* edtSegmentID;
    QLineEdit* edtSlotNo;
    QLineEdit* edtRackNo;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
    QLineEdit* edPort;
    QLabel* LastPort;
    QPushButton* btnOKCPP;
    QPushButton* btnCancelCPP;
    QPushButton* btnHelpCPP;
};

// The Configure command for an S7 resource: the dialog, owned by owner,
// shows the station of the resource's hardware settings; OK writes the four
// keys back into them (ChangeHardware, after which the resource takes the
// station at once) and gives true, Cancel writes nothing and gives false.
// An error of the resource (a station it refuses) passes to the caller
// after the settings were stored.
bool ConfigureS7Hardware(TResource& resource, QWidget* owner);

}  // namespace zelk
