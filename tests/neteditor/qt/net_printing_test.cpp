// Printing a net to a PDF printer offscreen, read back with pdfinfo and
// pdftotext: the page grid with the title block of every page, the print
// preview window, a panel without printer, and the page lines on screen.

#include "neteditor/elements/net_edge.h"
#include "neteditor/qt/net_actions.h"
#include "neteditor/qt/net_panel_widget.h"
#include "neteditor/qt/print_preview_form.h"

#include "rendered_image.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/run_command.h"

#include <QComboBox>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace zelk {
namespace {

// A PDF printer writing into a folder of its own.
class PdfPrinter {
public:
    // The resolution is a parameter because one test needs a value that the preview's list does
    // not already have.
    explicit PdfPrinter(int dpi = 300) {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Dir.filePath("net.pdf"));
        Printer.setPageSize(QPageSize(QPageSize::A4));
        Printer.setResolution(dpi);
    }
    std::string File() const { return Dir.filePath("net.pdf").toStdString(); }

    // The folder is declared before the printer, so it is made first and removed last, after the
    // printer has let go of its file.
    QTemporaryDir Dir;
    QPrinter Printer{QPrinter::HighResolution};
};

std::string Run(const std::string& command) {
    // A failed command is reported with its output but does not stop the test; the callers go on
    // with whatever was printed.
    const test::TRunResult r = test::RunCommand(command);
    EXPECT_EQ(r.Status, 0) << command << "\n" << r.Output;
    return r.Output;
}

