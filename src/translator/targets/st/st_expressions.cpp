// Expressions in Structured Text: variables and literals, operators with the
// conversions of their operands, parentheses, the standard functions and the
// values of user functions. An expression is built as one text and written
// whole by the statement that holds it.

#include "translator/targets/st/st_writer.h"

#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/operator_kinds.h"
#include "shared/string_list.h"
#include "statemachine/binary_operator.h"
#include "statemachine/expression.h"
#include "statemachine/operand.h"
#include "statemachine/std_functions.h"
#include "translator/targets/st/st_program_entry.h"
#include "translator/targets/st/st_texts.h"
#include "translator/targets/st/st_unit_state.h"

#include <cctype>

namespace zelk {

namespace {

constexpr char kNumericLiteral[] = "NumericalLiteral";
constexpr char kStringLiteral[] = "StringCharLiteral";

// The types an untyped literal can be written in.
bool IsLiteralContext(TDataType t) { return (t >= dtBOOL && t <= dtLREAL) || t == dtTIME; }

bool IsNumericLiteral(const TExpression& node) {
    const auto* leaf = dynamic_cast<const TAriVariable*>(&node);
    return leaf && leaf->Msr && node.NodeType == ndLiteral &&
           leaf->Msr->Measurement == kNumericLiteral;
}

// The text of a call of a user function as the formula language wrote it,
// with its literals in the forms of Structured Text: a string in double
// quotes becomes a string literal, a typed literal ("REAL#2", "TIME#500")
// the literal of its type. Everything else stays as written.
std::string IECCallText(const std::string& text) {
    std::string result;
    std::size_t i = 0;
    const auto isName = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '[' ||
               c == ']';
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = text.find(c, i + 1);
            if (close == std::string::npos)
                throw Exception(Format("The call \"%s\" holds an unclosed string.", text));
            const std::string inner = text.substr(i + 1, close - i - 1);
            result += c == '"' ? IECStringLiteral(inner) : text.substr(i, close - i + 1);
            i = close + 1;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_') {
            // A number is copied whole, so that its digits are never read as
            // the start of a name.
            do {
                result += text[i++];
            } while (std::isdigit(static_cast<unsigned char>(c)) && i < text.size() &&
                     isName(text[i]));
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && isName(text[end])) ++end;
        const std::string name = text.substr(i, end - i);
        const TDataType type = Str2DataType(UpperCase(name));
        if (end < text.size() && text[end] == '#' && IsLiteralContext(type) &&
            UpperCase(name) == strDataType[type]) {
            std::size_t valueEnd = end + 1;
            while (valueEnd < text.size() && (isName(text[valueEnd]) || text[valueEnd] == '#'))
                ++valueEnd;
            result += IECLiteral(type, text.substr(i, valueEnd - i));
            i = valueEnd;
            continue;
        }
        result += name;
        i = end;
    }
    return result;
}

// A literal; a negative number of a signed type as the negation of the
// literal of its magnitude, as a formula writes it ("-INT#1", "-T#05S000MS"),
// unless the magnitude is beyond the type (the smallest INT stays
// "INT#-32768").
std::string NegatedAsWritten(TDataType type, const std::string& value) {
    const std::string literal = IECLiteral(type, value);
    const std::size_t sign = literal.find("#-");
    if (sign == std::string::npos || !Trim(value).starts_with('-')) return literal;
    try {
        return "-" + IECLiteral(type, Trim(value).substr(1));
    } catch (const Exception&) {
        return literal;
    }
}

}  // namespace

// ---------------------------------------------------------------- dispatch

