/*
 * Turns formula text into a list of statement trees by recursive descent, roughly one method per
 * grammar rule. AddFormulaToStatementList strips the text, the parser reads it up to the final ";"
 * and the statements then move to the target. The methods share the lexer's current token: a
 * reader that succeeds leaves the token behind its construct current, and several answer nullptr
 * to let the next reader try. Names are resolved against the variable list, which also receives
 * literals and array elements, while VarIndex follows the references through VarKeys. FDepth
 * limits the recursion and FHeight the height of the trees.
 */
#include "statemachine/formula_parser.h"

#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/integer_list.h"
#include "shared/interaction/user_interaction.h"
#include "shared/language_facts.h"
#include "statemachine/binary_operator.h"
#include "statemachine/expression.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"
#include "statemachine/std_functions.h"

#include <algorithm>
#include <utility>

namespace zelk {

namespace {

constexpr std::int32_t HelpContextNumericLiteral = 303;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Characters a numeric literal may hold.
bool IsLiteralChar(char c) {
    return c == '#' || c == '+' || c == '-' || c == '.' || c == '_' || IsDigit(c) ||
           (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Types a literal may be prefixed with ("INT#5").
bool IsLiteralType(TDataType t) { return (t >= dtBOOL && t <= dtLREAL) || t == dtTIME; }

std::string WithoutUnderscores(std::string text) {
    // Only the value loses its underscores: NumericLiteral names the variable "1_000" and gives it
    // the value "1000".
    text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
    return text;
}

// The parameter of a block variable; raises as the block's own look-up does.
TMsrParam& ParamOf(TMsr& block, const std::string& name) {
    if (auto* fb = dynamic_cast<TMsrFunctionBlock*>(&block)) return *fb->GetParamByName(name);
    throw Exception(
        Format("Parameter \"%s\" in functionblock \"%s\" not found!", name, block.Name));
}

// Renames a variable held in a list, so that the list's name index follows.
void Rename(TMsr& msr, const std::string& name) {
    if (msr.Name == name) return;
    const TMsr renamed(name, msr.Address, msr.InitialValue(), msr.Comment, msr.Measurement,
                       msr.DataType, msr.TypeName, msr.StorageType, msr.VarKey, msr.MemberType,
                       msr.Number, msr.ListType);
    msr.Copy(renamed);
}

}  // namespace

EParseException::EParseException(const std::string& message, const std::string& text,
                                 const std::string& tokenText, TLexerTokenType tokenType,
                                 std::int32_t position)
    : Exception(Format("%s Look for \"%s\"\n\rThe actual parsed Token:--> \"%s\"", message, text,
                       tokenText)),
      Position(position), TokenText(tokenText), Text(text), TokenType(tokenType) {}

// Counts one level of recursion for its lifetime.
class TParser_IEC_1131_ST::TDepthGuard {
public:
    explicit TDepthGuard(TParser_IEC_1131_ST& parser) : FParser(parser) {
        // Raised before the counter goes up: when a constructor throws, its destructor does not
        // run, so FDepth stays balanced. Exactly MaxNestingDepth guards may be alive at once.
        if (FParser.FDepth >= MaxNestingDepth)
            FParser.Raise(Format("Formula nested too deeply: more than %d levels of brackets, "
                                 "calls or statements.",
                                 MaxNestingDepth));
        ++FParser.FDepth;
    }
    ~TDepthGuard() { --FParser.FDepth; }
    // A copy would count the same level down twice.
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;

private:
    TParser_IEC_1131_ST& FParser;
};

// Keeps pointers to the list and the keys without owning them, so both have to outlive the parser.
TParser_IEC_1131_ST::TParser_IEC_1131_ST(const std::string& formula, TMsrList& list,
                                         TIntegerList& varKeys)
    : VarKeys(&varKeys), MsrList(&list), Lexer(std::make_unique<TLexer_IEC_1131_ST>(formula)) {
    // An empty text already fails here with ELexException, for instance when PrepareFormula found
    // no ";".
    Lexer->ReadNextToken();
}

TParser_IEC_1131_ST::~TParser_IEC_1131_ST() = default;

void TParser_IEC_1131_ST::Raise(const std::string& message) const {
    // Position has usually moved behind the token quoted in the message; for a string literal it
    // still stands on the opening quote.
    throw EParseException(message, Lexer->Text, Lexer->TokenText, Lexer->TokenType,
                          Lexer->Position);
}

void TParser_IEC_1131_ST::SetHeight(std::int32_t height) {
    // The loop in BinaryLevel makes "A + B + C" one level higher per operator without any
    // recursion, which the depth guard cannot notice. This limit covers such trees.
    if (height > MaxTreeHeight)
        Raise(Format("Formula nested too deeply: the expression is more than %d operations deep.",
                     MaxTreeHeight));
    FHeight = height;
}

bool TParser_IEC_1131_ST::AtEnd() const {
    const std::string& text = Lexer->Text;
    // Position is 1-based and names the next character to read: behind a final ";" that is the
    // eighth character it is 9, so from is 8 and nothing is left.
    const auto from = static_cast<std::size_t>(std::max(Lexer->Position, 1) - 1);
    return from >= text.size() || std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                                              text.end(), IsBlank);
}

// --- Statements --------------------------------------------------------------

std::unique_ptr<TStatementList> TParser_IEC_1131_ST::Formula() {
    // A stray closing word ends the list early. In "A := 1; END_IF; B := 2;" Statement answers
    // nullptr at END_IF, which is then still current, and the check below raises instead of
    // dropping the assignment to B.
    std::unique_ptr<TStatementList> list = Statement_list();
    // Every statement leaves the formula's final ";" current; any other token
    // here ended the list early.
    if (Lexer->TokenType != tkEnd || !AtEnd())
        Raise(Format("\"%s\" without an open IF or FOR statement: the rest of the formula "
                     "would not be read.",
                     Lexer->TokenText));
    return list;
}

std::unique_ptr<TStatementList> TParser_IEC_1131_ST::Statement_list() {
    // An IF inside an IF costs two levels, one here and one in If_Statement.
    const TDepthGuard guard(*this);
    auto list = std::make_unique<TStatementList>();
    while (std::unique_ptr<TStatement> statement = Statement()) list->Add(std::move(statement));
    // The token that ended the list is still current; the caller decides whether it is the one it
    // needs.
    return list;
}

std::unique_ptr<TStatement> TParser_IEC_1131_ST::Statement() {
    std::unique_ptr<TStatement> statement;
    switch (Lexer->TokenType) {
    case tkID:
        // The assignment is tried first. For a block call Variable answers nullptr without reading
        // on, so the second attempt starts at the same name.
        statement = Assignmnent_statement();
        if (!statement) statement = Subprogramm_control_statement();
        break;
    case tkIF: statement = If_Statement(); break;
    case tkFOR: statement = for_Statement(); break;
    case tkExit: statement = exit_Statement(); break;
    case tkEnd: statement = std::make_unique<TStatement>(); break;
    case tkELSIF:
    case tkELSE:
    case tkEND_IF:
    case tkEND_FOR: return nullptr;  // the caller's token
    default: Raise("Statement expected");
    }
    // The formula's final ";" stays current, so that every open list ends
    // at it; an empty statement there is none. Blanks after it (left where
    // a trailing comment was removed) count as its end too.
    if (Lexer->TokenType == tkEnd && AtEnd()) {
        // The last real statement is returned with the ";" still current. The next call then
        // enters at case tkEnd, makes an empty statement and turns it into the nullptr that stops
        // Statement_list.
        if (statement->NodeType == ndNilStatement || statement->NodeType == ndEnd) return nullptr;
        return statement;
    }
    if (Lexer->ReadNextTokenIfMatch({tkEnd})) return statement;
    // The last statement of a loop body may go without its ";", as in "B := 2 END_FOR"; before
    // ELSE or END_IF it is required.
    if (Lexer->TokenType == tkEND_FOR) return statement;
    Raise("line end \";\" expected, ");
}

std::unique_ptr<TAssignmentStatement> TParser_IEC_1131_ST::Assignmnent_statement() {
    std::unique_ptr<TExpression> target = Variable();
    if (!target) return nullptr;
    const bool exitTarget = target->Name == "EXIT";
    if (Lexer->ReadNextTokenIfMatch({tkAssign}) || exitTarget) {
        if (exitTarget) {
            // A member's own variable EXIT: the right side is the EXIT literal.
            Lexer->TokenType = tkExit;
            Lexer->TokenText = "EXIT";
            // For "EXIT;" Leaf has already read the ";". Making EXIT the current token again and
            // stepping Position back onto that one character lets Constant build the literal and
            // then read the ";" a second time.
            --Lexer->Position;
            Lexer->ReadNextTokenIfMatch({tkAssign});
        }
        std::unique_ptr<TExpression> value = Expression();
        return std::make_unique<TAssignmentStatement>(
            std::make_unique<TBinaryOperator>(opAssign, std::move(target), std::move(value)));
    }
    // A name standing alone before ";" is not an assignment, but no error yet either: Statement
    // goes on to the control statements.
    if (Lexer->TokenType == tkEnd || Lexer->IsNextTokenType(tkCloseParan)) return nullptr;
    Raise("Assignment statement expected, ");
}

std::unique_ptr<TStatement> TParser_IEC_1131_ST::Subprogramm_control_statement() {
    std::unique_ptr<TAriFunction> function;  // not needed for a statement
    std::unique_ptr<TStatement> statement = fb_invocation(function);
    if (!statement) statement = fb_return();
    if (!statement) Raise("Internal error: Subprogram control statement expected. ");
    return statement;
}

std::unique_ptr<TFunctionBlock>
TParser_IEC_1131_ST::fb_invocation(std::unique_ptr<TAriFunction>& function) {
    // Cleared first, so that the caller sees a function only when the whole call has been read.
    function.reset();
    if (Lexer->TokenType != tkID) return nullptr;
    TMsr* m = MsrList->GetMsrByName(Lexer->TokenText);
    if (!m || !m->IsFB()) return nullptr;
    std::unique_ptr<TFunctionBlock> block;
    if (auto* fb = dynamic_cast<TMsrFunctionBlock*>(m))
        block = std::make_unique<TFunctionBlock>(*fb);
    // The block's name takes one place in the count, as a variable reference does; without this
    // step the variables behind it would be compared with the wrong keys.
    ++VarIndex;
    Lexer->ReadNextToken();
    if (!block) return nullptr;

    if (!Lexer->ReadNextTokenIfMatch({tkOpenParan}))
        Raise("opening paranthesis of function parameters expected");
    {
        // Covers the parameters, whose expressions may contain calls again; the level is released
        // before ")" is checked.
        const TDepthGuard guard(*this);
        param_assignment(*block);
        while (Lexer->ReadNextTokenIfMatch({tkParamSeparator})) param_assignment(*block);
    }
    if (!Lexer->ReadNextTokenIfMatch({tkCloseParan})) Raise("Closing paranthesis expected.");
    // A second node for the same call, in the form Primary_expression needs for an operand.
    // Subprogramm_control_statement drops it and keeps the block.
    function = std::make_unique<TAriFunction>(block->Name, std::string(), block->BlockType, -1,
                                              block->CopyParamList());
    return block;
}

void TParser_IEC_1131_ST::param_assignment(TFunctionBlock& block) {
    TAriParam* p = block.GetParamByName(Lexer->TokenText);
    // Nothing has been read at this point. For "T1()" the token is the ")" itself, so when no
    // parameter goes by that name the call passes without assignments.
    if (!p) return;  // the caller fails on the missing ")"
    if (Lexer->TokenType != tkID)
        throw Exception(Format("REGARD FUNCTION or FUNCTION BLOCK \"%s\".\n\rCannot find Parameter "
                               "\"%s\" of Function Block \"%s\"\n\rFormula text: %s",
                               block.Name, Lexer->TokenText, block.Name, Lexer->Text));
    Lexer->ReadNextToken();
    // Copied before the read, which replaces TokenText, because CheckParamAssignment is told
    // whether ":=" or "=>" stood here. When neither did, no expression is set and the check gets
    // the token that was found.
    const std::string symbol = Lexer->TokenText;
    if (Lexer->ReadNextTokenIfMatch({tkAssign, tkOutAssign})) p->SetExpression(Expression());
    block.CheckParamAssignment(*p, symbol);
}

std::unique_ptr<TStatement> TParser_IEC_1131_ST::fb_return() {
    std::string text;
    // The name is consumed before it is clear whether this is a control statement.
    // Subprogramm_control_statement raises on nullptr, so nothing has to be put back.
    if (Lexer->TokenType == tkID) {
        text = Lexer->TokenText;
        Lexer->ReadNextToken();
    }
    // Compared in capitals, whereas the lexer takes its keywords in any letter case.
    if (text == "RETURN") return std::make_unique<TFBReturn>("RETURN", std::string(), "RETURN");
    if (Lexer->TokenType != tkOpenParan || !Lexer->IsNextTokenType(tkCloseParan)) return nullptr;
    // The first variable named exactly so. The name look-up may ignore the
    // letter case; only when what it finds is spelled otherwise is the list
    // walked for the exact spelling.
    TMsr* command = MsrList->GetMsrByName(text);
    if (command && command->Name != text) {
        command = nullptr;
        for (std::int32_t i = 0; i < MsrList->Count() && !command; ++i)
            if (MsrList->GetMsr(i)->Name == text) command = MsrList->GetMsr(i);
    }
    if (!command) return nullptr;
    auto statement =
        std::make_unique<TFBReturn>(command->Name, command->Address, command->InitialValue());
    // The first read goes from "(" to ")", the second to the token behind the call.
    Lexer->ReadNextToken();
    Lexer->ReadNextToken();
    return statement;
}

std::unique_ptr<TIfStatement> TParser_IEC_1131_ST::If_Statement() {
    const TDepthGuard guard(*this);
    // ELSIF is accepted as an opening word because a chain is read by recursion: the inner call
    // starts with ELSIF still current.
    if (!Lexer->ReadNextTokenIfMatch({tkIF, tkELSIF}))
        Raise("Internal error: \"IF\" statement expected");
    std::unique_ptr<TExpression> condition = Expression();
    if (!Lexer->ReadNextTokenIfMatch({tkTHEN}))
        Raise("Internal parsing error: In \"IF\" statement now \"THEN\" expected");
    std::unique_ptr<TStatementList> branch = Statement_list();
    switch (Lexer->TokenType) {
    case tkELSIF: {
        // The innermost call reads the ELSE part and the one END_IF of the whole chain, so nothing
        // is left to close here. In "IF A THEN X := 1; ELSIF B THEN X := 2; END_IF;" both calls
        // return with the last ";" current.
        std::unique_ptr<TIfStatement> next = If_Statement();
        // With an ELSIF the branch goes in as third argument behind a nullptr; in the other two
        // cases it is the second.
        return std::make_unique<TIfStatement>(std::move(condition), nullptr, std::move(branch),
                                              std::move(next));
    }
    case tkELSE: {
        Lexer->ReadNextToken();
        std::unique_ptr<TStatementList> elseBranch = Statement_list();
        auto statement = std::make_unique<TIfStatement>(std::move(condition), std::move(branch),
                                                        std::move(elseBranch), nullptr);
        if (!Lexer->ReadNextTokenIfMatch({tkEND_IF}))
            Raise("Parsing ERROR: In IF statement now \"END_IF;\" expected!");
        return statement;
    }
    case tkEND_IF: {
        auto statement = std::make_unique<TIfStatement>(std::move(condition), std::move(branch),
                                                        nullptr, nullptr);
        Lexer->ReadNextToken();
        return statement;
    }
    default: Raise("\"IF\" statement \"ELSE\" or \"ELSIF\" or \"END_IF\" expected");
    }
}

std::unique_ptr<TForStatement> TParser_IEC_1131_ST::for_Statement() {
    const TDepthGuard guard(*this);
    if (!Lexer->ReadNextTokenIfMatch({tkFOR})) return nullptr;
    // Without its control assignment a loop could not be written: refused
    // here rather than dropped.
    std::unique_ptr<TAssignmentStatement> init = Assignmnent_statement();
    if (!init)
        Raise("Parsing error: In \"FOR\" statement now the assignment of the control variable "
              "expected");
    // A ";" between the start value and TO is tolerated.
    Lexer->ReadNextTokenIfMatch({tkEnd});
    if (!Lexer->ReadNextTokenIfMatch({tkTO}))
        Raise("Parsing error: In \"FOR\" statement now \"TO\" expected");
    std::unique_ptr<TExpression> limit = Expression();
    std::unique_ptr<TExpression> step;
    // Without BY the step stays nullptr, so "FOR I := 1 TO 10 DO" hands no step to the statement.
    if (Lexer->ReadNextTokenIfMatch({tkBY})) step = Expression();
    if (!Lexer->ReadNextTokenIfMatch({tkDO}))
        Raise("Parsing error: In \"FOR\" statement now \"DO\" expected");
    std::unique_ptr<TStatementList> body = Statement_list();
    if (!Lexer->ReadNextTokenIfMatch({tkEND_FOR}))
        Raise("Parsing error: In \"FOR\" statement now \"END_FOR\" expected");
    return std::make_unique<TForStatement>(std::move(init), std::move(limit), std::move(step),
                                           std::move(body));
}

// The label holder gets what an assignment at the EXIT token gives: none,
// unless the member declares a variable EXIT.
std::unique_ptr<TStatement> TParser_IEC_1131_ST::exit_Statement() {
    auto holder = std::make_unique<TStatementList>();
    // Without a variable EXIT nothing is read here and the word is passed over below. With one,
    // the assignment has already gone beyond it and the read below does nothing.
    holder->Add(Assignmnent_statement());
    auto statement = std::make_unique<TExitStatement>(std::move(holder));
    Lexer->ReadNextTokenIfMatch({tkExit});
    return statement;
}

// --- Expressions -------------------------------------------------------------

std::unique_ptr<TExpression> TParser_IEC_1131_ST::BinaryLevel(TLexerTokenType operatorToken,
                                                              TLevel operand) {
    std::unique_ptr<TExpression> left = (this->*operand)();
    // Kept aside because reading the right operand overwrites FHeight.
    std::int32_t height = FHeight;
    while (Lexer->TokenType == operatorToken) {
        // One token kind covers several operators, tkAdd for example both "+" and "-", so the text
        // decides; it has to be taken before the next read replaces it.
        const TOperators op = Str2Operators(UpperCase(Lexer->TokenText));
        Lexer->ReadNextToken();
        std::unique_ptr<TExpression> right = (this->*operand)();
        // Checked before the node is built. In "A - B - C" the leaves count 1 each, "A - B" gives
        // 2 and the whole 3.
        SetHeight(std::max(height, FHeight) + 1);
        height = FHeight;
        // The tree so far becomes the left operand, so operators of one level group from the left:
        // "A - B - C" is (A - B) - C, and 2 ** 3 ** 2 is (2 ** 3) ** 2, that is 64 and not 512.
        left = std::make_unique<TBinaryOperator>(op, std::move(left), std::move(right));
    }
    FHeight = height;
    return left;
}

std::unique_ptr<TExpression> TParser_IEC_1131_ST::Expression() {
    // Brackets, parameters, conditions and right-hand sides come in through this method, so one
    // guard here counts their nesting. The levels below it add a fixed number of calls and need
    // none of their own.
    const TDepthGuard guard(*this);
    // The loosest operator sits at the top and each level asks the next tighter one for its
    // operands: "A OR B AND C = D + 1" becomes A OR (B AND (C = (D + 1))).
    return BinaryLevel(tkOR, &TParser_IEC_1131_ST::Xor_expression);
}

std::unique_ptr<TExpression> TParser_IEC_1131_ST::Xor_expression() {
    return BinaryLevel(tkXOR, &TParser_IEC_1131_ST::And_expression);
}

std::unique_ptr<TExpression> TParser_IEC_1131_ST::And_expression() {
    return BinaryLevel(tkAND, &TParser_IEC_1131_ST::Comparison);
}

std::unique_ptr<TExpression> TParser_IEC_1131_ST::Comparison() {
    // Takes "=" and "<>". The operators "<", "<=", ">" and ">=" bind tighter and are read by
    // Equ_expression, so "A < B = C < D" is (A < B) = (C < D).
    return BinaryLevel(tkEqu, &TParser_IEC_1131_ST::Equ_expression);
}

std::unique_ptr<TExpression> TParser_IEC_1131_ST::Equ_expression() {
    return BinaryLevel(tkComparision, &TParser_IEC_1131_ST::Add_expression);
}

std::unique_ptr<TExpression> TParser_IEC_1131_ST::Add_expression() {
    return BinaryLevel(tkAdd, &TParser_IEC_1131_ST::Term);
}

std::unique_ptr<TExpression> TParser_IEC_1131_ST::Term() {
    return BinaryLevel(tkmultiply, &TParser_IEC_1131_ST::Power_expression);
}

std::unique_ptr<TExpression> TParser_IEC_1131_ST::Power_expression() {
    // The operands are unary expressions, so a sign binds tighter than the power: "-A ** 2" is
    // (-A) ** 2.
    return BinaryLevel(tkPower, &TParser_IEC_1131_ST::Unary_expression);
}

// A prefix operator applies to the one primary after it; a second prefix
// operator is not read as an operator.
std::unique_ptr<TExpression> TParser_IEC_1131_ST::Unary_expression() {
    if (Lexer->TokenType != tkAdd && Lexer->TokenType != tkNOT) return Primary_expression();
    const TOperators op = Str2Operators(UpperCase(Lexer->TokenText));
    Lexer->ReadNextToken();
    // A negated number is a literal of its own, of the type the number has:
    // "-1" and "- 1" as "1", "-2.5" as "2.5".
    if (op == opMINUS)
        if (auto literal = NumberLiteral("-")) {
            FHeight = 1;
            return literal;
        }
    // Reached by NOT, by "+" even before a number, and by "-" when NumberLiteral declined.
    // Primary_expression leaves the operand's height in FHeight, to which this node adds one.
    std::unique_ptr<TExpression> operand = Primary_expression();
    SetHeight(FHeight + 1);
    return std::make_unique<TUnaryOperator>(op, std::move(operand));
}

std::unique_ptr<TExpression> TParser_IEC_1131_ST::Primary_expression() {
    // Constant comes first, so TRUE, numbers and named constants are settled before Variable looks
    // for a plain variable of that name.
    if (auto constant = Constant()) {
        FHeight = 1;
        return constant;
    }
    if (auto variable = Variable()) {
        FHeight = 1;
        return variable;
    }
    if (std::unique_ptr<TAriFunction> function = StdFunction_name()) {
        if (Lexer->ReadNextTokenIfMatch({tkOpenParan})) {
            std::int32_t height = 0;
            {
                const TDepthGuard guard(*this);
                do {
                    // Reset for each parameter, since an argument that is not read would otherwise
                    // report the height of an earlier expression.
                    FHeight = 0;
                    param_assignment(*function);
                    height = std::max(height, FHeight);
                } while (Lexer->ReadNextTokenIfMatch({tkParamSeparator}));
            }
            if (!Lexer->ReadNextTokenIfMatch({tkCloseParan}))
                Raise("Closing paranthesis after function parameters expected.");
            // For a call over "A + B" and "C" the parameters have the heights 2 and 1, so the call
            // counts 2 + 2 = 4.
            SetHeight(height + 2);  // the call and its parameter nodes
            return function;
        }
        // A function name may stand without brackets directly before ";" and is then returned with
        // no parameters set.
        if (Lexer->TokenType != tkEnd) Raise("Opening paranthesis expected after function name.");
        FHeight = 1;
        return function;
    }
    // A name followed by "(": the call of a block variable as an operand.
    // (A bracket directly inside a bracket is no call.)
    std::string callMessage;
    if (Lexer->TokenType != tkOpenParan && Lexer->IsNextTokenType(tkOpenParan)) {
        std::unique_ptr<TAriFunction> function;
        const std::unique_ptr<TFunctionBlock> call = fb_invocation(function);
        if (function) {
            FHeight = 2;
            // A block that bears the name of a standard function is used as that function; for
            // other blocks the operand is a node built from the call.
            if (str2TIEC1131StdFct(function->Name) != fctUnknown) return function;
            return std::make_unique<TAriFunctionReturn>(*call);
        }
        const std::string& token = Lexer->TokenText;
        callMessage = "Either: An operator like + or * etc. between \"" + token +
                      "\" and \"(\" expected. Or: \"" + token +
                      "\" is a function call and you have to choose the same as the Data Type.";
    } else if (Lexer->TokenType == tkOpenParan) {
        Lexer->ReadNextToken();
        std::unique_ptr<TExpression> inner = Expression();
        const std::int32_t height = FHeight;
        if (!Lexer->ReadNextTokenIfMatch({tkCloseParan}))
            Raise("Closing paranthesis after expression expected");
        // The bracket is a node of its own: "(A + B)" counts 2 + 1 = 3.
        SetHeight(height + 1);
        return std::make_unique<TAriParanthesis>(std::move(inner), "(");
    } else if (Lexer->TokenType != tkExit) {
        Raise("constant (literal), variable or function expected. Regarding the correct data "
              "type or spelling!!");
    }
    if (!callMessage.empty()) Raise(callMessage);
    // Left for an EXIT token that Constant did not take because it is not in capitals, for example
    // "Exit" where no such variable exists.
    Raise("The mentioned Token is neither a variable nor a standard function or an invocation. ");
}

// --- Calls of standard functions ---------------------------------------------

std::unique_ptr<TAriFunction> TParser_IEC_1131_ST::StdFunction_name() {
    // Any letter case counts here, while the lexer marks just the capital spelling as tkStdFc. A
    // name in small letters arrives as tkID and was offered to Variable before, which declines a
    // plain variable when "(" follows.
    if (str2TIEC1131StdFct(UpperCase(Lexer->TokenText)) == fctUnknown) return nullptr;
    auto function =
        std::make_unique<TAriFunction>(Lexer->TokenText, std::string(), dtNotSpecified, -1);
    Lexer->ReadNextToken();
    return function;
}

void TParser_IEC_1131_ST::param_assignment(TAriFunction& function) {
    // When there are more arguments than positions, the first token of the surplus one stays
    // current; the caller then finds no ")" and raises.
    if (!function.NamedParams) {
        // By position; an argument beyond the last parameter is not read.
        if (TAriParam* p = function.GetNextParam()) p->SetExpression(Expression());
        return;
    }
    TAriParam* p = function.GetParamByName(Lexer->TokenText);
    // The look-ahead does not move the lexer, so the message still quotes the name as written.
    if (!p || Lexer->TokenType != tkID || !Lexer->IsNextTokenType(tkAssign))
        Raise(Format("Cannot find Parameter \"%s\" of FB \"%s\"", Lexer->TokenText, function.Name));
    // The first read makes ":=" current, the second the first token of the value.
    Lexer->ReadNextToken();
    Lexer->ReadNextToken();
    p->SetExpression(Expression());
}

// --- Literals ----------------------------------------------------------------

std::unique_ptr<TExpression> TParser_IEC_1131_ST::Constant() {
    const std::string t = Lexer->TokenText;
    const std::string upper = UpperCase(t);
    // TRUE and FALSE count in any letter case and the literal keeps its spelling; EXIT has to be
    // in capitals.
    if (upper == "TRUE" || upper == "FALSE") return NumericLiteral(t, t, dtBOOL);
    if (t == "EXIT") return NumericLiteral(t, t, dtANY);
    if (auto number = NumberLiteral(std::string())) return number;
    // Only a string token stands with the lexer position at its opening
    // double quote; any other token may merely be followed by one.
    if (Lexer->TokenType == tkString && Lexer->CharAt(Lexer->Position) == '"')
        return StringLiteral();
    // A named constant becomes a leaf directly. Unlike the variables read by Variable, it is not
    // compared with VarKeys and does not move VarIndex.
    if (TMsr* named = MsrList->GetMsrByName(t); named && named->StorageType == ioConstant) {
        auto node = std::make_unique<TAriConstant>(*named);
        Lexer->ReadNextToken();
        return node;
    }
    return nullptr;
}

std::unique_ptr<TExpression> TParser_IEC_1131_ST::NumberLiteral(const std::string& sign) {
    const std::string t = Lexer->TokenText;
    // Without "#" in the token, find gives npos and the whole token is the prefix. For INT#5 the
    // identifier ends before "#", so the token is "INT" and Position stands on the "#".
    const std::string prefix = t.substr(0, t.find('#'));
    const TDataType prefixType = Str2DataType(prefix);
    const bool typed = IsLiteralType(prefixType);
    std::string v = t;
    if (typed) {
        // Stays empty unless "#" follows, so a type name standing alone is declined below and can
        // still be looked up as a variable.
        v.clear();
        if (Lexer->CharAt(Lexer->Position) == '#') {
            // Stepped over by hand, because "#" starts no token and the lexer would raise on it.
            // Afterwards "5" is current; with the sign "-" the literal gets the name "-INT#5", the
            // value "-5" and the type INT.
            ++Lexer->Position;
            Lexer->ReadNextToken();
            v = Lexer->TokenText;
        }
    }
    // The lexer reads a number without its sign.
    if (v.empty() || !(typed || IsDigit(v[0]))) return nullptr;
    if (std::all_of(v.begin(), v.end(), IsLiteralChar)) {
        if (typed)
            return NumericLiteral(sign + prefix + "#" + Lexer->TokenText, sign + v, prefixType);
        // "2.5" is a REAL at once, while "5" stays dtANY and can still take its type from the
        // other operand.
        const bool real = Lexer->TokenText.find('.') != std::string::npos;
        return NumericLiteral(sign + Lexer->TokenText, sign + v, real ? dtREAL : dtANY);
    }
    // The user is told about the literal, and nullptr lets the caller go on to its other readings.
    MessageDlg("Regarding member \"" + MsrList->MemberName + "\" and the literal \"" +
                   Lexer->TokenText + "\":\n\rA numeric literal has to match to IEC 61131-3, "
                                      "Tab. 4",
               mtError, mbOKOnly(), HelpContextNumericLiteral);
    return nullptr;
}

std::unique_ptr<TExpression> TParser_IEC_1131_ST::NumericLiteral(const std::string& name,
                                                                 const std::string& value,
                                                                 TDataType dataType) {
    // Each occurrence makes a variable: "5" written twice gives two, each with a key from its own
    // call of GetNextLocalVarKey.
    auto msr = std::make_unique<TMsr>(name, "", WithoutUnderscores(value), "", "NumericalLiteral",
                                      dataType, DataTypeText(dataType), ioConstant,
                                      MsrList->GetNextLocalVarKey(), etNotSpecified, -1,
                                      ltNotSpecified);
    // Taken before the move. The list owns the variable from then on and the leaf only points to
    // it, so the list has to outlive the tree.
    TMsr& added = *msr;
    MsrList->Add(std::move(msr));
    auto node = std::make_unique<TAriConstant>(added);
    Lexer->ReadNextToken();
    return node;
}

std::unique_ptr<TExpression> TParser_IEC_1131_ST::StringLiteral() {
    // A reference into the lexer, good until the read at the end of this method replaces the text.
    const std::string& t = Lexer->TokenText;
    // "abc" with its quotes has five characters and gives the value abc and the type STRING[3]; a
    // bare pair of quotes gives an empty value and STRING[0].
    const std::string value = t.size() >= 2 ? t.substr(1, t.size() - 2) : std::string();
    const std::string typeName =
        "STRING[" + IntToStr(static_cast<std::int32_t>(value.size())) + "]";
    auto msr = std::make_unique<TMsr>(t, "", value, "", "StringCharLiteral", dtString, typeName,
                                      ioConstant, MsrList->GetNextLocalVarKey(), etNotSpecified,
                                      -1, ltNotSpecified);
    TMsr& added = *msr;
    MsrList->Add(std::move(msr));
    auto node = std::make_unique<TAriConstant>(added);
    Lexer->ReadNextToken();
    return node;
}

// --- Names -------------------------------------------------------------------

std::unique_ptr<TExpression> TParser_IEC_1131_ST::Leaf(TMsr& msr) {
    // The read that follows makes the token behind the name current, which is where
    // Assignmnent_statement looks for ":=".
    auto node = std::make_unique<TAriVariable>(msr);
    Lexer->ReadNextToken();
    return node;
}

std::unique_ptr<TExpression> TParser_IEC_1131_ST::Variable() {
    // tkExit is let in for members that declare a variable EXIT.
    if (Lexer->TokenType != tkID && Lexer->TokenType != tkExit) return nullptr;
    const std::string t = Lexer->TokenText;
    TMsr* m = nullptr;
    std::string elementType;  // of an array element access

    const std::size_t bracket = t.find('[');
    if (bracket == std::string::npos) {
        m = MsrList->GetMsrByName(t);
    } else {
        std::string s = t;
        // Only a dot before the bracket is a qualifier: "P.Arr[3]" is cut to "Arr[3]", while in
        // "Arr[3].X5" the dot comes later and stays. Without a dot, npos is not smaller than
        // bracket. The look-up below then uses "Arr".
        if (const std::size_t dot = s.find('.'); dot < bracket) s.erase(0, dot + 1);
        m = MsrList->GetMsrByName(s.substr(0, s.find('[')));
        if (m && m->DataType != dtArray)
            Raise(Format("Internal Error: The variable %s has data type %s, but not ARRAY.",
                         m->Name, m->TypeName));
        // The element type is what follows "OF " in the declared type: one that ends in "OF INT"
        // gives "INT".
        if (m)
            if (const std::size_t of = m->TypeName.find("OF "); of != std::string::npos)
                elementType = m->TypeName.substr(of + 3);
    }

    // "pre.rest": a parameter of the block pre; else the variable named rest,
    // else the variable pre itself. The block comes first: in a list that
    // ignores letter case "T1.Q" would otherwise bind to a variable "q"
    // rather than to the timer's output.
    if (!m) {
        if (const std::size_t dot = t.find('.'); dot != std::string::npos) {
            const std::string pre = t.substr(0, dot);
            const std::string rest = t.substr(dot + 1);
            TMsr* const named = MsrList->GetMsrByName(pre);
            if (named && named->IsFB()) {
                TMsrParam& p = ParamOf(*named, rest);
                // A leaf writes its Name as formula text, so the parameter has to carry the full
                // "T1.Q" to appear that way.
                Rename(p, t);
                p.TypeName = DataTypeText(p.DataType);
                // The key is added without a comparison, unlike that of the plain variable at the
                // end of this method.
                VarKeys->Add(p.VarKey);
                ++VarIndex;
                return Leaf(p);
            }
            m = MsrList->GetMsrByName(rest);
            if (!m) m = named;
        }
    }
    if (!m) return nullptr;

    if (m->IsFB()) {
        // An identifier takes dots in, so "T1.Q" is one token and is handled above. This case is
        // for a dot set apart, as in "T1 .Q"; the two reads go to "." and then to "Q".
        if (Lexer->IsNextTokenType(tkDotSeparator)) {
            Lexer->ReadNextToken();
            Lexer->ReadNextToken();
            TMsrParam& p = ParamOf(*m, Lexer->TokenText);
            ++VarIndex;
            return Leaf(p);
        }
        // A structure is a value by itself and becomes a leaf; another block is left to
        // fb_invocation with its name still current.
        if (m->MemberType == etTypeStructure) {
            ++VarIndex;
            return Leaf(*m);
        }
        return nullptr;  // a block call
    }
    if (Lexer->IsNextTokenType(tkOpenParan)) return nullptr;  // a call

    if (m->StorageType == ioExternal) {
        const std::int32_t k = MsrList->GetNextLocalVarKey();
        const TDataType e = Str2DataType(elementType);
        const bool structured = e == dtEnum || e == dtString || e == dtStruct || e == dtArray;
        // An element of enum, string, structure or array type is entered under the array's own
        // name, with the element's type; for the simple types no entry is made.
        if (!elementType.empty() && (m->MemberType == etNotSpecified ||
                                     (m->MemberType == etInstanceStructure && structured))) {
            if (e == dtEnum || e == dtString || e == dtStruct)
                MsrList->AddMsr(m->Name, "", "", m->Comment, m->Measurement, ioExternal, e,
                                elementType, k, MsrList->MemberType);
            else if (e == dtArray)
                MsrList->AddMsr(m->Name, "", "", "One variable of: " + m->Comment,
                                m->Measurement, ioExternal, e, elementType, k,
                                MsrList->MemberType);
        }
        // Looked up again by name, so the leaf stands for the entry the list finds, which need not
        // be the one just added.
        TMsr& first = *MsrList->GetMsrByName(m->Name);
        VarKeys->Add(k);
        ++VarIndex;
        return Leaf(first);
    }

    // Structured Text writes an element or a bit of an array as a variable
    // of its own, named as written.
    const TLanguage language = Globals().ProjectLanguage;
    if (LanguageFacts(language).ArrayElementsAsVariables() && m->DataType == dtArray) {
        const std::int32_t k = MsrList->GetNextLocalVarKey();
        std::string n;
        const std::size_t close = t.find(']');
        // "Arr[3].X5" contains "].X" and is entered as a BOOL. In "Arr[3]" the brackets stand at 3
        // and 5 of six characters, so the closing one ends the text and the element's own type is
        // used. The whole array "Arr" has no bracket and leaves n empty.
        if (t.find("].X") != std::string::npos) {
            MsrList->AddMsr(t, "", "", "Bitzugriff", "Bitzugriff", ioLocalStatic, dtBOOL, "BOOL",
                            k, etNotSpecified);
            n = t;
        } else if (bracket < close && close == t.size() - 1) {
            MsrList->AddMsr(t, "", "", "One variable of: " + m->Comment, "", ioLocalStatic,
                            Str2DataType(elementType), elementType, k, etNotSpecified);
            n = t;
        }
        if (TMsr* element = n.empty() ? nullptr : MsrList->GetMsrByName(n)) {
            VarKeys->Add(k);
            ++VarIndex;
            return Leaf(*element);
        }
        // No element variable came of it, as for the whole array: the key taken above is given
        // back and the array goes on as a plain variable.
        --MsrList->LocalVarKey;
    }

    // The plain variable against the key the caller expects here.
    if (VarKeys->Count() <= VarIndex)
        Raise(Format("Variableskey of %d not found! Check Formula before BUILD, resp: Is "
                     "variable \"%s\" valid?",
                     m->VarKey, m->Name));
    // A different key is no error, it is added to the list: with the keys 7 and 9, VarIndex 1 and
    // a variable of key 12, the list gains 12 and VarIndex becomes 2.
    if (VarKeys->GetValue(VarIndex) != m->VarKey) VarKeys->Add(m->VarKey);
    ++VarIndex;
    return Leaf(*m);
}

// --- Formula text ------------------------------------------------------------

std::string PrepareFormula(const std::string& formula) {
    // Text behind the last ";" is cut off; a formula without any ";" becomes empty.
    const std::size_t last = formula.rfind(';');
    if (last == std::string::npos) return std::string();
    std::string text = formula.substr(0, last + 1);
    std::size_t from = 0;
    for (std::size_t open; (open = text.find("(*", from)) != std::string::npos;) {
        // The search starts behind the opener, so "(*)" does not count as a complete comment.
        const std::size_t close = text.find("*)", open + 2);
        if (close == std::string::npos) {
            // Also reached when the last ";" lies inside a comment: "A := 1; (* a; b *)" was cut
            // to "A := 1; (* a;" and now becomes "A := 1; ", whose trailing blank AtEnd accepts.
            text.erase(open);
            break;
        }
        // From "((* a *)* b *)" this leaves "(* b *)", which the next round removes as well.
        text.erase(open, close + 2 - open);
        // The join may form a new opener with the character before it.
        from = open > 0 ? open - 1 : 0;
    }
    return text;
}

void AddFormulaToStatementList(const std::string& formula, TMsrList& list, TIntegerList& varKeys,
                               TStatementList& target) {
    TParser_IEC_1131_ST parser(PrepareFormula(formula), list, varKeys);
    std::unique_ptr<TStatementList> statements = parser.Formula();
    // Moved only after the whole formula was read, so a raise while parsing leaves target as it
    // was. Variables and keys entered on the way stay in list and varKeys.
    for (auto& statement : statements->Statements) target.Add(std::move(statement));
}

// The list's own entry: its formulas are parsed against it.
void TMsrList::AddToStatementList(const std::string& formula, TIntegerList& varKeys,
                                  TStatementList& target) {
    AddFormulaToStatementList(formula, *this, varKeys, target);
}

}  // namespace zelk
