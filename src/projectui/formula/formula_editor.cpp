// The formula editor's logic: the completion lists, the operand at the
// caret, picking and connecting operands in the access table frame, the
// operand's statement and usage, and Check, OK and Cancel.

#include "projectui/formula/formula_editor.h"

#include "projectdb/db_zelk_data.h"
#include "projectdb/records/access_record.h"
#include "projectdb/records/formula_record.h"
#include "projectdb/records/member_record.h"
#include "shared/ascii_chars.h"
#include "shared/box_text.h"
#include "projectui/formula/formula_calls.h"
#include "projectui/language_definitions.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace zelk {

namespace {

constexpr char SingleQuoteText[] =
    "If you intend to enter a string with ', please take \" instead.";
// Shown for a number typed into the formula: it has no row among the variables, so there is no
// name or declared type to give.
constexpr char WithoutNameText[] = "Without NAME, Data Type: ANY";
constexpr char NewOperandStatement[] = "New Operand";
constexpr char NewStatement[] = "new statement";
constexpr char ConstantWithoutInitialText[] =
    "If you did choose the Variable Usage \"CONSTANT\", an INITIAL VALUE must be available!";
// The longest word that connecting replaces.
constexpr std::size_t LongestReplacedWord = 200;

// Where the name of an operand with "[" ... "]" ends.
bool IsBracketWordDelimiter(char c) {
    // Brackets are left out of the list on purpose of the caller: "a[1]" has to stay one word,
    // while the "+" behind it ends it.
    switch (c) {
    case ' ': case '(': case ')': case '*': case '+': case ',': case '-': case '.': case ':':
    case ';': case '=':
        return true;
    default:
        return false;
    }
}

bool IsLetterOrUnderscore(char c) {
    return c == '_' || IsAsciiLetter(c);
}

// A number without a name: digits, ",", "." and "_" only.
bool IsNumberText(const std::string& word) {
    // An empty word passes too, as does a lone "_"; UpDateFormula therefore asks only for words
    // longer than one character.
    return std::all_of(word.begin(), word.end(), [](char c) {
        return IsAsciiDigit(c) || c == ',' || c == '.' || c == '_';
    });
}

// The 1-based position of the text's first occurrence of the operator; 0
// when it has none.
std::size_t FirstPosition(const std::string& text, const char* op) {
    // For "a:=1" and ":=" the result is 2. Shifting by one leaves 0 free to mean that the operator
    // is absent.
    const std::size_t at = text.find(op);
    return at == std::string::npos ? 0 : at + 1;
}

// The fields of a completion line "a==b==c": the second and the third;
// none for a heading.
bool CompletionFields(const std::string& line, std::string& description, std::string& text) {
    // "7==End  END_IF;  ==END_IF; |" gives the description "End  END_IF;  " and the text "END_IF;
    // |". The second search starts behind the first separator, and a further "==" would stay in
    // the text. A line with fewer than two separators leaves both results untouched.
    const std::size_t first = line.find("==");
    if (first == std::string::npos)
        return false;
    const std::size_t second = line.find("==", first + 2);
    if (second == std::string::npos)
        return false;
    description = line.substr(first + 2, second - first - 2);
    text = line.substr(second + 2);
    return true;
}

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// The separator stands between lines only, so the last line gets none: "a" and "b" with "\n" give
// "a\nb". An empty list gives an empty text.
std::string JoinedLines(const TStringList& lines, const char* separator) {
    std::string text;
    for (int i = 0; i < lines.Count(); ++i)
        text += (i == 0 ? "" : separator) + lines[i];
    return text;
}

// The array declaration "ARRAY[lo..hi] OF type" cut into its bounds and
// element type; false when the text has not that form.
bool ReadArrayDeclaration(const std::string& declaration, std::int32_t& low, std::int32_t& high,
                          std::string& elementType) {
    // "ARRAY[1..10] OF INT" has open 0, dots 7, close 11 and of 13. The low bound is one character
    // from 6, the high bound two characters from 9, and the type starts at 16. The order tests
    // below keep the unsigned lengths from wrapping when the marks stand in another order.
    const std::size_t open = declaration.find("ARRAY[");
    const std::size_t dots = declaration.find("..");
    const std::size_t close = declaration.find(']');
    const std::size_t of = declaration.find("OF ");
    if (open == std::string::npos || dots == std::string::npos || close == std::string::npos ||
        of == std::string::npos || dots < open + 6 || close < dots + 2 || of < close)
        return false;
    // The type is written before the bounds are read, so a false result can still leave changed
    // outputs; callers must use them only after true.
    elementType = Trim(declaration.substr(of + 3));
    return TryStrToInt(Trim(declaration.substr(open + 6, dots - open - 6)), low) &&
           TryStrToInt(Trim(declaration.substr(dots + 2, close - dots - 2)), high);
}

}  // namespace

// --- Words ---------------------------------------------------------------------------

std::optional<TCaretWord> EditorWordAt(const std::string& line, std::size_t column) {
    // The column lies between two characters. In "a+bc" column 1 finds "a", because a name right
    // before the caret wins over the "+" after it, and column 4 finds "bc" from 2 to 4. With no
    // name on either side the single character after the caret is the word, and at the line's end
    // there is none.
    const std::size_t size = line.size();
    std::size_t start = column;
    std::size_t end = column;
    if (column < size && IsIdentifierChar(line[column])) {
        while (end < size && IsIdentifierChar(line[end]))
            ++end;
    } else if (column > 0 && column <= size && IsIdentifierChar(line[column - 1])) {
        // Right behind a name.
    } else if (column < size) {
        return TCaretWord{line.substr(column, 1), column, column + 1};
    } else {
        return std::nullopt;
    }
    // Both name cases meet here: the first has already moved the end to the right, the second
    // keeps it at the caret, and the start is still to be found for either.
    while (start > 0 && IsIdentifierChar(line[start - 1]))
        --start;
    return TCaretWord{line.substr(start, end - start), start, end};
}