std::string TST1131::ExpressionText(const TExpression& node, TDataType context) {
    switch (node.NodeType) {
    case ndVariable:
    case ndLiteral:
        if (const auto* leaf = dynamic_cast<const TAriVariable*>(&node))
            return AriVariableText(*leaf, context);
        break;
    case ndFunction:
        if (const auto* function = dynamic_cast<const TAriFunction*>(&node))
            return AriFunctionText(*function);
        break;
    case ndUnaryOperator:
        if (const auto* unary = dynamic_cast<const TUnaryOperator*>(&node))
            return UnaryOperatorText(*unary, context);
        break;
    case ndBinaryOperator:
        if (const auto* binary = dynamic_cast<const TBinaryOperator*>(&node))
            return BinaryOperatorText(*binary, context);
        break;
    case ndParanthesis:
        if (const auto* bracket = dynamic_cast<const TAriParanthesis*>(&node))
            return bracket->Name + ExpressionText(*bracket->Inner, context) + ")";
        break;
    default: break;
    }
    throw Exception("internal error: Can not handle an unknown task.");
}

// ---------------------------------------------------------------- variables and literals

std::string TST1131::AriVariableText(const TAriVariable& node, TDataType context) {
    if (const auto* result = dynamic_cast<const TAriFunctionReturn*>(&node))
        return FunctionResultText(*result);
    if (!node.Msr)
        throw Exception(Format("internal error: \"%s\" stands for no variable.", node.Name));
    const TMsr& msr = *node.Msr;
    if (msr.Measurement == kStringLiteral) return IECStringLiteral(msr.InitialValue());
    if (node.NodeType == ndLiteral) return LiteralText(node, context);
    return TProgramEntry_ST1131::FormatVariablenName(msr);
}

std::string TST1131::LiteralText(const TAriVariable& node, TDataType context) const {
    const TMsr& msr = *node.Msr;
    // A named constant of the member.
    if (msr.Measurement != kNumericLiteral) return TProgramEntry_ST1131::FormatVariablenName(msr);
    // The formula language may have given an untyped literal the type of the
    // other operand ("2" beside a REAL is "REAL#2"); its value is still the
    // number as written. One left untyped takes the type of where it stands.
    TDataType type = node.GetDataType();
    if (type == dtANY && IsLiteralContext(context)) type = context;
    return NegatedAsWritten(type, msr.InitialValue());
}

std::string TST1131::FunctionResultText(const TAriFunctionReturn& node) {
    // In mode 2 the outputs move out of the call into the unit's OutList.
    return IECCallText(TProgramEntry_ST1131::FormatVariablenName(node));
}

// ---------------------------------------------------------------- operators

std::string TST1131::UnaryOperatorText(const TUnaryOperator& node, TDataType context) {
    const std::string operand = ExpressionText(*node.Operand, context);
    switch (node.Operator) {
    case opMINUS: return "-" + operand;
    case opNOT: return "NOT " + operand;
    default: return operand;
    }
}

std::string TST1131::OperatorText(TOperators op, TDataType type) const {
    const auto fail = [&]() -> std::string {
        throw Exception(Format("Operator %s not supported for the data type %s",
                               zelk::OperatorText(op), DataTypeText(type)));
    };
    const bool boolean = type == dtBOOL;
    const bool bits = type >= dtBYTE && type <= dtLWORD;
    const bool integer = (type >= dtSINT && type <= dtULINT) || type == dtTIME || type == dtANY;
    const bool real = type == dtREAL || type == dtLREAL;
    if (!boolean && !bits && !integer && !real) return fail();
    switch (op) {
    case opEQ: return " = ";
    case opNOTEQ: return " <> ";
    case opAssign: return " := ";
    case opAND: return boolean || bits || integer ? " AND " : fail();
    case opOR: return boolean || bits || integer ? " OR " : fail();
    // IEC 61131-3 has XOR on BOOL as on every bit string.
    case opXOR: return boolean || bits || integer ? " XOR " : fail();
    case opLT: return integer || real ? " < " : fail();
    case opGT: return integer || real ? " > " : fail();
    case opLTEQ: return integer || real ? " <= " : fail();
    case opGTEQ: return integer || real ? " >= " : fail();
    case opPLUS: return integer || real ? "+" : fail();
    case opMINUS: return integer || real ? "-" : fail();
    case opMULTIPLY: return integer || real ? "*" : fail();
    case opDIVIDE: return integer || real ? "/" : fail();
    case opMODULO: return integer || real ? " MOD " : fail();
    case opPOWER: return integer || real ? "**" : fail();
    default: return fail();
    }
}

