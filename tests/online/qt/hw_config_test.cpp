// The hardware configuration dialog offscreen, driven through the S7
// branch of the Configure command over a real online data file: the
// station shown (the defaults when the settings hold none), what OK stores
// in the file (read back by the independent reader), that Cancel and
// Escape store nothing, and the help buttons.

#include "online/qt/hw_config.h"

#include "runtimelink/s7_resource.h"
#include "runtimelink/simulated_s7.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "onlinefile/onl_reader.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using namespace fixtures;

class HWConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
    }

    // An S7 resource (without the library) over a file with these hardware
    // settings.
    void Open(const std::string& hardware) {
        TOnlSpec spec = S7Spec();
        spec.Hardware = hardware;
        File = Fx.Write(spec);
        Resource = CreateResource<TS7Resource>(File);
    }
    // The texts of the hardware settings as the reader sees them in the
    // file, once the resource has let it go.
    std::string StoredHardware() {
        Resource.reset();
        for (const std::string& line : RunOnlReader(File))
            if (StartsWith(line, "container area=0 "))
                return line.substr(line.find(" texts=") + 7);
        return "none";
    }
    static std::string Edit(QWidget& form, const char* name) {
        return FindChild<QLineEdit>(form, name)->text().toStdString();
    }

    QTemporaryDir Dir;
    TOnlFixture Fx;
    std::string File;
    std::unique_ptr<TS7Resource> Resource;
};

TEST_F(HWConfigTest, WithoutAStationTheDefaultsAreShownAndOKStoresThem) {
    Open("Res\r\n");
    bool checked = false;
    TPromptScript script({{"HWConfig", [&](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "HWConfig");
        EXPECT_EQ(Edit(form, "edtStationAddress"), "2");
        EXPECT_EQ(Edit(form, "edtSegmentID"), "0");
        EXPECT_EQ(Edit(form, "edtSlotNo"), "2");
        EXPECT_EQ(Edit(form, "edtRackNo"), "0");
        auto* pages = FindChild<QTabWidget>(form, "PageControl");
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_EQ(pages->tabText(0), "S7 MPI");
        EXPECT_EQ(pages->tabText(1), "UDP");
        EXPECT_FALSE(pages->isTabEnabled(1));
        EXPECT_EQ(Edit(form, "edPort"), "4951");
        EXPECT_EQ(FindChild<QLabel>(form, "LastPort")->text(), "0000");
        checked = true;
        QTest::mouseClick(FindChild<QPushButton>(form, "OKBtn"), Qt::LeftButton);
    }}});
    EXPECT_TRUE(ConfigureS7Hardware(*Resource, nullptr));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(script.Done());
    // The resource took the station at once.
    EXPECT_EQ(Resource->ProDaVe->GetConnectionAdr(0), 2);
    EXPECT_EQ(Resource->ProDaVe->GetConnectionsSlotNo(0), 2);
    EXPECT_EQ(StoredHardware(),
              "[Hardware]\\r\\nMPI_StationAddress=2\\r\\nMPI_SegmentID=0\\r\\nMPI_SlotNo=2\\r\\n"
              "MPI_RackNo=0\\r\\n\\r\\n");
}

TEST_F(HWConfigTest, TypedValuesReplaceTheStationAndKeepTheRestOfTheSettings) {
    Open("[Hardware]\r\nMPI_StationAddress=5\r\nMPI_SegmentID=1\r\nMPI_SlotNo=3\r\n"
         "MPI_RackNo=1\r\nBaud=187\r\n[Other]\r\nKey=x\r\n");
    TPromptScript script({{"HWConfig", [&](QWidget& form) {
        EXPECT_EQ(Edit(form, "edtStationAddress"), "5");
        EXPECT_EQ(Edit(form, "edtSlotNo"), "3");
        auto* station = FindChild<QLineEdit>(form, "edtStationAddress");
        station->selectAll();
        QTest::keyClicks(station, "12x3");  // two digits at most, digits only
        EXPECT_EQ(Edit(form, "edtStationAddress"), "12");
        QTest::mouseClick(FindChild<QPushButton>(form, "OKBtn"), Qt::LeftButton);
    }}});
    EXPECT_TRUE(ConfigureS7Hardware(*Resource, nullptr));
    EXPECT_EQ(Resource->ProDaVe->GetConnectionAdr(0), 12);
    EXPECT_EQ(StoredHardware(),
              "[Hardware]\\r\\nMPI_StationAddress=12\\r\\nMPI_SegmentID=1\\r\\nMPI_SlotNo=3\\r\\n"
              "MPI_RackNo=1\\r\\nBaud=187\\r\\n\\r\\n[Other]\\r\\nKey=x\\r\\n\\r\\n");
}

TEST_F(HWConfigTest, CancelAndEscapeStoreNothing) {
    Open("Res\r\n");
    const std::vector<std::string> before = RunOnlReader(File);
    TPromptScript script(
        {{"HWConfig",
          [](QWidget& form) {
              QTest::keyClicks(FindChild<QLineEdit>(form, "edtRackNo"), "7");
              QTest::mouseClick(FindChild<QPushButton>(form, "CancelBtn"), Qt::LeftButton);
          }},
         {"HWConfig", [](QWidget& form) { QTest::keyClick(&form, Qt::Key_Escape); }}});
    EXPECT_FALSE(ConfigureS7Hardware(*Resource, nullptr));
    EXPECT_FALSE(ConfigureS7Hardware(*Resource, nullptr));
    EXPECT_TRUE(script.Done());
    Resource.reset();
    EXPECT_EQ(RunOnlReader(File), before);
}

TEST_F(HWConfigTest, BothHelpButtonsOpenTheDialogsHelp) {
    TScriptedUserInteraction ui;
    THWConfig dialog;
    QTest::mouseClick(dialog.HelpBtn, Qt::LeftButton);
    dialog.btnHelpCPPClick();
    EXPECT_EQ(ui.HelpShown(), (std::vector<std::int32_t>{4, 4}));

    // The settings behind the edits, without the window.
    TStringList lines;
    lines.SetText("[Hardware]\r\nMPI_SlotNo=4\r\n");
    TMappedIniFile ini(lines);
    const TMPISettings read = ReadMPISettings(ini);
    EXPECT_EQ(read.StationAddress, "2");
    EXPECT_EQ(read.SlotNo, "4");
    dialog.SetMPISettings(read);
    EXPECT_EQ(dialog.MPISettings().SlotNo, "4");
    EXPECT_EQ(dialog.MPISettings().RackNo, "0");
}

}  // namespace
}  // namespace zelk
