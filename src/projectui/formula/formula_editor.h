#pragma once
// The formula editor without its window: the dialog in which the engineer
// writes one formula as Structured Text (the comparison of a comparison
// variable, the calculation of a calculate variable, or the body of a
// function member). The formula is the text of one FORMULACOMPARTMENT row;
// its operands are FORMULAVARIABLES rows, each naming a VARIABLES row of
// the member.
//
// It holds the editor's text and caret, the two completion lists (the
// templates of operators and statements with the blocks the member may
// call, and the variables of the member and of its parent), the operand
// under the caret with its statement and usage, and the access table frame
// in which operands are picked or created. Every change of the text is
// stored at once; the work runs in the component's transaction, which the
// opener started: Cancel rolls it back. The check of the formula and the
// call members of its calls are the embedded TFormulaCheck's.
//
// The window (projectui/qt/formula_editor_form.h) shows the state after every
// operation and hands the user's edits, caret moves and choices back.

#include "projectui/formula/formula_check.h"
#include "projectui/formula/operand_picking.h"
#include "shared/domain_enums.h"
#include "shared/string_list.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zelk {

inline constexpr char ArithCopyCompareCaption[] = "ArithCopyCompare";
inline constexpr char NoErrorsText[] = "There are no Errors in Formula!";
inline constexpr char ErrorsText[] = "There are Errors in Formula";
inline constexpr char InsertNewVariableText[] = "Insert new Variable?";
inline constexpr char InstanciatedText[] = "Variable is instanciated, please solve connection first!";
inline constexpr char SearchCaption[] = ">>>";
inline constexpr char SearchBackCaption[] = "<<<";

// Help contexts of the operand's name and statement.
inline constexpr std::int32_t NameHelpContext = 165;
inline constexpr std::int32_t StatementHelpContext = 163;

// The word at the caret of a line: its text and where it stands (0-based,
// end behind its last character). None: no word.
struct TCaretWord {
    std::string Text;
    std::size_t Start = 0;
    std::size_t End = 0;
};

// The editor's word at the caret column of the line: the run of name
// characters the caret stands in or right behind; on any other character
// that character alone; behind the line's end none.
std::optional<TCaretWord> EditorWordAt(const std::string& line, std::size_t column);
// The word the formula editor takes at the caret (see UpDateFormula):
// strings in double quotes and names with "[" ... "]" have their own rules.
std::optional<TCaretWord> FormulaWordAt(const std::string& line, std::size_t column);

// Reserved words of the highlighter: the standard functions in any letter
// case, and the operators ":=", "+", "-", "*", "/", "MOD", "AND", "OR",
// "XOR" exactly.
bool IsReservedWord(const std::string& word);

class TFormulaEditor : public TDataModuleRef {
public:
    TFormulaEditor();
    virtual ~TFormulaEditor();
    TFormulaEditor(const TFormulaEditor&) = delete;
    TFormulaEditor& operator=(const TFormulaEditor&) = delete;

    // --- Set by the opener before showing -------------------------------------------
    std::int32_t FFormulaKey = -1;
    std::int32_t FMemberKey = -1;
    std::int32_t FParentKey = -1;
    // fcCompare, fcArithmetic or fcSingleArithmetic.
    TFormulaType FFormulaType = fcNotSpecified;
    bool FCaseSensitive = false;
    TNewMember OnInsertMember;

    // Keeps the component, hands it to the frame and hooks the frame's
    // connection and the component's access-table scroll and new-row
    // defaults (given back by FormClose).
    void SetDataModule(TDBZelkData* dataModule);
    // The frame the operands are picked in (the window's; set before
    // SetDataModule).
    void SetFrame(TAccessTable* frame);

    // --- State ------------------------------------------------------------------------
    // The operand shown (its VARIABLES and ACCESS keys; -1 or 0: none).
    std::int32_t FVariablesKey = -1;
    std::int32_t FAccessKey = -1;
    // The statement or usage was touched and waits to be stored.
    bool FEdited = false;
    // The last connection renamed the member's function.
    bool FFunctionRenamed = false;
    // The dialog may close.
    bool CanClose() const { return FCheck.FCanClose; }

    // Caption and help contexts (the Help button, the usage box, the editor).
    std::string Caption = ArithCopyCompareCaption;
    std::int32_t HelpContext = 0;
    std::int32_t UsageHelpContext = 0;
    std::int32_t EditorHelpContext = 0;

    // The operand panel: name, statement and the usage box's index (the
    // TStorageType texts in their order).
    std::string VariableName;
    std::string VariableStatement;
    int VariableUsageIndex = 0;
    // The access table is shown, and the caption of the button that shows
    // and hides it.
    bool AccessTableVisible = false;
    std::string LeftButtonCaption = SearchCaption;