std::string TST1131::OperandText(const TExpression& operand, const TConversionVector& conversion,
                                 TDataType context) {
    if (conversion.size() < 2) return ExpressionText(operand, context);
    std::int32_t count = 0;
    const std::string calls = WriteAriDataTypeConversion(conversion, count);
    return calls + ExpressionText(operand, conversion.front()) +
           std::string(static_cast<std::size_t>(count), ')');
}

std::string TST1131::BinaryOperatorText(const TBinaryOperator& node, TDataType context) {
    const TExpression& left = *node.LeftNode;
    const TExpression& right = *node.RightNode;
    // Two untyped literals are carried out in the type the result is used in.
    TDataType type = node.OperandType;
    if (type == dtANY && !IsComparison(node.Operator) && IsLiteralContext(context)) type = context;
    const std::string op = OperatorText(node.Operator, type);

    // A TIME is multiplied and divided by a number: the formula language
    // gives a number beside a TIME the type TIME, which as a TIME literal
    // would be a number of milliseconds. Structured Text takes the number as
    // it is, and any other operand without a conversion to TIME.
    if (type == dtTIME && (node.Operator == opMULTIPLY || node.Operator == opDIVIDE)) {
        const bool plainRight = IsNumericLiteral(right);
        const bool plainLeft = IsNumericLiteral(left) && !plainRight;
        const auto text = [&](const TExpression& e, const TConversionVector& conversion,
                              bool plain) {
            if (plain)
                return IECLiteral(dtANY, static_cast<const TAriVariable&>(e).Msr->InitialValue());
            if (e.GetDataType() != dtTIME) return ExpressionText(e, e.GetDataType());
            return OperandText(e, conversion, dtTIME);
        };
        return text(left, node.LeftConversion, plainLeft) + op +
               text(right, node.RightConversion, plainRight);
    }
    return OperandText(left, node.LeftConversion, type) + op +
           OperandText(right, node.RightConversion, type);
}

// ---------------------------------------------------------------- conversions

std::string TST1131::WriteAriDataTypeConversion(const TConversionVector& conversion,
                                                std::int32_t& count) const {
    count = 0;
    if (conversion.size() < 2) return std::string();
    const TLanguage language = Globals().ProjectLanguage;
    const bool vendor = IsStructuredTextVendor(language);
    const TDataType last = conversion.back();
    std::vector<std::string> calls;
    for (std::size_t i = 0; i + 1 < conversion.size(); ++i) {
        const TDataType from = conversion[i];
        const TDataType to = conversion[i + 1];
        if (from == dtTIME && last == dtREAL) {
            // A TIME becomes a REAL in one step; the vendor variants go
            // through DINT.
            if (language == Lng_Structured_Text) {
                calls.push_back("TIME_TO_REAL(");
                ++count;
            } else if (vendor) {
                calls.push_back("DINT_TO_REAL(TIME_TO_DINT(");
                count += 2;
            } else {
                throw Exception(Format("No conversion from TIME to REAL is known for the "
                                       "language %s.",
                                       language < strLanguage.size() ? strLanguage[language] : ""));
            }
            break;
        }
        const bool dintOrTime =
            (from == dtDINT || from == dtTIME) && (to == dtDINT || to == dtTIME);
        // The vendor variants carry a TIME as a DINT; IEC 61131-3 converts.
        if (dintOrTime && (vendor || from == to)) continue;
        calls.push_back(std::string(strDataType[from]) + "_TO_" + strDataType[to] + "(");
        ++count;
    }
    std::string text;
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) text += *it;
    return text;
}

// ---------------------------------------------------------------- standard functions

