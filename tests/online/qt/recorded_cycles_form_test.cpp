// The live display's main window offscreen stepping through recorded
// records: the stepping buttons and the track bar, the "Delete
// LoggingBuffer" dialog, and the mode item of the offline check.

#include "online/qt/online_view_form.h"

#include "online_form_fixture.h"

#include "runtimelink/cpp_datagrams.h"
#include "runtimelink/online_fixture.h"
#include "runtimelink/qt/plc_link.h"
#include "shared/global_settings.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/qt/qt_user_interaction.h"

#include <QAbstractButton>
#include <QDate>
#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace zelk {
namespace {

using namespace fixtures;

class RecordedCyclesFormTest : public OnlineFormFixture<TQtUserInteraction> {
protected:
  // Opens the C++ fixture with that many recorded records.
  void Open(int records) {
    OpenThroughDialog(Fx.Write(CppSpec()));
    TResource &resource = Res();
    for (int i = 0; i < records; ++i) {
      TDataContainer record = resource.DisplayRecord;
      resource.OnlineFile->AddDataContainer(record);
    }
  }
};

TEST_F(RecordedCyclesFormTest, TheButtonsAndTheTrackBarStepThroughTheRecords) {
  Open(25);
  Form->sldPosSeq->setMaximum(25);
  Form->sldPosSeq->setValue(4);
  EXPECT_EQ(Res().GetVisuSequence(), 4);
  EXPECT_EQ(Form->edtVisuSequence->text(), "4");
  EXPECT_EQ(Form->sldPosSeq->maximum(), 25);
  EXPECT_EQ(Form->edtTimestamp->text().toStdString(),
            TimeStampText(Res().GetVisuTimeStamp()));

  Trigger("btnOnePercentForward");
  EXPECT_EQ(Form->edtVisuSequence->text(), "6");
  EXPECT_EQ(Form->sldPosSeq->value(), 6);
  Trigger("btnOneStepBack");
  EXPECT_EQ(Form->edtVisuSequence->text(), "5");
  Trigger("btnOnePercentBack");
  Trigger("btnOneStepForward");
  EXPECT_EQ(Form->edtVisuSequence->text(), "4");
}

TEST_F(RecordedCyclesFormTest, TheDeleteDialogDeletesTheRecordsItNames) {
  Open(5);
  {
    TPromptScript script(
        {{"LoggingBuffer", [](QWidget &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Delete LoggingBuffer");
            dialog.findChild<QLineEdit *>("edtStartIndex")->setText("0");
            dialog.findChild<QLineEdit *>("edtEndIndex")->setText("1");
            dialog.findChild<QAbstractButton *>("OK")->click();
          }}});
    Trigger("actDeleteLoggedData");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(Res().GetDataCount(), 3);
  }

  // A start that is no integer: the error box, nothing deleted.
  std::string error;
  TPromptScript wrong(
      {{"LoggingBuffer",
        [](QWidget &dialog) {
          dialog.findChild<QLineEdit *>("edtStartIndex")->setText("x");
          dialog.findChild<QLineEdit *>("edtEndIndex")->setText("1");
          dialog.findChild<QAbstractButton *>("OK")->click();
        }},
       {"MessageDlg", [&](QWidget &box) {
          error = static_cast<QMessageBox &>(box).text().toStdString();
          static_cast<QMessageBox &>(box).accept();
        }}});
  Trigger("actDeleteLoggedData");
  EXPECT_TRUE(wrong.Done());
  EXPECT_NE(error.find("'x' is not a valid integer value"), std::string::npos)
      << error;
  EXPECT_EQ(Res().GetDataCount(), 3);
}

TEST_F(RecordedCyclesFormTest, TheModeItemSwitchesAndIsDisabledWhileLive) {
  Open(2);
  QAction *item = Form->GraphCheck1;
  EXPECT_EQ(item->text(), "Set situation automatically");
  item->trigger();
  EXPECT_EQ(item->text(), "Set situation manually");
  EXPECT_TRUE(Form->View().AutoSituationChange);
  EXPECT_TRUE(Form->MessageListBox->toPlainText().startsWith(
      "HINT: Situation changes automatically"));

  Res().SetVisuOnline(true);
  item->trigger();
  EXPECT_FALSE(item->isEnabled());
  EXPECT_TRUE(Form->View().AutoSituationChange);
  // The track bar while live changes nothing.
  Form->sldPosSeq->setValue(1);
  EXPECT_TRUE(Res().VisuOnline());
}

// The time stamp counts days since 1899-12-30 as the recording clock read
// them: the edit shows that clock time, whatever daylight saving or
// historical offset the local time zone has between then and the record.
TEST(TimeStampTextTest, ShowsTheRecordedTimeInEveryTimeZone) {
  const double day = static_cast<double>(QDate(2026, 7, 1).toJulianDay() -
                                         QDate(1899, 12, 30).toJulianDay());
  const double timeStamp =
      day + (((12 * 60 + 34) * 60 + 56) * 1000 + 789) / 86400000.0;
  const char *saved = std::getenv("TZ");
  const std::string before = saved != nullptr ? saved : "";
  for (const char *zone : {"UTC", "Europe/Berlin", "America/New_York"}) {
    setenv("TZ", zone, 1);
    tzset();
    const std::string text = TimeStampText(timeStamp);
    EXPECT_NE(text.find("12:34:56:789"), std::string::npos)
        << zone << ": " << text;
  }
  if (saved != nullptr)
    setenv("TZ", before.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

} // namespace
} // namespace zelk