// The page count pdfinfo reads; -1 when it gives none.
int PdfPages(const std::string& file) {
    const std::string info = Run(std::string(ZELK_PDFINFO) + " " + test::ShellQuoted(file));
    const std::size_t at = info.find("Pages:");
    // 6 is the length of "Pages:". atoi skips the blanks that follow, so "Pages:   6" gives 6.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

std::string PdfPageText(const std::string& file, int page) {
    // The same number as first and last page limits the output to that page, and the closing "-"
    // sends the text to standard output, where Run collects it.
    const std::string n = std::to_string(page);
    return Run(std::string(ZELK_PDFTOTEXT) + " -f " + n + " -l " + n + " " +
               test::ShellQuoted(file) + " -");
}

// A net panel window with places at world points.
class PrintWindow {
public:
    // The global settings are shared by the whole process, so they are reset for each window, or
    // values left by an earlier test would count. Texts are switched on because the tests find the
    // places by their printed contents.
    PrintWindow() {
        Globals().Reset();
        W.Panel().View().SetShowText(true);
    }
    void Place(std::int32_t number, std::int32_t x, std::int32_t y) {
        TNetPanel& p = W.Panel();
        auto node = std::make_unique<TNetPlace>(p.PaintBox(), p.View().Colors().PlaceColors(), 16,
                                                p.PictureEvent(), p.NetKind());
        node->SetObjNr(number);
        // The contents "P" plus the number is the mark the tests search for in the PDF text, for
        // instance "P1" for place 1.
        node->SetContents(TStringList{"P" + std::to_string(number)});
        node->Position().SetX(x);
        node->Position().SetY(y);
        p.Drawing().Places.Add(std::move(node));
    }
    // A drawing that needs two columns and three rows of pages.
    void SixPages() {
        Place(1, 40, 40);
        Place(2, 1000, 3000);
    }

    TScriptedUserInteraction Ui;
    TNetPanelWidget W;
};

TEST(NetPrinting, ADrawingNeedingTheGridPrintsEveryPageWithItsTitleBlock) {
    PdfPrinter pdf;
    PrintWindow w;
    // The window gets a plain pointer to a printer that the test owns. The printer is declared
    // before the window and so outlives it.
    w.W.SetPrinter(&pdf.Printer);
    w.SixPages();
    std::vector<std::string> status;
    TNetPanel& p = w.W.Panel();
    p.Printing().PrintIt(&w.W.Printer()->Canvas());
    EXPECT_EQ(w.Ui.LastText(), "print order sent");
    ASSERT_FALSE(w.Ui.Shown().empty());
    EXPECT_EQ(w.Ui.Shown().back().Caption, "Info");
    EXPECT_EQ(PdfPages(pdf.File()), 6);
    // Pages are counted row by row. With two columns the third page is column 0 of row 1: 1 * 2 +
    // 0 + 1 = 3.
    const std::string third = PdfPageText(pdf.File(), 3);
    for (const char* text : {"3 of 6", "Sheet", "PRAP - Project", "Process Flow-Chart (PRAP)",
                             "Technical Drawing Nbr.:"})
        EXPECT_NE(third.find(text), std::string::npos) << text << " in\n" << third;
    // Page (0, 1) holds the second place, page 1 the first.
    EXPECT_EQ(third.find("P1"), std::string::npos);
    EXPECT_NE(PdfPageText(pdf.File(), 1).find("P1"), std::string::npos);
    // Printing leaves the screen as it was.
    EXPECT_EQ(p.PaintBox().InternalStatus(), ckLogical);
    EXPECT_EQ(Globals().XPrinterMax, 1000);
}

// Each page prints what lies on it: every place of a drawing spread over
// six pages, with edges between them, is printed on exactly one page.
TEST(NetPrinting, EveryPlaceOfADrawingOverManyPagesIsPrintedOnce) {
    PdfPrinter pdf(150);
    PrintWindow w;
    w.W.SetPrinter(&pdf.Printer);
    TNetPanel& p = w.W.Panel();
    constexpr int places = 300;
    // The places form 15 columns and 20 rows, from (30, 60) to (1010, 2910). Place 16 is in column
    // 1 of row 1, at (100, 210).
    for (int i = 0; i < places; ++i) w.Place(i, 30 + i % 15 * 70, 60 + i / 15 * 150);
    // An edge leads 16 places on, which is one row down and one column to the right. From the last
    // column it wraps: place 14 is joined to place 30, in column 0 two rows below. Such edges can
    // cross page borders.
    for (int i = 0; i + 16 < places; i += 2) {
        auto edge = std::make_unique<TNetEdge>(p.PaintBox(), p.View().Colors().EdgeColors(), 16, p.View().ArrowSize(),
                                               p.NetKind(), nullptr);
        TNetObject* from = p.Drawing().Places.GetItem(i);
        TNetObject* to = p.Drawing().Places.GetItem(i + 16);
        for (const TNetObject* n : {from, to})
            edge->WayPoints.Add(std::to_string(n->Position().X()) + " " +
                                std::to_string(n->Position().Y()));
        edge->SetPreObject(from);
        edge->SetPostObject(to);
        // Edge numbers start at 1000, clear of the place numbers 0 to 299.
        edge->SetObjNr(1000 + i);
        p.Drawing().Edges.Add(std::move(edge));
    }
    p.Printing().PrintIt(&w.W.Printer()->Canvas());
    const int pages = PdfPages(pdf.File());
    // This also stops the test when the page count could not be read and is -1.
    ASSERT_GT(pages, 3);
    std::vector<int> printed(places, 0);
    for (int page = 1; page <= pages; ++page) {
        std::istringstream words(PdfPageText(pdf.File(), page));
        std::string word;
        while (words >> word) {
            // Only a "P" followed by nothing but digits counts, so "P12" is taken, while a title
            // block word such as "PRAP" is passed over and never reaches stoi.
            if (word.size() < 2 || word[0] != 'P' ||
                word.find_first_not_of("0123456789", 1) != std::string::npos)
                continue;
            const int n = std::stoi(word.substr(1));
            if (n < places) ++printed[static_cast<std::size_t>(n)];
        }
    }
    // 0 means that a place was lost between pages, 2 that it was printed on both sides of a
    // border.
    for (int i = 0; i < places; ++i) EXPECT_EQ(printed[static_cast<std::size_t>(i)], 1) << "P" << i;
}

TEST(NetPrinting, AOnePageDrawingPrintsOneOfOne) {
    PdfPrinter pdf;
    PrintWindow w;
    w.W.SetPrinter(&pdf.Printer);
    w.Place(1, 100, 100);
    w.W.Panel().Printing().PrintIt(&w.W.Printer()->Canvas());
    EXPECT_EQ(PdfPages(pdf.File()), 1);
    const std::string text = PdfPageText(pdf.File(), 1);
    EXPECT_NE(text.find("1 of 1"), std::string::npos) << text;
    EXPECT_NE(text.find("P1"), std::string::npos) << text;
}

TEST(NetPrinting, ThePreviewShowsThePagesAndPrintsThem) {
    PdfPrinter pdf(360);
    PrintWindow w;
    w.W.SetPrinter(&pdf.Printer);
    w.SixPages();
    w.W.show();
    bool driven = false;
    // ExecuteTarget blocks while the preview is open, so the steps are queued beforehand and run
    // inside its event loop. The flag shows afterwards that they got to the end, as a failed
    // assertion would leave only the lambda.
    QTimer::singleShot(0, [&] {
        TPrintPreViewForm* f = w.W.PreViewForm();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), "PRAP Print Preview");
        // The printer's 360 dpi joins both lists and is chosen.
        for (const char* name : {"XResolution", "YResolution"}) {
            auto* list = f->findChild<QComboBox*>(name);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->count(), 6);
            EXPECT_EQ(list->currentText(), "360") << name;
        }
        auto* page = f->findChild<QSpinBox*>("Page");
        // The page count is not known until Preview has been pressed, so the box allows page 1
        // only and then grows to 6.
        EXPECT_EQ(page->maximum(), 1);
        QTest::mouseClick(f->findChild<QPushButton*>("Preview"), Qt::LeftButton);
        EXPECT_EQ(page->maximum(), 6);
        page->setValue(6);
        // Pages are given as column and row from 0: page 6 is column 1 of row 2, since 2 * 2 + 1 +
        // 1 = 6.
        EXPECT_EQ(f->Logic().ShownPage, (TPageArray{1, 2}));
        // Page 7 is past the end and must leave the shown page as it is.
        f->Logic().SetPage(7);
        EXPECT_EQ(f->Logic().ShownPage, (TPageArray{1, 2}));
        page->setValue(3);
        EXPECT_EQ(f->Logic().ShownPage, (TPageArray{0, 1}));
        f->DrawIt();
        const QImage image = f->PagePanel()->grab().toImage();
        EXPECT_FALSE(NotWhite(image).isNull());
        driven = true;
        // Printing also closes the form, which lets ExecuteTarget return; the window then has no
        // preview form any more.
        QTest::mouseClick(f->findChild<QPushButton*>("Print"), Qt::LeftButton);
    });
    TGraphPrint print;
    print.ExecuteTarget(&w.W);
    EXPECT_TRUE(driven);
    EXPECT_EQ(w.W.PreViewForm(), nullptr);
    EXPECT_EQ(Globals().FieldTextSize, 8);
    EXPECT_EQ(PdfPages(pdf.File()), 6);
    EXPECT_NE(PdfPageText(pdf.File(), 6).find("6 of 6"), std::string::npos);
}

