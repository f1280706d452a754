// Refusals of formulas in the engineer's terms: what each kind of formula
// expects, and the findings of the statement model without its inner
// wording.

#include "projectui/formula/formula_findings.h"

#include "shared/box_text.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "statemachine/formula_lexer.h"
#include "statemachine/formula_parser.h"

#include <cctype>
#include <string_view>

namespace zelk {

namespace {

// Dots, brackets and "#" count too, so qualified names, indexed elements and literals such as T#5s
// stay in one piece. The cast keeps negative char values out of isalnum, where they are undefined.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.' ||
           c == '[' || c == ']' || c == '#';
}

// The name that ends before the 0-based offset (blanks between skipped).
std::string NameBefore(const std::string& text, std::size_t end) {
    // The offset is computed from an error's position, so it is clamped before text[end - 1] is
    // read.
    end = std::min(end, text.size());
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0)
        --end;
    // In "Level  > 10" with end 7, the blanks take end back to 5 and begin runs to 0, giving
    // "Level". An operator right before the offset gives an empty name.
    std::size_t begin = end;
    while (begin > 0 && IsNameChar(text[begin - 1]))
        --begin;
    return text.substr(begin, end - begin);
}

// The message without the words that speak of the parser's inner states
// and without trailing separators.
std::string Plain(std::string message) {
    // Each prefix is tested once, in list order, so prefixes stacked in that order all go.
    for (const char* inner : {"Internal error: ", "Internal Error: ", "Internal parsing error: ",
                              "Parsing error: ", "Parsing ERROR: ", "internal Error "})
        if (StartsWith(message, inner))
            message.erase(0, std::string_view(inner).size());
    while (StartsWith(message, ":") || StartsWith(message, " "))
        message.erase(0, 1);
    // Callers append their own "." or ", found ...", so a separator left here would be doubled.
    while (!message.empty() &&
           (message.back() == ' ' || message.back() == ',' || message.back() == '.'))
        message.pop_back();
    return message;
}

// The text without comments and blanks, cut after its last ";": what the
// statement model reads of it.
std::string Condensed(const std::string& text) {
    std::string cut = text;
    const std::size_t last = cut.rfind(';');
    // Text without any ";" condenses to nothing. The cut comes before comments are removed, so a
    // ";" inside a comment counts: "a := 1; (* x; *)" is cut to "a := 1; (* x;", and the unclosed
    // comment then ends the loop, leaving "a:=1;".
    cut.erase(last == std::string::npos ? 0 : last + 1);
    std::string condensed;
    for (std::size_t i = 0; i < cut.size(); ++i) {
        if (cut.compare(i, 2, "(*") == 0) {
            const std::size_t close = cut.find("*)", i + 2);
            if (close == std::string::npos)
                break;
            // Lands on the ")" of the comment's end; the loop's own increment steps past it.
            i = close + 1;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(cut[i])) == 0)
            condensed += cut[i];
    }
    return condensed;
}

// Matches the parser's message by its beginning, after Plain has removed the prefixes, so
// rewording a parser message silently sends it to the general case at the end.
std::string ParseFinding(const EParseException& error) {
    std::string message = error.what();
    // Cut before Plain runs, so that separators standing in front of this tail become trailing
    // ones and are stripped too.
    if (const std::size_t look = message.find(" Look for \""); look != std::string::npos)
        message.erase(look);
    message = Plain(message);
    // Position is taken as 1-based and just behind the token: in "Foo 12;" with token "12" and
    // Position 7, the start is 7 - 1 - 2 = 4, and the name before it is "Foo". The guard prevents
    // the unsigned subtraction from wrapping; smaller positions give 0 and so no name.
    const std::size_t tokenStart =
        error.Position > 0 && static_cast<std::size_t>(error.Position) > error.TokenText.size()
            ? static_cast<std::size_t>(error.Position) - 1 - error.TokenText.size()
            : 0;
    const std::string before = NameBefore(error.Text, tokenStart);
    const std::string found = error.TokenText.empty() ? "the end of the formula"
                                                       : "\"" + error.TokenText + "\"";
    if (StartsWith(message, "Subprogram control statement expected"))
        return "\"" + before +
               "\" is no variable of this formula, no function block instance and no RETURN: "
               "a statement cannot begin with it.";
    if (StartsWith(message, "Assignment statement expected"))
        return "\":=\" expected after \"" + before + "\" (an assignment: variable := value;), "
               "found " + found + ".";
    // The token's first character picks the wording: "Foo" is reported as an unknown name, while
    // ")" or the end of the text is reported as standing where an operand should be.
    if (StartsWith(message, "constant (literal), variable or function expected") ||
        StartsWith(message, "The mentioned Token is neither"))
        return !error.TokenText.empty() && IsNameChar(error.TokenText.front())
                   ? found + " is no constant, variable or function known to this formula."
                   : "a constant, variable or function expected, found " + found + ".";
    if (StartsWith(message, "The variable ") && message.find("but not ARRAY") != std::string::npos)
        return message + ": it takes no index.";
    return message + ", found " + found + ".";
}

}  // namespace

