// The naming operations of Structured Text: how variables, function
// results, literals and direct addresses are written.

#include "translator/targets/st/st_names.h"

#include "shared/ascii_chars.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/expression.h"
#include "statemachine/msr_list.h"
#include "translator/targets/st/st_texts.h"
#include "translator/targets/st/st_unit_state.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zelk {

namespace {

// A value such as "Color#Red": letters, digits, "_", "." and "#" only.
bool IsTypedValue(const std::string& value) {
    return std::all_of(value.begin(), value.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '#';
    });
}

// Walks a call text outside its quoted texts, telling each character with
// the bracket depth it stands at.
template <class F>
void WalkOutsideQuotes(const std::string& text, F&& visit) {
    int depth = 0;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
            visit(i, -1);
            continue;
        }
        if (c == '"' || c == '\'') quote = c;
        if (c == '(') ++depth;
        if (c == ')') --depth;
        visit(i, depth);
    }
}

// The parameters of a call text "F(a:=1,q=>y)", split at the commas that
// stand outside nested brackets and quotes.
std::vector<std::string> SplitParameters(const std::string& text) {
    std::vector<std::string> result(1);
    WalkOutsideQuotes(text, [&](std::size_t i, int depth) {
        if (text[i] == ',' && depth == 0)
            result.emplace_back();
        else
            result.back() += text[i];
    });
    return result;
}

// Where a parameter's own ":=" or "=>" stands (outside nested calls).
std::size_t AssignmentSymbol(const std::string& parameter) {
    std::size_t found = std::string::npos;
    WalkOutsideQuotes(parameter, [&](std::size_t i, int depth) {
        if (found != std::string::npos || depth != 0 || i + 1 >= parameter.size()) return;
        const std::string pair = parameter.substr(i, 2);
        if (pair == ":=" || pair == "=>") found = i;
    });
    return found;
}

// "X", "B", "W" or "D" by the width of the data type; empty for others.
std::string SizeLetter(TDataType t) {
    switch (t) {
    case dtBOOL: return "X";
    case dtBYTE:
    case dtSINT:
    case dtUSINT: return "B";
    case dtWORD:
    case dtINT:
    case dtUINT: return "W";
    case dtDWORD:
    case dtDINT:
    case dtUDINT:
    case dtREAL:
    case dtTIME: return "D";
    default: return std::string();
    }
}

}  // namespace

std::string TST1131Names::FormatVariablenName(const TMsr& variable) {
    const std::string& name = variable.Name;
    const std::string& value = variable.InitialValue();
    const TDataType type = variable.DataType;
    const bool numeric = type >= dtBOOL && type <= dtLREAL;
    switch (variable.StorageType) {
    case ioConstant:
        // A constant without value can only be named.
        if (value.empty()) return name;
        if (!IsStructuredTextVendor(Globals().ProjectLanguage)) {
            if (name.starts_with('"')) return value;
            // Numbers and times as literals of their type ("REAL#2" as
            // REAL#2.0, "5000" as a TIME with its unit).
            if (numeric || type == dtTIME) return IECLiteral(type, value);
            // A typed value of another type (an enumeration value
            // "Color#Red") as it is; a named constant of another type (a
            // STRING, say) by its name.
            if (Contains(value, '#') && IsTypedValue(value)) return value;
            return name;
        }
        if (type == dtTIME) return Contains(value, '#') ? value : IECTimeLiteral(StrToInt(value));
        if (Contains(name, '#')) return name;
        if (name.starts_with('"')) return value;
        if (Contains(value, '#') || !numeric) return UpperCase(value);
        if (UpperCase(value) == "TRUE") return std::string(strDataType[type]) + "#1";
        if (UpperCase(value) == "FALSE") return std::string(strDataType[type]) + "#0";
        return std::string(strDataType[type]) + "#" + value;
    case ioIn:
    case ioOut:
    case ioInAndOut:
    case ioLocalStatic:
    case ioLocalTemp:
    case ioAddrIn:
    case ioAddrOut:
    case ioAddrMem:
        if (variable.MemberType == etResource && Contains(name, '.'))
            return name.substr(name.find('.') + 1);
        return name;
    case ioExternal: return name;
    default: throw Exception("Error: USAGE not specified for Variable " + name);
    }
}