std::optional<TCaretWord> FormulaWordAt(const std::string& line, std::size_t column) {
    // Caps the column so that the reads of line[column - 1] and the substrings below stay within
    // the line.
    column = std::min(column, line.size());
    // Behind a quote that is the first of its line, with no other at the caret, a string has just
    // been opened and there is no word yet. Other cases go on to the general rules unless the
    // string ends the line.
    if (column > 0 && line[column - 1] == '"') {
        const bool quoteBefore = line.find('"') < column - 1;
        const bool quoteAt = column < line.size() && line[column] == '"';
        if (!quoteBefore && !quoteAt)
            return std::nullopt;
        if (column == line.size() && quoteBefore) {
            // An earlier quote exists here, so the column is at least 2 and the subtraction cannot
            // wrap. In x:="ab" with the caret at 7 the search from 5 finds the quote at 3, and the
            // word is "ab" with both its quotes, from 3 to 7.
            const std::size_t open = line.rfind('"', column - 2);
            return TCaretWord{line.substr(open, column - open), open, column};
        }
    }
    // One "[" anywhere in the line switches the whole line to the wider rule. In "a[1]+b" with the
    // caret at 3 the word is then "a[1]", from 0 to 4, where the plain rule would stop at the
    // brackets.
    if (line.find('[') == std::string::npos)
        return EditorWordAt(line, column);
    std::size_t start = column;
    std::size_t end = column;
    while (start > 0 && !IsBracketWordDelimiter(line[start - 1]))
        --start;
    while (end < line.size() && !IsBracketWordDelimiter(line[end]))
        ++end;
    // The caret stands between two delimiters or at an edge beside one. Unlike EditorWordAt, which
    // would return the delimiter itself, this rule reports no word.
    if (start == end)
        return std::nullopt;
    return TCaretWord{line.substr(start, end - start), start, end};
}

bool IsReservedWord(const std::string& word) {
    // Built once, on the first call, from the function names between fctABS and the end of the
    // table; later calls only look up.
    static const std::unordered_set<std::string> functions = [] {
        std::unordered_set<std::string> names;
        for (std::size_t i = fctABS; i < strTIEC1131StdFct.size(); ++i)
            names.insert(strTIEC1131StdFct[i]);
        return names;
    }();
    // Operators must match exactly as written in the table, whereas the function lookup below
    // turns the word into upper case first.
    for (int op = opAssign; op <= opXOR; ++op)
        if (word == strOperators[static_cast<std::size_t>(op)])
            return true;
    return functions.count(UpperCase(word)) > 0;
}

// --- Life -------------------------------------------------------------------------------

TFormulaEditor::TFormulaEditor() = default;

TFormulaEditor::~TFormulaEditor() = default;

void TFormulaEditor::SetFrame(TAccessTable* frame) { FPicking.SetFrame(frame); }

void TFormulaEditor::SetDataModule(TDBZelkData* dataModule) {
    TDataModuleRef::SetDataModule(dataModule);
    FCheck.SetDataModule(dataModule);
    FPicking.SetDataModule(dataModule);
    // The hooks taken here are kept in FHooks, and FormClose gives them back.
    HookOperandDialog(*this, dataModule, FPicking, FHooks);
}

// The member is looked up on each call and nothing is kept in the editor, so callers that need the
// name several times hold their own copy.
std::string TFormulaEditor::MemberName() {
    std::string name;
    GetDataModule().Members().GetMemberNameByIndx(FMemberKey, name);
    return name;
}

// Empty when the key finds no member. SetAllIdentifier and DoOnSingleResult ask only when
// FParentKey is above 0, since 0 or less stands for no parent there.
std::string TFormulaEditor::ParentName() {
    const std::optional<TMemberRecord> parent =
        GetDataModule().Members().GetMembersByIndex(FParentKey);
    return parent ? parent->Name : std::string();
}

// The check has its own copy of the editor's keys, options and lines, and this brings them up to
// date. Go through here before each run: lines handed over earlier do not follow later edits.
// FCanClose and the identifier list are not touched, so callers set FCanClose and rebuild the list
// themselves.
TFormulaCheck& TFormulaEditor::PreparedCheck() {
    FCheck.SetDataModule(&GetDataModule());
    FCheck.FFormulaKey = FFormulaKey;
    FCheck.FMemberKey = FMemberKey;
    FCheck.FParentKey = FParentKey;
    FCheck.FFormulaType = FFormulaType;
    FCheck.FCaseSensitive = FCaseSensitive;
    FCheck.OnInsertMember = OnInsertMember;
    // The callback holds this editor's address and lives in the editor's own check, so the editor
    // must stay where it is for as long as the check may call back.
    FCheck.OnRebuildIdentifiers = [this] { SetAllIdentifier(); };
    FCheck.SetLines(Lines());
    return FCheck;
}

// --- The editor ---------------------------------------------------------------------------

std::size_t TFormulaEditor::CaretLineStart() const {
    // At position 0 the search start FCaret - 1 would wrap round to the largest value and find the
    // last break of the whole text.
    if (FCaret == 0)
        return 0;
    // The search begins one before the caret, so a caret at the end of a line, right before its
    // break, still belongs to that line. In "a\nbc" with the caret at 3 the break is at 1 and the
    // line starts at 2, which makes the column 1.
    const std::size_t breakAt = FText.rfind('\n', FCaret - 1);
    return breakAt == std::string::npos ? 0 : breakAt + 1;
}

std::size_t TFormulaEditor::CaretLine() const {
    // Counts the breaks before the caret, so the first line is 0. The caret must not lie beyond
    // the text, or the range would be invalid; every setter of FCaret here keeps to that.
    return static_cast<std::size_t>(
        std::count(FText.begin(), FText.begin() + static_cast<std::ptrdiff_t>(FCaret), '\n'));
}

std::size_t TFormulaEditor::CaretColumn() const { return FCaret - CaretLineStart(); }

