// The live display's main window offscreen over real online data files and
// real UDP on 127.0.0.1: opening through the open dialog (caption, tree,
// control bar), the connection with its status line, the refresh a
// datagram fires and that a modal box never nests, the resource's error
// lines, and the About box.

#include "online/qt/online_view_form.h"

#include "online_form_fixture.h"

#include "runtimelink/cpp_datagrams.h"
#include "runtimelink/online_fixture.h"
#include "runtimelink/qt/listening_resource.h"
#include "runtimelink/qt/plc_link.h"
#include "shared/global_settings.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/qt/qt_user_interaction.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace zelk {
namespace {

using namespace fixtures;

class OnlineViewFormTest : public OnlineFormFixture<TQtUserInteraction> {
protected:
    // Opens the small C++ resource with these resource options.
    void OpenWithOptions(const std::string& options) {
        TOnlSpec spec = CppSpec();
        spec.Options = options;
        OpenThroughDialog(Fx.Write(spec));
    }
    std::string Pane() const { return Form->MessageListBox->toPlainText().toStdString(); }
    std::string FirstLine() const { return Pane().substr(0, Pane().find('\n')); }
    TCppResource& Cpp() { return dynamic_cast<TCppResource&>(*Form->View().OnlineResource()); }
    QUdpSocket& Socket() { return *static_cast<TPlcLink&>(*Cpp().PlcLink).Socket(); }
    // Sends the datagram to the port and waits until the link has read it.
    bool Send(int port, const std::vector<std::uint8_t>& datagram) {
        QSignalSpy read(&Socket(), &QUdpSocket::readyRead);
        SendTo(port, datagram);
        return read.wait(WaitMs);
    }
};

// A file in a folder whose name holds letters beyond ASCII opens through
// the open dialog, picked as the user sees its name.
TEST_F(OnlineViewFormTest, AFileInAFolderOfAnyNameOpensThroughTheDialog) {
    for (const char* folder : {"Projekte/J\xC3\xB6rg", "\xE6\x97\xA5\xE6\x9C\xAC"}) {
        SCOPED_TRACE(folder);
        Form = std::make_unique<TOnlineViewForm>(TOnlineLinks{PlcLinkFactory(), {}, {}});
        Form->show();
        std::filesystem::create_directories(std::filesystem::path(Fx.Folder.Path()) / folder);
        TOnlSpec spec = CppSpec();
        spec.Name = "Plant";
        const std::string file = Fx.Write(spec, std::string(folder) + "/res.onl");
        TPromptScript script({{"OpenDialog1", [&](QWidget& w) {
                                   static_cast<QFileDialog&>(w).selectFile(
                                       QString::fromUtf8(file.c_str()));
                                   static_cast<QDialog&>(w).accept();
                               }}});
        Form->findChild<QAction*>("actOpenFile")->trigger();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(Form->windowTitle(), "Project Check and Online Presentation: Plant")
            << Form->MessageListBox->toPlainText().toStdString();
    }
}

TEST_F(OnlineViewFormTest, OpeningShowsCaptionAndTreeAndEnablesTheControlBar) {
    TOnlSpec spec = CppSpec();
    spec.Name = "Plant";
    spec.ContainerName = "PlantResource";
    spec.Blocks.front().Instances.push_back({"Orphan", 999});
    const std::string file = Fx.Write(spec);

    // Through the real open dialog.
    TPromptScript script({{"OpenDialog1", [&](QWidget& w) {
        auto& dialog = static_cast<QFileDialog&>(w);
        EXPECT_EQ(dialog.windowTitle(), "Load Net Structure");
        EXPECT_EQ(dialog.nameFilters(),
                  (QStringList{"OnlineData(*.onl)", "All Files (*.*)"}));
        dialog.selectFile(QString::fromStdString(file));
        static_cast<QDialog&>(w).accept();
    }}});
    EXPECT_FALSE(Form->ControlBar1->isEnabled());
    Form->findChild<QAction*>("actOpenFile")->trigger();
    EXPECT_TRUE(script.Done());

    EXPECT_EQ(Form->windowTitle(), "Project Check and Online Presentation: Plant");
    EXPECT_TRUE(Form->ControlBar1->isEnabled());
    EXPECT_EQ(Form->edtCycleTime->text(), "00000");
    ASSERT_EQ(Form->TreeView1->topLevelItemCount(), 1);
    QTreeWidgetItem* root = Form->TreeView1->topLevelItem(0);
    EXPECT_EQ(root->text(0), "PlantResource");
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), "PI");
    ASSERT_EQ(root->child(0)->childCount(), 1);
    EXPECT_EQ(root->child(0)->child(0)->text(0), "FI");
    EXPECT_TRUE(root->child(0)->isExpanded());

    // A language outside the table: no resource, no tree, no control bar.
    TOnlSpec other = CppSpec();
    other.Language = Lng_Concept;
    OpenThroughDialog(Fx.Write(other, "concept.onl"));
    EXPECT_FALSE(Form->ControlBar1->isEnabled());
    EXPECT_EQ(Form->TreeView1->topLevelItemCount(), 0);
}

