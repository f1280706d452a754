/*
 * Interprets generated statements directly on their text, with no tree built in between. Run joins
 * the lines, drops comments, splits at semicolons and hands each statement to Execute, which
 * either stores the value of an expression or carries out a block call. Expression, Term,
 * Arguments and Function form a recursive descent reader that shares one position in the text,
 * passed by reference as "at"; the caller that started the reading checks that it reached the end.
 * Bytes, variables and the list of called blocks are members, so they carry over from statement to
 * statement and from one Run to the next.
 */
#pragma once
// The controller's end of the Structured Text online presentation, written
// for the tests from IEC 61131-3, not from the writer: TOnlPresMachine runs the
// statements of the attachment on the byte array ONLPRES_ARRAY.
//
// It reads the statements a controller would: assignments of expressions
// made of integer and typed literals (INT#5, BYTE#16#FF), variables, "+",
// NOT, the type conversions between the integer and bit-string types, SHR,
// an array element ONLPRES_ARRAY[i] and its bit .Xn; and calls of the
// vendor block REAL_TO_BUF, which copies the four bytes of a REAL into the
// buffer at BUF_OFFS. Anything else, a variable without value and an index
// outside the array throw, so a test sees what the writer got wrong.
//
// REAL_TO_BUF is taken to store with BUF_FORMAT FALSE the REAL's bytes as
// the stream stores every value, lowest byte first; the test cannot ask the
// vendor block.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelk::fixtures {

// Variables are kept by name without declared types: which map holds a name decides whether it
// reads as a REAL or as an integer.
class TOnlPresMachine {
public:
    // The array's bytes start as 0xEE, so that a byte nobody wrote shows;
    // the request flag of REAL_TO_BUF starts FALSE as a declared BOOL does.
    explicit TOnlPresMachine(std::size_t bytes) : Array(bytes, 0xEE) { Values["OnlPresRealREQ"] = 0; }

    // Accessed through at(), so an index past the end throws std::out_of_range instead of touching
    // foreign memory.
    std::vector<std::uint8_t> Array;
    // Integer and BOOL variables by name, also the generated ones
    // (ByteIndex, OffSet, OnlPres16BitChange ...) once assigned.
    std::map<std::string, std::int64_t> Values;
    // No literal or function yields a REAL, so a REAL source has to be put here before Run. From
    // here it can be assigned on or passed as SRC.
    std::map<std::string, float> Reals;
    // The calls of REAL_TO_BUF instances by name, in order.
    std::vector<std::string> RealBlocks;

    // The lines are joined before anything is parsed, because a comment or a call may extend over
    // several of them. Statements run strictly in order, and what ran before a throwing one keeps
    // its effect.
    void Run(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        for (const std::string& statement : Statements(WithoutComments(text))) Execute(statement);
    }

private:
    // Real tells which of the two numbers counts; the other stays 0. A BOOL travels as Int 0 or 1.
    struct TValue {
        bool Real = false;
        std::int64_t Int = 0;
        float Float = 0;
    };

