#pragma once
// Parser of the Structured Text formula language: a recursive descent over
// the tokens of TLexer_IEC_1131_ST that turns one formula of a member into
// expression trees, binding every name to the member's variable list.
// Literals become new constant variables of the list; the plain variables the
// formula names are checked against the var keys the caller expects.
//
// Every node is held by a unique_ptr from the moment it is built, so an
// error anywhere frees what was built so far. The recursion is bounded
// (MaxNestingDepth): deeper brackets or statements are a parse error.

#include "shared/domain_enums.h"
#include "shared/exception.h"
#include "statemachine/formula_lexer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

class TAriFunction;
class TAssignmentStatement;
class TExpression;
class TForStatement;
class TFunctionBlock;
class TIfStatement;
class TIntegerList;
class TMsr;
class TMsrList;
class TStatement;
class TStatementList;

// A formula that does not follow the grammar. The message names the formula
// and the token the parser stood at.
class EParseException : public Exception {
public:
    EParseException(const std::string& message, const std::string& text,
                    const std::string& tokenText, TLexerTokenType tokenType,
                    std::int32_t position);

    std::int32_t Position;  // lexer position
    std::string TokenText;  // the current token
    std::string Text;       // the formula
    TLexerTokenType TokenType;
};

class TParser_IEC_1131_ST {
public:
    // Levels of brackets, calls and nested statements a formula may use, and
    // the height an expression tree may reach; deeper is a parse error.
    static constexpr std::int32_t MaxNestingDepth = 256;
    static constexpr std::int32_t MaxTreeHeight = 4096;

    // Reads the first token at once: an empty formula raises the lexer's
    // end-of-code error. The list and the var keys are not owned; the parser
    // adds variables to the list and appends to the keys.
    TParser_IEC_1131_ST(const std::string& formula, TMsrList& list, TIntegerList& varKeys);
    ~TParser_IEC_1131_ST();
    TParser_IEC_1131_ST(const TParser_IEC_1131_ST&) = delete;
    TParser_IEC_1131_ST& operator=(const TParser_IEC_1131_ST&) = delete;

    // The statements of the whole formula: a Statement_list that has to end
    // at the formula's final ";". A keyword that closes no open statement (a
    // stray END_IF, ELSE, ELSIF or END_FOR) ends the list early; it is a parse
    // error naming that keyword, so no text after it is dropped unseen.
    std::unique_ptr<TStatementList> Formula();
    // Statements. Statement_list reads statements until one of ELSIF, ELSE,
    // END_IF, END_FOR or the formula's final ";" ends the list.
    std::unique_ptr<TStatementList> Statement_list();
    // nullptr where the list ends.
    std::unique_ptr<TStatement> Statement();
    // nullptr when the token names no variable, or names one without ":="
    // before a ";" or a ")".
    std::unique_ptr<TAssignmentStatement> Assignmnent_statement();
    // IF or ELSIF up to its END_IF; an ELSIF part holds the rest of the chain.
    std::unique_ptr<TIfStatement> If_Statement();
    std::unique_ptr<TForStatement> for_Statement();
    std::unique_ptr<TStatement> exit_Statement();
    // A block call or a return; raises when it is neither.
    std::unique_ptr<TStatement> Subprogramm_control_statement();
    // The call of a block variable with its parameters; function receives
    // the call as a function node. nullptr, with nothing consumed, when the
    // token names no block variable.
    std::unique_ptr<TFunctionBlock> fb_invocation(std::unique_ptr<TAriFunction>& function);
    // "RETURN", or a declared variable written as a call "X()".
    std::unique_ptr<TStatement> fb_return();
    // One actual parameter of a standard function call, by name or position.
    void param_assignment(TAriFunction& function);
    // One actual parameter of a block call, "name := value" or "name => target".
    void param_assignment(TFunctionBlock& block);

    // Expressions, from the lowest precedence (OR) to the highest (**); each
    // binary level is left-associative.
    std::unique_ptr<TExpression> Expression();
    std::unique_ptr<TExpression> Xor_expression();
    std::unique_ptr<TExpression> And_expression();
    std::unique_ptr<TExpression> Comparison();     // "=", "<>"
    std::unique_ptr<TExpression> Equ_expression(); // "<", "<=", ">", ">="
    std::unique_ptr<TExpression> Add_expression();
    std::unique_ptr<TExpression> Term();
    std::unique_ptr<TExpression> Power_expression();
    std::unique_ptr<TExpression> Unary_expression();
    std::unique_ptr<TExpression> Primary_expression();
    // A literal or a named constant of the list; nullptr when the token is
    // none.
    std::unique_ptr<TExpression> Constant();
    // A leaf over a variable of the list; nullptr when the token names none
    // (or names a call).
    std::unique_ptr<TExpression> Variable();
    // A call of a standard function (name in any letter case), its
    // parameters not yet bound; nullptr for another token.
    std::unique_ptr<TAriFunction> StdFunction_name();

    // Number of variable names read so far: the index of the next expected
    // key in VarKeys.
    std::int32_t VarIndex = 0;
    TIntegerList* VarKeys;  // not owned
    TMsrList* MsrList;      // not owned
    std::unique_ptr<TLexer_IEC_1131_ST> Lexer;

private:
    class TDepthGuard;
    using TLevel = std::unique_ptr<TExpression> (TParser_IEC_1131_ST::*)();

    // Raises EParseException with the lexer's current state.
    [[noreturn]] void Raise(const std::string& message) const;
    // One left-associative level: operands of the next level joined by the
    // operators of the token type.
    std::unique_ptr<TExpression> BinaryLevel(TLexerTokenType operatorToken, TLevel operand);
    // Records the height of the tree just built; raises when it is too high.
    void SetHeight(std::int32_t height);
    std::unique_ptr<TExpression> StringLiteral();
    // A number, typed ("INT#5") or not, with the sign given in front of its
    // text and value; nullptr when the token starts none.
    std::unique_ptr<TExpression> NumberLiteral(const std::string& sign);
    std::unique_ptr<TExpression> NumericLiteral(const std::string& name, const std::string& value,
                                                TDataType dataType);
    // A leaf over the variable; the token is consumed.
    std::unique_ptr<TExpression> Leaf(TMsr& msr);
    // Only blanks are left after the current token.
    bool AtEnd() const;

    std::int32_t FDepth = 0;   // recursion levels entered
    std::int32_t FHeight = 0;  // height of the expression returned last
};

// Parses a formula of a member (Formula) and appends its statements, in
// order, to the target (the entry behind TMsrList::AddToStatementList). The
// text is first prepared by PrepareFormula; an empty result raises the
// lexer's end-of-code error. Errors pass to the caller unchanged; the target
// is left as it was, while variables already added to the list (literals,
// elements) stay there.
void AddFormulaToStatementList(const std::string& formula, TMsrList& list, TIntegerList& varKeys,
                               TStatementList& target);

// The text the parser reads from a formula: everything after its last ";" is
// cut off (no ";" leaves nothing), then every comment "(* ... *)" is removed
// (an unclosed one up to the end). Comments do not nest.
std::string PrepareFormula(const std::string& formula);

}  // namespace zelk
