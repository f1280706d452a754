// The naming operations of the Structured Text program entry: how variables,
// function results, literals and direct addresses are written.

#include "translator/targets/st_program_entry.h"

#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "shared/user_interaction.h"
#include "statemachine/expression.h"
#include "statemachine/msr_list.h"
#include "translator/targets/st_texts.h"
#include "translator/targets/st_writer.h"

#include <vector>

namespace zelk {

namespace {

bool Holds(const std::string& text, char c) { return text.find(c) != std::string::npos; }

// Plain ASCII ranges, so the answer does not depend on the locale and an umlaut does not count as
// a letter.
bool IsLetterChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The parameters of a call text "F(a:=1,q=>y)", split at the commas that
// stand outside nested brackets.
std::vector<std::string> SplitParameters(const std::string& text) {
    // Starts with one empty element, so back() is valid from the first character on. An empty text
    // therefore gives one empty parameter, not an empty list.
    std::vector<std::string> result(1);
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        // A comma inside brackets stays with its parameter: "a:=G(1,2),q=>y" gives "a:=G(1,2)" and
        // "q=>y".
        if (c == ',' && depth == 0)
            result.emplace_back();
        else
            result.back() += c;
    }
    return result;
}

// "X", "B", "W" or "D" by the width of the data type; empty for others.
std::string SizeLetter(TDataType t) {
    // The default covers types such as dtLREAL and strings; GetAddressString then writes the
    // prefix without a size letter.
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

// Chooses the written form by storage type: a constant becomes its value or a typed literal where
// it can, other variables keep their name. The order of the tests in the constant branch matters,
// because several of them can hold for the same constant.
std::string TProgramEntry_ST1131::FormatVariablenName(const TMsr& variable) {
    const std::string& name = variable.Name;
    const std::string& value = variable.InitialValue();
    const TDataType type = variable.DataType;
    // Relies on the order of the TDataType enumeration: a type inserted between dtBOOL and dtLREAL
    // counts as numeric here.
    const bool numeric = type >= dtBOOL && type <= dtLREAL;
    switch (variable.StorageType) {
    case ioConstant:
        // A constant without value can only be named.
        if (value.empty()) return name;
        // A value with "#" is already a TIME literal; otherwise it is a count of milliseconds, so
        // 1500 becomes T#01S500MS.
        if (type == dtTIME) return Holds(value, '#') ? value : IECTimeLiteral(StrToInt(value));
        if (!IsStructuredTextVendor(Globals().ProjectLanguage)) {
            if (name.starts_with('"')) return value;
            if (Holds(value, '#')) return value;
            if (numeric) return std::string(strDataType[type]) + "#" + value;
            // A named constant of another type (a STRING, say) by its name.
            return name;
        }
        // A name with "#" is itself a typed literal and is written unchanged.
        if (Holds(name, '#')) return name;
        // Tested before the upper-casing below, so the value behind a quoted name keeps its case.
        if (name.starts_with('"')) return value;
        if (Holds(value, '#') || !numeric) return UpperCase(value);
        // TRUE and FALSE become the digits 1 and 0 behind the type name, whatever their case in
        // the value.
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
        // Inside a resource the part before the first dot is dropped: "Res.Motor" is written
        // "Motor", and "A.B.C" becomes "B.C".
        if (variable.MemberType == etResource && Holds(name, '.'))
            return name.substr(name.find('.') + 1);
        return name;
    case ioExternal: return name;
    default: throw Exception("Error: USAGE not specified for Variable " + name);
    }
}

// In mode 2 the outputs are taken out of the call text and queued as assignments of their own.
// "F(a:=1,q=>y)" returns "F(a:=1)" and queues "y := F.q". Other modes, literals and names that are
// not calls come back unchanged.
std::string TProgramEntry_ST1131::FormatVariablenName(const TAriNode& node) {
    if (Holds(node.Value, '#')) return node.Name;
    // Mode 1 keeps the outputs in the call ("=>"). Mode 0 (not chosen) is
    // written so too: leaving the call out would leave the expression empty.
    if (Globals().AusgangInParamList != 2) return node.Name;
    // With the blanks gone, the closing bracket is the last character and the queued names carry
    // no stray blanks.
    const std::string text = DeleteSpace(node.Name);
    const auto open = text.find('(');
    // An empty text has no "(", so back() is not reached on an empty string.
    if (open == std::string::npos || text.back() != ')') return node.Name;
    const std::string function = text.substr(0, open);
    std::string inputs;
    // Takes off the opening and the last bracket: for "F(a,b)" open is 1 and the size 6, which
    // leaves three characters, "a,b".
    const std::string parameters = text.substr(open + 1, text.size() - open - 2);
    for (const std::string& parameter : SplitParameters(parameters)) {
        const auto arrow = parameter.find("=>");
        if (arrow == std::string::npos) {
            // The comma is set only between inputs that stay, so a removed output leaves no gap in
            // the list.
            inputs += (inputs.empty() ? "" : ",") + parameter;
            continue;
        }
        // The list is shared by the Structured Text writers of the process; what is added here
        // waits there until the current assignment is complete.
        TST1131UnitState& unit = ST1131Unit();
        if (!unit.OutList) unit.OutList = std::make_unique<TStringList>();
        unit.OutList->Add(parameter.substr(arrow + 2) + " := " + function + "." +
                          parameter.substr(0, arrow));
    }
    // The brackets stay even when no input is left: "F(q=>y)" becomes "F()", which is still a
    // call.
    return function + "(" + inputs + ")";
}

// Writes a literal from the node's value by its data type: bit strings and the short integers in
// hexadecimal, the wider integers and REAL with their value as given, TIME and strings through the
// shared literal writers.
std::string TProgramEntry_ST1131::GetInitVal(const TExpression& node) {
    const std::string& v = node.Value;
    const TDataType type = node.DataType;
    const std::string text = strDataType[type];
    switch (type) {
    case dtANY: return v;
    case dtBOOL:
        // Only the first character decides: "true" becomes TRUE, "1" becomes BOOL#1.
        if (!v.starts_with('0') && !v.starts_with('1')) return UpperCase(v);
        return "BOOL#" + v;
    case dtBYTE:
    case dtSINT:
    case dtUSINT: {
        // A negative value is written as its low byte: -5 gives 16#FB.
        const std::int32_t n = StrToInt(v);
        // At least two digits are written, so 5 gives 16#05.
        return text + "#16#" + Format("%.2X", static_cast<unsigned>(n < 0 ? n & 0xFF : n));
    }
    case dtWORD: {
        const std::int32_t n = StrToInt(v);
        // The same with four digits: -2 is cut to its low word and gives 16#FFFE.
        return text + "#16#" + Format("%.4X", static_cast<unsigned>(n < 0 ? n & 0xFFFF : n));
    }
    // The cast keeps the 32-bit pattern, so -1 gives 16#FFFFFFFF; there is no padding, so 10 gives
    // 16#A.
    case dtDWORD: return text + "#16#" + Format("%X", static_cast<unsigned>(StrToInt(v)));
    case dtINT:
    case dtDINT:
    case dtUINT:
    case dtUDINT:
    case dtREAL: return text + "#" + v;
    case dtTIME: return IECTimeLiteral(StrToInt(v));
    case dtString: return IECStringLiteral(v);
    // dtLREAL ends here too, as it has no case above.
    default: throw Exception("Datatype: \"" + text + "\" not supported by ST");
    }
}

// Builds prefix and number separately and joins them with a blank. The number comes from the
// engineer's address, from a placeholder or from a "%" address, and the later steps override the
// earlier ones.
std::string TProgramEntry_ST1131::GetAddressString(const TMsr& variable,
                                                   const std::string& memberName,
                                                   const TCompilerMessages& onMessages) {
    const TStorageType usage = variable.StorageType;
    const TGlobalSettings& g = Globals();
    std::string d = DeleteSpace(variable.Address);
    std::string number;
    const auto wrongByteAddress = [&] {
        return Exception("MEMBER " + memberName + ": No or wrong byteaddress (" +
                         variable.Address + ") given for variable \"" + variable.Name + "\"");
    };
    // An address that starts with "%" already has its final form and is taken apart further down
    // instead.
    if (!d.empty() && !g.AddressPlaceHolder && !d.starts_with('%')) {
        if (IsLetterChar(d[0])) d.erase(0, 1);
        std::string rest = d;
        if (rest.empty() || !IsDigitChar(rest[0])) {
            MessageDlg("MEMBER " + memberName + ":\n\rWrong address (leer) given for variable \"" +
                           variable.Name + "\"",
                       mtWarning, mbOKOnly(), 149);
        } else {
            std::string byteText;
            CutFirstDataField(".", rest, byteText);
            const bool hasBit = d.find('.') != std::string::npos;
            std::int32_t byte = 0, bit = 0;
            // The bit is read only when there is a dot; without one it stays 0 and is not used.
            if (!TryStrToInt(byteText, byte) || (hasBit && !TryStrToInt(rest, bit)))
                throw wrongByteAddress();
            // Numbers are counted from 1. "M1.4" loses its letter, then byte 1 and bit 4 give 1 *
            // 8 + 4 + 1 = 13. The sum is formed in long long, so a large byte number does not
            // overflow when multiplied.
            number = IntToStr(hasBit ? static_cast<long long>(byte) * 8 + bit + 1
                                     : static_cast<long long>(byte) + 1);
        }
    }
    if (g.AddressPlaceHolder)
        number = usage == ioAddrIn ? strInAddr : usage == ioAddrOut ? strOutAddr : strStoreAddr;

    std::string prefix = usage == ioAddrIn ? "%I" : usage == ioAddrOut ? "%Q" : "%M";
    // The two block types replace the whole prefix, not just its size letter.
    if (variable.DataType == dtTON)
        prefix = "TON";
    else if (variable.DataType == dtCTUD)
        prefix = "CTUD";
    else
        prefix += SizeLetter(variable.DataType);
    // Runs after the placeholder step, so an explicit "%" address wins over a placeholder. "%IW10"
    // is split into "%IW" and "10".
    if (d.starts_with('%')) {
        std::size_t end = 0;
        const std::string prefixChars = "%*BDILMQWXbdilmqwx";
        while (end < d.size() && prefixChars.find(d[end]) != std::string::npos) ++end;
        prefix = d.substr(0, end);
        number = d.substr(end);
    }
    // Last resort: everything behind the first two characters of the address as typed, so "MB5"
    // gives "5".
    if (number.empty() && variable.Address.size() > 2) number = variable.Address.substr(2);
    // Without a number the declaration would be no Structured Text.
    if (number.empty()) throw wrongByteAddress();

    // AddressTest is asked before onMessages, so the test also runs when nobody receives the
    // warning. A crossing address is reported but still returned.
    if (g.InValueList && g.OutValueList && g.MemValueList && !g.AddressPlaceHolder &&
        !AddressTest(prefix + " " + d) && onMessages)
        onMessages(flWarning, "ATTENTION: Variable \"" + variable.Name + "\" with its Usage \"" +
                                  strStorageType[usage] + "\" and Address \"" + variable.Address +
                                  "\" is crossing another variable address.");
    return prefix + " " + number;
}

}  // namespace zelk
