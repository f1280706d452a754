#pragma once
// The controller's end of the Structured Text online presentation, written
// for the tests from IEC 61131-3, not from the writer: TOnlPresMachine runs the
// statements of the attachment on the byte array ONLPRES_ARRAY.
//
// It reads the statements a controller would: assignments of expressions
// made of integer, REAL and typed literals (INT#5, BYTE#16#FF, REAL#2.5),
// variables, "+", "-", "*", "/", the comparisons, a prefix "-", brackets,
// NOT, ABS, SQRT, the type conversions between the integer, bit-string and
// REAL types, SHR, an array element ONLPRES_ARRAY[i] and its bit .Xn; and
// calls of the vendor block REAL_TO_BUF, which copies the four bytes of a
// REAL into the buffer at BUF_OFFS. Anything else, a variable without value
// and an index outside the array throw, so a test sees what the writer got
// wrong.
//
// Types are checked as an IEC 61131-3 compiler checks them, wherever they
// are known: the literals' and those of the variables named in Declared.
// The operands of an operator, the argument of a conversion and the value
// assigned to a declared variable must have the type asked for; an untyped
// number fits any integer type, one with a point REAL only.
//
// REAL_TO_BUF is taken to store with BUF_FORMAT FALSE the REAL's bytes as
// the stream stores every value, lowest byte first; the test cannot ask the
// vendor block.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelk::fixtures {

class TOnlPresMachine {
public:
    // The array's bytes start as 0xEE, so that a byte nobody wrote shows;
    // the request flag of REAL_TO_BUF starts FALSE as a declared BOOL does.
    explicit TOnlPresMachine(std::size_t bytes) : Array(bytes, 0xEE) { Values["OnlPresRealREQ"] = 0; }

    std::vector<std::uint8_t> Array;
    // Integer and BOOL variables by name, also the generated ones
    // (ByteIndex, OffSet, OnlPres16BitChange ...) once assigned.
    std::map<std::string, std::int64_t> Values;
    std::map<std::string, float> Reals;
    // The calls of REAL_TO_BUF instances by name, in order.
    std::vector<std::string> RealBlocks;
    // The declared types of variables by name ("INT", "REAL", ...).
    std::map<std::string, std::string> Declared;

    void Run(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        for (const std::string& statement : Statements(WithoutComments(text))) Execute(statement);
    }

private:
    struct TValue {
        bool Real = false;
        std::int64_t Int = 0;
        float Float = 0;
        std::string Type;  // "" while not known
    };

    // The width of an integer or bit-string type and whether it has a sign;
    // 0 bits for any other type.
    struct TWidth {
        int Bits = 0;
        bool Signed = false;
    };
    static TWidth WidthOf(const std::string& type) {
        static const std::map<std::string, TWidth> widths = {
            {"SINT", {8, true}},   {"INT", {16, true}},    {"DINT", {32, true}},
            {"TIME", {32, true}},  {"USINT", {8, false}},  {"UINT", {16, false}},
            {"UDINT", {32, false}}, {"BYTE", {8, false}},  {"WORD", {16, false}},
            {"DWORD", {32, false}}, {"BOOL", {1, false}}};
        const auto found = widths.find(type);
        return found == widths.end() ? TWidth{} : found->second;
    }
    static bool KnownType(const std::string& type) {
        return type == "REAL" || WidthOf(type).Bits > 0;
    }
    // An integer cut to the width of its type.
    static std::int64_t Wrapped(std::int64_t value, const std::string& type) {
        const TWidth w = WidthOf(type);
        if (w.Bits == 0 || w.Bits == 1) return value;
        const std::uint64_t mask = (std::uint64_t{1} << w.Bits) - 1;
        const std::uint64_t bits = static_cast<std::uint64_t>(value) & mask;
        if (w.Signed && (bits >> (w.Bits - 1)) != 0)
            return static_cast<std::int64_t>(bits) - static_cast<std::int64_t>(mask) - 1;
        return static_cast<std::int64_t>(bits);
    }
    // Both values of one type, as an operator asks of its operands.
    static std::string CommonType(const TValue& a, const TValue& b, const std::string& s) {
        if (a.Real != b.Real || (!a.Type.empty() && !b.Type.empty() && a.Type != b.Type))
            throw std::runtime_error("type mismatch " + (a.Real ? "REAL" : a.Type) + " and " +
                                     (b.Real ? "REAL" : b.Type) + " in " + s);
        return a.Type.empty() ? b.Type : a.Type;
    }