// HOME set for the test's time (the documents folder, or else the home
// folder, takes the stand-in PDF file).
class HomeFolder {
public:
    // The old values are read in the initializer list, before the body overwrites them. The
    // environment belongs to the whole process, so it is put back when the object goes.
    explicit HomeFolder(const QString& home)
        : OldHome(qgetenv("HOME")), OldConfig(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", home.toLocal8Bit());
        // Qt looks up the user's documents folder in a file below the configuration folder, so
        // that folder has to move along with HOME.
        qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
    }
    ~HomeFolder() {
        qputenv("HOME", OldHome);
        qputenv("XDG_CONFIG_HOME", OldConfig);
    }

private:
    QByteArray OldHome, OldConfig;
};

TEST(NetPrinting, WithoutASystemPrinterAPdfFileInTheHomeFolderStandsIn) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is set up";
    // The folder is declared before the object that points HOME to it, so the environment is
    // restored before the folder is deleted.
    QTemporaryDir home;
    HomeFolder folder(home.path());
    PrintWindow w;
    w.Place(1, 100, 100);
    bool previewed = false;
    QTimer::singleShot(0, [&] {
        TPrintPreViewForm* f = w.W.PreViewForm();
        ASSERT_NE(f, nullptr);
        previewed = true;
        QTest::mouseClick(f->findChild<QPushButton*>("Print"), Qt::LeftButton);
    });
    TGraphPrint print;
    print.ExecuteTarget(&w.W);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(w.Ui.LastText(), "print order sent");
    EXPECT_NE(w.W.Panel().Printing().Printer(), nullptr);
    const std::string file = home.filePath("ZELK-print.pdf").toStdString();
    // The file has to be in the temporary home folder, which shows that the changed HOME was used.
    EXPECT_EQ(PdfPages(file), 1);
    EXPECT_NE(PdfPageText(file, 1).find("P1"), std::string::npos);
}

