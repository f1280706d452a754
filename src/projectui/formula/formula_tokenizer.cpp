// The formula editor's tokenizer: identifiers and typed literals are
// tokens; operators, brackets, comments and strings are passed over. Each
// special character between two tokens stays pending until something that
// may follow it clears it; a special character that cannot follow the
// pending one ("==", ";;", a stray ":") is shown to the user, who may stop
// the check there.

#include "projectui/formula/formula_check.h"

#include "shared/ascii_chars.h"
#include "shared/box_text.h"
#include "projectui/formula/formula_calls.h"
#include "projectui/formula/formula_findings.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/operator_kinds.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>
#include <array>

namespace zelk {

namespace {

// Square brackets only continue a token: "a[i]" stays one token, while a square bracket with no
// name before it is passed over.
bool IsContinuationChar(char c) { return IsIdentifierChar(c) || c == '[' || c == ']'; }

// May follow a special character without a finding.
bool IsHarmlessFollower(char c) {
    // The '\0' that At gives behind the end of the text is not among these, and neither is a tab,
    // so a special character in front of either takes the stricter branch of NextToken.
    return c == '\n' || c == '\r' || c == ' ' || c == '_' || IsAsciiDigit(c) || IsAsciiLetter(c);
}

// '+' and '-' are not listed, so they never become pending and "a + -b" passes without a question.
bool IsSpecial(char c) {
    switch (c) {
    case '"': case '\'': case '(': case ')': case '*': case '/': case ':': case ';': case '<':
    case '=': case '>':
        return true;
    default:
        return false;
    }
}

bool IsBracket(char c) { return c == '(' || c == ')'; }

// The order counts: "<=" is one operator, while in "=<" the '=' is shown to the user.
bool IsTwoCharOperator(char c, char n) {
    static constexpr std::array<const char*, 6> operators = {":=", ">=", "<=", "=>", "<>", "**"};
    return std::any_of(operators.begin(), operators.end(),
                       [&](const char* op) { return op[0] == c && op[1] == n; });
}

// An operator standing against a bracket: "*(" "/(" ")*" ")/".
bool IsBracketPair(char c, char n) {
    // "(*" is not a pair here because it opens a comment.
    return ((c == '*' || c == '/') && n == '(') || (c == ')' && (n == '*' || n == '/'));
}

// The types whose name and "#" begin a typed literal.
bool IsTypedLiteralType(const std::string& token) {
    static constexpr std::array<TDataType, 11> types = {dtBOOL,  dtSINT,  dtINT,  dtDINT,
                                                        dtLINT,  dtUSINT, dtUINT, dtUDINT,
                                                        dtULINT, dtREAL,  dtLREAL};
    return std::any_of(types.begin(), types.end(),
                       [&](TDataType t) { return token == strDataType[t]; });
}

// Looking past the end gives '\0', so callers can ask for the next character without checking the
// length first.
char At(const std::string& text, std::size_t index) {
    return index < text.size() ? text[index] : '\0';
}

std::string CharText(const std::string& text, std::size_t index) {
    return index < text.size() ? std::string(1, text[index]) : std::string();
}

bool CommentFollows(const std::string& text, std::size_t index) {
    return At(text, index) == '(' && At(text, index + 1) == '*';
}

}  // namespace

// --- The lists the check keeps ------------------------------------------------------------

const TVariablesProperties& TVariablesPropertiesList::GetVarProps(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(Format("List index out of bounds (%d)", index));
    return *FItems[static_cast<std::size_t>(index)];
}

// Gives the coupled key of the first item with exactly this name, not its place in the list; -1
// when no item has it.
std::int32_t TVariablesPropertiesList::GetVarIndx(const std::string& name) const {
    for (const auto& item : FItems)
        if (item->FName == name)
            return item->FCoupledKey;
    return -1;
}

// The three containers describe the same lines and have to be emptied together: a line left in
// FPresent would make Add refuse it although it is gone from FLines.
void TIdentifierList::Clear() {
    FLines.clear();
    FPresent.clear();
    FLastByKey.clear();
}

// A line that is already there is refused and keeps its first key, even when the new key differs.
bool TIdentifierList::Add(const std::string& line, std::int32_t key) {
    if (!FPresent.insert(line).second)
        return false;
    FLines.emplace_back(line, key);
    // A later line with the same name takes over the entry. The stored places stay right because
    // lines are only appended or all cleared together.
    FLastByKey[UpperCase(LineKey(line))] = Count() - 1;
    return true;
}

const std::string& TIdentifierList::Strings(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(Format("List index out of bounds (%d)", index));
    return FLines[static_cast<std::size_t>(index)].first;
}

std::int32_t TIdentifierList::Objects(int index) const {
    // Called for its range check alone: a bad index raises before FLines is read.
    Strings(index);
    return FLines[static_cast<std::size_t>(index)].second;
}

// "Pump(IN)==3" gives "Pump": first the part from "==" is cut, then the part from "(". Without a
// closing bracket nothing more is cut, so "Pump(IN" stays whole.
std::string TIdentifierList::LineKey(const std::string& line) {
    std::string key = line.substr(0, line.find("=="));
    const std::size_t open = key.find('(');
    if (open != std::string::npos && key.find(')') != std::string::npos)
        key.erase(open);
    return key;
}

int TIdentifierList::LastIndexOfKey(const std::string& name) const {
    const auto found = FLastByKey.find(UpperCase(name));
    return found == FLastByKey.end() ? -1 : found->second;
}

// --- The editor's text --------------------------------------------------------------------

void TFormulaCheck::SetLines(const TStringList& lines) {
    FLines = lines;
    FText = FLines.Text();
    // The walk's position and count belong to the old text, so the next GetOperand has to start
    // from the beginning.
    FWalk.reset();
}

// Going through the lines keeps FLines and FText the same text, with the line breaks the string
// list writes.
void TFormulaCheck::SetFormulaText(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    SetLines(lines);
}

// --- The tokenizer ------------------------------------------------------------------------

bool TFormulaCheck::AskFinding(const std::string& text, std::size_t at) {
    // Nothing is deleted here: OK only tells NextToken to stop so that the user can correct the
    // text, and every other answer lets the check go on.
    const std::string before = at > 0 ? CharText(text, at - 1) : std::string();
    return MessageDlg(BoxLines({"There is found \"" + CharText(text, at) + "\", is it wrong here?",
                                "The preceeding character:  \"" + before + "\"",
                                "The succeeding character:  \"" + CharText(text, at + 1) + "\"",
                                "Delete it now and check once more (OK)."}),
                      mtError, {mbNo, mbOK}) == mrOk;
}

// Position is 1-based on entry and exit, and on exit it is the place behind what was read. The
// pending character is local to one call, while FAfterSemicolon lasts from call to call. The token
// is empty when no name or string was found.
void TFormulaCheck::NextToken(const std::string& text, std::int32_t& position,
                              std::string& token) {
    token.clear();
    const std::size_t length = text.size();
    std::size_t p = position > 0 ? static_cast<std::size_t>(position - 1) : 0;
    // The pending special character (or the one found wrong), none when
    // nothing is pending.
    std::optional<std::size_t> e;
    bool againstBracket = false;
    while (p < length && !IsIdentifierChar(text[p])) {
        const char c = text[p];
        const char n = At(text, p + 1);
        if (!IsSpecial(c)) {
            // The next character starts a name, which settles whatever was pending and begins a
            // new statement after a semicolon.
            if (IsIdentifierChar(n)) {
                e.reset();
                FAfterSemicolon = false;
            }
            ++p;
            continue;
        }
        if (IsBracketPair(c, n)) {
            // The operator goes with the bracket; the token starts behind both.
            p += 2;
            againstBracket = true;
            break;
        }
        if (c == '(' && n == '*') {
            // A comment is passed over as if it were not there: what was
            // pending before it stays pending.
            const std::size_t close = text.find("*)", p + 2);
            // The search began behind "(*", so the star in "(*)" does not close the comment it
            // opened.
            if (close == std::string::npos) {
                MessageDlg("The begin of comment \"(*\" found but no end \"*)\"", mtError,
                           mbOKOnly());
                token = StopToken;
                position = static_cast<std::int32_t>(length) + 1;
                return;
            }
            p = close + 2;
            continue;
        }
        if (c == '"') {
            // A string; a name after it replaces it as the token.
            e = p;
            std::size_t end = p + 1;
            // A line break or a semicolon also ends the search, so a missing quote does not
            // swallow the statements that follow.
            while (end < length && text[end] != '"' && text[end] != '\n' && text[end] != '\r' &&
                   text[end] != ';')
                ++end;
            if (end < length && text[end] == '"') {
                token = text.substr(p, end - p + 1);
                e.reset();
                p = end;
            } else {
                MessageDlg("There is an unterminated String in formula:" + std::string(BoxLineBreak) +
                               text.substr(p, end - p),
                           mtError, mbOKOnly());
                e.reset();
                // The scan goes on at the character that ended the string, so a semicolon there is
                // still handled as one.
                p = end;
                continue;
            }
        } else if (IsTwoCharOperator(c, n)) {
            // From here p is on the second character, and that one becomes pending below: ":="
            // leaves its '=' pending, so a further "=" is shown.
            ++p;
            e.reset();
            if (FFormulaType == fcCompare && !AllowedCompOperators(std::string{c, n})) {
                token = RefusedToken;
                // p is the 0-based index of the second character, so p + 2 is the 1-based place
                // behind the operator: in "a:=b" p is 2 and the position 4, the "b".
                position = static_cast<std::int32_t>(p) + 2;
                return;
            }
        } else if (!IsHarmlessFollower(n) || c == ':') {
            // A round bracket may stand against anything and clears what was pending. Any other
            // character is marked as found wrong unless a comment starts right behind it. A ':'
            // gets here even before a space, since it is accepted only as part of ":=".
            if (IsBracket(c))
                e.reset();
            else if (!CommentFollows(text, p + 1))
                e = p;
        } else if (IsBracket(c)) {
            e.reset();
        }
        if (text[p] == ';') {
            // The first semicolon ends the statement and clears what was pending, then becomes
            // pending itself. In "a;;" the second one meets that pending first one and is shown.
            if (!FAfterSemicolon) {
                FAfterSemicolon = true;
                e.reset();
            } else if (!IsHarmlessFollower(At(text, p + 1)) && !CommentFollows(text, p + 1)) {
                e = p;
            }
        }
        if (!e) {
            // A closing bracket ends an operand: any operator may follow it.
            if (text[p] != ')')
                e = p;
        } else if (AskFinding(text, p)) {
            // When the user chooses to go on instead, e stays set, so the next special character
            // that does not clear it is shown as well.
            FCanClose = false;
            token = StopToken;
            position = static_cast<std::int32_t>(p) + 2;
            return;
        }
        ++p;
    }
    if (p < length && IsIdentifierChar(text[p])) {
        std::size_t end = p;
        while (end < length && IsContinuationChar(text[end]))
            ++end;
        token = text.substr(p, end - p);
        // The '#' is no continuation character, so the literal is joined here: with a type named
        // INT, "INT#16" is one token and not "INT" and "16". The type name has to match exactly,
        // case included.
        if (IsTypedLiteralType(token) && At(text, end) == '#') {
            ++end;
            while (end < length && IsIdentifierChar(text[end]))
                ++end;
            token = text.substr(p, end - p);
        }
        p = end;
    } else if (againstBracket) {
        // A string read before the operator and its bracket is dropped when no name stands right
        // behind them.
        token.clear();
    }
    // Back to 1-based: in "a + b" the token "a" ends with p at 1 and position 2, and "b" with
    // position 6, one past the length, which ends the walk in GetOperand.
    position = static_cast<std::int32_t>(p) + 1;
}

void TFormulaCheck::GetOperand(std::int32_t n, std::int32_t& position, std::string& token) {
    // Asking for a higher number continues the walk where it stopped, so findings already answered
    // are not shown again. Asking for the same or a lower number starts over from the beginning of
    // the text.
    if (!FWalk || n <= FWalk->Count) {
        FWalk.emplace();
        FAfterSemicolon = false;
    }
    const auto length = static_cast<std::int32_t>(FText.size());
    token.clear();
    while (FWalk->Signal.empty() && FWalk->Count < n && FWalk->Position <= length) {
        std::string next;
        NextToken(FText, FWalk->Position, next);
        if (next == StopToken || next == RefusedToken) {
            // The signal is kept in the walk: later calls with a higher number return it at once
            // without reading on or showing the box again.
            FWalk->Signal = next;
        } else if (next.empty()) {
            // An empty token is not counted as an operand. It comes at the end of the text, or
            // where no name follows directly behind an operator and its bracket.
            ++FWalk->Position;
        } else if (++FWalk->Count == n) {
            token = next;
        }
    }
    if (!FWalk->Signal.empty())
        token = FWalk->Signal;
    position = FWalk->Position;
}

bool TFormulaCheck::IsLiteral(const std::string& token) {
    // Without a '#' find gives npos, and the whole token is looked up as a type name.
    const TDataType type = Str2DataType(token.substr(0, token.find('#')));
    // The ranges rely on the order of the TDataType values: a type inserted between the two ends
    // of a range counts as a literal type too.
    const auto inRange = [type](TDataType low, TDataType high) {
        return type >= low && type <= high;
    };
    const TLanguageFacts& facts = LanguageFacts(Globals().ProjectLanguage);
    if (facts.HasSection()) {
        if (inRange(dtBOOL, dtULINT) || inRange(dtREAL, dtLREAL) ||
            (facts.S5TimeToPointerLiterals() && inRange(dtS5Time, dtPointer)))
            return true;
    }
    const std::string upper = UpperCase(token);
    if (upper == "FALSE" || upper == "TRUE")
        return true;
    // Accepts "1_000.5" but no sign and no exponent letter. The check for empty is needed because
    // all_of is true for an empty token.
    return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) {
        return c == '.' || c == '_' || IsAsciiDigit(c);
    });
}

// Shows the refusal itself, so a caller only has to act on false.
bool TFormulaCheck::AllowedCompOperators(const std::string& operatorText) {
    const TOperators op = Str2Operators(operatorText);
    if (IsComparison(op) || (op >= opPLUS && op <= opDIVIDE) || op == opAND || op == opOR ||
        op == opXOR || op == opNOT)
        return true;
    MessageDlg(BoxLines({"The operator \"" + operatorText + "\" is not allowed",
                         "in a comparison expression. Please press CTRL + J.",
                         FormulaExpects(fcCompare, etNotSpecified, std::string())}),
               mtError, mbOKOnly());
    return false;
}

}  // namespace zelk
