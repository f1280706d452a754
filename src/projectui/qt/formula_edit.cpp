/*
 * A plain text editor for formulas with syntax colours, a line number gutter, a right margin line
 * and two completion lists. The highlighter works line by line and passes an open comment on
 * through the block state. The gutter is a child widget beside the viewport; the editor reserves
 * its width, scrolls it and paints it. SetCompletionLists fills the two models, a key or the delay
 * timer opens one of them through Complete, and the chosen entry goes as a line number to
 * OnTakeTemplate or OnTakeIdentifier. Inserting text is left to those callbacks.
 */
#include "projectui/qt/formula_edit.h"

#include "projectui/formula/formula_editor.h"
#include "shared/qt/latin1_text.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextBlock>

#include <algorithm>

namespace zelk {

namespace {

constexpr int StateInComment = 1;

// The statement keywords of the formula language.
bool IsStatementKeyword(const QString& word) {
    // Relies on the operators from opIF to opRETURN being consecutive, with strOperators indexed
    // by them. The comparison is case-sensitive.
    for (int op = opIF; op <= opRETURN; ++op)
        if (word == QLatin1String(strOperators[static_cast<std::size_t>(op)]))
            return true;
    return false;
}

bool IsNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// List items no taller than designed unless the font needs it.
class TCompletionDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(TFormulaEdit::CompletionItemHeight, option.fontMetrics.height()));
        return size;
    }
};

// The second field of a completion line "a==b==c"; the heading itself.
QString CompletionText(const std::string& line) {
    // For "a==b==c" first is 1 and second is 4, so one character from position 3 is taken: "b".
    // With a single "==" the rest of the line is the text.
    const std::size_t first = line.find("==");
    if (first == std::string::npos)
        return FromLatin1(line);
    const std::size_t second = line.find("==", first + 2);
    return FromLatin1(line.substr(first + 2, second == std::string::npos
                                                 ? std::string::npos
                                                 : second - first - 2));
}

}  // namespace

// --- TFormulaHighlighter ---------------------------------------------------------------

TFormulaHighlighter::TFormulaHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    FComment.setFontItalic(true);
    FComment.setForeground(QColor(0x80, 0x80, 0x00));
    FNumber.setForeground(QColor(0x00, 0x00, 0x80));
    FString.setForeground(QColor(0x80, 0x00, 0x80));
    FSymbol.setForeground(QColor(0x00, 0x00, 0xFF));
    FReserved.setFontWeight(QFont::Bold);
    FStatement.setFontWeight(QFont::Bold);
}

void TFormulaHighlighter::highlightBlock(const QString& text) {
    // Cleared before the scan, since a block keeps its old state: a line whose comment has just
    // been closed would otherwise go on marking the lines below as comment.
    setCurrentBlockState(0);
    const int length = static_cast<int>(text.size());
    int at = 0;
    // Colours a comment from the given position and returns where scanning goes on. In "(* a *) x"
    // the end mark is found at 5, so seven characters are coloured and 7 is returned. Without an
    // end mark the rest of the line is comment, and the state hands it to the next line; an empty
    // line passes it on too.
    const auto comment = [&](int from) {
        const int end = static_cast<int>(text.indexOf(QLatin1String("*)"), from));
        if (end < 0) {
            setFormat(from, length - from, FComment);
            setCurrentBlockState(StateInComment);
            return length;
        }
        setFormat(from, end + 2 - from, FComment);
        return end + 2;
    };
    if (previousBlockState() == StateInComment)
        at = comment(0);
    while (at < length) {
        // Each branch below moves the position on by at least one character, which is what ends
        // the loop.
        const QChar c = text[at];
        if (c.isSpace()) {
            ++at;
        } else if (text.mid(at, 2) == QLatin1String("(*")) {
            at = comment(at);
        } else if (c == QLatin1Char('"')) {
            // A string without its closing quote runs to the end of the line and does not continue
            // on the next.
            int end = static_cast<int>(text.indexOf(QLatin1Char('"'), at + 1));
            end = end < 0 ? length : end + 1;
            setFormat(at, end - at, FString);
            at = end;
        } else if (c.isDigit()) {
            // Letters and points after the first digit belong to the number, so "1.5e3" is one
            // piece.
            int end = at;
            while (end < length && (IsNameChar(text[end]) || text[end] == QLatin1Char('.')))
                ++end;
            setFormat(at, end - at, FNumber);
            at = end;
        } else if (IsNameStart(c)) {
            int end = at;
            while (end < length && IsNameChar(text[end]))
                ++end;
            // Whole words are looked up, so a keyword inside a longer name is not marked. Other
            // names keep the default format.
            const QString word = text.mid(at, end - at);
            if (IsReservedWord(ToLatin1(word)))
                setFormat(at, end - at, FReserved);
            else if (IsStatementKeyword(word))
                setFormat(at, end - at, FStatement);
            at = end;
        } else {
            // A symbol; the reserved operators also bold.
            const int size = text.mid(at, 2) == QLatin1String(":=") ? 2 : 1;
            // A copy, so that the bold weight of a reserved operator does not stay on for later
            // symbols.
            QTextCharFormat format = FSymbol;
            if (IsReservedWord(ToLatin1(text.mid(at, size))))
                format.setFontWeight(QFont::Bold);
            setFormat(at, size, format);
            at += size;
        }
    }
}