std::string FormulaExpects(TFormulaType kind, TMemberType memberType,
                           const std::string& memberName) {
    // The member type is tested before the kind, so for functions and foreign function blocks the
    // kind has no effect.
    if (memberType == etFunction)
        return "The body of the function \"" + memberName +
               "\" is a list of statements, each ended by \";\", that gives the function's "
               "result to its output variable \"" + memberName + "\", for example: " +
               memberName + " := In1 * 2;";
    if (memberType == etTypeForeignFB)
        return "The body of the function block \"" + memberName +
               "\" is a list of statements, each ended by \";\", for example: Out1 := In1 AND "
               "NOT In2;";
    if (kind == fcCompare)
        return "A comparison is one condition that is TRUE or FALSE, ended by \";\", for "
               "example: Level > 10 AND NOT Stop;";
    // Reached for each kind other than fcCompare, fcNotSpecified included.
    return "A calculation is a list of statements, each ended by \";\": assignments "
           "(x := a + b;), IF ... THEN ... END_IF;, FOR ... DO ... END_FOR; and calls of "
           "function block instances.";
}

// Plain strips the final full stop and each branch adds one back, so the finding can be embedded
// as a finished sentence.
std::string FormulaFinding(const std::exception& error) {
    if (const auto* parse = dynamic_cast<const EParseException*>(&error))
        return ParseFinding(*parse);
    if (const auto* lex = dynamic_cast<const ELexException*>(&error))
        return Plain(lex->what()) + (lex->Detail.empty() ? "" : " (\"" + lex->Detail + "\")") +
               ".";
    return Plain(error.what()) + ".";
}

bool FindingInFormula(const std::exception& error, const std::string& formula) {
    const std::string* text = nullptr;
    if (const auto* parse = dynamic_cast<const EParseException*>(&error))
        text = &parse->Text;
    else if (const auto* lex = dynamic_cast<const ELexException*>(&error))
        text = &lex->Text;
    if (text == nullptr)
        return true;
    // Both sides are condensed so that layout and comments don't matter, and containment is enough
    // because the parsed text may hold more than the formula: "a > 1; (* limit *)" becomes "a>1;",
    // which is found in "x:=a>1;".
    const std::string own = Condensed(formula);
    // An empty string is found in every text, so a formula that condenses to nothing must be
    // excluded explicitly.
    return !own.empty() && Condensed(*text).find(own) != std::string::npos;
}

std::string FormulaRefusal(const std::exception& error, const std::string& formula,
                           TFormulaType kind, TMemberType memberType,
                           const std::string& memberName) {
    if (FindingInFormula(error, formula))
        return BoxLines({"The formula is not accepted: " + FormulaFinding(error),
                         FormulaExpects(kind, memberType, memberName)});
    // Errors without statement text have already returned above, since FindingInFormula counts
    // them as the formula's own.
    const std::string* other = nullptr;
    if (const auto* parse = dynamic_cast<const EParseException*>(&error))
        other = &parse->Text;
    else if (const auto* lex = dynamic_cast<const ELexException*>(&error))
        other = &lex->Text;
    // The expectations for kind are left out here, because they describe the formula being edited
    // and not the one that failed.
    return BoxLines({"Another formula of the member \"" + memberName +
                         "\" is not accepted: " + FormulaFinding(error),
                     "Its statement: " + (other != nullptr ? *other : std::string()),
                     "Correct that formula first."});
}

}  // namespace zelk