    static std::string WithoutComments(const std::string& text) {
        std::string result;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 2, "(*") == 0) {
                // The search starts behind the opening mark, so that "(*)" does not close itself.
                // Comments do not nest: the first "*)" ends one.
                const std::size_t end = text.find("*)", i + 2);
                if (end == std::string::npos) throw std::runtime_error("open comment");
                // Points at the closing bracket; the loop's own increment steps past it.
                i = end + 1;
                result += ' ';
                continue;
            }
            result += text[i];
        }
        return result;
    }

    // The statements, split at the ";" outside brackets and quotes.
    static std::vector<std::string> Statements(const std::string& text) {
        std::vector<std::string> result;
        std::string current;
        int depth = 0;
        bool quoted = false;
        for (char c : text) {
            if (c == '\'') quoted = !quoted;
            if (!quoted && c == '(') ++depth;
            if (!quoted && c == ')') --depth;
            if (!quoted && depth == 0 && c == ';') {
                result.push_back(current);
                current.clear();
                continue;
            }
            current += c;
        }
        // Text left after the last semicolon is an unfinished statement. Blank remains, such as
        // the final line break, are allowed.
        if (Trimmed(current) != "") throw std::runtime_error("not ended: " + current);
        return result;
    }

    static std::string Trimmed(const std::string& text) {
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) return std::string();
        return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    }

    // The text without white space outside quotes.
    static std::string Compact(const std::string& text) {
        std::string result;
        bool quoted = false;
        for (char c : text) {
            if (c == '\'') quoted = !quoted;
            if (quoted || !std::isspace(static_cast<unsigned char>(c))) result += c;
        }
        return result;
    }

    void Execute(const std::string& raw) {
        const std::string s = Compact(raw);
        if (s.empty()) return;
        const std::size_t assign = s.find(":=");
        const std::size_t open = s.find('(');
        // A bracket before the first ":=" marks a block call, whose parameters contain ":="
        // themselves. In "x:=SHR(y,8)" the assignment comes first, so the bracket belongs to the
        // expression.
        if (open != std::string::npos && (assign == std::string::npos || open < assign)) {
            Call(s.substr(0, open), s.substr(open + 1, s.size() - open - 2), raw);
            return;
        }
        if (assign == std::string::npos) throw std::runtime_error("no statement: " + raw);
        const std::string target = s.substr(0, assign);
        std::size_t at = 0;
        const std::string source = s.substr(assign + 2);
        if (target == "ONLPRES_ARRAY") {
            // The buffer a REAL_TO_BUF call filled, handed back.
            const std::string block = source.substr(0, source.find('.'));
            // Only a block that has already been called may hand the buffer back. Nothing is
            // copied, since Call wrote its bytes straight into Array.
            if (source != block + ".BUFFER" ||
                std::find(RealBlocks.begin(), RealBlocks.end(), block) == RealBlocks.end())
                throw std::runtime_error("array assignment: " + raw);
            return;
        }
        const TValue value = Expression(source, at);
        // Expression stops at the first character it cannot use, so a remainder means an operator
        // or form outside the supported set.
        if (at != source.size()) throw std::runtime_error("unread: " + raw);
        Store(target, value, raw);
    }

    void Store(const std::string& target, const TValue& value, const std::string& raw) {
        const std::string array = "ONLPRES_ARRAY[";
        if (target.rfind(array, 0) == 0) {
            const std::size_t close = target.find(']');
            std::size_t at = 0;
            const std::string index = target.substr(array.size(), close - array.size());
            // The index may be a sum such as ByteIndex+1. A negative result turns into a huge
            // unsigned number and is caught by at() like any other index past the end.
            const std::size_t i = static_cast<std::size_t>(Expression(index, at).Int);
            if (at != index.size()) throw std::runtime_error("index: " + raw);
            const std::string rest = target.substr(close + 1);
            if (rest.empty()) {
                // Keeps the low eight bits: 300 is stored as 44.
                Array.at(i) = static_cast<std::uint8_t>(value.Int);
            } else if (rest.rfind(".X", 0) == 0) {
                // Changes one bit and leaves the other seven. Writing 1 to .X0 of an untouched
                // byte turns 0xEE into 0xEF, so the fill pattern still shows in the bits nobody
                // wrote.
                const int bit = std::stoi(rest.substr(2));
                if (bit < 0 || bit > 7) throw std::runtime_error("bit: " + raw);
                if (value.Int != 0)
                    Array.at(i) |= static_cast<std::uint8_t>(1u << bit);
                else
                    Array.at(i) &= static_cast<std::uint8_t>(~(1u << bit));
            } else {
                throw std::runtime_error("element: " + raw);
            }
            return;
        }
        if (value.Real)
            Reals[target] = value.Float;
        else
            Values[target] = value.Int;
    }

    // REAL_TO_BUF_k(REQ:=..,BUF_FORMAT:=FALSE,BUF_OFFS:=..,BUF_CNT:=DINT#4,
    // SRC:=..,BUFFER:=ONLPRES_ARRAY)
    void Call(const std::string& block, const std::string& parameters, const std::string& raw) {
        if (block.rfind("REAL_TO_BUF_", 0) != 0) throw std::runtime_error("call: " + raw);
        std::map<std::string, std::string> actual;
        std::size_t from = 0;
        int depth = 0;
        // Runs one step past the end with an imagined comma, so that the last parameter is closed
        // by the same branch. Commas inside nested brackets, as in SHR(x,8), do not separate
        // parameters.
        for (std::size_t i = 0; i <= parameters.size(); ++i) {
            const char c = i < parameters.size() ? parameters[i] : ',';
            if (c == '(') ++depth;
            if (c == ')') --depth;
            if (c == ',' && depth == 0) {
                const std::string p = parameters.substr(from, i - from);
                const std::size_t assign = p.find(":=");
                if (assign == std::string::npos) throw std::runtime_error("parameter: " + raw);
                actual[p.substr(0, assign)] = p.substr(assign + 2);
                from = i + 1;
            }
        }
        // Exactly six different names must be present. Two are compared here and the other four
        // are fetched with at() below, so a misspelt parameter throws as well.
        if (actual["BUFFER"] != "ONLPRES_ARRAY" || actual["BUF_FORMAT"] != "FALSE" ||
            actual.size() != 6)
            throw std::runtime_error("REAL_TO_BUF: " + raw);
        const auto value = [&](const std::string& name) {
            std::size_t at = 0;
            const TValue v = Expression(actual.at(name), at);
            if (at != actual.at(name).size()) throw std::runtime_error(name + ": " + raw);
            return v;
        };
        const std::int64_t offset = value("BUF_OFFS").Int;
        const std::int64_t count = value("BUF_CNT").Int;
        const TValue source = value("SRC");
        // Evaluated only so that an unreadable request expression throws; the copy takes place
        // whatever its value.
        value("REQ");
        if (count != 4 || !source.Real) throw std::runtime_error("REAL_TO_BUF: " + raw);
        // Shifting the bit pattern gives the lowest byte first whatever the byte order of the
        // host. For 1.0, which is 0x3F800000, the bytes are 00 00 80 3F.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &source.Float, 4);
        for (int i = 0; i < 4; ++i)
            Array.at(static_cast<std::size_t>(offset) + i) = static_cast<std::uint8_t>(bits >> (8 * i));
        RealBlocks.push_back(block);
        // The block finishes within the call, so statements that follow can read its outputs at
        // once. SRC is kept as a REAL under the instance name and can be read back the same way.
        Values[block + ".DONE"] = 1;
        Values[block + ".ERROR"] = 0;
        Values[block + ".STATUS"] = 0;
        Reals[block + ".SRC"] = source.Float;
    }

    // The dot counts as part of a name, which makes an output such as REAL_TO_BUF_1.DONE one key
    // in Values.
    static bool NameChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    }

    // A single term passes through with its REAL mark; "+" adds the integer parts from left to
    // right.
    TValue Expression(const std::string& s, std::size_t& at) {
        TValue value = Term(s, at);
        while (at < s.size() && s[at] == '+') {
            ++at;
            value.Int += Term(s, at).Int;
        }
        return value;
    }

    // Leaves the position behind the closing bracket. At least one argument is needed, because
    // Term throws on an empty word; at() throws if the text ends before the bracket.
    std::vector<TValue> Arguments(const std::string& s, std::size_t& at) {
        std::vector<TValue> args;
        if (s.at(at) != '(') throw std::runtime_error("( expected: " + s);
        ++at;
        for (;;) {
            args.push_back(Expression(s, at));
            if (s.at(at) == ')') {
                ++at;
                return args;
            }
            if (s.at(at) != ',') throw std::runtime_error(", expected: " + s);
            ++at;
        }
    }

    TValue Term(const std::string& s, std::size_t& at) {
        std::size_t end = at;
        while (end < s.size() && (NameChar(s[end]) || s[end] == '#')) ++end;
        const std::string word = s.substr(at, end - at);
        at = end;
        if (word.empty()) throw std::runtime_error("term expected: " + s);
        if (std::isdigit(static_cast<unsigned char>(word[0]))) return {false, std::stoll(word), 0};
        // Splits at the first "#", so BYTE#16#FF gives the type BYTE and the number 16#FF, read in
        // base 16 as 255. The type must be a listed one but does not limit the value.
        if (const std::size_t hash = word.find('#'); hash != std::string::npos) {
            const std::string type = word.substr(0, hash);
            std::string number = word.substr(hash + 1);
            int base = 10;
            if (number.rfind("16#", 0) == 0) {
                base = 16;
                number = number.substr(3);
            }
            static const std::vector<std::string> types = {"BYTE", "WORD", "DWORD", "SINT",
                                                           "INT",  "DINT", "USINT", "UINT",
                                                           "UDINT"};
            bool known = false;
            for (const std::string& t : types) known = known || t == type;
            if (!known) throw std::runtime_error("literal: " + word);
            return {false, std::stoll(number, nullptr, base), 0};
        }
        if (word == "TRUE") return {false, 1, 0};
        if (word == "FALSE") return {false, 0, 0};
        // A word directly followed by a bracket is a function, so NOT has to be written with
        // brackets to be recognised.
        if (at < s.size() && s[at] == '(') {
            const std::vector<TValue> args = Arguments(s, at);
            return Function(word, args, s);
        }
        // REALs are looked up first: a name present in both maps reads as a REAL.
        const auto real = Reals.find(word);
        if (real != Reals.end()) return {true, 0, real->second};
        const auto value = Values.find(word);
        if (value == Values.end()) throw std::runtime_error("no value for " + word);
        return {false, value->second, 0};
    }

    static TValue Function(const std::string& name, const std::vector<TValue>& args,
                           const std::string& s) {
        // Checks the count and kind of the argument for the functions that take a single integer.
        const auto one = [&] {
            if (args.size() != 1 || args[0].Real) throw std::runtime_error("argument: " + s);
            return args[0].Int;
        };
        // Logical, not bitwise: 0 gives 1 and any other value gives 0.
        if (name == "NOT") return {false, one() == 0 ? 1 : 0, 0};
        if (name == "WORD_TO_BYTE" || name == "DWORD_TO_BYTE" || name == "SINT_TO_BYTE" ||
            name == "USINT_TO_BYTE")
            return {false, one() & 0xFF, 0};
        // Masking turns a negative number into its unsigned bit pattern: -2 becomes 65534. SHR by
        // 8 then gives 255 and WORD_TO_BYTE gives 254, the high and low byte of the INT. Without
        // the mask, SHR would shift a negative number and keep its sign.
        if (name == "INT_TO_WORD" || name == "UINT_TO_WORD") return {false, one() & 0xFFFF, 0};
        if (name == "DINT_TO_DWORD" || name == "UDINT_TO_DWORD")
            return {false, one() & 0xFFFFFFFF, 0};
        if (name == "TIME_TO_DINT" || name == "INT_TO_DINT") return {false, one(), 0};
        if (name == "SHR") {
            if (args.size() != 2) throw std::runtime_error("SHR: " + s);
            return {false, args[0].Int >> args[1].Int, 0};
        }
        throw std::runtime_error("function: " + name);
    }
};

}  // namespace zelk::fixtures