std::string TST1131Names::FormatVariablenName(const TAriNode& node) {
    if (Contains(node.Value, '#')) return node.Name;
    // Mode 1 keeps the outputs in the call ("=>").
    if (OutputAssignmentMode() != 2) return node.Name;
    const std::string text = Trim(node.Name);
    const auto open = text.find('(');
    if (open == std::string::npos || text.back() != ')') return node.Name;
    const std::string function = Trim(text.substr(0, open));
    std::string inputs;
    const std::string parameters = text.substr(open + 1, text.size() - open - 2);
    // Blanks around a parameter and its assignment symbol are dropped; those
    // inside an actual expression ("a AND b") stay.
    for (const std::string& parameter : SplitParameters(parameters)) {
        const std::size_t at = AssignmentSymbol(parameter);
        const std::string formal = Trim(parameter.substr(0, at));
        if (at == std::string::npos || parameter.compare(at, 2, ":=") == 0) {
            const std::string input =
                at == std::string::npos ? formal : formal + ":=" + Trim(parameter.substr(at + 2));
            if (!input.empty()) inputs += (inputs.empty() ? "" : ",") + input;
            continue;
        }
        TST1131UnitState& unit = ST1131Unit();
        if (!unit.OutList) unit.OutList = std::make_unique<TStringList>();
        unit.OutList->Add(Trim(parameter.substr(at + 2)) + " := " + function + "." + formal);
    }
    return function + "(" + inputs + ")";
}

std::string TST1131Names::GetInitVal(const TExpression& node) {
    // The formula language writes the type it gave an untyped literal in
    // front of its value ("INT#5"); IECLiteral reads it so.
    if (node.DataType == dtANY) return node.Value;
    return IECLiteral(node.DataType, node.Value);
}

std::string TST1131Names::GetAddressString(const TMsr& variable, const std::string& memberName,
                                           const TCompilerMessages& onMessages) {
    const TStorageType usage = variable.StorageType;
    const TGlobalSettings& g = Globals();
    std::string d = DeleteSpace(variable.Address);
    std::string number;
    const auto wrongByteAddress = [&] {
        return Exception("MEMBER " + memberName + ": No or wrong byteaddress (" +
                         variable.Address + ") given for variable \"" + variable.Name + "\"");
    };
    if (!d.empty() && !g.AddressPlaceHolder && !d.starts_with('%')) {
        if (IsAsciiLetter(d[0])) d.erase(0, 1);
        std::string rest = d;
        if (rest.empty() || !IsAsciiDigit(rest[0])) {
            MessageDlg("MEMBER " + memberName + ":\n\rWrong address (leer) given for variable \"" +
                           variable.Name + "\"",
                       mtWarning, mbOKOnly(), 149);
        } else {
            std::string byteText;
            CutFirstDataField(".", rest, byteText);
            const bool hasBit = d.find('.') != std::string::npos;
            std::int32_t byte = 0, bit = 0;
            if (!TryStrToInt(byteText, byte) || (hasBit && !TryStrToInt(rest, bit)))
                throw wrongByteAddress();
            number = IntToStr(hasBit ? static_cast<long long>(byte) * 8 + bit + 1
                                     : static_cast<long long>(byte) + 1);
        }
    }
    if (g.AddressPlaceHolder)
        number = usage == ioAddrIn ? strInAddr : usage == ioAddrOut ? strOutAddr : strStoreAddr;

    std::string prefix = usage == ioAddrIn ? "%I" : usage == ioAddrOut ? "%Q" : "%M";
    if (variable.DataType == dtTON)
        prefix = "TON";
    else if (variable.DataType == dtCTUD)
        prefix = "CTUD";
    else
        prefix += SizeLetter(variable.DataType);
    if (d.starts_with('%')) {
        std::size_t end = 0;
        const std::string prefixChars = "%*BDILMQWXbdilmqwx";
        while (end < d.size() && prefixChars.find(d[end]) != std::string::npos) ++end;
        prefix = d.substr(0, end);
        number = d.substr(end);
    }
    if (number.empty() && variable.Address.size() > 2) number = variable.Address.substr(2);
    // Without a number the declaration would be no Structured Text.
    if (number.empty()) throw wrongByteAddress();

    if (g.InValueList && g.OutValueList && g.MemValueList && !g.AddressPlaceHolder &&
        !AddressTest(prefix + " " + d) && onMessages)
        onMessages(flWarning, "ATTENTION: Variable \"" + variable.Name + "\" with its Usage \"" +
                                  strStorageType[usage] + "\" and Address \"" + variable.Address +
                                  "\" is crossing another variable address.");
    // IEC 61131-3 writes a direct address in one word ("%IX20"); the vendor
    // variants keep the blank their tools read, and a place holder keeps it
    // too: it stands apart for the engineer to fill in.
    const bool oneWord = !IsStructuredTextVendor(g.ProjectLanguage) && !g.AddressPlaceHolder &&
                         prefix.starts_with('%');
    return prefix + (oneWord ? "" : " ") + number;
}

}  // namespace zelk
