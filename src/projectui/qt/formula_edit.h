#pragma once
// The formula editor's text editor: a plain text editor in Courier New with
// a gutter of line numbers, the highlighting of the formula language and
// the two completion lists of the formula editor. Ctrl+Space offers the
// identifiers (filtered by the name typed before the caret), Ctrl+J the
// templates; the identifiers also come 800 ms after a "." typed behind a
// name. The editor only shows the lists and says which line was taken:
// what goes into the text is the formula editor's business.

#include "projectui/formula/formula_check.h"
#include "shared/string_list.h"

#include <QCompleter>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace zelk {

// Comments italic olive, numbers navy, strings purple, symbols blue; the
// reserved words (IsReservedWord) and the statement keywords bold.
class TFormulaHighlighter final : public QSyntaxHighlighter {
public:
    explicit TFormulaHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat FComment, FNumber, FString, FSymbol, FReserved, FStatement;
};

class TFormulaEdit;

// The gutter left of the text: it asks its editor to paint it.
class TLineNumberGutter final : public QWidget {
public:
    explicit TLineNumberGutter(TFormulaEdit& editor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TFormulaEdit& FEditor;
};

class TFormulaEdit final : public QPlainTextEdit {
public:
    static constexpr int GutterWidthDesigned = 20;
    static constexpr int CompletionWidth = 350;
    static constexpr int CompletionItemHeight = 13;
    static constexpr int CompletionDelay = 800;
    static constexpr int RightMarginColumn = 80;

    explicit TFormulaEdit(QWidget* parent = nullptr);
    // Nobody hears of the text going with the editor.
    ~TFormulaEdit() override;

    // The lists offered (lines "n==description==text" and headings; lines
    // "name==name (usage / type)==2").
    void SetCompletionLists(const TStringList& templates, const TIdentifierList& identifiers);
    void ShowIdentifierCompletion();
    void ShowTemplateCompletion();
    // A line taken, by its index in its list.
    std::function<void(int index)> OnTakeIdentifier;
    std::function<void(int index)> OnTakeTemplate;

    QCompleter& Completer() { return FCompleter; }
    TFormulaHighlighter& Highlighter() { return FHighlighter; }
    // The gutter's width: as designed, wider when the line numbers need it.
    int GutterWidth() const;
    // The font of the line numbers.
    void SetGutterFont(const QFont& font);
    // Line numbers, right-aligned and vertically centred, in a cell from
    // x = 2 of the gutter's width less 7 and the line's height.
    void PaintGutter(QPaintEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;


private:
    void UpdateGutterWidth();
    void Complete(bool templates);
    // The name characters (with ".") right before the caret.
    QString NameBeforeCaret() const;

    TFormulaHighlighter FHighlighter;
    QStandardItemModel FIdentifierModel;
    QStandardItemModel FTemplateModel;
    QCompleter FCompleter;
    bool FCompletingTemplates = false;
    QTimer FCompletionTimer;
    QFont FGutterFont;
    TLineNumberGutter FGutter;
};

}  // namespace zelk