    // The completion lists.
    const TStringList& Templates() const { return FTemplates; }
    const TIdentifierList& Identifiers() const { return FCheck.Identifiers; }
    // Count the changes of the lists and of the text made here (not typed),
    // so that a window shows them again only after one.
    unsigned ListRevision = 0;
    unsigned TextRevision = 0;

    // --- The editor -------------------------------------------------------------------
    // The text as the editor shows it (lines separated by line feeds) and
    // the caret as an offset into it.
    const std::string& EditorText() const { return FText; }
    std::size_t CaretPosition() const { return FCaret; }
    std::size_t CaretLine() const;
    std::size_t CaretColumn() const;
    // The editor's lines.
    TStringList Lines() const;
    // The text was edited: it is stored as the formula at once; a store that
    // fails is shown and the text stays in the editor.
    void EditorChange(const std::string& text);
    // The caret moved: the operand at it is shown.
    void SetCaret(std::size_t position);
    // The formula as one line: the editor's lines joined without breaks.
    std::string GetFormulaAsString() const;

    // --- Showing ----------------------------------------------------------------------
    // What showing the dialog does: the frame shown once and hidden, the
    // caption and help contexts by the formula kind, the operand panel
    // cleared, the formula refreshed.
    void FormShow();
    // The lists rebuilt, the text loaded from the database, the call
    // members of the stored text removed.
    void RefreshFormula();
    void SetOperatorTemplates();
    void SetAllIdentifier();
    void InsertIdentifier(std::int32_t memberKey, const std::string& prefix);

    // --- The operand at the caret ----------------------------------------------------
    void UpDateFormula();
    void ShowOperandByVarID(std::int32_t variablesKey, bool keepAccessKey);
    // The operand panel cleared.
    void ResetAccessVariable();
    // A completion taken: the identifier (its line's index) or the template.
    void TakeIdentifier(int index);
    void TakeTemplate(int index);

    // --- Picking in the access table ------------------------------------------------
    // ">>>" shows the access table with the member's variables, "<<<" hides
    // it again.
    void btnLeftVariableClick();
    void actSearchLeftExecute();
    // A click into the operand's name or statement while the table shows.
    void OperandFieldClick();
    // The component's access table scrolled.
    void DoOnScrollAccessTable(void* sender);
    // The frame connected a variable.
    void DoOnSingleResult(void* sender, std::int32_t accessKey, TStorageParams& params);
    // The messages about an array element typed in the frame.
    void TestBracketVariable(const std::string& name);
    // A constant without initial value in the frame.
    void InitialCorrect();

    // --- Statement and usage of the operand ---------------------------------------
    void edVariableStatementChange(const std::string& text);
    void edVariableStatementExit();
    void cbVariableUsageClick();
    void cbVariableUsageChange(int index);

    // --- Defaults of new rows -------------------------------------------------------
    void DoOnNewAccessRecord(TNewAccessRecord& record) const;
    void DoOnNewVariablesRecord(TNewVariablesRecord& record) const;

    // --- Check, OK, Cancel, closing -------------------------------------------------
    void actCheckFormulaExecute();
    // True when the dialog may close with OK.
    bool btnOKClick();
    // Always closes: the call members made again, the transaction rolled
    // back.
    void CancelBtnClick();
    // What closing does (the window keeps its place itself).
    void FormClose();

protected:
    // Shows or hides the access table; the window also sizes itself.
    virtual void SetAccessFormHeight(bool show);
    // Shows the state again (the window's part); called after the events
    // that come from the frame and the component.
    virtual void UpdateView() {}

private:
    std::string MemberName();
    std::string ParentName();
    // The check with the dialog's keys, lists and text.
    TFormulaCheck& PreparedCheck();
    // Stores the editor's text as the formula; false (shown) when the
    // store failed.
    bool StoreFormula();
    // Replaces the text between the offsets and puts the caret at the
    // offset given, relative to the text inserted; stored as an edit.
    bool ReplaceText(std::size_t from, std::size_t to, const std::string& text,
                     std::size_t caretInText);
    // The caret's line and the word at the caret in it.
    std::string CaretLineText() const;
    std::size_t CaretLineStart() const;
    // Puts the name into the text at the caret as connecting does.
    void InsertConnectedName(const std::string& name);
    // The table hidden without the tests of "<<<".
    void CollapseAccessTable();
    void AddIdentifier(const std::string& name, const std::string& usage,
                       const std::string& dataType, std::int32_t key);
    // The text of the formula as stored, and loaded into the editor.
    std::string StoredFormula();
    void LoadText();

    TFormulaCheck FCheck;
    TOperandPicking FPicking;
    TDataModuleHooks FHooks;
    TStringList FTemplates;
    std::string FText;
    std::size_t FCaret = 0;
    // The VARIABLES key of the operand the panel shows; -1: none.
    std::int32_t FShownKey = -1;
};

}  // namespace zelk