TEST(NetPrinting, WithoutAPrinterOrAFolderPrintingSaysSoAndNoPageLinesShow) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is set up";
    HomeFolder folder(QStringLiteral("/nonexistent/zelk-home"));
    PrintWindow w;
    w.Place(1, 100, 100);
    EXPECT_EQ(w.W.Panel().Printing().Printer(), nullptr);
    TGraphPrint print;
    // No timer is needed here: without a printer the call reports the message and returns without
    // waiting in a preview.
    print.ExecuteTarget(&w.W);
    EXPECT_EQ(w.Ui.LastText(), "No Printer available!\n\rPlease assign the default one.");
    w.W.resize(800, 400);
    w.W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.W));
    const QImage image = w.W.GraphPanel()->PaintArea()->grab().toImage();
    // Extent gives a null rectangle when no pixel has the marker colour, so not a single dot of a
    // page line may be drawn.
    EXPECT_TRUE(Extent(image, Rgb(w.W.Panel().View().Colors().PageMarkerColor())).isNull());
}

TEST(NetPrinting, PageLinesShowOnScreenAtThePageStep) {
    PdfPrinter pdf;
    PrintWindow w;
    w.W.SetPrinter(&pdf.Printer);
    w.W.resize(800, 400);
    w.W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.W));
    const QImage image = w.W.GraphPanel()->PaintArea()->grab().toImage();
    TNetPanel& p = w.W.Panel();
    // The picture has already been taken, so this setting can only bear on the expected step
    // worked out next.
    Globals().Divider = 2540;
    const int step = XMetricInDots(w.W.Printer()->PrintWidth() - 2000);
    // The step has to lie inside the picture, otherwise there would be no line to find and pixel()
    // would read outside it.
    ASSERT_GT(step, 0);
    ASSERT_LT(step, image.width());
    // The vertical line at the step, dotted; the horizontal one lies at the top.
    const QRect below(0, 2, image.width(), image.height() - 2);
    // The top two rows are left out because the horizontal line there would stretch the found area
    // across the width. What remains must be a single column at the step.
    const QRect marked_area = Extent(image, Rgb(p.View().Colors().PageMarkerColor()), below);
    EXPECT_EQ(marked_area.left(), step);
    EXPECT_EQ(marked_area.width(), 1);
    int marked = 0;
    for (int y = 2; y < image.height(); ++y)
        if (image.pixel(step, y) == Rgb(p.View().Colors().PageMarkerColor())) ++marked;
    // The bounds tell a dotted line from a few stray pixels and from a solid one. In a picture 384
    // high, 382 rows are looked at, and between 97 and 379 of them must be marked.
    EXPECT_GT(marked, image.height() / 4);
    EXPECT_LT(marked, image.height() - 4);
}

}  // namespace
}  // namespace zelk