// --- TLineNumberGutter -----------------------------------------------------------------

TLineNumberGutter::TLineNumberGutter(TFormulaEdit& editor) : QWidget(&editor), FEditor(editor) {
    setObjectName(QStringLiteral("Gutter"));
}

void TLineNumberGutter::paintEvent(QPaintEvent* event) { FEditor.PaintGutter(event); }

// --- TFormulaEdit --------------------------------------------------------------------

TFormulaEdit::TFormulaEdit(QWidget* parent)
    : QPlainTextEdit(parent), FHighlighter(document()), FGutter(*this) {
    // The font has to be set before the tab distance, which is measured from the width of its
    // space.
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab stops at the columns 3 and 5 and on in that step.
    setTabStopDistance(2 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    FGutterFont = QWidget::font();

    FCompleter.setWidget(this);
    FCompleter.setCaseSensitivity(Qt::CaseInsensitive);
    FCompleter.setFilterMode(Qt::MatchStartsWith);
    FCompleter.setMaxVisibleItems(12);
    // The view does not take over a delegate, so the popup is made its parent to delete it.
    FCompleter.popup()->setItemDelegate(new TCompletionDelegate(FCompleter.popup()));
    FCompleter.popup()->setObjectName(QStringLiteral("CompletionList"));
    QObject::connect(&FCompleter, qOverload<const QModelIndex&>(&QCompleter::activated), this,
                     [this](const QModelIndex& index) {
                         const int line = index.data(Qt::UserRole).toInt();
                         const auto& take = FCompletingTemplates ? OnTakeTemplate : OnTakeIdentifier;
                         if (take)
                             take(line);
                     });
    FCompletionTimer.setSingleShot(true);
    FCompletionTimer.setInterval(CompletionDelay);
    QObject::connect(&FCompletionTimer, &QTimer::timeout, this, [this] {
        // The focus may have moved on during the delay; the list must not open over another
        // control.
        if (hasFocus())
            ShowIdentifierCompletion();
    });

    QObject::connect(this, &QPlainTextEdit::blockCountChanged, this,
                     [this] { UpdateGutterWidth(); });
    // Keeps the gutter in step with the text: it scrolls by the same distance, or repaints the
    // same strip.
    QObject::connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0)
            FGutter.scroll(0, dy);
        else
            FGutter.update(0, rect.y(), FGutter.width(), rect.height());
    });
    UpdateGutterWidth();
}

// The members, gutter included, are destroyed before the QPlainTextEdit base. Signals sent while
// the base is torn down would still reach the lambdas that use them, so the connections are cut
// first.
TFormulaEdit::~TFormulaEdit() { disconnect(); }

// Room for the highest line number, measured in nines: 120 lines need the width of "999". If that
// is 24 pixels, the gutter needs 33; PaintGutter then draws in 26 of them from x = 2, which leaves
// 5 free before the text. A change to 7 or 2 has to be made in both places.
int TFormulaEdit::GutterWidth() const {
    const int digits = static_cast<int>(QString::number(std::max(1, blockCount())).size());
    const int needed = QFontMetrics(FGutterFont).horizontalAdvance(QString(digits, QLatin1Char('9')));
    return std::max(GutterWidthDesigned, needed + 7 + 2);
}

void TFormulaEdit::SetGutterFont(const QFont& font) {
    FGutterFont = font;
    UpdateGutterWidth();
    FGutter.update();
}

// Moves the viewport's left edge to make room. The viewport's resize leads to resizeEvent, which
// gives the gutter the same width.
void TFormulaEdit::UpdateGutterWidth() { setViewportMargins(GutterWidth(), 0, 0, 0); }

void TFormulaEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    FGutter.setGeometry(QRect(area.left(), area.top(), GutterWidth(), area.height()));
}

// Must run from the gutter's own paintEvent, as it paints on that widget. Gutter and viewport
// start at the same height, so the blocks' vertical positions are used unchanged.
void TFormulaEdit::PaintGutter(QPaintEvent* event) {
    QPainter painter(&FGutter);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setFont(FGutterFont);
    painter.setPen(palette().color(QPalette::WindowText));
    // The height comes from the text font, not the gutter's, so that a number in a smaller font is
    // centred on its line.
    const int lineHeight = fontMetrics().height();
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    // Walks from the first visible block down and stops below the area to repaint, so the cost
    // does not grow with the length of the text.
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible())
            painter.drawText(QRect(2, top, GutterWidth() - 7, lineHeight),
                             Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(block.blockNumber() + 1));
        top += qRound(blockBoundingRect(block).height());
        block = block.next();
    }
}

