#pragma once
// TPrintPreViewForm: the print preview window "PRAP Print Preview" over the
// preview's logic (print_preview.h). A page is recorded into a QPicture in
// page units and shown on the white page panel "PrintPrevPanel" in front of
// its black shadow; "Printer Settings" holds the printer facts and the
// buttons "Printer Select", "Preview", "Print", OK, Cancel and Help;
// "Qualities" the resolution lists, "Text Size" and "Page".

#include "neteditor/printing/print_preview.h"

#include <QDialog>
#include <QPicture>
#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QPrinter;
class QSpinBox;

namespace zelk {

// The page panel: the recorded page drawn over the whole page with its
// margins, scaled to the panel.
class TPrintPrevPanel final : public QWidget {
public:
    explicit TPrintPrevPanel(QWidget* parent = nullptr);
    // The page in page units and the margins around it.
    void SetPage(const QPicture& picture, const QRect& page, const QMargins& margins);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPicture FPicture;
    QRect FPage;
    QMargins FMargins;
};

class TPrintPreViewForm final : public QDialog {
public:
    // The logic is not owned; the printer (none: no set-up dialog) is the
    // one "Printer Select" sets up.
    TPrintPreViewForm(TPrintPreView& preview, QPrinter* printer, QWidget* parent = nullptr);

    TPrintPreView& Logic() { return FPreview; }
    TPrintPrevPanel* PagePanel() const { return FPagePanel; }
    // "Preview": the pages counted and the chosen one drawn.
    void PreviewClick();
    // The shown page recorded anew and put on the page panel.
    void DrawIt();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowValues();
    void PrinterSelectClick();

    TPrintPreView& FPreview;
    QPrinter* FPrinter;
    TPrintPrevPanel* FPagePanel;
    QPlainTextEdit* FFacts;
    QComboBox* FXResolution;
    QComboBox* FYResolution;
    QSpinBox* FTextSize;
    QSpinBox* FPage;
    bool FUpdating = false;
};

}  // namespace zelk