std::string TFormulaEditor::CaretLineText() const {
    const std::size_t start = CaretLineStart();
    const std::size_t end = FText.find('\n', start);
    // The break itself is not part of the line. On the last line, which has none, the rest of the
    // text is taken.
    return FText.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TStringList TFormulaEditor::Lines() const {
    TStringList lines;
    lines.SetText(FText);
    return lines;
}

// The lines run together with nothing between them, unlike the stored form, which StoreFormula
// takes from the list's Text with its breaks.
std::string TFormulaEditor::GetFormulaAsString() const { return JoinedLines(Lines(), ""); }

// Each edit, typed or made by ReplaceText, is written to the database at once through here. A
// false result means that the editor holds text the database lacks, so reloading with LoadText
// would then lose it.
bool TFormulaEditor::StoreFormula() {
    try {
        GetDataModule().Formulas().SetFormulaAsString(FFormulaKey, Lines().Text());
        return true;
    } catch (const Exception& error) {
        // The text stays in the editor; what else the transaction holds
        // stays pending.
        MessageDlg(error.Message(), mtError, mbOKOnly());
        return false;
    }
}

// TextRevision stays as it is here, while ReplaceText and LoadText, which change the text from
// inside the editor, raise it. The caret is capped because the new text may be shorter.
void TFormulaEditor::EditorChange(const std::string& text) {
    FText = text;
    FCaret = std::min(FCaret, FText.size());
    StoreFormula();
}

// Replaces the range from "from" up to but not including "to"; equal values make a plain
// insertion. Both are positions in the whole text, not in the line, and "from" must not exceed
// "to". The caret is given relative to the new text: replacing 0 to 2 of "ab+c" by "xyz" with 3
// leaves the caret at 3, before the "+".
bool TFormulaEditor::ReplaceText(std::size_t from, std::size_t to, const std::string& text,
                                 std::size_t caretInText) {
    FText.replace(from, to - from, text);
    FCaret = from + std::min(caretInText, text.size());
    ++TextRevision;
    return StoreFormula();
}

// Moving the caret is what selects the operand: UpDateFormula looks up the word now under it.
void TFormulaEditor::SetCaret(std::size_t position) {
    FCaret = std::min(position, FText.size());
    UpDateFormula();
}

// --- Showing -------------------------------------------------------------------------------

void TFormulaEditor::FormShow() {
    TDBZelkData& data = GetDataModule();
    FPicking.PrepareFrame(FParentKey);
    SetAccessFormHeight(false);
    FCheck.FCaseWarning = 0;

    // The caption names the component's current member.
    const TProjectDataSet& members = data.Q_MEMBER();
    // The row under the dataset's cursor gives the name when there is one; otherwise the member is
    // looked up by its key.
    const std::string memberName = members.Active() && members.RecNo() >= 0
                                       ? ReadMemberRow(members).Name
                                       : MemberName();
    switch (FFormulaType) {
    case fcCompare:
        Caption = "Comparison: " + memberName;
        HelpContext = 103;
        UsageHelpContext = 102;
        EditorHelpContext = 101;
        break;
    case fcArithmetic:
    case fcSingleArithmetic:
        Caption = std::string(FFormulaType == fcArithmetic ? "Calculate/Copy(multiple): "
                                                           : "Calculate/Copy(single): ") +
                  memberName;
        HelpContext = 108;
        UsageHelpContext = 109;
        EditorHelpContext = 107;
        break;
    default:
        break;
    }
    // The operand of an earlier showing is forgotten before the lists and the text are read again.
    ResetAccessVariable();
    RefreshFormula();
}

std::string TFormulaEditor::StoredFormula() {
    TDBZelkData& data = GetDataModule();
    TFormulaType owner = fcNotSpecified;
    const std::vector<TFormulaOperand> formula = data.Formulas().GetFormula(FFormulaKey, owner);
    if (!formula.empty())
        return formula.front().Formula;
    // A formula without operand rows (none checked yet, or none needed)
    // keeps its text all the same.
    data.Formulas().GetFormulaAsString(FFormulaKey);
    // The result of the call before is not used; what counts is the row it selects in
    // Q_FCOMPARTMENT, which is read here. Without such a row the editor starts with an empty text.
    const std::optional<TFormulaRecord> stored = CurrentFormula(data.Q_FCOMPARTMENT());
    return stored ? stored->Formula : std::string();
}

// Going through the line list leaves "\n" as the break between lines, which is the one character
// the caret methods look for. Whatever the editor held before is replaced, and the caret keeps its
// position as far as the new text reaches.
void TFormulaEditor::LoadText() {
    TStringList lines;
    lines.SetText(StoredFormula());
    FText = JoinedLines(lines, "\n");
    FCaret = std::min(FCaret, FText.size());
    ++TextRevision;
}

// Reads everything back from the database, so a text that could not be stored must not come this
// way; TakeIdentifier checks for that. The text is loaded before PreparedCheck, because the check
// gets a copy of the lines at that moment.
void TFormulaEditor::RefreshFormula() {
    SetAllIdentifier();
    SetOperatorTemplates();
    LoadText();
    PreparedCheck().DeleteCalledMembers();
}

// A line that can be taken has the form number==description==text, where "|" marks the place for
// the caret. Headings have no "==", and that alone makes TakeTemplate skip them. Only lines that
// can be taken are numbered.
void TFormulaEditor::SetOperatorTemplates() {
    FTemplates.Clear();
    ++ListRevision;
    std::int32_t number = 0;
    const auto heading = [this](const std::string& text) { FTemplates.Add(text); };
    const auto fixed = [&](const std::string& description, const std::string& rest) {
        FTemplates.Add(IntToStr(++number) + "==" + description + rest);
    };
    // The loops run over ranges of TOperators, both ends included, and strOperators is indexed by
    // the same values. Reordering the operators therefore moves them between the groups of this
    // list, and the table has to be changed along with the enumeration.
    const auto operators = [&](TOperators first, TOperators last) {
        for (int op = first; op <= last; ++op) {
            const std::string text = strOperators[static_cast<std::size_t>(op)];
            fixed("Operator   " + text + " ", "==" + text + "|");
        }
    };
    const auto conversions = [&] {
        heading("Data type conversion                    .....");
        fixed("REAL to DINT conversion  ", "TRUNC(<operand>) ==TRUNC(<operand>)|");
        fixed("Data type conversion  ", "**_TO_**(<operand>) ==**_TO_**(<operand>)|");
        heading("Brackets and Comments       .....");
        fixed("Open bracked        ", "( ==(|");
        fixed("Close bracked       ", ") ==)|");
        fixed("Open Comment        ", "(* ==(*|");
        fixed("Close Comment       ", "*) ==*)|");
    };
    switch (FFormulaType) {
    case fcCompare:
        heading(std::string("FUNCTION KIND:  ") + strFormulaType[fcCompare] + Blanks(18) + ".....");
        operators(opLT, opNOTEQ);
        conversions();
        break;
    case fcArithmetic:
    case fcSingleArithmetic: {
        heading(std::string("FUNCTION KIND:  ") + strFormulaType[FFormulaType] + Blanks(18) +
                ".....");
        heading("Binary Operators" + Blanks(36));
        operators(opAssign, opXOR);
        heading("Unary Operators" + Blanks(36));
        for (int op = opNOT; op <= opATAN; ++op) {
            const std::string text = strOperators[static_cast<std::size_t>(op)];
            fixed("Function  " + text + "(<operand>)", "==" + text + "(<operand>)|");
        }
        heading("Standard Functions" + Blanks(36));
        for (int op = opSHL; op <= opROR; ++op) {
            const std::string call = std::string(strOperators[static_cast<std::size_t>(op)]) +
                                     "(IN:=<input operand>, N:=<count operand>)";
            fixed("Function  " + call, "==" + call + "|");
        }
        fixed("Return Function         ", "RETURN; == RETURN; |");
        heading("Comparison Operators               .....");
        operators(opLT, opNOTEQ);
        heading("Selection statements               .....");
        fixed("Logical condition       ", "IF <condition>  ==IF <condition> |");
        fixed("Post condition          ", "THEN <statement(s)>  ==THEN <statement(s)> |");
        fixed("Altern. condition       ", "ELSIF <condition>  ==ELSIF <condition> |");
        fixed("Altern. statement       ", "ELSE <statement(s)>  ==ELSE <statement(s)> |");
        fixed("End of log. cond.       ", "END_IF;  ==END_IF; |");
        heading("Iteration statements               .....");
        fixed("For loop statement            ",
              "FOR <control variable := final value>  ==FOR <assignment> |");
        fixed("Final value                       ", "TO <number of final value>  == TO <number> |");
        fixed("Iteration constant              ",
              "BY <number of iteration steps> == BY <number> |");
        fixed("statements of for..to..loop      ", "DO <statement(s)> == DO <statement(s)> |");
        fixed("End of for..to..loop           ", "END_FOR;  ==END_FOR; |");
        fixed("EXIT of an iteration statement         ", "EXIT;  ==EXIT; |");
        conversions();
        heading("Insertable Functions and Function Blocks             .....");
        // The count reached so far goes along with the list, so the numbering need not start anew
        // for these entries.
        PreparedCheck().AddInsertableTemplates(FTemplates, number);
        break;
    }
    default:
        break;
    }
}

void TFormulaEditor::AddIdentifier(const std::string& name, const std::string& usage,
                                   const std::string& dataType, std::int32_t key) {
    // Name "Speed", usage "VAR" and type "INT" give "Speed==Speed (VAR / INT)==2". TakeIdentifier
    // inserts what stands before the first "==", and the key stored beside the line tells which
    // variable it is.
    FCheck.Identifiers.Add(Format("%s==%s (%s / %s)==2", name, name, usage, dataType), key);
}

// Clearing first keeps repeated calls from doubling the entries. The member's own names come first
// and bare; those of the parent get its name and a dot in front, as in "Parent.x".
void TFormulaEditor::SetAllIdentifier() {
    FCheck.Identifiers.Clear();
    ++ListRevision;
    InsertIdentifier(FMemberKey, "");
    if (FParentKey > 0)
        InsertIdentifier(FParentKey, ParentName() + ".");
}

// A variable of an elementary type gives one entry. One of a structure type gives an entry for
// each component, and a variable of any type that is not elementary can also be listed under its
// own name, depending on what lies below the parent.
void TFormulaEditor::InsertIdentifier(std::int32_t memberKey, const std::string& prefix) {
    TDBZelkData& data = GetDataModule();
    // Read when a variable of a type member is met.
    std::optional<std::unordered_map<std::string, std::int32_t>> structures;
    std::optional<bool> typeBelowParent;
    for (const TVariableRow& variable : data.Variables().GetVarData(memberKey, ltNotSpecified)) {
        const std::string& name = variable.Name;
        const std::string& usage = variable.Usage;
        const std::string& dataType = variable.DataType;
        const std::int32_t key = variable.VariablesKey;
        if (Str2DataType(dataType) != dtNotSpecified) {
            AddIdentifier(prefix + name, usage, dataType, key);
            continue;
        }
        // The structure types are read at most once per call, and not at all when every variable
        // has an elementary type. If two types share a name, the first one read is kept.
        if (!structures) {
            structures.emplace();
            for (const TMemberRecord& type :
                 data.Members().GetMemberNamesByType({etTypeStructure}))
                structures->emplace(type.Name, type.Key);
        }
        // A variable v whose type has the components x and y is listed as "v.x" and "v.y", each
        // with the key of the component and not that of v.
        if (const auto structure = structures->find(dataType); structure != structures->end()) {
            for (const TFormalParameter& component :
                 data.Instances().GetFormalParameterFromMember(structure->second))
                AddIdentifier(Format("%s.%s", name, component.Name), component.Usage,
                              component.DataType, component.VariablesKey);
        }
        // This answer does not depend on the variable, so it is worked out once and reused for the
        // rest of the loop.
        if (!typeBelowParent) {
            typeBelowParent = false;
            for (const TMemberRecord& below : data.Members().GetMemberByParentIndex(FParentKey)) {
                switch (below.Type()) {
                case etTypeForeignFB:
                case etTypePrapFB:
                case etTypeSystemFB:
                case etTypeStructure:
                case etFunction:
                    typeBelowParent = true;
                    break;
                default:
                    break;
                }
            }
        }
        if (*typeBelowParent)
            AddIdentifier(name, usage, dataType, key);
    }
}

// --- The operand at the caret --------------------------------------------------------------

void TFormulaEditor::ResetAccessVariable() {
    VariableName.clear();
    VariableStatement.clear();
    VariableUsageIndex = 0;
    FAccessKey = -1;
    // With -1 here the next operand found differs from the one shown, so UpDateFormula reads it
    // again. FVariablesKey is not reset by this method; callers do that where they need it.
    FShownKey = -1;
}

// Turns the word at the caret into FVariablesKey, the operand that connecting, statement and usage
// then act on; -1 means that there is none. An empty text or line returns early and leaves the
// previous operand as it was.
void TFormulaEditor::UpDateFormula() {
    if (FText.empty())
        return;
    const std::string line = CaretLineText();
    if (line.empty())
        return;
    const std::size_t column = CaretColumn();
    try {
        if (column > 0 && line[column - 1] == '\'')
            MessageDlg(SingleQuoteText, mtError, mbOKOnly());
        const std::optional<TCaretWord> word = FormulaWordAt(line, column);
        if (!word) {
            // Only the key goes; name and statement stay on show. Connecting a variable now looks
            // for a use in the member or makes a new one instead of changing the operand last
            // visited.
            FVariablesKey = -1;
            return;
        }
        // An element of an array parameter of the member shows the array.
        if (const std::size_t open = word->Text.find('['); open != std::string::npos) {
            // For "a[3]" the name looked up is "a". If no formal parameter of the member has that
            // name, the lookup goes on below with the whole word, brackets included.
            const std::string base = word->Text.substr(0, open);
            for (const TFormalParameter& formal :
                 GetDataModule().Instances().GetFormalParameterFromMember(FMemberKey)) {
                if (base.empty() || formal.Name != base)
                    continue;
                FVariablesKey = FCheck.SelectedVarID(base, false);
                if (FVariablesKey == -1)
                    ResetAccessVariable();
                else if (FVariablesKey != FShownKey)
                    ShowOperandByVarID(FVariablesKey, true);
                return;
            }
        }
        const std::int32_t key = FCheck.SelectedVarID(word->Text, false);
        if (key == -1) {
            FVariablesKey = -1;
            ResetAccessVariable();
            if (word->Text.size() > 1) {
                // "12.5" is shown as a constant, "abc" as no term of the member. A word of a
                // single character, such as an operator or one digit, gets no remark.
                if (IsNumberText(word->Text)) {
                    VariableStatement = WithoutNameText;
                    VariableUsageIndex = ioConstant;
                } else {
                    VariableStatement = "No Term of \"" + MemberName() + "\".";
                }
            }
            return;
        }
        // Before the word: a call's argument belongs to the member unless
        // it follows a name's "(" in a text that assigns before it.
        bool belongsBefore = true;
        const std::string before = line.substr(0, word->Start);
        const std::size_t last = before.find_last_not_of(' ');
        // Only a word that comes first in brackets or behind a comma can be an argument; any other
        // passes this test.
        if (last != std::string::npos && (before[last] == '(' || before[last] == ',')) {
            FVariablesKey = -1;
            if (before.size() >= 2) {
                const std::size_t open = before.find('(');
                const std::size_t limit = word->Text.size() + column;
                if (open != std::string::npos && open > 0 &&
                    IsLetterOrUnderscore(before[open - 1]) &&
                    (FirstPosition(FText, ":=") < limit || FirstPosition(FText, "=>") < limit))
                    belongsBefore = false;
            }
        }
        // After the word: a formal name is followed by ":=" or "=".
        const std::size_t next = line.find_first_not_of(" :", word->End);
        // Blanks and colons are skipped, so in "x := 1" the next character after x is "=". At the
        // end of the line nothing follows, and the word passes.
        const bool belongsAfter = next == std::string::npos || line[next] != '=';
        if (!belongsAfter)
            FVariablesKey = -1;
        // Both tests have to fail before the word is turned away. The x in "x := 1" fails only the
        // second one, as it stands in no call, and is still accepted as an operand of the member.
        if (!belongsBefore && !belongsAfter) {
            ResetAccessVariable();
            VariableStatement = "Does not belong to \"" + MemberName() + "\".";
            return;
        }
        // Sets the key again after the tests above may have cleared it: failing just one of them
        // does not count.
        FVariablesKey = key;
        // While the caret moves within the same operand, its details are not read from the
        // database again.
        if (FVariablesKey != FShownKey)
            ShowOperandByVarID(FVariablesKey, true);
    } catch (const EListError& error) {
        MessageBox(BoxLines({error.Message(), FText}), "", mtCustom, mbOKOnly());
    }
}

void TFormulaEditor::ShowOperandByVarID(std::int32_t variablesKey, bool keepAccessKey) {
    TDBZelkData& data = GetDataModule();
    TAccessTable& frame = FPicking.Frame();
    const std::optional<TVariableRow> variable = data.Variables().GetAccessVar(variablesKey);
    if (!variable) {
        ResetAccessVariable();
        return;
    }
    // Trailing blanks are cut here just as in DoOnSingleResult, which compares VariableName with
    // the name of the newly connected variable; a blank left on one side would make equal names
    // differ.
    VariableStatement = TrimRight(variable->Comment);
    VariableName = TrimRight(variable->Name);
    FShownKey = variablesKey;
    const std::int32_t owner = variable->MemberKey;
    if (owner == FMemberKey) {
        VariableUsageIndex = str2StorageType(variable->Usage);
    } else {
        const std::optional<TMemberRecord> member = data.Members().GetMembersByIndex(owner);
        if (member && member->Type() == etResource) {
            // The operand belongs to a resource and not to the edited member, so it counts as
            // external here, and the table's member filter is set to that resource.
            frame.FilterMembers.ItemIndex = frame.FilterMembers.IndexOfKey(owner);
            VariableUsageIndex = ioExternal;
        }
    }
    FAccessKey = keepAccessKey ? variable->AccessKey : -1;
    if (AccessTableVisible)
        frame.Navigate(frame.Sender(), FAccessKey);
    // Without an access variable the section is the edited member itself. Otherwise the storage
    // check works out the parameters for this member, and the frame sets its usage from them.
    if (FAccessKey == -1) {
        frame.SectionText = MemberName();
    } else {
        TStorageParams params = data.Variables().StorageTypeCheck(FAccessKey, FMemberKey);
        frame.DoOnSetVariableUsage(frame.Sender(), FAccessKey, params);
    }
    frame.UpdateControls();
}

void TFormulaEditor::TakeIdentifier(int index) {
    if (index < 0 || index >= Identifiers().Count())
        return;
    const std::string& line = Identifiers().Strings(index);
    const std::string name = line.substr(0, line.find("=="));
    // The name typed so far is completed.
    const std::optional<TCaretWord> word = EditorWordAt(CaretLineText(), CaretColumn());
    // The word's positions count from the start of its line, while ReplaceText wants positions in
    // the whole text. In "a:=1;\nSp" the line starts at 6, so taking "Speed" replaces 6 to 8 and
    // leaves the caret at 11.
    const std::size_t lineStart = CaretLineStart();
    bool stored = false;
    // EditorWordAt also returns a single operator or blank as a word. That must not be
    // overwritten, so the name is then inserted at the caret.
    if (word && IsIdentifierChar(word->Text.front()))
        stored = ReplaceText(lineStart + word->Start, lineStart + word->End, name, name.size());
    else
        stored = ReplaceText(FCaret, FCaret, name, name.size());
    // The key has to be read before RefreshFormula, which clears and rebuilds the list this index
    // points into.
    FVariablesKey = Identifiers().Objects(index);
    ShowOperandByVarID(FVariablesKey, true);
    // What failed to be stored stays in the editor.
    if (stored)
        RefreshFormula();
    UpDateFormula();
}

void TFormulaEditor::TakeTemplate(int index) {
    if (index < 0 || index >= FTemplates.Count())
        return;
    std::string description;
    std::string text;
    if (!CompletionFields(FTemplates[index], description, text))
        return;  // a heading
    // Each "/n" in a template stands for a line break. The search goes on from the place just
    // replaced, where the break cannot match again.
    for (std::size_t at = text.find("/n"); at != std::string::npos; at = text.find("/n", at))
        text.replace(at, 2, "\n");
    // For "END_IF; |" the mark is at 8; it is removed and the caret ends up there, behind the
    // blank. A template without a mark puts the caret at its end.
    std::size_t caret = text.find('|');
    if (caret == std::string::npos)
        caret = text.size();
    else
        text.erase(caret, 1);
    ReplaceText(FCaret, FCaret, text, caret);
    UpDateFormula();
}

// --- Picking in the access table -----------------------------------------------------------

void TFormulaEditor::SetAccessFormHeight(bool show) { AccessTableVisible = show; }

// Undoes what opening the table did. The button's caption is put back as well, because
// btnLeftVariableClick reads from it whether the next click opens or closes.
void TFormulaEditor::CollapseAccessTable() {
    FPicking.EndPicking();
    LeftButtonCaption = SearchCaption;
    SetAccessFormHeight(false);
}

void TFormulaEditor::btnLeftVariableClick() {
    TAccessTable& frame = FPicking.Frame();
    if (LeftButtonCaption == SearchCaption) {
        FPicking.BeginPicking();
        frame.RefreshDataTypes();
        // Must run while the table still counts as hidden: actSearchLeftExecute reads
        // AccessTableVisible to learn that the table is just being opened. Making the table
        // visible first would skip that part.
        actSearchLeftExecute();
        LeftButtonCaption = SearchBackCaption;
        SetAccessFormHeight(true);
        return;
    }
    TDBZelkData& data = GetDataModule();
    const bool onRow = FPicking.HasCurrentAccessRow();
    // The usage is tested only for a named operand with a real storage type. The range test also
    // makes the cast below valid.
    if (!VariableName.empty() && VariableUsageIndex > ioNotSpecified &&
        VariableUsageIndex <= ioExternal && frame.StorageTypes.Enabled) {
        TStorageParams params;
        params.StorageType = static_cast<TStorageType>(VariableUsageIndex);
        params.Section = frame.SectionText;
        // With no current row the test gets an empty name, address and initial value.
        const TAccessRecord access = onRow ? ReadAccessRecord(data.Q_ACCESS()) : TAccessRecord();
        frame.UsageTest(access.VarName, access.Address, access.Initial, params);
    }
    // The constant check looks at the row picked, before the filter goes.
    InitialCorrect();
    CollapseAccessTable();
}

void TFormulaEditor::actSearchLeftExecute() {
    // A key of 0 or less means that no formula is set, so there is nothing to search for.
    if (FFormulaKey <= 0)
        return;
    const bool hidden = !AccessTableVisible;
    // The frame learns which formula is being edited when the table opens. DoOnSingleResult
    // compares this key later to see whether a renamed function touched the text in this editor.
    if (hidden)
        FPicking.Frame().FunctionFormulaKey = FFormulaKey;
    FPicking.ShowMemberVariables(FMemberKey, FAccessKey, hidden, FFormulaType);
    // Called directly so that the usage of the row now current is shown without waiting for the
    // user to scroll.
    DoOnScrollAccessTable(&GetDataModule());
}

void TFormulaEditor::OperandFieldClick() {
    // With the table open, a click on the operand field acts like the button's second click and
    // closes it; with the table closed nothing happens.
    if (AccessTableVisible)
        btnLeftVariableClick();
}

void TFormulaEditor::DoOnScrollAccessTable(void* /*sender*/) {
    FPicking.ShowCurrentUsage(FMemberKey, FAccessKey);
    UpdateView();
}

void TFormulaEditor::DoOnSingleResult(void* sender, std::int32_t accessKey,
                                      TStorageParams& params) {
    TDBZelkData& data = GetDataModule();
    TAccessTable& frame = FPicking.Frame();
    // Connecting may have renamed the member's function, in its formula
    // too: when that is this formula, the editor goes on with the renamed
    // text instead of writing the old one back.
    if (frame.FunctionRenamed) {
        FFunctionRenamed = true;
        if (frame.FunctionFormulaKey == FFormulaKey)
            LoadText();
    }
    // Read after the renaming above, so that the comparison with params.Section uses the name the
    // member has now.
    const std::string memberName = MemberName();
    const std::string parentName = FParentKey > 0 ? ParentName() : std::string();

    // 1. A variable the member (or its parent) uses already is the operand;
    // one of another member is refused.
    bool refused = false;
    // No operand is selected, so the section of the picked variable decides: the member's or
    // parent's own gives an existing use if there is one, an empty or unassigned section goes on
    // to step 2, and any other named section is refused. A key already above 0 skips steps 1 and
    // 2, and the selected operand is connected anew.
    if (FVariablesKey <= 0) {
        if (params.Section == memberName) {
            const std::int32_t key = FPicking.MemberVariable(accessKey, FMemberKey, ltNotSpecified);
            if (key > 0)
                FVariablesKey = key;
        } else if (!parentName.empty() && params.Section == parentName) {
            const std::int32_t key = FPicking.MemberVariable(accessKey, FParentKey, ltNotSpecified);
            if (key > 0)
                FVariablesKey = key;
        } else if (!params.Section.empty() && params.Section != NotAssigned) {
            MessageDlg(BoxLines({"Only a new variable is allowed or a known in the actual member",
                                 memberName + ". Inserting a variable",
                                 "from the member \"" + params.Section + "\" results to mistakes."}),
                       mtError, {mbOK, mbHelp}, HelpContext);
            FCheck.FCanClose = false;
            refused = true;
        }
    }

    // 2. Otherwise a new use of the access variable in the member.
    const std::string frameName = TrimRight(FPicking.CurrentAccess().VarName);
    // If the question is answered with no, or the name exists already, the key stays at 0 or
    // below. Step 3 is then passed over and only the closing steps remain.
    if (!refused && FVariablesKey <= 0 &&
        MessageDlg(InsertNewVariableText, mtConfirmation, mbYesNo()) == mrYes) {
        // This only warns about a wrong type or index; the insertion goes on whatever it finds.
        TestBracketVariable(frameName);
        bool exists = false;
        for (const TVariableRow& variable : data.Variables().GetVarData(FMemberKey, ltVar))
            exists = exists || variable.Name == frameName;
        if (exists)
            MessageDlg(BoxLines({"The variable name \"" + frameName + "\" already exists",
                                 "in the member " + memberName + ".",
                                 "No insertion will take place!",
                                 "Use the existing one by type in at the correct place or",
                                 "press Ctrl+Space and choose the relevant variable."}),
                       mtError, mbOKOnly());
        else
            FVariablesKey =
                data.Variables().InsertInVariables(NewOperandStatement, -1, ioNotSpecified,
                                                   FMemberKey, -1, ltVar, FFormulaType, -1, -1);
    }

    // 3. The operand takes the access variable, and its name goes into the
    // formula.
    if (sender == frame.Sender() && FVariablesKey > 0) {
        // Selects the single variable row, which is then changed through the dataset. Only its
        // access key is given; the new operand row from step 2 is bound to its access variable in
        // this way.
        data.Sets().GetVariablesSelectSQL(FVariablesKey);
        TProjectDataSet& variables = data.Q_VARIABLES();
        if (!variables.IsEmpty()) {
            variables.Edit();
            WriteVariablesChange(variables, {.AccessKey = accessKey});
            variables.Post();
        }
        FAccessKey = accessKey;
        // Read again after the post, so the name belongs to the variable connected just now. If no
        // row comes back, the name picked in the frame is used.
        const std::optional<TVariableRow> bound = data.Variables().GetAccessVar(FVariablesKey);
        const std::string name =
            bound.has_value() ? TrimRight(bound->Name) : frameName;
        // When the operand already shows this name, the formula contains it, and inserting it
        // again would double it.
        if (VariableName != name) {
            // A variable of another section is written with that section in front: section "Main"
            // and name "x" give "Main.x".
            std::string inserted = name;
            if (!params.Section.empty() && params.Section != memberName &&
                params.Section != NotAssigned)
                inserted = params.Section + "." + name;
            VariableName = inserted;
            VariableStatement = NewStatement;
            VariableUsageIndex = 0;
            FShownKey = FVariablesKey;
            InsertConnectedName(inserted);
        }
    }

    // 4. Back to the formula.
    SetAllIdentifier();
    // Closing goes through the button's handler, so the usage test and the constant check still
    // see the picked row before the table is collapsed.
    if (AccessTableVisible)
        btnLeftVariableClick();
    frame.FormulaHelpMode = false;
    UpdateView();
}

// Puts the connected name where the caret is, replacing the word there or standing beside it. The
// word is looked up afresh, since the text may have been reloaded after a renaming.
void TFormulaEditor::InsertConnectedName(const std::string& name) {
    const std::optional<TCaretWord> word = FormulaWordAt(CaretLineText(), CaretColumn());
    if (!word) {
        ReplaceText(FCaret, FCaret, " " + name, name.size() + 1);
        return;
    }
    const std::size_t length = word->Text.size();
    // A word this short is not replaced. The name is inserted at the caret beside a blank,
    // bracket, colon or semicolon, and with a blank in front beside a control character; beside
    // anything else the text stays. The cast to unsigned keeps bytes above 127 from counting as
    // control characters where char is signed.
    if (length <= 2) {
        const char first = word->Text.front();
        if (first == ' ' || first == '(' || first == ')' || first == ':' || first == ';')
            ReplaceText(FCaret, FCaret, name, name.size());
        else if (static_cast<unsigned char>(first) < 0x20)
            ReplaceText(FCaret, FCaret, " " + name, name.size() + 1);
    } else if (length <= LongestReplacedWord) {
        const std::size_t lineStart = CaretLineStart();
        ReplaceText(lineStart + word->Start, lineStart + word->End, name, name.size());
        // A name has taken the word's place, so an earlier refusal no longer keeps the editor
        // open.
        FCheck.FCanClose = true;
    }
}

void TFormulaEditor::TestBracketVariable(const std::string& name) {
    // Checks a picked element such as "a[12]" against the declaration of its array: from the base
    // name to its data type, to the structure type of that name, to the declaration text with
    // bounds and element type. Everything here ends in a message at most; nothing is stored or
    // stopped.
    const std::size_t open = name.find('[');
    if (open == std::string::npos)
        return;  // no element of an array
    TDBZelkData& data = GetDataModule();
    const std::string base = name.substr(0, open);
    const std::vector<TVariableRow> array = data.Variables().GetAccessVarByMemIDAndName(FMemberKey, base);
    const std::string typeName =
        !array.empty() ? TrimRight(array.front().DataType) : std::string();
    // The first type with a matching name is taken; -1 means that none was found. An array without
    // a data type usually ends there too, since its type name is empty.
    std::int32_t structureKey = -1;
    for (const TMemberRecord& type : data.Members().GetMemberNamesByType({etTypeStructure}))
        if (structureKey == -1 && type.Name == typeName)
            structureKey = type.Key;
    if (structureKey == -1) {
        MessageDlg("No member found that carries the name of " + name, mtError, mbOKOnly());
        return;
    }
    const std::optional<TMemberRecord> structure = data.Members().GetMembersByIndex(structureKey);
    if (!structure)
        return;
    // The declaration is the value of the first key in the section for the project's language. A
    // missing one becomes "X", which does not begin with "ARRAY" and so ends the check without a
    // message.
    const auto definitions = ReadLanguageDefinitions(structure->LanguageDefinitions);
    const std::string section = LanguageShortCut(Globals().ProjectLanguage);
    TStringList keys;
    definitions->ReadSection(section, keys);
    const std::string declaration =
        keys.Empty() ? std::string("X") : definitions->ReadString(section, keys[0], "X");
    if (!StartsWith(declaration, "ARRAY"))
        return;
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::string elementType;
    if (!ReadArrayDeclaration(declaration, low, high, elementType))
        return;
    const std::string frameType = FPicking.CurrentAccess().DataTypeText;
    // A wrong type does not end the check: the index is still compared with the limits, so two
    // messages can follow each other.
    if (frameType != elementType)
        MessageDlg("Wrong DataType " + frameType + " of " + name, mtError, mbOKOnly());
    const std::size_t close = name.find(']', open);
    // For "a[12]" the text between the brackets is "12". An index that is not a number, such as a
    // variable, cannot be compared and is let through without a message.
    std::int32_t index = 0;
    if (close == std::string::npos ||
        !TryStrToInt(Trim(name.substr(open + 1, close - open - 1)), index))
        return;
    // Both limits belong to the array. With ARRAY[1..10] the indexes 1 and 10 pass, 12 is above
    // the highest limit and 0 below the lowest.
    if (index > high)
        MessageDlg("The variable " + name + " exeeds the highest limit of " + IntToStr(high) + ".",
                   mtError, mbOKOnly());
    else if (index < low)
        MessageDlg("The variable " + name + " exeeds the lowest limit of " + IntToStr(low) + ".",
                   mtError, mbOKOnly());
}

void TFormulaEditor::InitialCorrect() {
    TAccessTable& frame = FPicking.Frame();
    const std::string initial = FPicking.CurrentAccess().Initial;
    // A constant gets its value from the initial value alone, so without one the editor is kept
    // from closing. The row picked in the table must still be current when this runs.
    if (frame.ChosenStorageType() == ioConstant && initial.empty()) {
        MessageDlg(ConstantWithoutInitialText, mtError, mbOKOnly());
        FCheck.FCanClose = false;
    }
}

// --- Statement and usage of the operand ---------------------------------------------------

void TFormulaEditor::edVariableStatementChange(const std::string& text) {
    VariableStatement = text;
    // Notes that the user changed something. The same flag serves the usage box, where
    // cbVariableUsageChange stores only if it is set.
    FEdited = true;
    if (FVariablesKey > 0)
        FPicking.StoreStatement(FVariablesKey, VariableStatement);
}

void TFormulaEditor::edVariableStatementExit() {
    if (!FEdited)
        return;
    // Writes the statement once more on leaving the field. This also covers an operand that was
    // selected only after the typing began.
    if (FVariablesKey > 0)
        FPicking.StoreStatement(FVariablesKey, VariableStatement);
    FEdited = false;
}

// Marks the coming change as the user's own and tests the usage against the variable's address and
// initial value. The test gets empty texts when the member has no access variable of that name.
void TFormulaEditor::cbVariableUsageClick() {
    FEdited = true;
    TAccessTable& frame = FPicking.Frame();
    const std::vector<TVariableRow> access =
        GetDataModule().Variables().GetAccessVarByMemIDAndName(FMemberKey, VariableName);
    const bool found = !access.empty();
    TStorageParams params;
    // The index comes from the view, so it is brought into the range of the storage types before
    // the cast.
    params.StorageType = static_cast<TStorageType>(std::clamp(VariableUsageIndex, 0, int{ioExternal}));
    params.Section = frame.SectionText;
    frame.SelectStorageType(params.StorageType);
    frame.UsageTest(VariableName, found ? access.front().Address : std::string(),
                    found ? access.front().Initial : std::string(), params);
    frame.UpdateControls();
}

void TFormulaEditor::cbVariableUsageChange(int index) {
    // An index outside the storage types is ignored; further down it is used to read
    // strStorageType.
    if (index < ioNotSpecified || index > ioExternal)
        return;
    VariableUsageIndex = index;
    // Without a click before it the change did not come from the user, so it is shown but not
    // stored.
    if (!FEdited)
        return;
    if (AccessTableVisible)
        CollapseAccessTable();
    FEdited = false;
    if (FVariablesKey <= 0)
        return;
    // If the usage cannot be stored, the box goes back to the stored one, so that the view and the
    // database agree.
    if (!FPicking.StoreUsage(FMemberKey, FVariablesKey, strStorageType[static_cast<std::size_t>(index)],
                             InstanciatedText, flError))
        VariableUsageIndex = str2StorageType(FPicking.StoredUsage(FVariablesKey));
}

// --- Defaults of new rows ---------------------------------------------------------------

void TFormulaEditor::DoOnNewAccessRecord(TNewAccessRecord& record) const {
    switch (FFormulaType) {
    case fcCompare:
        record.VarName = "cmpOperand";
        break;
    case fcArithmetic:
    case fcSingleArithmetic:
        record.VarName = "ariOperand";
        break;
    default:
        record.VarName = "Unspecified Operand";
        break;
    }
}

void TFormulaEditor::DoOnNewVariablesRecord(TNewVariablesRecord& record) const {
    // The table is indexed by the formula type itself, so each type needs its entry there, the
    // unspecified one included.
    record.VarFunction = strFormulaType[FFormulaType];
    switch (FFormulaType) {
    case fcCompare:
        record.VarListComment = "Comparison Operand";
        break;
    case fcArithmetic:
    case fcSingleArithmetic:
        record.VarListComment = "Arithmetic Operand";
        break;
    default:
        record.VarListComment = "Unspecified Operand";
        break;
    }
}

// --- Check, OK, Cancel, closing --------------------------------------------------------

void TFormulaEditor::actCheckFormulaExecute() {
    // The identifiers are rebuilt first, as the check works with the list held in FCheck, and
    // variables may have been added since it was last filled.
    SetAllIdentifier();
    TFormulaCheck& check = PreparedCheck();
    if (check.CheckFormula()) {
        MessageDlg(NoErrorsText, mtCustom, mbOKOnly());
    } else {
        MessageDlg(ErrorsText, mtCustom, mbOKOnly());
        // Only a failure is noted. A passed check does not lift an earlier refusal; that is left
        // to btnOKClick, which starts afresh.
        check.FCanClose = false;
    }
}

bool TFormulaEditor::btnOKClick() {
    // Starts from true, so a refusal from earlier picking does not count. From here on the check
    // and the making of the called members may still set it to false, and the final value is the
    // answer to the caller.
    FCheck.FCanClose = true;
    SetAllIdentifier();
    TFormulaCheck& check = PreparedCheck();
    bool passed = false;
    try {
        passed = check.CheckFormula();
    } catch (...) {
        // The exception goes on to the caller, but the flag is already down, so the editor does
        // not count as ready to close.
        check.FCanClose = false;
        throw;
    }
    // A formula that fails its check is not accepted: its operand rows are
    // only half written, and its calls would make members.
    if (!passed) {
        MessageDlg(ErrorsText, mtCustom, mbOKOnly());
        check.FCanClose = false;
        return false;
    }
    // Runs only after a passed check, with the lines PreparedCheck handed over above.
    check.InsertCalledMembers(FMemberKey);
    return check.FCanClose;
}

void TFormulaEditor::CancelBtnClick() {
    FCheck.FCanClose = true;
    TDBZelkData& data = GetDataModule();
    // The rollback sits in a destructor so that it runs after the last line of this method and
    // also when that line throws. Errors are caught inside, because an exception leaving a
    // destructor would end the program.
    struct TRollback {
        TDBZelkData& Data;
        ~TRollback() {
            try {
                if (Data.InTransaction())
                    Data.Transaction().Rollback();
            } catch (const Exception&) {
                // A transaction that cannot be rolled back ends with the
                // connection.
            }
        }
    } rollback{data};
    // Comes before the rollback, so whatever it adds to the open transaction is undone together
    // with the edits.
    PreparedCheck().InsertCalledMembers(FMemberKey);
}

void TFormulaEditor::FormClose() {
    // Without a data module the frame is left alone, while the hooks are released in either case.
    if (HasDataModule()) {
        TAccessTable& frame = FPicking.Frame();
        frame.frmactClearFilterExecute(frame.Sender());
    }
    FHooks.Unhook();
}

}  // namespace zelk