void TFormulaEdit::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    // The right margin.
    QPainter painter(viewport());
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    // The content offset moves the line with horizontal scrolling: with a document margin of 4,
    // spaces 8 wide and a scroll of 100 pixels, x is 4 + 8 * RightMarginColumn - 100.
    const int x = qRound(contentOffset().x() + document()->documentMargin() +
                         RightMarginColumn * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    painter.drawLine(x, 0, x, viewport()->height());
}

void TFormulaEdit::SetCompletionLists(const TStringList& templates,
                                      const TIdentifierList& identifiers) {
    // The models are copies of the lists. An item carries its line number in UserRole, and the
    // callbacks get that number, so this must be called again whenever lines are added, removed or
    // moved.
    FTemplateModel.clear();
    for (int i = 0; i < templates.Count(); ++i) {
        auto* item = new QStandardItem(CompletionText(templates[i]));
        item->setData(i, Qt::UserRole);
        item->setEditable(false);
        // Headings are shown, not taken.
        if (templates[i].find("==") == std::string::npos)
            item->setFlags(Qt::NoItemFlags);
        FTemplateModel.appendRow(item);
    }
    FIdentifierModel.clear();
    for (int i = 0; i < identifiers.Count(); ++i) {
        auto* item = new QStandardItem(CompletionText(identifiers.Strings(i)));
        item->setData(i, Qt::UserRole);
        item->setEditable(false);
        FIdentifierModel.appendRow(item);
    }
}

// Points count as part of the name: with the caret at the end of "x := ab.c" the result is "ab.c".
// After a space or at the start of a line it is empty.
QString TFormulaEdit::NameBeforeCaret() const {
    const QTextCursor cursor = textCursor();
    const QString line = cursor.block().text();
    int start = cursor.positionInBlock();
    while (start > 0 && (IsNameChar(line[start - 1]) || line[start - 1] == QLatin1Char('.')))
        --start;
    return line.mid(start, cursor.positionInBlock() - start);
}

void TFormulaEdit::Complete(bool templates) {
    // A delayed identifier list still pending would otherwise replace the one opened now.
    FCompletionTimer.stop();
    // The activated handler reads this flag to choose the callback, and keyPressEvent to decide
    // whether typing narrows the list.
    FCompletingTemplates = templates;
    FCompleter.setModel(templates ? &FTemplateModel : &FIdentifierModel);
    FCompleter.setCompletionMode(templates ? QCompleter::UnfilteredPopupCompletion
                                           : QCompleter::PopupCompletion);
    FCompleter.setCompletionPrefix(templates ? QString() : NameBeforeCaret());
    // When no identifier begins with the name before the caret, the full list is offered instead.
    if (!templates && FCompleter.completionCount() == 0)
        FCompleter.setCompletionPrefix(QString());
    QRect area = cursorRect();
    area.setWidth(CompletionWidth);
    // cursorRect counts from the viewport, the completer from the editor, whose left part is the
    // gutter.
    area.translate(GutterWidth(), 0);
    FCompleter.complete(area);
}

void TFormulaEdit::ShowIdentifierCompletion() { Complete(false); }
void TFormulaEdit::ShowTemplateCompletion() { Complete(true); }

void TFormulaEdit::keyPressEvent(QKeyEvent* event) {
    // The completer passes keys on to the editor while its list is open. Keys that choose or close
    // must come back ignored, or they would change the text instead.
    if (FCompleter.popup()->isVisible()) {
        switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            event->ignore();  // the list takes them
            return;
        default:
            break;
        }
    }
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    if (control && event->key() == Qt::Key_Space) {
        ShowIdentifierCompletion();
        return;
    }
    if (control && event->key() == Qt::Key_J) {
        ShowTemplateCompletion();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
    // Tested after the base class has inserted the point, so the name already includes it: "a."
    // has two characters and starts the delay, a lone "." does not.
    if (event->text() == QLatin1String(".") && NameBeforeCaret().size() > 1) {
        FCompletionTimer.start();
    } else if (FCompleter.popup()->isVisible() && !FCompletingTemplates) {
        // Typing or deleting narrows or widens an open identifier list, which closes once nothing
        // matches. The template list is unfiltered and stays as it is.
        FCompleter.setCompletionPrefix(NameBeforeCaret());
        if (FCompleter.completionCount() == 0)
            FCompleter.popup()->hide();
    }
}

}  // namespace zelk
