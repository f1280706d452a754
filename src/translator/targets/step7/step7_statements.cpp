// Statements in STEP 7: assignments, IF chains with conditional jumps, FOR
// loops counted down by LOOP, EXIT.

#include "translator/targets/step7/step7_writer.h"

#include "shared/format.h"
#include "statemachine/binary_operator.h"
#include "statemachine/operand.h"
#include "statemachine/statements.h"

#include <cstdlib>

namespace zelk {

namespace {

TMsr& TargetOf(const TBinaryOperator& assignment) {
    const auto* target = dynamic_cast<const TAriVariable*>(assignment.LeftNode.get());
    if (!target || !target->Msr)
        throw Exception(Format("internal error: \"%s\" assigns no variable.",
                               assignment.GetFormula(std::string())));
    return *target->Msr;
}

// The text of a loop's final value or step: a literal's value, else the
// expression.
std::string ValueText(const TExpression& bound) {
    const std::string literal = TStep7::LiteralText(bound);
    return literal.empty() ? bound.GetFormula(std::string()) : literal;
}

}  // namespace

void TStep7::WriteAssignmentStatement(TAssignmentStatement& statement) {
    TBinaryOperator& assignment = *statement.Assignment;
    TExpression& value = *assignment.RightNode;
    TMsr& target = TargetOf(assignment);
    WriteOperand(value, assignment.GetDataType());
    if (assignment.RightConversion.size() > 1 && value.GetDataType() != dtANY)
        WriteAriDataTypeConversion(assignment.RightConversion);
    Ausgabe("", assignment.GetFormula(std::string()), true, false);
    AusgabeBef(assignment.GetDataType() == dtBOOL ? _EQ_ : _EQByte_, target);
}

void TStep7::WriteIfStatement(TIfStatement& statement) {
    if (!statement.Condition) throw Exception("internal error: an IF without condition.");
    WriteAriNode(*statement.Condition);
    const bool otherwise = statement.ElsIf || statement.ElseBranch;
    AusgabeBef(_JPN_, otherwise ? statement.GetElseLabel() : statement.Name, "");
    if (statement.Branch) WriteStatementList(*statement.Branch);
    if (otherwise) {
        // A THEN part that ends with the jump of an EXIT needs no jump to the end.
        if (ExitJumpWritten)
            ExitJumpWritten = false;
        else
            AusgabeBef(_JP_, statement.Name, "");
        AusgabeLabel(statement.GetElseLabel());
        if (statement.ElsIf) WriteIfStatement(*statement.ElsIf);
        if (statement.ElseBranch) WriteStatementList(*statement.ElseBranch);
    }
    AusgabeLabel(statement.Name.empty() ? statement.GetElseLabel() : statement.Name);
}

// The loop variable counts down from the start value: LOOP decrements it
// and jumps back while it is not 0, so the body runs for start .. 1.
void TStep7::WriteForStatement(TForStatement& statement) {
    if (!statement.Init || !statement.Limit)
        throw Exception("internal error: a FOR loop without start or final value.");
    TBinaryOperator& init = *statement.Init->Assignment;
    TMsr& variable = TargetOf(init);
    TExpression& start = *init.RightNode;
    const std::string final = ValueText(*statement.Limit);
    std::int32_t finalValue = -1;
    if (!TryStrToInt(final, finalValue) || (finalValue != 0 && finalValue != 1))
        throw Exception("With regard of the FOR .. TO.. expression\n\rFOR  " + variable.Name +
                        " := " + start.GetFormula(std::string()) + "  TO  " + final +
                        "\n\rthe final value must be 0 or 1!!");
    // LOOP takes one step; DEC takes the rest, at most 255.
    std::int32_t step = 0;
    if (statement.Step) {
        const std::string text = ValueText(*statement.Step);
        if (!TryStrToInt(text, step) || step == 0 || std::abs(step) > 256)
            throw Exception(
                Format("The step \"%s\" of the FOR loop over \"%s\" must be an "
                       "integer from 1 to 256 or -256 to -1 in STEP 7.",
                       text, variable.Name));
    }

    WriteOperand(start, variable.DataType);
    if (init.RightConversion.size() > 1 && start.GetDataType() != dtANY)
        WriteAriDataTypeConversion(init.RightConversion);
    const std::string loop = statement.GetForLabel();
    AusgabeLabel(loop);
    AusgabeBef(_EQByte_, variable);
    if (statement.Body) WriteStatementList(*statement.Body);
    AusgabeBef(_LW16_, variable);
    if (statement.Step) Ausgabe(Format("DEC  %d", std::abs(step) - 1), "", true, true);
    Ausgabe("LOOP  " + loop, "", true, true);
    // An EXIT in the body jumps to the label behind the loop.
    if (const std::size_t minus = statement.Name.find('-'); minus != std::string::npos) {
        AusgabeLabel("B" + statement.Name.substr(minus + 1));
        Ausgabe(Bef(_CLEAR_AKKU_), "EXIT Label", true, true);
    }
}

void TStep7::WriteExitStatement(TExitStatement& statement) {
    AusgabeBef(_JP_, "B" + statement.GetEXITLabel(), "EXIT");
    ExitJumpWritten = true;
}

}  // namespace zelk
