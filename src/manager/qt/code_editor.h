#pragma once
// The main window's text editors: a plain text editor with a gutter of line
// numbers on its left. The code editor sets its gutter width by its number
// of lines; the notes editor keeps the width it was given (none).

#include <QPlainTextEdit>

namespace zelk {

class TCodeEditor final : public QPlainTextEdit {
public:
    // autoGutter: the gutter width follows the number of lines.
    TCodeEditor(bool autoGutter, int gutterWidth, QWidget* parent = nullptr);

    int GutterWidth() const { return FGutterWidth; }
    void SetGutterWidth(int width);
    // The first line shown (0-based) and the number of lines that fit.
    int FirstVisibleLine() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class TGutter;
    void PaintGutter(QPaintEvent* event);
    void LinesChanged();

    TGutter* FGutter;
    bool FAutoGutter;
    int FGutterWidth = 0;
};

}  // namespace zelk