std::string TST1131::ParamText(const TAriParam& param, const std::string& function) {
    if (!param.Expression)
        throw Exception(Format("The parameter \"%s\" of \"%s\" has no actual parameter.",
                               param.Name, function));
    // An untyped literal takes the parameter's type where the parameter has
    // one type (a conversion's argument, a REAL function's argument, a
    // block's input); the generic ones (ABS, the shifts) take it as it is.
    const TDataTypes& allowed = param.AllowedTypes;
    const bool reals = allowed.Count() > 0 && [&] {
        for (int t = dtNotSpecified; t <= dtPointer; ++t)
            if (allowed.Contains(static_cast<TDataType>(t)) && t != dtREAL && t != dtLREAL)
                return false;
        return true;
    }();
    const bool typed = param.StrictTypes || allowed.Count() == 1 || reals;
    return OperandText(*param.Expression, param.Conversion,
                       typed ? param.GetDataType() : dtNotSpecified);
}

std::string TST1131::AriFunctionText(const TAriFunction& node) {
    const std::string kind = strTIEC1131StdFct[node.StdFct];
    const auto param = [&](std::int32_t index) -> const TAriParam& {
        if (index >= node.ParamCount())
            throw Exception(
                Format("The function \"%s\" has no argument %d.", node.Name, index + 1));
        return *node.GetParams(index);
    };
    const auto typeMessage = [&](const char* allowed, TDataType type) {
        return Exception("The standard function " + node.Name + "\n\r" + allowed + "\n\r" +
                         "Here is the data type: " + DataTypeText(type) + ".");
    };

    // SQRT to TRUNC: the functions of a REAL.
    if (node.StdFct >= fctSQRT && node.StdFct <= fctTRUNC) {
        const TDataType type = param(0).GetDataType();
        if (type != dtREAL)
            throw typeMessage("allowes only data type REAL for the argument.", type);
        return node.Name + "(" + ParamText(param(0), node.Name) + ")";
    }
    switch (node.StdFct) {
    case fctUnknown: return DerivedFunctionText(node.Name, node.Params);
    case fctABS: {
        const TDataType type = param(0).GetDataType();
        if (type != dtSINT && type != dtINT && type != dtDINT && type != dtREAL)
            throw typeMessage("allowes only data types DINT, INT or SINT for the argument.", type);
        return "ABS(" + ParamText(param(0), node.Name) + ")";
    }
    case fctSHL:
    case fctSHR:
    case fctROR:
    case fctROL: {
        // A negative number of places is no shift: refused before writing.
        const TExpression* n = param(1).Expression.get();
        std::string negative;
        if (const auto* leaf = dynamic_cast<const TAriVariable*>(n);
            leaf && leaf->Msr && leaf->Msr->StorageType == ioConstant &&
            Trim(leaf->Msr->InitialValue()).starts_with('-'))
            negative = leaf->Msr->InitialValue();
        if (const auto* unary = dynamic_cast<const TUnaryOperator*>(n);
            unary && unary->Operator == opMINUS && unary->Operand->NodeType == ndLiteral)
            negative = "-" + unary->Operand->Name;
        if (!negative.empty())
            throw Exception("The initial value of input \"N:=" + negative +
                            "\" must not be less than zero in the function " + kind);
        return kind + "(IN:=" + ParamText(param(0), node.Name) +
               ",N:=" + ParamText(param(1), node.Name) + ")";
    }
    case fctTIME_TO_REAL: {
        const TLanguage language = Globals().ProjectLanguage;
        const std::string argument = ParamText(param(0), node.Name);
        if (language == Lng_Structured_Text || language == Lng_ST_BuR)
            return node.Name + "(" + argument + ")";
        if (language == Lng_ST_Phoenix) return "DINT_TO_REAL(TIME_TO_DINT(" + argument + "))";
        throw Exception(Format("No conversion from TIME to REAL is known for the language %s.",
                               language < strLanguage.size() ? strLanguage[language] : ""));
    }
    default: return node.Name + "(" + ParamText(param(0), node.Name) + ")";
    }
}

}  // namespace zelk
