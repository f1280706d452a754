// Expressions in STEP 7: operands loaded into the accumulators or combined
// in the result of logic operation, type changes in accumulator 1, the
// operators and the standard functions.

#include "translator/targets/step7/step7_writer.h"

#include "shared/format.h"
#include "shared/operator_kinds.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/binary_operator.h"
#include "statemachine/msr_list.h"
#include "statemachine/std_functions.h"
#include "translator/targets/step7/step7_operands.h"

namespace zelk {

namespace {

// A leaf over a variable of the member (not a constant, not a call's value).
TAriVariable* VariableLeaf(TExpression& node) {
    // A function's return value is derived from the same leaf class, so it needs the extra test.
    // Callers rely on Msr being set whenever the result is not nullptr, and they use the leaf as a
    // direct operand of a bit instruction.
    auto* leaf = dynamic_cast<TAriVariable*>(&node);
    if (!leaf || !leaf->Msr || node.NodeType != ndVariable ||
        dynamic_cast<TAriFunctionReturn*>(&node))
        return nullptr;
    return leaf;
}

// Such a literal has no type of its own yet. The place where it is used decides how it is written,
// so it is never converted afterwards.
bool IsUntypedLiteral(const TExpression& node) {
    return node.NodeType == ndLiteral && node.GetDataType() == dtANY;
}

[[noreturn]] void NoInstruction(TOperators op, TDataType dataType) {
    // Being noreturn, this can close a switch branch without a return or break behind it.
    throw Exception(Format("STEP 7 has no instruction for \"%s\" on %s.", OperatorText(op),
                           DataTypeText(dataType)));
}

// The word logic and complement of 16 or 32 bits.
std::string WordLogic(TOperators op, bool doubleWord) {
    // The default stands for the complement, so callers must pass only opAND, opOR, opXOR or
    // opNOT. Another operator would silently come out as INVI or INVD.
    switch (op) {
    case opAND: return doubleWord ? "UD" : "UW";
    case opOR: return doubleWord ? "OD" : "OW";
    case opXOR: return doubleWord ? "XOD" : "XOW";
    default: return doubleWord ? "INVD" : "INVI";  // opNOT
    }
}

std::string ComparisonText(TOperators op) {
    // Here too the default is a real result, "<>", so only comparison operators may be passed in.
    switch (op) {
    case opLT: return "<";
    case opGT: return ">";
    case opEQ: return "==";
    case opLTEQ: return "<=";
    case opGTEQ: return ">=";
    default: return "<>";
    }
}

}  // namespace

// ---------------------------------------------------------------- accumulator

void TStep7::ArithmeticAccu1(TOperators op, TDataType dataType) {
    auto write = [this](const std::string& text, const std::string& comment = std::string()) {
        Ausgabe(text, comment, true, true);
    };
    if (op == opNoOperator) return;

    // Bit strings: the word logic, comparison and complement instructions.
    if (dataType == dtBYTE || dataType == dtWORD || dataType == dtDWORD) {
        // BYTE and WORD share the 16-bit instructions, DWORD takes the 32-bit ones. Only equality,
        // inequality and the word logic exist for bit strings; arithmetic and ordering end in
        // NoInstruction.
        const bool doubleWord = dataType == dtDWORD;
        switch (op) {
        case opEQ:
        case opNOTEQ: write(ComparisonText(op) + (doubleWord ? "D" : "I")); return;
        case opAND:
        case opOR:
        case opXOR:
        case opNOT: write(WordLogic(op, doubleWord)); return;
        default: NoInstruction(op, dataType);
        }
    }

    char suffix = 0;
    // The suffix selects the width and number format of the instruction: opPLUS gives "+I", "+D"
    // or "+R". TIME is a 32-bit count of milliseconds and is calculated like a DINT. An operation
    // on untyped operands is done in double integers too.
    switch (dataType) {
    case dtSINT:
    case dtINT: suffix = 'I'; break;
    case dtANY:
    case dtDINT:
    case dtTIME: suffix = 'D'; break;
    case dtREAL: suffix = 'R'; break;
    default:
        throw Exception(Format("Internal error: DataType not supported for arithmetic: \"%s\"",
                               DataTypeText(dataType)));
    }
    const std::string s(1, suffix);
    const bool real = suffix == 'R';
    switch (op) {
    case opLT:
    case opGT:
    case opEQ:
    case opLTEQ:
    case opGTEQ:
    case opNOTEQ: write(ComparisonText(op) + s); return;
    case opPLUS: write("+" + s); return;
    case opMINUS: write("-" + s); return;
    case opMULTIPLY: write("*" + s); return;
    case opDIVIDE: write("/" + s); return;
    case opMODULO:
        if (real) NoInstruction(op, dataType);
        if (suffix == 'I') {
            // MOD divides double integers: both INT operands are widened.
            write("ITD", "MOD on INT: divisor to DINT");
            write("TAK");
            // After the first swap the dividend is in accumulator 1 and can be widened; the second
            // swap restores the order MOD needs. For 17 MOD 5 accumulator 2 holds 17 and
            // accumulator 1 holds 5, and the remainder 2 is left in accumulator 1. It is smaller
            // than the divisor in size and so fits an INT again.
            write("ITD", "dividend to DINT");
            write("TAK");
        }
        write("MOD");
        return;
    case opAND:
    case opOR:
    case opXOR:
    case opNOT:
        if (real) NoInstruction(op, dataType);
        write(WordLogic(op, suffix == 'D'));
        return;
    case opPOWER:
        // x ** y = EXP(y * LN(x)) on REAL operands.
        write("TAK");
        // The swap has put x into accumulator 1, and LN works there without touching y in
        // accumulator 2. For 2 ** 3 this gives LN 0.693, times 3 is 2.079, and EXP returns about
        // 8. As LN is defined for positive numbers only, x has to be greater than 0.
        write("LN");
        write("*R");
        write("EXP");
        return;
    case opNeg: write("NEG" + s); return;
    case opAssign:
        throw Exception("internal error: an assignment is no operation of the accumulators.");
    default:
        throw Exception(Format("Internal error: DataType not supported for arithmetic: \"%s\"",
                               DataTypeText(dataType)));
    }
}

void TStep7::ChangeDatatypeInAkku1(TDataType from, TDataType to) {
    auto write = [this](const std::string& text, const std::string& comment = std::string()) {
        Ausgabe(text, comment, true, true);
    };
    // TIME and DINT share one 32-bit representation, so as targets they are handled alike.
    const bool toDint = to == dtDINT || to == dtTIME;
    switch (from) {
    case dtBYTE:
        if (to == dtBOOL) {
            // The shift moves bit 0 into status bit A1. CLR then starts a new logic chain without
            // touching A1, and the check for "<>0" turns it into the result of logic operation.
            // Only bit 0 counts: 16#03 gives TRUE, 16#02 gives FALSE.
            write("SRW    1", "Change from Byte to Bool");
            write("CLR");
            write("U     <>0");
            return;
        }
        if (to == dtWORD) return write("UW   W#16#FF", "Change from BYTE to WORD");
        break;
    case dtWORD:
        // The mask keeps the low byte and clears the rest of the accumulator: 16#1234 becomes
        // 16#34.
        if (to == dtBYTE) return write("UD   DW#16#FF");
        if (to == dtDWORD) return write("UD   DW#16#FFFF", "Change from WORD to DWORD");
        break;
    case dtDWORD:
        if (to == dtWORD) return write("UD   DW#16#FFFF", "Change from DWORD to WORD");
        break;
    case dtSINT:
        // A SINT is loaded as a bare byte, so its sign must be extended before anything else. The
        // way to REAL then leads through INT and DINT, because DTR reads a double integer.
        // Unsupported targets leave before any instruction is written.
        if (to != dtINT && !toDint && to != dtREAL) break;
        SintToInt();
        if (to == dtINT) return;
        write("ITD", "INT TO DINT");
        if (to == dtREAL) write("DTR", "DINT TO REAL");
        return;
    case dtINT:
        if (to == dtWORD) return;
        // Only the low byte is kept, so -1 (16#FFFF) becomes 16#00FF. SintToInt restores the sign
        // when the value is widened again.
        if (to == dtSINT) return write("UW    W#16#00FF", "INT TO SINT");
        if (to == dtBCD) return write("ITB", "INT TO BCD");
        if (!toDint && to != dtREAL) break;
        write("ITD", "INT TO DINT");
        if (to == dtREAL) write("DTR", "DINT TO REAL");
        return;
    case dtDINT:
    case dtTIME:
        // The 32 bits mean the same or are merely read differently, so no instruction is needed.
        if (to == dtDWORD || toDint) return;
        // The high word is dropped: 70000 is 16#00011170 and leaves 16#1170, which is 4464. A
        // negative value in the INT range keeps its pattern in the low word, and the INT
        // instructions read only that word.
        if (to == dtINT) return write("UD    DW#16#0000FFFF", "DINT TO INT");
        if (to == dtBCD) return write("DTB", "DINT TO BCD");
        if (to == dtREAL) return write("DTR", "DINT TO REAL");
        break;
    case dtREAL:
        // REAL leads only to DINT or TIME here. To reach INT, a conversion list has to name DINT
        // as a step in between.
        if (toDint) return write("RND", "round REAL to DINT");
        break;
    case dtBCD: return;
    default: break;
    }
    throw Exception(
        Format("Cannot change DataType form %s to %s", DataTypeText(from), DataTypeText(to)));
}

// The sign bit of the SINT decides: a negative value gets its high byte
// filled with ones. Only accumulator 1 is used, so a left operand waiting in
// accumulator 2 stays, and the status bits of a logic chain stay as they
// were (the last label is completed with NOP).
void TStep7::SintToInt() {
    // Two numbers are taken from the counter for each expansion, so the jump labels stay distinct
    // when several SINT operands are converted one after the other.
    const std::string positive = Format("C%d", LabelCounter);
    const std::string done = Format("C%d", LabelCounter + 1);
    LabelCounter += 2;
    // Rotating right by 8 makes bit 7, the sign, the last bit moved, and the controller copies
    // that bit into A1. SPZ tests the status bits, not the result of logic operation. For -5,
    // stored as 16#FB, A1 is 1, there is no jump, and after rotating back the OW gives 16#FFFB.
    // For 5 the jump is taken and the value is only rotated back.
    Ausgabe("RRD  8", "Beginn SintToInt: 8. Bit stellt A1", true, true);
    Ausgabe("SPZ  " + positive, "Bei A1=0 wird gesprungen - POSIT. WERT", true, true);
    Ausgabe("RLD  8", "Shortint wieder auf 1.Byte von Akk1", true, true);
    Ausgabe("OW   W#16#FF00", "Auff\xFCllen mit Einsen: negat. Int-Wert auf Akk1", true, true);
    Ausgabe("SPA  " + done, "Sprung bei negat. Wert", true, true);
    AusgabeLabel(positive);
    Ausgabe("RLD 8", "Der posit. Wert wieder auf letztem Byte Akk1", true, true);
    AusgabeLabel(done);
    Ausgabe("NOP 0", "Ende SintToInt", true, true);
}

void TStep7::WriteAriDataTypeConversion(const TConversionVector& conversion) {
    // The list names the types in the order they are passed through. SINT, INT, REAL gives two
    // steps, SINT to INT and INT to REAL. A list with one entry or none writes nothing.
    for (std::size_t i = 1; i < conversion.size(); ++i)
        ChangeDatatypeInAkku1(conversion[i - 1], conversion[i]);
}

// ---------------------------------------------------------------- operands

std::string TStep7::LiteralText(const TExpression& expression) {
    // A negative number arrives as a minus operator over a literal, so both shapes are recognised.
    // Empty text means that the value is not known while translating.
    if (expression.NodeType == ndLiteral) return expression.Value;
    if (const auto* negated = dynamic_cast<const TUnaryOperator*>(&expression);
        negated && negated->Operator == opMINUS && negated->Operand->NodeType == ndLiteral)
        return "-" + negated->Operand->Value;
    return std::string();
}

std::string TStep7::UntypedLiteralText(const TExpression& literal, TDataType usedAs) {
    const std::string& value = literal.Value;
    switch (usedAs) {
    case dtANY:
    case dtNotSpecified: return value;
    // Only 0 and 1 can stand for a BOOL; any other number is refused rather than taken as TRUE.
    case dtBOOL:
        if (value == "0") return "FALSE";
        if (value == "1") return "TRUE";
        throw Exception(Format("The value \"%s\" is no BOOL value.", value));
    case dtREAL:
        // Without a decimal point STEP 7 would load an integer.
        return value.find_first_of(".eE") == std::string::npos ? value + ".0" : value;
    default: return TStep7Operands::Step7Literal(usedAs, value, literal.Name, false);
    }
}

void TStep7::WriteOperand(TExpression& operand, TDataType usedAs) {
    // Only an untyped literal with a known target type needs the special handling below.
    // Everything else, including a literal whose use is still open, is written by the general node
    // writer.
    if (!IsUntypedLiteral(operand) || usedAs == dtANY || usedAs == dtNotSpecified) {
        WriteAriNode(operand);
    } else if (usedAs == dtBOOL) {
        const bool set = UntypedLiteralText(operand, usedAs) == "TRUE";
        // A BOOL constant does not go into an accumulator; it sets or clears the result of logic
        // operation directly.
        Ausgabe(Bef(set ? _SET_AKKU_ : _CLEAR_AKKU_), set ? "Set VKE" : "Reset VKE", true, true);
    } else {
        // As the operand writer loads a constant.
        Ausgabe(Format("%s    %s", Bef(_LW16_), UntypedLiteralText(operand, usedAs)), "", true,
                true);
    }
}

void TStep7::WriteAriVariable(TAriVariable& node) {
    if (!node.Msr) throw Exception("internal error");
    TMsr& variable = *node.Msr;
    if (const auto* param = dynamic_cast<const TMsrParam*>(&variable)) {
        // A timer output is the timer bit; the BOOL outputs of a counter read
        // it with UN; a derived block's outputs are loaded as they are.
        if (variable.DataType != dtBOOL)
            AusgabeBef(_LW16_, variable);
        else if (param->Owner && param->Owner->DataType == dtCTUD)
            AusgabeBef(_NLOAD_, variable);
        else
            AusgabeBef(_LOAD_, variable);
        return;
    }
    if (variable.DataType != dtBOOL) {
        AusgabeBef(_LW16_, variable);
        return;
    }
    // A bit instruction takes no constant as its operand, so a constant BOOL is turned into
    // setting or clearing the result of logic operation. An initial value that is none of these
    // four texts falls through to the ordinary load.
    if (variable.StorageType == ioConstant) {
        const std::string value = UpperCase(variable.InitialValue());
        if (value == "0" || value == "FALSE")
            return Ausgabe(Bef(_CLEAR_AKKU_), "Reset VKE", true, true);
        if (value == "1" || value == "TRUE") return Ausgabe(Bef(_SET_AKKU_), "Set VKE", true, true);
    }
    AusgabeBef(_LOAD_, variable);
}

void TStep7::WriteAriVariable(TAriFunctionReturn& node) {
    // The node's name holds the entire call as text, parameter list included, and
    // WriteCallFunction takes it apart.
    WriteCallFunction(DeleteSpace(node.Name));
}

// ---------------------------------------------------------------- operators

void TStep7::ConvertOperand(const TExpression& operand, const TConversionVector& conversion,
                            TDataType operationType, bool toReal) {
    // The variable current follows the type accumulator 1 holds after each step, so that the
    // closing step to REAL starts from the right type.
    TDataType current = operand.GetDataType();
    if (IsUntypedLiteral(operand)) {
        current = operationType;  // written in the operation's type already
    } else if (conversion.size() > 1 && current == conversion.front()) {
        // The prepared list applies only if it begins with the operand's actual type. Its steps
        // are then written in order, and the last entry is the type that results.
        WriteAriDataTypeConversion(conversion);
        current = conversion.back();
    } else if (!conversion.empty() && current != conversion.front() && current != operationType) {
        // The list expects another starting type than the operand has, so its steps would misread
        // the accumulator. The operand is converted straight to the operation's type instead.
        ChangeDatatypeInAkku1(current, operationType);
        current = operationType;
    }
    // A power needs REAL on both sides even where no conversion was prepared: an INT exponent with
    // an empty list passes the branches above untouched and gets its ITD and DTR here.
    if (toReal && current != dtREAL) ChangeDatatypeInAkku1(current, dtREAL);
}

void TStep7::WriteBinaryOperator(TBinaryOperator& node) {
    TExpression& left = *node.LeftNode;
    TExpression& right = *node.RightNode;
    // Two BOOL operands are linked in the result of logic operation. All other pairs, comparisons
    // of numbers included, go through the accumulators.
    if (left.GetDataType() == dtBOOL && right.GetDataType() == dtBOOL) {
        WriteBOOLOperator(node);
        return;
    }
    // A comparison is carried out in its operands' type; a power on REAL.
    const bool power = node.Operator == opPOWER;
    // The node type of a comparison describes its BOOL result and says nothing about the width to
    // compare in, hence the separate operand type. Two INT operands compared with opLT have to
    // give "<I".
    const TDataType operationType = power                         ? dtREAL
                                    : IsComparison(node.Operator) ? node.OperandType
                                                                  : node.GetDataType();
    // The left operand is loaded and converted completely before the right one, as conversions
    // work on accumulator 1 only. Loading the right operand then pushes the left one into
    // accumulator 2, where subtraction, division and ordered comparisons expect it: 7 - 2 has 7 in
    // accumulator 2 and 2 in accumulator 1.
    WriteOperand(left, operationType);
    ConvertOperand(left, node.LeftConversion, operationType, power);
    WriteOperand(right, operationType);
    ConvertOperand(right, node.RightConversion, operationType, power);
    ArithmeticAccu1(node.Operator, operationType);
}

void TStep7::WriteBoolOperand(TExpression& operand, const std::string& mnemonic, bool negate) {
    TExpression* node = &operand;
    // A NOT directly over a variable is merged into the instruction by flipping the flag. With
    // negate already set the two cancel out, so NOT a under a negated "X" is written as plain "X
    // a".
    if (auto* unary = dynamic_cast<TUnaryOperator*>(node);
        unary && unary->Operator == opNOT && VariableLeaf(*unary->Operand)) {
        negate = !negate;
        node = unary->Operand.get();
    }
    if (TAriVariable* leaf = VariableLeaf(*node)) {
        Ausgabe(mnemonic + (negate ? "N" : ""), *leaf->Msr);
        return;
    }
    if (node->NodeType == ndLiteral) {
        // A constant that does not change the result is left out; STEP 7 has
        // no operand for one that does.
        const std::string value = UpperCase(node->Value);
        // The constant is first combined with the negation. The neutral value is TRUE for "U",
        // since a AND TRUE is a, and FALSE for "O" and "X". So a OR FALSE writes only a, whereas a
        // OR TRUE is refused.
        const bool set = (value == "1" || value == "TRUE") != negate;
        if (set == (mnemonic == "U")) return;
        throw Exception(
            Format("The constant \"%s\" decides the term in which it stands; "
                   "leave the term out of the formula for STEP 7.",
                   node->Name));
    }
    WriteAriNode(*node);
    if (negate) Ausgabe("NOT", "", true, true);
}

void TStep7::WriteBOOLOperator(TBinaryOperator& node) {
    TExpression& left = *node.LeftNode;
    TExpression& right = *node.RightNode;
    std::string mnemonic;
    switch (node.Operator) {
    case opAND: mnemonic = "U"; break;
    case opOR: mnemonic = "O"; break;
    // On single bits "not equal" and exclusive or have the same truth table, so they share the
    // mnemonic.
    case opNOTEQ:
    case opXOR: mnemonic = "X"; break;
    case opEQ:
        // A comparison with a constant on the right needs only one check of the left side: a =
        // TRUE reads a, a = FALSE reads it negated. No exclusive or is written.
        if (right.NodeType == ndLiteral) {
            const std::string value = UpperCase(right.Value);
            if (value == "FALSE" || value == "0")
                WriteBoolOperand(left, "U", true);
            else if (value == "TRUE" || value == "1")
                WriteBoolOperand(left, "U", false);
            else
                throw Exception(
                    Format("internal Error : \"Writing BOOL Operator (%s)\" not allowed!",
                           OperatorText(node.Operator)));
            return;
        }
        // a = b is a XOR NOT b.
        WriteBoolOperand(left, "X", false);
        // The negation sits on the right operand alone. With a = 1 and b = 1 the result is 1 XOR 0
        // = 1, with a = 1 and b = 0 it is 1 XOR 1 = 0. Negating both sides would give plain
        // inequality.
        WriteBoolOperand(right, "X", true);
        return;
    default:
        throw Exception(Format("internal Error : \"Writing BOOL Operator (%s)\" ",
                               OperatorText(node.Operator)));
    }
    WriteBoolOperand(left, mnemonic, false);
    WriteBoolOperand(right, mnemonic, false);
}

void TStep7::WriteUnaryOperator(TUnaryOperator& node) {
    TExpression& operand = *node.Operand;
    // Numbers and bit strings are changed in accumulator 1 after loading: a minus becomes NEGI,
    // NEGD or NEGR, and NOT becomes the complement of the word or double word.
    if (operand.GetDataType() != dtBOOL) {
        WriteAriNode(operand);
        if (node.Operator == opMINUS) ArithmeticAccu1(opNeg, node.GetDataType());
        if (node.Operator == opNOT) ArithmeticAccu1(opNOT, node.GetDataType());
        return;
    }
    if (node.Operator != opNOT) return;
    // A plain variable can be read negated in a single instruction. Other operands have to be
    // evaluated first, and NOT then inverts the result of logic operation.
    if (TAriVariable* leaf = VariableLeaf(operand)) {
        AusgabeBef(_NAND_, *leaf->Msr);
        return;
    }
    WriteAriNode(operand);
    Ausgabe("NOT", "", true, true);
}

// ---------------------------------------------------------------- standard functions

void TStep7::WriteAriFunction(TAriFunction& node) {
    const std::string display = strTIEC1131StdFct[node.StdFct];
    auto write = [this](const std::string& text, const std::string& comment = std::string()) {
        Ausgabe(text, comment, true, true);
    };
    // The first parameter, loaded in the type the function takes it in.
    auto writeFirst = [&](bool convert) {
        // The parameter object must exist, but it may be without an expression, which is reported
        // with the function's name.
        const TAriParam& first = *node.GetParams(0);
        if (!first.Expression)
            throw Exception(Format("The function \"%s\" has no argument.", node.Name));
        // A literal is written in the parameter's type at once, so running the conversion list
        // over it as well would convert it twice.
        WriteOperand(*first.Expression, first.GetDataType());
        if (convert && !IsUntypedLiteral(*first.Expression))
            WriteAriDataTypeConversion(first.Conversion);
    };

    switch (node.StdFct) {
    case fctUnknown:
        if (!WriteDerivedFC(&node))
            throw Exception(
                Format("Internal error: Sorry, we forgot to implement this feature in "
                       "S7 \"function %s\"",
                       node.Name));
        return;
    case fctABS: {
        // The value is loaded without its conversion list, and the parameter's own type then
        // selects the instructions.
        writeFirst(false);
        const TDataType t = node.GetParams(0)->GetDataType();
        if (t == dtREAL) return write("ABS");
        if (t != dtINT && t != dtDINT) return;
        // A value below 0 is negated.
        const std::string positive = Format("B%d", LabelCounter++);
        // Loading 0 pushes the value into accumulator 2, so the comparison asks whether the value
        // is at least 0.
        write("L    DW#16#0", " 0 Laden");
        ArithmeticAccu1(opGTEQ, t);
        // The swap brings the value back into accumulator 1 before the branch, because both paths
        // need it there, and it leaves the comparison result for SPB intact. For -7 the comparison
        // is false, the jump is not taken and the negation gives 7. For 7 the jump skips the
        // negation.
        write("TAK", " Akkus tauschen");
        write(Format("SPB %s", positive));
        ArithmeticAccu1(opNeg, t);
        AusgabeLabel(positive);
        // A label must stand before an instruction; this one has no effect of its own.
        write("NOP 1");
        return;
    }
    case fctLOG:
        writeFirst(true);
        write("LN");
        // The constant is the natural logarithm of 10, as log10(x) = ln(x) / ln(10). Loading it
        // pushes ln(x) into accumulator 2, where /R takes the dividend from. For 100 this is
        // 4.60517 / 2.302585 = 2.
        write("L    2.302585e+000");
        write("/R");
        return;
    case fctSQRT:
    case fctLN:
    case fctEXP:
    case fctSIN:
    case fctCOS:
    case fctTAN:
    case fctASIN:
    case fctACOS:
    case fctATAN:
    case fctTRUNC:
        writeFirst(true);
        // The name in the standard function table is written out as the instruction, so for this
        // group of functions the table entry must match the STEP 7 mnemonic exactly.
        write(display);
        return;
    case fctSHL:
    case fctSHR:
    case fctROR:
    case fctROL: {
        // The count goes to accumulator 2, the value to accumulator 1.
        const TAriParam& count = *node.GetParams(1);
        if (!count.Expression)
            throw Exception(Format("The function \"%s\" has no count N.", node.Name));
        // For a count that is not constant the text is empty, so the test for negative numbers
        // concerns constants only.
        const std::string constant = LiteralText(*count.Expression);
        std::int32_t n = 0;
        if (TryStrToInt(constant, n) && n < 0)
            throw Exception("The initial value of input \"N:=" + constant +
                            "\" must not be less than zero in the function " + display);
        // The count is loaded first, so that loading the value afterwards pushes it into
        // accumulator 2. Shift instructions written without a number read the count from there.
        WriteOperand(*count.Expression, dtINT);
        writeFirst(false);
        const bool rotate = node.StdFct == fctROR || node.StdFct == fctROL;
        std::string width;
        switch (node.GetDataType()) {
        case dtBYTE:
        case dtSINT: throw Exception("Byte shift/rotate not supported by hardware");
        case dtWORD:
        case dtINT:
            // STEP 7 rotates only the whole 32-bit accumulator, so RRD and RLD are the forms that
            // can result. Shifts exist in both widths: SHL on a WORD gives "SLW", on a DWORD
            // "SLD".
            if (rotate) throw Exception("WORD rotate not supported by hardware, only DWORD");
            width = "W";
            break;
        case dtDWORD:
        case dtDINT: width = "D"; break;
        default:
            NoInstruction(node.StdFct == fctSHL   ? opSHL
                          : node.StdFct == fctSHR ? opSHR
                          : node.StdFct == fctROR ? opROR
                                                  : opROL,
                          node.GetDataType());
        }
        const char* mnemonic = node.StdFct == fctSHL   ? "SL"
                               : node.StdFct == fctSHR ? "SR"
                               : node.StdFct == fctROR ? "RR"
                                                       : "RL";
        write(mnemonic + width);
        return;
    }
    case fctBYTE_TO_SINT:
    case fctDINT_TO_DWORD:
    case fctDWORD_TO_DINT:
    case fctINT_TO_WORD:
    case fctWORD_TO_INT:
    // Source and target of these functions have the same width and the same bits, so loading the
    // parameter in its own type is all there is to do.
    case fctSINT_TO_BYTE: writeFirst(true); return;
    case fctDINT_TO_INT:
    case fctREAL_TO_INT:
    case fctSINT_TO_INT:
    case fctINT_TO_SINT:
        writeFirst(true);
        // The first list brings the argument into the parameter's type; the second, kept at the
        // node itself, carries out the conversion the function stands for. They have to run in
        // this order, as the second starts from the type the first one leaves.
        WriteAriDataTypeConversion(node.ForcedConversion);
        return;
    case fctREAL_TO_DINT: writeFirst(true); return write("RND", display);
    case fctTIME_TO_REAL:
    // TIME needs no instruction of its own: its 32 bits count milliseconds, so a time of 1 s
    // becomes 1000.0.
    case fctDINT_TO_REAL: writeFirst(true); return write("DTR", display);
    case fctINT_TO_DINT: writeFirst(true); return write("ITD", display);
    case fctINT_TO_BCD_WORD: writeFirst(true); return write("ITB", display);
    case fctDINT_TO_BCD_DWORD: writeFirst(true); return write("DTB", display);
    // The reverse of ITB: the decimal digits held in the word become a binary number, so 16#0123
    // gives 123.
    case fctWORD_BCD_TO_INT: writeFirst(true); return write("BTI", display);
    case fctDWORD_BCD_TO_DINT: writeFirst(true); return write("BTD", display);
    default:
        // A function without a case above stops the translation here, so no partial replacement
        // for it gets into the program text.
        throw Exception("The function \"" + display +
                        "\" does not exist in STEP 7.\n\rThe compilat is not suitable for STEP 7!");
    }
}

}  // namespace zelk
