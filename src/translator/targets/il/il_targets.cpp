/*
 * Supplies the texts of an Instruction List target: output file names, the keyword for each Befehl
 * and IEC time literals. ConvertZeit first brings a typed time into the form "T#..." and then, if
 * it holds a decimal comma, passes the part behind the prefix to WholeUnits. WholeUnits splits it
 * at the comma and uses Digits and FractionIn to turn the fraction into the next smaller unit.
 */
#include "translator/targets/il/il_targets.h"

#include "shared/ascii_chars.h"
#include "shared/format.h"

#include <cstdint>

namespace zelk {

namespace {

// The leading digits of text from position on (position moves past them).
std::string Digits(const std::string& text, std::size_t& position) {
    // Without a digit at position the result is empty and position stays where it was.
    const std::size_t start = position;
    while (position < text.size() && IsAsciiDigit(text[position])) ++position;
    return text.substr(start, position - start);
}

// The fraction digits as a whole number of units of which `per` make one:
// "5" of an hour in minutes (per 60) is 30, "25" of a second in
// milliseconds (per 1000) is 250. False when the digits do not give a whole
// number.
bool FractionIn(const std::string& digits, std::int64_t per, std::int64_t& result) {
    // Nine digits keep the product far inside 64 bits: below 10^9 times at most 1000 here.
    if (digits.empty() || digits.size() > 9) return false;
    std::int64_t scale = 1;
    for (std::size_t i = 0; i < digits.size(); ++i) scale *= 10;
    const std::int64_t value = std::stoll(digits) * per;
    // "3" of an hour gives 3 * 60 = 180, divisible by 10, so 18 minutes; "33" gives 1980, not
    // divisible by 100, so it is refused.
    if (value % scale != 0) return false;
    result = value / scale;
    return true;
}

// "T#" + body with a decimal comma, rewritten into whole units; the body
// unchanged when it cannot be.
std::string WholeUnits(const std::string& body) {
    // The caller has checked that there is a comma. Without one, npos + 1 would wrap to 0 and the
    // whole body would count as the fraction.
    const std::size_t comma = body.find(',');
    const std::string integer = body.substr(0, comma);
    const std::string fraction = body.substr(comma + 1);
    if (fraction.find(',') != std::string::npos) return body;
    std::size_t p = 0;
    const std::string digits = Digits(fraction, p);
    // Digits that run to the end have no unit behind them, so there is nothing to convert into.
    if (p >= fraction.size()) return body;
    // The whole units, left out when there are none: "0,5H" is "30M".
    const auto front = [&integer](const char* unit) {
        return integer == "0" ? std::string() : integer + unit;
    };
    const char unit = fraction[p];
    // "MS" also starts with M and has to be told apart from minutes. A fraction of a millisecond
    // has no smaller unit here and leaves the body unchanged.
    const bool millis = unit == 'M' && p + 1 < fraction.size() && fraction[p + 1] == 'S';
    std::int64_t part = 0;
    if (unit == 'H' && !millis) {
        if (!FractionIn(digits, 60, part)) return body;
        return front("H") + IntToStr(part) + "M";
    }
    // The number that follows the unit up to the next one ("10" of "M10S").
    const auto following = [&](std::size_t from, const char* next) -> std::int64_t {
        std::size_t q = from;
        const std::string n = Digits(fraction, q);
        return !n.empty() && fraction.compare(q, std::string(next).size(), next) == 0
                   ? std::stoll(n)
                   : 0;
    };
    if (unit == 'M' && !millis) {
        if (!FractionIn(digits, 60, part)) return body;
        // The seconds already present are added to the converted fraction: "1,5M10S" gives 30 + 10
        // and becomes "1M40S".
        return front("M") + IntToStr(part + following(p + 1, "S")) + "S";
    }
    if (unit == 'S') {
        if (!FractionIn(digits, 1000, part)) return body;
        // Same sum one unit lower: "1,5S20MS" gives 500 + 20 and becomes "1S520MS".
        return front("S") + IntToStr(part + following(p + 1, "MS")) + "MS";
    }
    return body;
}

}  // namespace

std::string TIL1131::FormatAWLFileName(const std::string& name) const {
    const std::size_t slash = name.find_last_of("\\/");
    const std::string folder =
        slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    // The cut to 32 characters comes before the search for the dot: a dot further back is already
    // gone, and then all 32 characters stay in front of the new extension.
    std::string file = name.substr(folder.size()).substr(0, 32);
    const std::size_t dot = file.rfind('.');
    if (dot != std::string::npos) file.erase(dot);
    // AWLExt is virtual, so TConcept gets its own extension from this same method.
    return folder + file + AWLExt();
}

// Blanks and tabs at the end belong to the text, as the distance to an operand that follows.
// TConcept inherits the table unchanged.
std::string TIL1131::Bef(Befehl b) const {
    switch (b) {
    case _KName_: return "IEC-IL";
    case _AWLName_: return "IEC 1131-3 Instruction List";
    case _merkerbyte_: return "%MB";
    case _merkerbit_: return "%MX";
    case _Timer_: return "T";
    case _TimerON_: return "TON  ";
    case _COUNTER_: return "Z";
    case _LOAD_:
    case _LW16_:
    case _LD32_: return "LD\t\t";
    case _NLOAD_: return "LDN\t\t";
    case _EQByte_:
    case _EQ_: return "ST\t\t";
    case _REM_: return "(* ";
    case _REMEnd_: return " *)";
    case _AND_: return "AND\t\t";
    case _NAND_: return "ANDN\t\t";
    case _OR_: return "OR\t\t";
    case _NOR_: return "ORN\t\t";
    case _ORBl_: return "AND(";
    case _ANDBl_: return "OR(";
    case _ORBlEnd_:
    case _ANDBlE_: return ")";
    case _NEQ_: return "STN\t\t";
    case _SET_: return "S\t\t";
    case _RES_: return "R\t\t";
    case _JP_: return "JMP\t";
    case _JPE_: return "JMPC\t";
    case _JPN_: return "JMPCN\t";
    case _CALL_: return "CAL   ";
    case _CALLE_: return "CALC  ";
    case _CALLN_: return "CALCN ";
    case _CALLEnd_: return "END_FUNCTION_BLOCK";
    case _Praef8Hex_:
    case _Praef16Hex_:
    case _Praef32Hex_: return "16#";
    case _PraefBitM_: return "2#";
    case _PraefBCD_: return "C#";
    case _Plus_: return "ADD";
    case _Minus_: return "SUB";
    case _Mult_: return "MUL";
    case _Div_: return "DIV";
    case _Mod_: return "MOD\t\t";
    case _Sh16Left_:
    case _Sh32Left_: return "SHL\t\t";
    case _Sh16Right_:
    case _Sh32Right_: return "SHR\t\t";
    case _RtLeft_: return "ROL\t\t";
    case _RtRight_: return "ROR\t\t";
    case _LowTh_: return "LT";
    case _GrTh_: return "GT";
    case _CompEQ_: return "EQ";
    case _NotEQ_: return "NE";
    case _LoThEQ_: return "LE";
    case _GrThEQ_: return "GE";
    // A Befehl without an entry yields an empty string, not an error.
    default: return std::string();
    }
}

std::string TProgramEntry_IL1131::ConvertZeit(const std::string& S) const {
    // "unzulässige" in the Latin-1 of the generated texts.
    const std::string refused = "unzul\xE4ssige Zeitangabe: " + S + "!";
    // The tests below read S[1], so a text of fewer than two characters is refused first; even a
    // lone "5" is.
    if (S.size() <= 1) return refused;
    std::string result;
    // The forms are tried in order: "T#5S" stays, "T5" becomes "T#5", "#T5S" and "5S" become
    // "T#5S". The length tests stand before the index tests to keep S[2] inside the text.
    if (S.starts_with("T#") && S.size() > 2 && IsAsciiDigit(S[2]))
        result = S;
    else if (S.size() < 4 && (S[0] == '#' || S[0] == 'T') && IsAsciiDigit(S[1]))
        result = "T#" + S.substr(1);
    else if (S.size() >= 4 && S.starts_with("#T") && IsAsciiDigit(S[2]))
        result = "T#" + S.substr(2);
    else if (IsAsciiDigit(S[0]))
        result = "T#" + S;
    else
        return refused;
    // Each accepted form starts with "T#" by now, so taking off two characters leaves the bare
    // value: "1,5H" went to "T#1,5H" and ends as "T#1H30M".
    if (S.find(',') != std::string::npos) result = "T#" + WholeUnits(result.substr(2));
    return result;
}

}  // namespace zelk