    static std::string WithoutComments(const std::string& text) {
        std::string result;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 2, "(*") == 0) {
                const std::size_t end = text.find("*)", i + 2);
                if (end == std::string::npos) throw std::runtime_error("open comment");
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
            if (source != block + ".BUFFER" ||
                std::find(RealBlocks.begin(), RealBlocks.end(), block) == RealBlocks.end())
                throw std::runtime_error("array assignment: " + raw);
            return;
        }
        const TValue value = Expression(source, at);
        if (at != source.size()) throw std::runtime_error("unread: " + raw);
        Store(target, value, raw);
    }

    void Store(const std::string& target, const TValue& value, const std::string& raw) {
        const std::string array = "ONLPRES_ARRAY[";
        if (target.rfind(array, 0) == 0) {
            const std::size_t close = target.find(']');
            std::size_t at = 0;
            const std::string index = target.substr(array.size(), close - array.size());
            const std::size_t i = static_cast<std::size_t>(Expression(index, at).Int);
            if (at != index.size()) throw std::runtime_error("index: " + raw);
            const std::string rest = target.substr(close + 1);
            if (rest.empty()) {
                Array.at(i) = static_cast<std::uint8_t>(value.Int);
            } else if (rest.rfind(".X", 0) == 0) {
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
        if (const auto declared = Declared.find(target); declared != Declared.end()) {
            const bool real = declared->second == "REAL";
            if (value.Real != real || (!value.Type.empty() && value.Type != declared->second))
                throw std::runtime_error("type mismatch: " + declared->second + " assigned " +
                                         (value.Type.empty() ? "a number" : value.Type) + ": " +
                                         raw);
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
        value("REQ");
        if (count != 4 || !source.Real) throw std::runtime_error("REAL_TO_BUF: " + raw);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &source.Float, 4);
        for (int i = 0; i < 4; ++i)
            Array.at(static_cast<std::size_t>(offset) + i) = static_cast<std::uint8_t>(bits >> (8 * i));
        RealBlocks.push_back(block);
        Values[block + ".DONE"] = 1;
        Values[block + ".ERROR"] = 0;
        Values[block + ".STATUS"] = 0;
        Reals[block + ".SRC"] = source.Float;
    }

    static bool NameChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    }

    // Comparison, sum, product, prefix, primary: the precedence of IEC 61131-3.
    TValue Expression(const std::string& s, std::size_t& at) {
        const TValue left = Sum(s, at);
        for (const std::string op : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (s.compare(at, op.size(), op) != 0) continue;
            at += op.size();
            const TValue right = Sum(s, at);
            CommonType(left, right, s);
            const double a = left.Real ? left.Float : static_cast<double>(left.Int);
            const double b = right.Real ? right.Float : static_cast<double>(right.Int);
            const bool result = op == "<>"   ? a != b
                                : op == "<=" ? a <= b
                                : op == ">=" ? a >= b
                                : op == "="  ? a == b
                                : op == "<"  ? a < b
                                             : a > b;
            return {false, result ? 1 : 0, 0, "BOOL"};
        }
        return left;
    }

    // One level of operators, joining the operands of the level below from
    // the left.
    TValue Level(const std::string& s, std::size_t& at, const std::string& operators,
                 TValue (TOnlPresMachine::*operand)(const std::string&, std::size_t&)) {
        TValue value = (this->*operand)(s, at);
        while (at < s.size() && operators.find(s[at]) != std::string::npos) {
            const char op = s[at++];
            value = Arithmetic(value, op, (this->*operand)(s, at), s);
        }
        return value;
    }
    TValue Sum(const std::string& s, std::size_t& at) {
        return Level(s, at, "+-", &TOnlPresMachine::Product);
    }
    TValue Product(const std::string& s, std::size_t& at) {
        return Level(s, at, "*/", &TOnlPresMachine::Prefix);
    }

    static TValue Arithmetic(const TValue& a, char op, const TValue& b, const std::string& s) {
        const std::string type = CommonType(a, b, s);
        if (type == "BOOL") throw std::runtime_error("arithmetic on BOOL: " + s);
        if (a.Real)
            return {true, 0,
                    op == '+'   ? a.Float + b.Float
                    : op == '-' ? a.Float - b.Float
                    : op == '*' ? a.Float * b.Float
                                : a.Float / b.Float,
                    type};
        if (op == '/' && b.Int == 0) throw std::runtime_error("division by zero: " + s);
        const std::int64_t result = op == '+'   ? a.Int + b.Int
                                    : op == '-' ? a.Int - b.Int
                                    : op == '*' ? a.Int * b.Int
                                                : a.Int / b.Int;
        return {false, type.empty() ? result : Wrapped(result, type), 0, type};
    }

    TValue Prefix(const std::string& s, std::size_t& at) {
        if (at < s.size() && s[at] == '-') {
            ++at;
            TValue value = Prefix(s, at);
            if (value.Real) {
                value.Float = -value.Float;
            } else {
                if (!value.Type.empty() && !WidthOf(value.Type).Signed)
                    throw std::runtime_error("negation of " + value.Type + ": " + s);
                value.Int = value.Type.empty() ? -value.Int : Wrapped(-value.Int, value.Type);
            }
            return value;
        }
        if (at < s.size() && s[at] == '(') {
            ++at;
            const TValue value = Expression(s, at);
            if (at >= s.size() || s[at] != ')') throw std::runtime_error(") expected: " + s);
            ++at;
            return value;
        }
        return Term(s, at);
    }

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
        if (std::isdigit(static_cast<unsigned char>(word[0]))) {
            if (word.find_first_of(".eE") != std::string::npos)
                return {true, 0, std::stof(word), ""};
            return {false, std::stoll(word), 0, ""};
        }
        if (const std::size_t hash = word.find('#'); hash != std::string::npos) {
            const std::string type = word.substr(0, hash);
            std::string number = word.substr(hash + 1);
            if (type == "REAL") return {true, 0, std::stof(number), type};
            int base = 10;
            if (number.rfind("16#", 0) == 0) {
                base = 16;
                number = number.substr(3);
            }
            if (!KnownType(type) || type == "BOOL" || type == "TIME")
                throw std::runtime_error("literal: " + word);
            return {false, Wrapped(std::stoll(number, nullptr, base), type), 0, type};
        }
        if (word == "TRUE") return {false, 1, 0, "BOOL"};
        if (word == "FALSE") return {false, 0, 0, "BOOL"};
        if (at < s.size() && s[at] == '(') {
            const std::vector<TValue> args = Arguments(s, at);
            return Function(word, args, s);
        }
        const auto declared = Declared.find(word);
        const std::string type = declared == Declared.end() ? "" : declared->second;
        const auto real = Reals.find(word);
        if (real != Reals.end()) return {true, 0, real->second, type};
        const auto value = Values.find(word);
        if (value == Values.end()) throw std::runtime_error("no value for " + word);
        return {false, value->second, 0, type};
    }

    static TValue Function(const std::string& name, const std::vector<TValue>& args,
                           const std::string& s) {
        if (args.empty()) throw std::runtime_error("argument: " + s);
        const TValue& x = args[0];
        if (name == "SHR") {
            if (args.size() != 2) throw std::runtime_error("SHR: " + s);
            return {false, x.Int >> args[1].Int, 0, x.Type};
        }
        if (args.size() != 1) throw std::runtime_error("arguments: " + s);
        if (name == "NOT") {
            if (x.Real) throw std::runtime_error("argument: " + s);
            return {false, x.Int == 0 ? 1 : 0, 0, x.Type};
        }
        if (name == "ABS") {
            if (x.Real) return {true, 0, std::fabs(x.Float), x.Type};
            return {false, x.Type.empty() ? std::llabs(x.Int) : Wrapped(std::llabs(x.Int), x.Type),
                    0, x.Type};
        }
        if (name == "SQRT") {
            if (!x.Real) throw std::runtime_error("SQRT of no REAL: " + s);
            return {true, 0, std::sqrt(x.Float), x.Type};
        }
        // A conversion <from>_TO_<to>: the argument must have the type it
        // converts from.
        const std::size_t to = name.find("_TO_");
        if (to == std::string::npos) throw std::runtime_error("function: " + name);
        const std::string from = name.substr(0, to);
        const std::string into = name.substr(to + 4);
        if (!KnownType(from) || !KnownType(into) || from == "BOOL" || into == "BOOL")
            throw std::runtime_error("function: " + name);
        if (x.Real != (from == "REAL") || (!x.Type.empty() && x.Type != from))
            throw std::runtime_error("type mismatch: " + name + " of " +
                                     (x.Real ? "REAL" : x.Type.empty() ? "a number" : x.Type) +
                                     " in " + s);
        if (into == "REAL")
            return {true, 0, x.Real ? x.Float : static_cast<float>(x.Int), into};
        const std::int64_t whole = x.Real ? std::llround(x.Float) : x.Int;
        return {false, Wrapped(whole, into), 0, into};
    }
};

}  // namespace zelk::fixtures
