// The connector and zoom dialogs offscreen: what they offer, and how they
// report a choice (OK, a double click) or none (Cancel, Abort, Escape).

#include "neteditor/qt/panel_dialogs.h"

#include "shared/qt/qt_test_environment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace zelk {
namespace {

// Drives the two dialogs with simulated mouse and key events and looks at what reaches their
// OnChoose callback. Record installs a callback that copies the tag, the index and the number of
// the chosen item into a vector, so a test can check both the content and the count of reports.
// Because the vector is held by reference, it has to exist for as long as the dialog may report.
// The same dialog object is shown again after it closes, which also checks that a refused choice
// leaves it usable.
struct TReported {
    std::int32_t Tag;
    int Index;
    std::int32_t Number;
};

// Records every report of the dialog.
template <class Dialog>
void Record(Dialog& dialog, std::vector<TReported>& reports) {
    dialog.OnChoose = [&reports](const TChoiceList& sender) {
        reports.push_back({sender.Tag, sender.ItemIndex, sender.Object(sender.ItemIndex)});
    };
}

TEST(Connverb, ADoubleClickChoosesAndCloses) {
    TConnverb dialog;
    EXPECT_EQ(dialog.windowTitle(), "Choose Opposite Connectors");
    EXPECT_EQ(dialog.size(), QSize(193, 133));
    dialog.AddItem("Old", 20009);
    // The numbers have to go together with the texts. If 20009 stayed behind, index 1 would report
    // 20001 instead of 20003.
    dialog.ClearList();
    dialog.AddItem("Connector Nbr.: 1", 20001);
    dialog.AddItem("Connector Nbr.: 3", 20003);
    ASSERT_EQ(dialog.ConnList()->count(), 2);
    EXPECT_EQ(dialog.ConnList()->item(1)->text(), "Connector Nbr.: 3");
    std::vector<TReported> reports;
    Record(dialog, reports);
    dialog.show();
    // The click position is taken from the laid out list, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QListWidget* list = dialog.ConnList();
    const QPoint second = list->visualItemRect(list->item(1)).center();
    // A single click must only select. Were it to report as well, the count of one after the
    // double click would not hold.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Index, 1);
    EXPECT_EQ(reports[0].Number, 20003);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(Connverb, OkReportsTheCurrentItemAndCancelNothing) {
    TConnverb dialog;
    dialog.AddItem("C1", 20001);
    std::vector<TReported> reports;
    Record(dialog, reports);
    dialog.show();
    // Cancel comes first, while the vector is empty, so that a report made by it cannot be
    // mistaken for the one from OK.
    QTest::mouseClick(dialog.Abbruch(), Qt::LeftButton);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.show();
    // OK reports the current row, so one is set before the click.
    dialog.ConnList()->setCurrentRow(0);
    QTest::mouseClick(dialog.OkClick(), Qt::LeftButton);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Number, 20001);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(KonfiEditor, OkReportsTheZoomListAndAbortOrEscapeNothing) {
    TKonfiEditor dialog;
    EXPECT_EQ(dialog.windowTitle(), "Konfigurationseinstellungen");
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    QStringList items;
    // The order of the entries matters as much as their texts, since a report carries the index: 1
    // stands for 50%, 3 for 100%.
    for (int i = 0; i < dialog.ZoomBox1()->count(); ++i) items << dialog.ZoomBox1()->itemText(i);
    EXPECT_EQ(items, (QStringList{"25%", "50%", "75%", "100%", "150%", "200%"}));
    EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(), "Zoomfaktor:");
    std::vector<TReported> reports;
    Record(dialog, reports);

    dialog.SetZoomIndex(3);
    dialog.show();
    QTest::mouseClick(dialog.ESCButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    // Escape is sent to the dialog itself, with no button involved.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // Covers SetZoomIndex too: setting the index from code is not reported as a choice.
    EXPECT_TRUE(reports.empty());

    dialog.show();
    // Changing the box reports nothing by itself; the single report comes from OK and carries the
    // new index.
    dialog.ZoomBox1()->setCurrentIndex(1);
    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    ASSERT_EQ(reports.size(), 1u);
    // The tag tells a handler which list the choice came from.
    EXPECT_EQ(reports[0].Tag, ZoomBoxTag);
    EXPECT_EQ(reports[0].Index, 1);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace zelk
