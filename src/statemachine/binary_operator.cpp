/*
 * Types a two-operand expression while it is being built. The constructor settles the result type
 * and hands both operands to the setters, which refuse types the operator cannot take. Init then
 * finds the one type both sides meet in and records, per side, the chain of types the operand
 * passes on its way there. A chain of one entry means no conversion, and the assignment check
 * relies on that, so it has to run after Init. The conversion table decides both whether two types
 * can meet and which steps lead from one to the other. A pair that cannot be typed ends in an
 * exception, so no half-typed operator is left behind.
 */
#include "statemachine/binary_operator.h"

#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/language_facts.h"
#include "shared/tools.h"

#include <algorithm>
#include <utility>

namespace zelk {

namespace {

// Guards each lookup in TConvertDataType, which is indexed directly by the type's ordinal.
bool InTable(TDataType t) { return TConvertDataTypeTable::InRange(t); }

// Both ends are included, and the result depends on the order of the TDataType enumerators: moving
// one changes which operands and assignments are accepted.
bool Between(TDataType t, TDataType first, TDataType last) { return t >= first && t <= last; }

// The Structured Text writers convert in one step.
bool StructuredTextLanguage(TLanguage language) { return LanguageFacts(language).StructuredText(); }

// Untyped literals get the type of the other operand written in front of them.
bool TypedLiteralLanguage(TLanguage language) { return LanguageFacts(language).TypedLiterals(); }

bool IsUntypedLiteral(const TExpression& node) {
    return node.GetDataType() == dtANY && node.NodeType == ndLiteral;
}

bool IsArrayVariable(const TExpression& node) {
    return node.GetDataType() == dtArray && node.NodeType == ndVariable;
}

// Element type of an array declaration: the type after its first "OF ".
TDataType ElementType(const std::string& typeText) {
    // "ARRAY[0..9] OF INT" hands "INT" to Str2DataType; a text without "OF " gives dtNotSpecified.
    const std::size_t pos = typeText.find("OF ");
    return pos == std::string::npos ? dtNotSpecified : Str2DataType(typeText.substr(pos + 3));
}

// The declared length of "STRING[<n>]" as its digits; false when the type
// text holds no "]" after "STRING[" or no number there.
bool DeclaredStringLength(const std::string& typeText, std::string& digits) {
    // The 7 is the length of "STRING[". In "STRING[20]" the bracket closes at position 9, so two
    // characters from position 7 are taken: "20". A bracket before position 7 must be refused, as
    // the length close - 7 would wrap around.
    const std::size_t close = typeText.find(']');
    if (close == std::string::npos || close < 7) return false;
    digits = typeText.substr(7, close - 7);
    std::int32_t length = 0;
    return TryStrToInt(digits, length);
}

// Types the conversion walk covers; untyped literals and arrays keep their
// own type.
bool Convertible(TDataType t) { return t != dtANY && t != dtArray; }

// A null operand becomes empty text, so a formula can be formed without dereferencing it.
std::string FormulaOf(const std::unique_ptr<TExpression>& node) {
    return node ? node->GetFormula(std::string()) : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------
// Conversion vector walk, shared by binary operators and function parameters.

void TExpression::SetConversionVector(TConversionVector& vector, TDataType from,
                                      TDataType to) const {
    // The chain holds both ends. Equal types inside the table leave just {from}, and callers read
    // a size above one as "a conversion is needed".
    TConversionVector walk{from};
    if (InTable(from) && InTable(to)) {
        while (walk.back() != to) {
            // The cell for (current type, target) names the next step, not the final one. If A to
            // C gives B and B to C gives C, the walk becomes {A, B, C}. Since a repeated type is
            // refused below, the loop ends after at most as many steps as there are types.
            const TDataType next = TConvertDataType[walk.back()][to];
            // A cell leading back to a type already passed would never reach
            // the target: it counts as no implicit path.
            if (next == dtNotSpecified || std::find(walk.begin(), walk.end(), next) != walk.end()) {
                const char* text =
                    from == dtREAL && (to == dtDINT || to == dtTIME)
                        ? "Cannot change data type \"%s\" to \"%s\" in \"%s\". Please, use either "
                          "of the two type conversion functions REAL_TO_DINT or TRUNC."
                        : "Cannot change data type \"%s\" to \"%s\" in \"%s\". Please, try to use "
                          "a type conversion function **_TO_**.";
                throw Exception(
                    FormatChosen(text, DataTypeText(from), DataTypeText(to), GetFormula(std::string())));
            }
            walk.push_back(next);
        }
    } else if (from == to || to == dtANY) {
        // no conversion
    } else if (from == dtANY) {
        // An untyped source takes the target's type outright, which leaves one entry and so no
        // conversion.
        walk = {to};
    } else {
        throw Exception(Format("INTERNAL ERROR: Cannot change datatype \"%s\" to \"%s\" in \"%s\".",
                               DataTypeText(from), DataTypeText(to), GetFormula(std::string())));
    }
    // Shortened only after the full walk succeeded, so a pair without an implicit path is still
    // refused for these languages. {A, B, C} becomes {A, C}.
    if (StructuredTextLanguage(Globals().ProjectLanguage) && walk.size() > 2) walk = {from, to};
    // Assigned last: when the walk throws, the caller's vector keeps its old content.
    vector = std::move(walk);
}

// ---------------------------------------------------------------------------

TBinaryOperator::TBinaryOperator(TOperators anOperator, std::unique_ptr<TExpression> left,
                                 std::unique_ptr<TExpression> right)
    : TExpression(OperatorText(anOperator), dtNotSpecified, ndBinaryOperator, std::string(),
                  std::string(), std::string(), ioNotSpecified),
      Operator(anOperator) {
    // Has to precede the switch, which already dereferences both operands; the setters' own null
    // checks would come too late.
    if (!left || !right) throw EAccessViolation(Format("Operand of \"%s\" is missing.", Name));
    // Comparisons give BOOL whatever they compare, and the type the operands are converted to is
    // kept apart in OperandType. An assignment takes over the target's type and type text.
    switch (Operator) {
    case opLT:
    case opGT:
    case opEQ:
    case opLTEQ:
    case opGTEQ:
    case opNOTEQ: DataType = dtBOOL; break;
    case opPOWER: DataType = dtREAL; break;
    case opAssign:
        DataType = left->GetDataType();
        TypeText = left->TypeText;
        CheckStringLength(*left, *right);
        break;
    default: DataType = GetCommonDataType(left->GetDataType(), right->GetDataType()); break;
    }
    // From here on left and right are null, so whatever reads them has to stand above.
    SetLeftNode(std::move(left));
    SetRightNode(std::move(right));
    // Needs both nodes in place, and fills the LeftConversion that CheckAssignment reads.
    Init();
    if (Operator == opAssign) CheckAssignment();
}

void TBinaryOperator::Optimize() {
    LeftNode->Optimize();
    RightNode->Optimize();
}

bool TBinaryOperator::HasFunctions() const {
    return LeftNode->HasFunctions() || RightNode->HasFunctions();
}

std::string TBinaryOperator::GetFormula(const std::string&) const {
    return Format("%s %s %s", FormulaOf(LeftNode), Name, FormulaOf(RightNode));
}

// A target declared shorter than the source string gets a warning; the
// construction goes on. A source that is no string has no length to compare:
// the typing reports it.
void TBinaryOperator::CheckStringLength(const TExpression& left, const TExpression& right) const {
    // A target without a declared length sets no limit, so there is nothing to warn about.
    if (left.GetDataType() != dtString || left.TypeText.find(']') == std::string::npos) return;
    std::string leftDigits;
    std::string rightDigits;
    if (!DeclaredStringLength(left.TypeText, leftDigits) ||
        !DeclaredStringLength(right.TypeText, rightDigits))
        return;
    // STRING[10] := STRING[20] compares 10 < 20 and warns; equal lengths pass silently.
    if (StrToInt(leftDigits) < StrToInt(rightDigits))
        MessageDlg(Format("%s ist l\xE4nger als zul\xE4ssig, da nur \n\r%s zugelassen sind.",
                          right.Name, leftDigits),
                   mtError, mbOKOnly(), 0);
}

// Gives back the operand that was replaced, null on the first call. A replacement must have the
// type of the current operand because OperandType and the conversion vectors are not worked out
// again here. Every check precedes the swap, so a refused node leaves the operator as it was.
std::unique_ptr<TExpression> TBinaryOperator::SetLeftNode(std::unique_ptr<TExpression> node) {
    if (!node) throw EAccessViolation(Format("Operand of \"%s\" is missing.", Name));
    const TDataType t = node->GetDataType();
    if (LeftNode && LeftNode->GetDataType() != t)
        throw Exception(Format("Datatype of %s differs from initial value: \"%s\"", node->Name,
                               LeftNode->Name));
    // Arithmetic operators do not list ANY as valid, yet the 5 in "a + 5" must pass: Init works
    // out its type from the operand beside it.
    if (!CheckValidDataType(t) && !IsUntypedLiteral(*node))
        throw Exception(Format("Wrong datatype \"%s\" at \"%s\" for this operand \"%s\"",
                               DataTypeText(t), node->GetFormula(std::string()),
                               OperatorText(Operator)));
    std::swap(LeftNode, node);
    return node;
}

// Same contract as SetLeftNode: same type on replacement, checks before the swap, and the former
// operand as the result.
std::unique_ptr<TExpression> TBinaryOperator::SetRightNode(std::unique_ptr<TExpression> node) {
    if (!node) throw EAccessViolation(Format("Operand of \"%s\" is missing.", Name));
    const TDataType t = node->GetDataType();
    if (RightNode && RightNode->GetDataType() != t)
        throw Exception(Format("Datatype of %s differs from initial value: \"%s\"", node->Name,
                               RightNode->Name));
    if (!CheckValidDataType(t) && !IsUntypedLiteral(*node))
        throw Exception(Format("Wrong datatype \"%s\" of \"%s\" for this operand \"%s\"",
                               DataTypeText(t), node->Name, OperatorText(Operator)));
    std::swap(RightNode, node);
    return node;
}

// Tests one operand by itself; whether the two fit together is decided in Init. Arrays, strings
// and enums are accepted only for equality and assignment, so the array handling in
// DetermineResultDataType serves just those operators.
bool TBinaryOperator::CheckValidDataType(TDataType t) const {
    switch (Operator) {
    case opLT:
    case opGT:
    case opLTEQ:
    case opGTEQ:
    case opPLUS:
    case opMINUS:
    case opMULTIPLY:
    case opDIVIDE:
    case opMODULO:
    case opPOWER: return Between(t, dtSINT, dtLREAL) || t == dtTIME;
    case opEQ:
    case opNOTEQ:
    case opAssign:
        return t == dtANY || Between(t, dtBOOL, dtLREAL) || t == dtEnum || t == dtTIME ||
               t == dtString || t == dtArray;
    case opAND:
    case opOR:
    case opXOR:
    case opNOT: return Between(t, dtBOOL, dtBCD);
    default: return false;
    }
}

// ANY yields to the other side, and two ANY operands stay ANY.
TDataType TBinaryOperator::GetCommonDataType(TDataType a, TDataType b) {
    if (a == dtANY) return b;
    if (b == dtANY) return a;
    // The table covers BOOL..TIME only; beyond it (strings, arrays, ...)
    // only equal types meet.
    if (!InTable(a) || !InTable(b)) return a == b ? a : dtNotSpecified;
    // One direction is enough: the pair fails only when neither type has a step towards the other.
    if (TConvertDataType[a][b] == dtNotSpecified && TConvertDataType[b][a] == dtNotSpecified)
        return dtNotSpecified;
    // TIME is carried as DINT; the pair's result is the greater by ordinal.
    const auto counted = [](TDataType t) { return t == dtTIME ? dtDINT : t; };
    // The enum order decides which side gets widened. DINT with TIME compares as DINT with DINT,
    // and the next line turns that result back into TIME; two plain DINT operands stay DINT. If
    // the other type ranks above DINT, that type wins over TIME.
    const TDataType result = std::max(counted(a), counted(b));
    if (result == dtDINT && (a == dtTIME || b == dtTIME)) return dtTIME;
    return result;
}

// Changes the literal node itself, so later reads of its type see the neighbour's type instead of
// ANY.
void TBinaryOperator::DataTypeLiteral_ST(TDataType dataType, const TExpression& other,
                                         TExpression& literal) {
    // Must come before the prefix is added, since it looks at the first character: "1" becomes
    // "TRUE" and only then gets the type in front.
    if (dataType == dtBOOL && !literal.Name.empty()) {
        if (literal.Name[0] == '0')
            literal.Name = "FALSE";
        else if (literal.Name[0] == '1')
            literal.Name = "TRUE";
    }
    // A "#" alone does not prove a type prefix, as a number base uses it too: beside a WORD,
    // "16#FF" still becomes "WORD#16#FF". A literal already naming the type returns here with its
    // DataType and Value untouched.
    const std::string otherType = DataTypeText(other.GetDataType());
    if (literal.Name.find('#') != std::string::npos &&
        literal.Name.find(otherType) != std::string::npos)
        return;
    literal.Name = otherType + "#" + literal.Name;
    literal.DataType = other.GetDataType();
    literal.TypeText = other.TypeText;
    literal.Value = literal.Name;
}

// Writes OperandType as it goes: the left side first, the right side
// overriding it, the common type of both when neither decided.
TDataType TBinaryOperator::DetermineResultDataType() {
    TExpression& left = *LeftNode;
    TExpression& right = *RightNode;
    const bool typedLiterals = TypedLiteralLanguage(Globals().ProjectLanguage);

    // Relies on Init having reset OperandType, because the last step below takes dtNotSpecified to
    // mean that neither side decided.
    if (IsUntypedLiteral(left)) {
        OperandType = right.GetDataType();
        // Against another untyped literal there is no type to write in front.
        if (typedLiterals && OperandType != dtANY) DataTypeLiteral_ST(OperandType, right, left);
    } else if (IsArrayVariable(left)) {
        std::string typeName;
        CutFirstDataField("::=", left.TypeText, typeName);
        // An array is matched by its element type. If the right side's type text directly follows
        // "OF ", its type is taken; otherwise element and right type have to find a common one.
        if (left.TypeText.find("OF " + right.TypeText) != std::string::npos)
            OperandType = right.GetDataType();
        else
            OperandType = GetCommonDataType(ElementType(left.TypeText), right.GetDataType());
    }

    if (IsUntypedLiteral(right)) {
        OperandType = left.GetDataType();
        if (typedLiterals && OperandType != dtANY) DataTypeLiteral_ST(OperandType, left, right);
    } else if (IsArrayVariable(right)) {
        // For array := array the left branch may find no common type between element and array;
        // this line then settles on dtArray.
        OperandType = left.GetDataType();
    }

    if (OperandType == dtNotSpecified)
        OperandType = GetCommonDataType(left.GetDataType(), right.GetDataType());
    return OperandType;
}

// A function call is an operand like any other of its result type: its
// value is converted to the operand type and the operand beside it widened.
// (The conversion a conversion function forces on its own argument is the
// call's business: the writers emit it with the call.)
void TBinaryOperator::Init() {
    // A leftover value would keep DetermineResultDataType from looking for the common type.
    OperandType = dtNotSpecified;
    const TDataType operandType = DetermineResultDataType();
    const TExpression& left = *LeftNode;
    const TExpression& right = *RightNode;

    // Both ways out throw. A function on the right gets a message naming the call; other operands
    // get a dialog before the exception.
    if (operandType == dtNotSpecified) {
        if (right.NodeType == ndFunction)
            throw Exception(Format(
                "With %s, the result data type %s is not equal to destination %s! \"IN\" is "
                "responsible.",
                right.Name, DataTypeText(right.GetDataType()), DataTypeText(left.GetDataType())));
        MessageDlg(Format("The variable \"%s\" with its Data Type \"%s\" and\n\r"
                          "the variable \"%s\" with its Data Type \"%s\" are\n\r"
                          "not able to match the Data Types automatically. Use a **_TO_** form.",
                          left.Name, DataTypeText(left.GetDataType()), right.Name,
                          DataTypeText(right.GetDataType())),
                   mtError, mbOKOnly(), 0);
        throw Exception("Automatic Data Type Match not possible!");
    }

    // Read only now, because DetermineResultDataType may have given a literal a new type.
    const TDataType leftType = left.GetDataType();
    const TDataType rightType = right.GetDataType();
    // Each side starts as a chain of one, its own type or an array's element type. With an array
    // or a still untyped literal on either side, both chains stay that way.
    LeftConversion = {leftType == dtArray ? ElementType(left.TypeText) : leftType};
    RightConversion = {rightType == dtArray ? ElementType(right.TypeText) : rightType};
    if (Convertible(leftType) && Convertible(rightType)) {
        // In INT + DINT meeting at DINT, the right chain stays {DINT} and only the left one is
        // walked from INT to DINT.
        if (rightType != OperandType) SetConversionVector(RightConversion, rightType, OperandType);
        if (leftType != OperandType) SetConversionVector(LeftConversion, leftType, OperandType);
    }
}

// The target would have to be widened to the source's type: refuse the
// assignments that would lose a value.
void TBinaryOperator::CheckAssignment() const {
    const TDataType r = RightNode->GetDataType();
    const TDataType l = LeftNode->GetDataType();
    // One entry means the target already has the meeting type, so the source is the side that
    // adapts. For INT := DINT meeting at DINT the chain starts at INT and ends at DINT, and the
    // pair is examined below.
    if (LeftConversion.size() <= 1) return;
    if (r == dtREAL && (Between(l, dtBOOL, dtBCD) || l == dtTIME))
        throw EWrongAssignement(
            Format("Cannot assign data type \"%s\" to \"%s\" in \"%s\". Please, "
                   "use either of the two type conversions REAL_TO_DINT or "
                   "TRUNC.",
                   DataTypeText(r), DataTypeText(l), GetFormula(std::string())));
    // An explicit list of source and target pairs: a newly added type is covered only if it falls
    // inside one of the ranges.
    const bool narrowing =
        (r == dtDINT && (Between(l, dtBOOL, dtINT) || l == dtBCD)) ||
        (r == dtINT && (l == dtBYTE || l == dtWORD || l == dtSINT || l == dtBCD)) ||
        (r == dtDWORD && (l == dtDINT || l == dtREAL)) || (r == dtWORD && l == dtINT);
    if (narrowing)
        throw EWrongAssignement(Format("Cannot assign automatically data type %s to %s. Statement: "
                                       "\"%s\". Try to use a type conversion **_TO_**.",
                                       DataTypeText(r), DataTypeText(l),
                                       GetFormula(std::string())));
}

// A larger number binds tighter: in a + b * c the product has 7 and the sum 6. Assignment has no
// rank and raises the exception.
std::int32_t TBinaryOperator::GetPrecedence() const {
    switch (Operator) {
    case opOR: return 1;
    case opXOR: return 2;
    case opAND: return 3;
    case opEQ:
    case opNOTEQ: return 4;
    case opLT:
    case opGT:
    case opLTEQ:
    case opGTEQ: return 5;
    case opPLUS:
    case opMINUS: return 6;
    case opMULTIPLY:
    case opDIVIDE:
    case opMODULO: return 7;
    case opPOWER: return 8;
    default: throw Exception("Wrong operator in binary operation");
    }
}

// Only operators that give the same result with their sides exchanged. The ordering comparisons
// are left out because a < b would also need its operator turned into b > a.
bool TBinaryOperator::GetCanSwapNodes() const {
    switch (Operator) {
    case opEQ:
    case opNOTEQ:
    case opPLUS:
    case opMULTIPLY:
    case opAND:
    case opOR:
    case opXOR: return true;
    default: return false;
    }
}

void TBinaryOperator::SwapNodes() {
    if (!GetCanSwapNodes())
        throw Exception(
            Format("Internal Error: Cannot swap nodes of near \"%s\"", GetFormula(std::string())));
    // Exchanges the nodes directly, since the setters would refuse sides of different types. The
    // conversion chains must move along so that each stays with its operand; OperandType holds for
    // both and needs no change.
    std::swap(LeftNode, RightNode);
    std::swap(LeftConversion, RightConversion);
}

}  // namespace zelk
