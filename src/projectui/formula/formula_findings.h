#pragma once
// What the formula editor tells the engineer when it refuses a formula:
// what a formula of each kind expects at its place, and what the statement
// model found, said in the engineer's terms. A finding names the word it
// stood at and what it wanted there; the parser's own wording for its inner
// states ("Internal error: ...") and the statement text the build wraps
// around a formula never reach the engineer.

#include "shared/domain_enums.h"

#include <exception>
#include <string>

namespace zelk {

// What a formula of the kind expects: a comparison one condition, a
// calculation statements, the body of a function statements that give the
// function's result to its output variable named like the function, the
// body of a foreign FB statements. memberType and memberName are those of
// the member the formula belongs to.
std::string FormulaExpects(TFormulaType kind, TMemberType memberType,
                           const std::string& memberName);

// The finding of an error met while a member's formulas were parsed (a
// parse, lexer or typing error, or any other), without its inner wording.
std::string FormulaFinding(const std::exception& error);

// Whether the error was met in the formula of this text, rather than in
// another formula of the same member. Errors that carry no statement text
// count as the formula's own.
bool FindingInFormula(const std::exception& error, const std::string& formula);

// The refusal of a formula whose member's formulas raised the error: the
// finding, what the formula's kind expects, and, when the error belongs to
// another formula of the member, that formula's text.
std::string FormulaRefusal(const std::exception& error, const std::string& formula,
                           TFormulaType kind, TMemberType memberType,
                           const std::string& memberName);

}  // namespace zelk
