#pragma once
// Reading generated Structured Text back, as the design asks of its proof:
// the body of a unit is handed to the system's own formula parser, and the
// statement trees it gives can be run cycle by cycle over the member's
// variables.
//
// The formula parser has no CASE statement; a CASE over STATE is read as the
// IF chain it stands for ("CASE STATE OF 1, 4: a; 2: b; END_CASE;" as
// "IF STATE = 1 OR STATE = 4 THEN a; ELSIF STATE = 2 THEN b; END_IF;"),
// after checking that every label heads a statement.

#include "shared/integer_list.h"
#include "shared/string_list.h"
#include "statemachine/binary_operator.h"
#include "statemachine/expression.h"
#include "statemachine/formula_parser.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>

namespace zelk::fixtures {

// The lines between the declarations (the last END_VAR, or the heading
// lines) and the unit's end, as one text without comments.
inline std::string BodyText(const TStringList& lines) {
    int first = 0;
    int last = lines.Count();
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines[i] == "END_VAR" || lines[i].starts_with("{ VERSION")) first = i + 1;
        if (lines[i].starts_with("END_FUNCTION") || lines[i] == "END_PROGRAM") last = i;
    }
    std::string text;
    for (int i = first; i < last; ++i) text += lines[i] + "\n";
    return std::regex_replace(text, std::regex(R"(\(\*[^]*?\*\))"), " ");
}

// The CASE statements over STATE as IF chains. Fails the test for a label
// without statement or a CASE without label.
inline std::string CasesAsIfs(const std::string& body) {
    const std::regex label(R"((\d+(?:, \d+)*): )");
    const std::regex emptyLabel(R"(\d+(?:, \d+)*: \s*(?:END_CASE|\d+(?:, \d+)*: ))");
    EXPECT_FALSE(std::regex_search(body, emptyLabel)) << "a case label without statement";
    EXPECT_FALSE(std::regex_search(body, std::regex(R"(CASE STATE OF\s*END_CASE)")));
    std::string result;
    std::size_t from = 0;
    for (std::size_t open; (open = body.find("CASE STATE OF", from)) != std::string::npos;) {
        const std::size_t close = body.find("END_CASE;", open);
        EXPECT_NE(close, std::string::npos) << "CASE without END_CASE";
        if (close == std::string::npos) break;
        result += body.substr(from, open - from);
        std::string inner = body.substr(open + 13, close - open - 13);
        std::string chain;
        bool firstLabel = true;
        std::smatch m;
        while (std::regex_search(inner, m, label)) {
            std::string test;
            const std::regex number(R"(\d+)");
            const std::string numbers = m[1].str();
            for (auto it = std::sregex_iterator(numbers.begin(), numbers.end(), number);
                 it != std::sregex_iterator(); ++it)
                test += (test.empty() ? "" : " OR ") + std::string("STATE = ") + it->str();
            chain += m.prefix().str() + (firstLabel ? " IF " : " ELSIF ") + test + " THEN ";
            firstLabel = false;
            inner = m.suffix().str();
        }
        result += chain + inner + " END_IF;";
        from = close + 9;
    }
    return result + body.substr(from);
}

// The variables a written unit declares ("Name : TYPE ..." and
// "Name AT %IX 1 : TYPE ..." lines of its sections), as a variable list.
inline std::unique_ptr<TMsrList> DeclaredVariables(const TStringList& lines) {
    auto list = std::make_unique<TMsrList>("Unit", "", etNotSpecified, "", false, false, false);
    const std::regex declaration(R"(^(\w+)(?: AT [^:]*)? : (\w+))");
    std::int32_t key = 0;
    for (const std::string& line : lines) {
        std::smatch m;
        if (!std::regex_search(line, m, declaration)) continue;
        const TDataType type = Str2DataType(m[2].str());
        list->AddMsr(m[1].str(), "", "", "", "", ioLocalStatic, type, m[2].str(), ++key,
                     etNotSpecified);
    }
    return list;
}

// The statements of a written unit, read by the formula parser.
inline std::unique_ptr<TStatementList> ReadBack(const TStringList& lines, TMsrList& list) {
    TIntegerList keys;
    // The parser compares each variable with the key a formula of the
    // database recorded; these texts have none to compare with.
    for (int i = 0; i < 100000; ++i) keys.Add(0);
    TParser_IEC_1131_ST parser(PrepareFormula(CasesAsIfs(BodyText(lines))), list, keys);
    return parser.Formula();
}

// Runs statement trees over BOOL and integer values, by upper-cased name.
class TSTMachine {
public:
    std::map<std::string, long long> Values;

    long long& operator[](const std::string& name) { return Values[name]; }

    void Run(const TAriNode& node) {
        switch (node.NodeType) {
        case ndStatementList:
            for (const auto& s : static_cast<const TStatementList&>(node).Statements) Run(*s);
            break;
        case ndAssignmentStatement: {
            const TBinaryOperator& a = *static_cast<const TAssignmentStatement&>(node).Assignment;
            Values[Name(*a.LeftNode)] = Eval(*a.RightNode);
            break;
        }
        case ndIfStatement:
        case ndELSIfStatement: {
            const auto& s = static_cast<const TIfStatement&>(node);
            EXPECT_GT(s.Branch->Count(), 0) << "an IF without statement";
            if (Eval(*s.Condition))
                Run(*s.Branch);
            else if (s.ElsIf)
                Run(*s.ElsIf);
            else if (s.ElseBranch)
                Run(*s.ElseBranch);
            break;
        }
        case ndNilStatement:
        case ndUnknown: break;
        default: ADD_FAILURE() << "statement not expected: " << node.Name;
        }
    }

private:
    static std::string Name(const TAriNode& node) {
        return UpperCase(static_cast<const TAriVariable&>(node).Msr->Name);
    }

    long long Eval(const TAriNode& node) {
        switch (node.NodeType) {
        case ndVariable: return Values[Name(node)];
        case ndLiteral: {
            std::string v = static_cast<const TAriVariable&>(node).Msr->InitialValue();
            v = UpperCase(v.substr(v.rfind('#') + 1));
            return v == "TRUE" ? 1 : v == "FALSE" ? 0 : std::stoll(v);
        }
        case ndParanthesis: return Eval(*static_cast<const TAriParanthesis&>(node).Inner);
        case ndUnaryOperator: {
            const auto& u = static_cast<const TUnaryOperator&>(node);
            return u.Operator == opNOT ? !Eval(*u.Operand) : -Eval(*u.Operand);
        }
        case ndBinaryOperator: {
            const auto& b = static_cast<const TBinaryOperator&>(node);
            const long long l = Eval(*b.LeftNode), r = Eval(*b.RightNode);
            switch (b.Operator) {
            case opAND: return l && r;
            case opOR: return l || r;
            case opEQ: return l == r;
            case opNOTEQ: return l != r;
            default: ADD_FAILURE() << "operator not expected"; return 0;
            }
        }
        default: ADD_FAILURE() << "expression not expected: " << node.Name; return 0;
        }
    }
};

}  // namespace zelk::fixtures
