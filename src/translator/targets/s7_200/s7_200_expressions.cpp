// The S7-200 writer's expressions: BOOL values on the logic stack,
// comparisons, arithmetic and data type changes in the accumulators, and the
// standard functions.

#include "translator/targets/s7_200/s7_200_writer.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/operator_kinds.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/binary_operator.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"
#include "statemachine/std_functions.h"
#include "translator/resource_s7.h"
#include "translator/targets/s7_200/s7_200_operands.h"

#include <algorithm>

namespace zelk {

namespace {

bool NegatedComparisonsOfProcessor() {
    std::int32_t cpu = 0;
    // A processor number that cannot be read counts as outside the range, as does 221.
    // WriteComparison adds a NOT to some relations when this is true.
    return TryStrToInt(S7_200ProcessorNumber(), cpu) && cpu >= 210 && cpu <= 216;
}

// The width letter of the arithmetic and comparison instructions; 0 for a
// type S7-200 does not compute with.
char Width(TDataType type) {
    // BCD is computed as a word and TIME as a double word. BOOL has no letter, so callers must
    // test for 0 before they build a mnemonic.
    switch (type) {
    case dtBYTE:
    case dtSINT:
    case dtUSINT: return 'B';
    case dtWORD:
    case dtINT:
    case dtUINT:
    case dtBCD: return 'W';
    case dtDWORD:
    case dtDINT:
    case dtUDINT:
    case dtTIME: return 'D';
    case dtREAL: return 'R';
    default: return 0;
    }
}

// Pairs whose value keeps its bits: the operand is used as it is.
bool SameBits(TDataType from, TDataType to) {
    const auto dint = [](TDataType t) { return t == dtDINT || t == dtTIME; };
    // The relation is not symmetric: INT to WORD keeps the bits, while WORD to INT is not listed
    // and takes the way through ChangeDatatypeInAccu. BCD passes as anything but INT, because that
    // change needs real arithmetic.
    return from == to || (from == dtINT && to == dtWORD) ||
           (dint(from) && (dint(to) || to == dtDWORD)) || (from == dtBCD && to != dtINT);
}

// Turns "AC0" into "Accu0" for line comments; the argument must have a prefix of two characters.
std::string Accu(const std::string& accumulator) { return "Accu" + accumulator.substr(2); }

}  // namespace

// ---------------------------------------------------------------- operands

bool TS7_200::IsLeaf(const TExpression& node) const {
    // A function's return value is excluded whatever its node type, because reading it means
    // writing a call first.
    return (node.NodeType == ndVariable || node.NodeType == ndLiteral) &&
           !dynamic_cast<const TAriFunctionReturn*>(&node);
}

bool TS7_200::IsElapsedTime(const TExpression& node) const {
    return IsLeaf(node) && Contains(node.Name, ".ET");
}

// Changes the node itself, so it has to run before the storage type or address of a leaf is read.
// A name that MsrList does not know leaves the node as it was.
void TS7_200::FixLeafAddress(TExpression& node) {
    if (!IsLeaf(node) || (node.StorageType != ioLocalStatic && node.StorageType != ioLocalTemp))
        return;
    // Statics and temporaries are placed in V memory after the formulas
    // were read: the member's variable has the address now.
    if (const TMsr* variable = MsrList->GetMsrByName(node.Name)) {
        node.Address = variable->Address;
        node.StorageType = variable->StorageType;
    }
}

std::string TS7_200::LeafText(TExpression& leaf) {
    FixLeafAddress(leaf);
    // A constant is formatted according to its data type; anything else is named by its address.
    std::string text = leaf.StorageType == ioConstant
                           ? ConstantText(leaf.Value, leaf.GetDataType(), leaf.Name)
                           : TS7_200Operands::GetAddressString(leaf, Globals().InfoAbout_M);
    // An empty operand would leave an instruction without an address in the output, so the
    // translation stops and names the variable and its member.
    if (Trim(text).empty())
        throw Exception(Format("The variable \"%s\" of member \"%s\" has no S7-200 operand: "
                               "give it an address.",
                               leaf.Name, GetName()));
    return text;
}

void TS7_200::Move(const std::string& source, TDataType type, const std::string& accumulator) {
    // A value already in the target accumulator needs no line. Callers rely on this when they
    // convert in place.
    if (source == accumulator) return;
    const std::string width = TypeCharacter(type);
    if (width.empty())
        Unsupported(Format("The Data Type %s cannot handled in S7-200.", DataTypeText(type)));
    Box(Format("%s %s,%s ", "MOV" + width, source, accumulator));
}

TS7_200::TOperand TS7_200::Fetch(TExpression& node, TDataType to, const char* accumulator,
                                 bool intoAccumulator) {
    // Delivers the node's value as type `to` and says where it lies. A plain leaf of a fitting
    // type comes back as its own operand text with no line written, unless intoAccumulator asks
    // for a copy; a conversion, an elapsed time or a computed value ends in an accumulator.
    const std::string acc = accumulator;
    TDataType from = node.GetDataType();
    // Without a definite target type the value keeps its own type, and no conversion is written.
    if (to == dtANY || to == dtNotSpecified) to = from;
    if (!IsLeaf(node)) {
        // A computed value is left in AC0 by the operation that computes it.
        WriteAriNode(node);
        if (!SameBits(from, to)) ChangeDatatypeInAccu("AC0", from, to, "AC0");
        // A computed value ends in AC0 whatever accumulator was asked for. A caller that keeps its
        // left operand in AC0 must therefore pass a leaf on the right, which WriteBinaryOperator
        // makes sure of.
        return {"AC0", true};
    }
    if (IsElapsedTime(node)) {
        // The elapsed time of a timer: its count times its resolution.
        const std::string timer = node.Address;
        if (timer.empty())
            Unsupported("The TIMER " + node.Name + " is not assigned to a Timer Number!");
        const std::int32_t resolution = TimerAufloesung(timer);
        if (resolution == 0)
            Unsupported(Format("The timer %s of \"%s\" has no resolution on the processor \"%s\".",
                               timer, node.Name, Globals().ProcessorType));
        // The count moved in next is a word and fills the lower 16 bits only; without clearing,
        // old upper bits would enter the 32-bit multiplication.
        Box("MOVD  0," + acc, Accu(acc) + " prepared on 32bit");
        Box("MOVW  " + timer + "," + acc, node.Name);
        // A count of 50 at a resolution of 100 ms becomes 5000, a TIME in milliseconds.
        Box(Format("*D %d,%s", resolution, acc), "Change Count Value into Time");
        if (!SameBits(dtTIME, to)) ChangeDatatypeInAccu(acc, dtTIME, to, acc);
        return {acc, true};
    }
    const std::string text = LeafText(node);
    // An untyped literal is left out here: it has no type to convert from and simply takes the
    // target's. The conversion loads the accumulator by itself, even if intoAccumulator is false.
    if (from != dtANY && !SameBits(from, to)) {
        ChangeDatatypeInAccu(text, from, to, acc);
        return {acc, true};
    }
    if (intoAccumulator) {
        Move(text, from == dtANY ? to : from, acc);
        return {acc, true};
    }
    return {text, false};
}

// ---------------------------------------------------------------- data type changes

void TS7_200::ChangeDatatypeInAccu(const std::string& source, TDataType from, TDataType to,
                                   const std::string& accumulator) {
    // The source may be an operand or the target accumulator itself. Each branch must leave the
    // converted value in the accumulator and must not write to the source operand.
    const std::string& t = accumulator;
    const bool inPlace = source == t;
    const auto dint = [](TDataType type) { return type == dtDINT || type == dtTIME; };
    // Clears the accumulator before a narrower value is moved into it.
    const auto prepare = [&](int bits) {
        // In place, the accumulator already holds the value, and clearing it would destroy that
        // value.
        if (inPlace) return;
        const char width = bits == 8 ? 'B' : bits == 16 ? 'W' : 'D';
        Box(Format("MOV%c  0,%s", width, t), Format("%s prepared on %dbit", Accu(t), bits));
    };
    const auto sintToInt = [&] {
        prepare(16);
        if (!inPlace) Box("MOVB  " + source + "," + t);
        // A byte 0..255 holds -128..127: flipping the sign bit and taking
        // 128 off extends the sign into the word.
        Box("XORW  16#80," + t);
        // Traced for -2: the byte 16#FE XOR 16#80 is 16#7E = 126, and 126 - 128 = -2. For 5: 16#85
        // = 133, and 133 - 128 = 5.
        Box("-I    128," + t, "SINT TO INT");
    };
    if (from == dtBYTE && to == dtWORD) {
        prepare(16);
        if (!inPlace) Box("MOVB  " + source + "," + t);
        Box("ANDW  16#FF," + t, "Change from BYTE to WORD");
    } else if (from == dtBYTE && to == dtINT) {
        prepare(16);
        Box("BTI " + source + "," + t, "BYTE TO INT");
    } else if (from == dtWORD && to == dtBYTE) {
        Move(source, dtWORD, t);
        // The whole word is moved and then cut to its lower byte: 16#1234 becomes 16#34.
        Box("ANDW  16#FF," + t);
    } else if (from == dtWORD && to == dtDWORD) {
        prepare(32);
        Move(source, dtWORD, t);
        Box("ANDD  16#FFFF," + t, "Change from WORD to DWORD");
    } else if (from == dtDWORD && to == dtWORD) {
        Move(source, dtDWORD, t);
        Box("ANDD  16#FFFF," + t, "Change from DWORD to WORD");
    } else if (from == dtSINT && to == dtINT) {
        sintToInt();
    } else if (from == dtSINT && dint(to)) {
        sintToInt();
        // The word has to carry the right sign before it is widened, so sintToInt comes first.
        Box("ITD " + t + "," + t, "INT TO DINT");
    } else if (from == dtSINT && to == dtREAL) {
        sintToInt();
        Box("ITD " + t + "," + t, "INT TO DINT");
        Box("DTR " + t + "," + t, "DINT TO REAL");
    } else if (from == dtINT && to == dtBYTE) {
        prepare(8);
        Box("ITB " + source + "," + t, "INT TO BCD");
    } else if (from == dtINT && to == dtSINT) {
        Move(source, dtINT, t);
        // Leaves the bare byte in a word: -2 is 16#FFFE and becomes 16#00FE, the form from which
        // sintToInt restores the sign.
        Box("ANDW  16#00FF," + t, "INT TO SINT");
    } else if (from == dtINT && dint(to)) {
        prepare(32);
        Box("ITD " + source + "," + t, "INT TO DINT");
    } else if (from == dtINT && to == dtBCD) {
        Move(source, dtINT, t);
        Box("IBCD " + t, "INT to BCD");
    } else if (from == dtINT && to == dtREAL) {
        prepare(32);
        // INT reaches REAL in two steps, since DTR takes a double integer.
        Box("ITD " + source + "," + t, "INT TO DINT");
        Box("DTR " + t + "," + t, "DINT TO REAL");
    } else if (dint(from) && to == dtINT) {
        prepare(32);
        Box("DTI " + source + "," + t, "DINT TO INT");
    } else if (dint(from) && to == dtREAL) {
        prepare(32);
        Box("DTR " + source + "," + t, "DINT TO REAL");
    } else if (from == dtBCD && to == dtINT) {
        // Moved as a word because the BCD digits are just bits until BCDI has worked on them.
        Move(source, dtWORD, t);
        Box("BCDI " + t, "BCD to INT");
    } else if (from == dtREAL && dint(to)) {
        prepare(32);
        Box("ROUND " + source + "," + t, "round REAL to DINT");
    } else if (SameBits(from, to) && to != dtBOOL) {
        Move(source, from, t);
    } else {
        // Another pair: step by step along the implicit conversion path.
        TConversionVector path{from};
        while (path.back() != to) {
            // The table names the next type on the way from the current one to the target. A
            // missing step or a type already visited ends the search, which keeps a circle in the
            // table from looping forever.
            const TDataType next = TConvertDataType[path.back()][to];
            if (next == dtNotSpecified || std::find(path.begin(), path.end(), next) != path.end())
                break;
            path.push_back(next);
        }
        // A path of just two types is refused as well: ConvertStepwise would call this method
        // again with the same pair, and the two would recurse without end.
        if (path.back() != to || path.size() <= 2)
            throw Exception(Format("Cannot change DataType form %s to %s", DataTypeText(from),
                                   DataTypeText(to)));
        ConvertStepwise(source, path, t);
    }
}

void TS7_200::ConvertStepwise(const std::string& source, const TConversionVector& vector,
                              const std::string& accumulator) {
    // An empty vector writes nothing, and a single type means a plain move without conversion.
    if (vector.empty()) return;
    if (vector.size() == 1) {
        Move(source, vector.front(), accumulator);
        return;
    }
    // The first step reads the source and later ones read the accumulator. For SINT, INT, DINT the
    // first call goes from source to accumulator, the second works in place.
    for (std::size_t i = 1; i < vector.size(); ++i)
        ChangeDatatypeInAccu(i == 1 ? source : accumulator, vector[i - 1], vector[i], accumulator);
}

// ---------------------------------------------------------------- operators

void TS7_200::WriteBinaryOperator(TBinaryOperator& node) {
    // Both leaves get their final address before anything below looks at their storage type.
    FixLeafAddress(*node.LeftNode);
    FixLeafAddress(*node.RightNode);
    // Two BOOL operands are combined on the logic stack and use no accumulator, so they leave
    // before the type checks for arithmetic.
    if (node.LeftNode->GetDataType() == dtBOOL && node.RightNode->GetDataType() == dtBOOL) {
        WriteBoolOperator(node);
        return;
    }
    // An untyped literal counts with the type of the other operand.
    const auto typed = [&node](const TExpression& operand) {
        const TDataType t = operand.GetDataType();
        return t == dtANY ? node.OperandType : t;
    };
    const TDataType left = typed(*node.LeftNode);
    const TDataType right = typed(*node.RightNode);
    // Whether an operation exists depends on the processor as well as on both types, so the check
    // comes before any line is written.
    if (!AcceptedDataType(node.Operator, left, right))
        Unsupported(std::string("The entered processor ") + Globals().ProcessorType +
                    " does not accept the operation " + node.Name + "\n\r" +
                    "in connection with the data types" + "\n\r" + "       " + DataTypeText(left) +
                    "\n\r" + "and  " + DataTypeText(right) + "\n\r" +
                    "Look for the Manual of SIMATIC S7-200.");
    // The compile pass leaves a plain operand on the right of every operator;
    // anything else would have to wait in an accumulator the left side uses.
    if (!IsLeaf(*node.RightNode))
        Unsupported("The expression \"" + node.GetFormula("") +
                    "\" is too complex for S7-200: assign its right operand to a variable first.");
    if (IsComparison(node.Operator))
        WriteComparison(node);
    else
        WriteArithmetic(node);
}

// Builds a load instruction from the width letter and the processor's comparison text. Two INT
// operands give "LDW" followed by that text.
std::string TS7_200::ComparisonText(TOperators op, TDataType type, const std::string& formula) {
    const char width = Width(type);
    if (!width) Unsupported("The Data Type " + DataTypeText(type) + " cannot handled in S7-200.");
    Befehl b;
    switch (op) {
    case opLT: b = _LowTh_; break;
    case opGT: b = _GrTh_; break;
    case opEQ: b = _CompEQ_; break;
    case opLTEQ: b = _LoThEQ_; break;
    case opGTEQ: b = _GrThEQ_; break;
    // Everything not listed above ends as "not equal", so callers must pass comparison operators
    // only, as WriteBinaryOperator ensures with IsComparison.
    default: b = _NotEQ_; break;
    }
    const std::string comparison = Bef(b);
    // An empty text means that the processor has no such comparison; without this test an
    // incomplete mnemonic would be written.
    if (comparison.empty())
        Unsupported("The processor \"" + Globals().ProcessorType + "\" has no comparison for \"" +
                    formula + "\".");
    return std::string("LD") + width + comparison;
}

void TS7_200::WriteComparison(TBinaryOperator& node) {
    const TDataType type = node.OperandType;
    const std::string mnemonic = ComparisonText(node.Operator, type, node.GetFormula(""));
    // Fetching an operand may load always-on bits onto the logic stack. The difference in this
    // counter tells how many have to be combined away after the comparison.
    const std::int32_t loadsBefore = FAlwaysOnLoads;
    const TOperand left = Fetch(*node.LeftNode, type, "AC0", false);
    // The right operand gets AC1 only if the left one occupies AC0. Otherwise AC0 is still free
    // for a conversion.
    const TOperand right = Fetch(*node.RightNode, type, left.InAccumulator ? "AC1" : "AC0", false);
    const std::int32_t extraLoads = FAlwaysOnLoads - loadsBefore;
    Logic(Format("%s %s,%s ", mnemonic, left.Text, right.Text));
    const TOperators op = node.Operator;
    // The NOT inverts the loaded result, so on these processors the comparison text must be the
    // opposite relation: a < b comes out right only as NOT (a >= b).
    if ((op == opLT || op == opGT || op == opNOTEQ) && NegatedComparisonsOfProcessor())
        Logic("NOT ");
    // The always-on bits loaded for the operands lie below the result: each
    // is taken into it (1 AND result), so the comparison adds one value only.
    for (std::int32_t i = 0; i < extraLoads; ++i)
        Logic("ULD");
}

void TS7_200::WriteArithmetic(TBinaryOperator& node) {
    const TDataType type = node.OperandType;
    const char width = Width(type);
    // Fetched up front for the error texts.
    const std::string formula = node.GetFormula("");
    if (!width) Unsupported("The Data Type " + DataTypeText(type) + " cannot handled in S7-200.");
    const char* op = nullptr;
    switch (node.Operator) {
    case opPLUS: op = "+"; break;
    case opMINUS: op = "-"; break;
    case opMULTIPLY: op = "*"; break;
    case opDIVIDE: op = "/"; break;
    default: break;
    }
    // Bytes have a width letter, which comparisons use, but no arithmetic instruction here.
    // Operators outside the four above leave op null and are refused as well.
    if (!op || width == 'B')
        Unsupported(Format("The operator %s is not supported by S7-200 for the data type %s: %s",
                           node.Name, DataTypeText(type), formula));
    const char suffix = width == 'W' ? 'I' : width;
    // The left operand goes into AC0 and the right one is applied to it, so
    // that AC0 holds left <op> right and no operand is changed.
    Fetch(*node.LeftNode, type, "AC0", true);
    // AC1 is used only when the right value needs an accumulator, for a conversion or an elapsed
    // time; a plain operand is named directly in the instruction.
    const TOperand right = Fetch(*node.RightNode, type, "AC1", false);
    // For a - b with INT values, a is in AC0 by now and "-I b,AC0" subtracts b from it. Swapping
    // the operands would give b - a.
    Box(Format("%s%c %s,%s ", op, suffix, right.Text, "AC0"),
        std::string(1, op[0]) + node.RightNode->Name);
}

// Reduces a BOOL expression to one operand plus a negation flag, so that a single instruction can
// use it. An empty result means this is not possible and the caller has to write the node out; the
// flag has no meaning then.
std::string TS7_200::SimpleBoolOperand(TExpression& node, bool& negated) {
    negated = false;
    if (auto* paranthesis = dynamic_cast<TAriParanthesis*>(&node))
        return SimpleBoolOperand(*paranthesis->Inner, negated);
    if (auto* unary = dynamic_cast<TUnaryOperator*>(&node)) {
        if (unary->Operator != opNOT) return std::string();
        const std::string inner = SimpleBoolOperand(*unary->Operand, negated);
        // Flipping instead of setting lets nested negations cancel: NOT (NOT x) ends with negated
        // false.
        negated = !negated;
        return inner;
    }
    auto* leaf = dynamic_cast<TAriVariable*>(&node);
    if (!leaf || !IsLeaf(node) || node.GetDataType() != dtBOOL) return std::string();
    // Parameters of function blocks need the special reading in WriteAriVariable, for example a
    // timer's bit at its number.
    if (leaf->Msr && dynamic_cast<const TMsrParam*>(leaf->Msr)) return std::string();
    if (node.StorageType == ioConstant) {
        // SM0.0 is the bit that is always on, so TRUE is that bit and FALSE its negation. NOT
        // FALSE flips the flag back and gives plain SM0.0.
        const std::string value = UpperCase(leaf->Msr ? leaf->Msr->InitialValue() : node.Value);
        if (value == "0" || value == "FALSE") {
            negated = true;
            return "SM0.0";
        }
        if (value == "1" || value == "TRUE") return "SM0.0";
    }
    // A dotted name is a member of a block, which WriteAriVariable resolves through the part
    // before the dot.
    if (Contains(node.Name, ".")) return std::string();
    return LeafText(node);
}

void TS7_200::WriteBoolOperator(TBinaryOperator& node) {
    const TOperators op = node.Operator;
    if (op == opXOR) Unsupported("The Operator XOR is not allowed for Boolean Variables.");
    if (op != opAND && op != opOR)
        Unsupported("The Operator " + node.Name +
                    " is not allowed for Boolean Variables:" + "\n\r" + "LD " +
                    node.LeftNode->Name + " " + node.Name + " " + node.RightNode->Name);
    // One flag serves both sides: it is used for the left operand before the call for the right
    // one resets it.
    bool negated = false;
    const std::string left = SimpleBoolOperand(*node.LeftNode, negated);
    if (!left.empty())
        Logic(Format("%s %s", negated ? "LDN" : "LD", left));
    else
        WriteAriNode(*node.LeftNode);
    const std::string right = SimpleBoolOperand(*node.RightNode, negated);
    // A simple right operand joins in one instruction: a AND NOT b gives "LD a" and "UN b". A
    // bracketed one is built on top first: a AND (b OR c) gives "LD a", "LD b", "O b" with c in
    // place of b, then "ULD".
    const char* join = op == opAND ? "U" : "O";
    if (!right.empty()) {
        Logic(Format("%s%s %s", join, negated ? "N" : "", right));
    } else {
        // A bracketed operand is a value of its own, joined with what lies below.
        WriteAriNode(*node.RightNode);
        Logic(op == opAND ? "ULD" : "OLD");
    }
}

void TS7_200::WriteUnaryOperator(TUnaryOperator& node) {
    TExpression& operand = *node.Operand;
    FixLeafAddress(operand);
    const TDataType type = operand.GetDataType();
    if (node.Operator == opNOT && type == dtBOOL) {
        auto* leaf = dynamic_cast<TAriVariable*>(&operand);
        // A plain variable is loaded negated in one line. Constants, block parameters and dotted
        // names need their own treatment and drop through to the ways below.
        if (leaf && leaf->Msr && IsLeaf(operand) && operand.StorageType != ioConstant &&
            !dynamic_cast<const TMsrParam*>(leaf->Msr) && !Contains(operand.Name, ".")) {
            AusgabeBef(_NLOAD_, *leaf->Msr);
            return;
        }
        bool negated = false;
        // The NOT node itself is passed, not its operand, so the returned flag already includes
        // this negation.
        const std::string simple = SimpleBoolOperand(node, negated);
        if (!simple.empty()) {
            Logic(Format("%s %s", negated ? "LDN" : "LD", simple));
            return;
        }
        // For a composite operand the value is computed first and the stack top inverted
        // afterwards.
        WriteAriNode(operand);
        Logic("NOT ");
        return;
    }
    const char width = Width(type);
    switch (node.Operator) {
    case opNOT:
        // The bits of a bit string inverted.
        if (width != 'B' && width != 'W' && width != 'D') break;
        Fetch(operand, type, "AC0", true);
        Box(Format("INV%c AC0", width));
        return;
    case opMINUS:
        if (width != 'W' && width != 'D' && width != 'R') break;
        Fetch(operand, type, "AC0", true);
        // The sign is changed by multiplying with -1 in AC0, so the operand itself stays
        // untouched.
        Box(width == 'R' ? "*R -1.0,AC0" : Format("*%c -1,AC0", width == 'W' ? 'I' : 'D'));
        return;
    // A unary plus changes nothing, but the value still has to be in AC0, where the surrounding
    // operation expects a computed value.
    case opPLUS: Fetch(operand, type, "AC0", true); return;
    default: break;
    }
    Unsupported(Format("The operator %s is not supported by S7-200 for the data type %s: %s",
                       node.Name, DataTypeText(type), node.GetFormula("")));
}

// ---------------------------------------------------------------- variables

void TS7_200::WriteAriVariable(TAriVariable& node) {
    // Puts a BOOL variable on the logic stack. Block parameters are sorted out first, then
    // constants and plain variables, and last the dotted names, which must belong to a timer.
    TMsr* variable = node.Msr;
    if (!variable) throw Exception("internal error: a leaf without variable: " + node.Name);
    // A value of another type than BOOL is named by the operation that uses it.
    if (variable->DataType != dtBOOL) return;
    if (const auto* param = dynamic_cast<const TMsrParam*>(variable)) {
        const TDataType owner = param->Owner ? param->Owner->DataType : dtNotSpecified;
        if (owner == dtTON) {
            LoadTimer(*variable);
        } else if (owner == dtCTUD) {
            AusgabeBef(_NLOAD_, *variable);
        } else {
            Unsupported("The output \"" + variable->Name + "\" cannot be read in S7-200.");
        }
        return;
    }
    const std::size_t dot = variable->Name.find('.');
    if (dot == std::string::npos) {
        // A BOOL constant spelled neither 0, 1, FALSE nor TRUE falls through to the ordinary load.
        if (variable->StorageType == ioConstant) {
            const std::string value = UpperCase(variable->InitialValue());
            if (value == "0" || value == "FALSE") {
                // Loading the always-on bit negated gives a constant 0 on the stack.
                TAwl::AusgabeBef(_NLOAD_, "SM0.0", "");
                return;
            }
            if (value == "1" || value == "TRUE") {
                TAwl::AusgabeBef(_SET_AKKU_, "", "");
                return;
            }
        }
        AusgabeBef(_LOAD_, *variable);
        return;
    }
    // The part before the dot names the block: "T1.Q" looks up "T1". The member name is not
    // examined, because the result is the timer's bit either way.
    TMsr* timer = MsrList->GetMsrByName(variable->Name.substr(0, dot));
    if (!timer || timer->DataType != dtTON)
        Unsupported("The variable \"" + variable->Name + "\" cannot be read in S7-200.");
    LoadTimer(*timer);
}

void TS7_200::LoadTimer(TMsr& variable) {
    // The bit of a timer is read at the timer's number.
    if (variable.Address.empty()) {
        AusgabeBef(_LOAD_, variable);
        return;
    }
    Logic(std::string(fTab) + Bef(_LOAD_) + "   " + variable.Address,
          TS7_200Operands::Msr_Var_Comment("", variable));
}

// The call is written at the place where the return value is read.
void TS7_200::WriteAriVariable(TAriFunctionReturn& node) { WriteCallFunction(node.Name); }

// ---------------------------------------------------------------- standard functions

void TS7_200::WriteAriFunction(TAriFunction& node) {
    const std::string text = strTIEC1131StdFct[node.StdFct];
    // Gives the first argument and throws if there is none, so the cases below can use its
    // Expression unchecked.
    const auto argument = [&node]() -> TAriParam& {
        TAriParam* p = node.ParamCount() > 0 ? node.GetParams(0) : nullptr;
        if (!p || !p->Expression)
            throw Exception("The function \"" + node.Name + "\" has no argument.");
        return *p;
    };
    const auto fetchArgument = [&](bool intoAccumulator) {
        TAriParam& p = argument();
        // The last type of the conversion chain is what the function works with; an empty chain
        // means that the argument keeps its own type.
        const TDataType to =
            p.Conversion.empty() ? p.Expression->GetDataType() : p.Conversion.back();
        return Fetch(*p.Expression, to, "AC0", intoAccumulator);
    };
    switch (node.StdFct) {
    case fctUnknown:
    case fctLOG:
        throw Exception(Format(
            "Internal error: Sorry, we forgot to implement this feature in S7 \"function %s\"",
            node.Name));
    case fctABS: {
        const char width =
            Width(argument().Conversion.empty() ? argument().Expression->GetDataType()
                                                : argument().Conversion.back());
        // Types without a signed value, such as bytes, leave the switch and end in Unsupported
        // below.
        if (width != 'W' && width != 'D' && width != 'R') break;
        fetchArgument(true);
        // A negative value is multiplied by -1; the comparison is taken off
        // the logic stack again.
        const bool alwaysOn = NeedsAlwaysOn;
        const std::string zero = width == 'R' ? "0.0" : "0";
        // Together with the NOT this is true for negative values only. For -5 the comparison gives
        // 0, NOT makes it 1 and the multiplication yields 5; for 5 the multiplication is skipped.
        Logic(Format("LD%c>= AC0,%s", width, zero));
        Logic("NOT ");
        Conditional(width == 'R' ? "*R -1.0,AC0" : Format("*%c -1,AC0", width == 'W' ? 'I' : 'D'));
        Logic("LPP");
        // LPP has removed the comparison's result, so the flag also returns to its value from
        // before the sequence.
        NeedsAlwaysOn = alwaysOn;
        return;
    }
    case fctSQRT:
    case fctLN:
    case fctEXP:
    case fctSIN:
    case fctCOS:
    case fctTAN:
    case fctTRUNC:
        fetchArgument(true);
        // The function's name from the table doubles as the mnemonic, and the result replaces the
        // argument in AC0.
        Box(text + " AC0,AC0", text);
        return;
    case fctSHL:
    case fctSHR:
    case fctROR:
    case fctROL: WriteShift(node); return;
    case fctASIN:
    case fctACOS:
    case fctATAN: break;
    default: WriteConversionFunction(node); return;
    }
    Unsupported("The function \"" + text + "\" does not exist in S7-200: " + node.GetFormula(""));
}

void TS7_200::WriteShift(TAriFunction& node) {
    const std::string text = strTIEC1131StdFct[node.StdFct];
    TAriParam* in = node.GetParamByName("IN");
    TAriParam* count = node.GetParamByName("N");
    if (!in || !in->Expression || !count || !count->Expression)
        throw Exception("The function \"" + text + "\" needs its inputs IN and N.");
    const TExpression& n = *count->Expression;
    // The count is written into the instruction as text, so a value known only at run time is
    // refused.
    if (n.StorageType != ioConstant)
        Unsupported("The shift count N of the function " + text +
                    " must be a constant in S7-200: " + node.GetFormula(""));
    if (StrToIntDef(n.Value, 0) < 0)
        throw Exception("The initial value of input \"N:=" + n.Value +
                        "\" must not be less than zero in the function " + text);
    const TDataType type = node.GetDataType();
    const char width = Width(type);
    // The number is the distance from the 8-bit instruction: a DWORD shifted left gives _Sh8Left_
    // + 2. REAL and types without a width give -1 and are refused.
    const int size = width == 'B' ? 0 : width == 'W' ? 1 : width == 'D' ? 2 : -1;
    if (size < 0) Unsupported("The Data Type " + DataTypeText(type) + " cannot handled in S7-200.");
    Befehl first;
    switch (node.StdFct) {
    case fctSHL: first = _Sh8Left_; break;
    case fctSHR: first = _Sh8Right_; break;
    case fctROL: first = _Rt8Left_; break;
    default: first = _Rt8Right_; break;
    }
    // The three widths follow each other in each shift and rotate group.
    const auto b = static_cast<Befehl>(first + size);
    // The value is copied into AC0 first, because the shift overwrites its operand and would
    // otherwise change the variable.
    Fetch(*in->Expression, type, "AC0", true);
    Box(Bef(b) + "AC0," + n.Value, text);
}

void TS7_200::WriteConversionFunction(TAriFunction& node) {
    const std::string text = strTIEC1131StdFct[node.StdFct];
    TAriParam* p = node.ParamCount() > 0 ? node.GetParams(0) : nullptr;
    if (!p || !p->Expression)
        throw Exception("The function \"" + node.Name + "\" has no argument.");
    const TDataType argumentType =
        p->Conversion.empty() ? p->Expression->GetDataType() : p->Conversion.back();
    // For instructions with separate source and target: the source may stay where it is, and the
    // result goes to AC0.
    const auto into = [&](const char* mnemonic) {
        const TOperand source = Fetch(*p->Expression, argumentType, "AC0", false);
        Box(Format("%s %s,AC0", mnemonic, source.Text), text);
    };
    // For instructions with a single operand that they overwrite: the value is loaded into AC0
    // first, so the variable keeps its content.
    const auto inPlace = [&](const char* mnemonic) {
        Fetch(*p->Expression, argumentType, "AC0", true);
        Box(std::string(mnemonic) + " AC0", text);
    };
    switch (node.StdFct) {
    case fctREAL_TO_DINT: into("ROUND"); return;
    // TIME is handled as a 32-bit integer, so it shares the conversion of DINT.
    case fctTIME_TO_REAL:
    case fctDINT_TO_REAL: into("DTR"); return;
    case fctINT_TO_DINT: into("ITD"); return;
    case fctINT_TO_BCD_WORD: inPlace("IBCD"); return;
    case fctWORD_BCD_TO_INT: inPlace("BCDI"); return;
    case fctBYTE_TO_SINT:
    case fctDINT_TO_DWORD:
    case fctDWORD_TO_DINT:
    case fctINT_TO_WORD:
    case fctWORD_TO_INT:
    case fctSINT_TO_BYTE:
        // The bits stay as they are.
        Fetch(*p->Expression, argumentType, "AC0", true);
        return;
    case fctDINT_TO_INT:
    case fctREAL_TO_INT:
    case fctSINT_TO_INT:
    case fctINT_TO_SINT: {
        const TOperand source = Fetch(*p->Expression, argumentType, "AC0", false);
        // The steps follow the types listed in the node. The fetched source may already be AC0, in
        // which case the conversion runs in place.
        ConvertStepwise(source.Text, node.ForcedConversion, "AC0");
        return;
    }
    default: break;
    }
    // The line given is the index of the last entry in OutList, so the text points to where the
    // output stopped.
    Unsupported("The function \"" + text + "\" does not exist in STEP 7." + "\n\r" +
                "The compilat is not suitable for S7-200!" + "\n\r" + "Look for line " +
                IntToStr(OutList->Count() - 1));
}

}  // namespace zelk