TEST_F(OnlineViewFormTest, ConnectShowsTheConnectionAndADatagramFiresTheRefresh) {
    OpenWithOptions("[Cpp]\r\nPortLabel=5000\r\nIP=127.0.0.1\r\n");
    Form->btnConnectToHardware->trigger();
    EXPECT_TRUE(Form->btnConnectToHardware->isChecked());
    EXPECT_EQ(Pane(), "Connection Data...IP: 127.0.0.1   Port: 5000");

    Form->btnVisuOnline->trigger();
    EXPECT_EQ(FirstLine(), "Display of Quorvid and Variables");
    Form->edtVisuSequence->clear();
    ASSERT_TRUE(Send(5000, CppDatagram(true)));
    // The live display draws the record once its timer lets it.
    QTRY_VERIFY_WITH_TIMEOUT(!Form->View().LiveRefreshPending(), WaitMs);
    EXPECT_EQ(Form->edtVisuSequence->text().toStdString(),
              std::to_string(Cpp().GetVisuSequence()));
    EXPECT_FALSE(Form->edtTimestamp->text().isEmpty());

    // A datagram the link refuses: one error line.
    ASSERT_TRUE(Send(5000, {1, 2, 3}));
    EXPECT_EQ(FirstLine().rfind("errormsg: The datagram of 3 bytes is refused", 0), 0u)
        << Pane();
    const std::string before = Pane();
    Cpp().DoOnMessages(flInfo, "disabel hardwarelink");
    EXPECT_EQ(Pane(), before);

    // Disconnect, connect: configured again.
    Form->btnConnectToHardware->trigger();
    EXPECT_FALSE(Form->btnConnectToHardware->isChecked());
    EXPECT_EQ(Pane(), "");
    TDatagramLink* old = Cpp().PlcLink.get();
    Form->btnConnectToHardware->trigger();
    EXPECT_TRUE(Form->btnConnectToHardware->isChecked());
    EXPECT_NE(Cpp().PlcLink.get(), old);
    EXPECT_EQ(Pane(), "Display of Quorvid and Variables\n"
                      "Connection Data...IP: 127.0.0.1   Port: 5000");
    ASSERT_TRUE(Send(5000, CppDatagram(false)));
    EXPECT_TRUE(Cpp().GetConnectionActive());
}

// The pane shows what the view keeps: at most its bound of lines, the
// newest on top, a repeated line folded into one.
TEST_F(OnlineViewFormTest, TheMessagePaneKeepsItsBoundAndFoldsRepeats) {
    OpenWithOptions("");
    TResource& r = *Form->View().OnlineResource();
    for (int i = 0; i < TOnlineView::MaxMessageLines + 200; ++i)
        r.DoOnMessages(flError, "bad " + std::to_string(i));
    for (int i = 0; i < 50; ++i) r.DoOnMessages(flError, "flood");
    const QStringList lines = Form->MessageListBox->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), TOnlineView::MaxMessageLines);
    EXPECT_EQ(lines.front().toStdString(), "errormsg: flood ... repeated 49 times");
    EXPECT_EQ(lines[1].toStdString(),
              "errormsg: bad " + std::to_string(TOnlineView::MaxMessageLines + 199));
    EXPECT_EQ(lines.back().toStdString(), "errormsg: bad 201");
}

TEST_F(OnlineViewFormTest, APortLabelThatIsNoPortLeavesTheButtonUpWithAnErrorLine) {
    OpenWithOptions("[Cpp]\r\nPortLabel=port\r\nIP=127.0.0.1\r\n");
    Form->btnConnectToHardware->trigger();
    EXPECT_FALSE(Form->btnConnectToHardware->isChecked());
    EXPECT_EQ(Pane(), "errormsg: The port \"port\" of the online data is no number from 1 to "
                      "65535.");
}

TEST_F(OnlineViewFormTest, ARefreshIsNeverReenteredFromAModalBox) {
    const int port = FreePort();
    OpenWithOptions("[Cpp]\r\nPortLabel=" + std::to_string(port) + "\r\nIP=127.0.0.1\r\n");
    Form->btnConnectToHardware->trigger();
    Form->btnVisuOnline->trigger();
    int refreshes = 0;
    int depth = 0;
    int deepest = 0;
    Form->View().OnRefresh = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (++refreshes == 1) MessageDlg("refreshing", mtInformation, mbOKOnly());
        --depth;
    };
    TPromptScript script({{"MessageDlg", [&](QWidget& box) {
        // A datagram arrives while the box is open: no refresh runs in it.
        SendTo(port, CppDatagram(false));
        QElapsedTimer waited;
        waited.start();
        while (!Socket().hasPendingDatagrams() && waited.elapsed() < WaitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
        EXPECT_EQ(refreshes, 1);
        FindChild<QAbstractButton>(box, "OK")->click();
    }}});
    ASSERT_TRUE(Send(port, CppDatagram(true)));
    QTRY_VERIFY_WITH_TIMEOUT(script.Done(), WaitMs);
    // The datagram that waited is read once the refresh is over.
    QTRY_COMPARE_WITH_TIMEOUT(refreshes, 2, WaitMs);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(Cpp().Instances.GetInstances(0)->GetVarByName("go")->GetValue(), "False");
}

TEST_F(OnlineViewFormTest, AboutShowsThreeLinesWithTheProgramFilesDate) {
    const QString date = QLocale().toString(
        QFileInfo(QCoreApplication::applicationFilePath()).lastModified(), QLocale::ShortFormat);
    QString text;
    TPromptScript script({{"MessageDlg", [&](QWidget& box) {
        text = static_cast<QMessageBox&>(box).text();
        FindChild<QAbstractButton>(box, "OK")->click();
    }}});
    Form->findChild<QAction*>("actAbout")->trigger();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(text, "Offline Check and Online Presentation\n"
                    "The Tool belongs to the ZeLk Manager\n"
                    "        " + date);
    EXPECT_EQ(Globals().VersionDate, date.toStdString());
}

}  // namespace
}  // namespace zelk
