/*
 * Puts line numbers beside a plain text editor. The gutter is a child widget lying over the
 * editor's left viewport margin, and it passes its painting back to the editor, which knows where
 * the text blocks are. Scrolling and text changes reach it through updateRequest, a changed line
 * count through LinesChanged.
 */
#include "manager/qt/code_editor.h"

#include "manager/code_views.h"

#include <QPainter>
#include <QTextBlock>

namespace zelk {

class TCodeEditor::TGutter final : public QWidget {
public:
    explicit TGutter(TCodeEditor& editor) : QWidget(&editor), FEditor(editor) {
        setObjectName(QStringLiteral("Gutter"));
    }

protected:
    void paintEvent(QPaintEvent* event) override { FEditor.PaintGutter(event); }

private:
    TCodeEditor& FEditor;
};

TCodeEditor::TCodeEditor(bool autoGutter, int gutterWidth, QWidget* parent)
    : QPlainTextEdit(parent), FGutter(new TGutter(*this)), FAutoGutter(autoGutter) {
    SetGutterWidth(gutterWidth);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { LinesChanged(); });
    // On a scroll the gutter's pixels are moved by dy; otherwise only the rows of the changed
    // rectangle are repainted, over the full gutter width.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0)
            FGutter->scroll(0, dy);
        else
            FGutter->update(0, rect.y(), FGutter->width(), rect.height());
    });
    // The connection above reports later changes only, so the first width is set here.
    LinesChanged();
}

// The margin keeps the text clear of the gutter, so margin and geometry must change together. A
// width of 0 hides the gutter.
void TCodeEditor::SetGutterWidth(int width) {
    FGutterWidth = width;
    setViewportMargins(width, 0, 0, 0);
    const QRect area = contentsRect();
    FGutter->setGeometry(area.left(), area.top(), width, area.height());
    FGutter->setVisible(width > 0);
}

void TCodeEditor::LinesChanged() {
    if (FAutoGutter)
        SetGutterWidth(CodeEditorGutterWidth(blockCount()));
}

int TCodeEditor::FirstVisibleLine() const { return firstVisibleBlock().blockNumber(); }

void TCodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // The width is unchanged; the call fits the gutter to the new height.
    SetGutterWidth(FGutterWidth);
}

void TCodeEditor::PaintGutter(QPaintEvent*) {
    QPainter painter(FGutter);
    painter.fillRect(FGutter->rect(), palette().window());
    // The window's font, whatever the editor shows its text in.
    painter.setFont(parentWidget() != nullptr ? parentWidget()->font() : font());
    // Leaves 7 pixels free at the right. A width of 30 gives 23, so numbers are drawn in the 21
    // pixels from x = 2; widths up to 9 show only the background.
    const int right = FGutterWidth - 7;
    if (right <= 2)
        return;
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= FGutter->height()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible())
            painter.drawText(QRect(2, top, right - 2, height), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(block.blockNumber() + 1));
        top += height;
        block = block.next();
    }
}

}  // namespace zelk
