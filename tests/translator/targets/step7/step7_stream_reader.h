#pragma once
// The controller's end of the STEP 7 online presentation, written for the
// tests from the instruction set, not from the writer; the datagram's
// layout and its reader are in stream_layout.h.
//
// TS7Machine runs the transfer statements of the STEP 7 attachment (loads,
// byte swaps, transfers into memory bytes, bit assignments, the address
// register set up from P#M and the offset) on a memory image, as the CPU
// does: words and double words are stored high byte first, so the
// attachment swaps them to put the low byte first.
//
// It also runs the accumulator arithmetic of formulas, as the CPU's
// 32-bit accumulators do it: a load pushes accumulator 1 into 2 and
// clears it before the value goes in (an INT lands in the low word, its
// high word 0); the INT instructions work on the low words, the DINT ones
// on all 32 bits, the REAL ones on the bits as a float; the type changes,
// comparisons into the result of logic operation, and jumps to the labels
// of the lines.

#include "translator/targets/stream_layout.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelk::fixtures {

class TS7Machine {
public:
    explicit TS7Machine(std::size_t memoryBytes) : Memory(memoryBytes, 0xEE) {}

    // Operand values by their text ("#a", "\"Start\"", "\"R\".x").
    std::map<std::string, std::int64_t> Values;
    std::vector<std::uint8_t> Memory;

    // A variable as the CPU holds it: an INT in 16 bits, a REAL as its bits.
    void SetInt(const std::string& operand, std::int16_t value) {
        Values[operand] = static_cast<std::uint16_t>(value);
    }
    void SetDInt(const std::string& operand, std::int32_t value) {
        Values[operand] = static_cast<std::uint32_t>(value);
    }
    void SetReal(const std::string& operand, float value) {
        Values[operand] = std::bit_cast<std::uint32_t>(value);
    }
    std::int16_t Int(const std::string& operand) const {
        return static_cast<std::int16_t>(Word(Values.at(operand)));
    }
    std::int32_t DInt(const std::string& operand) const {
        return static_cast<std::int32_t>(DWord(Values.at(operand)));
    }
    float Real(const std::string& operand) const {
        return std::bit_cast<float>(DWord(Values.at(operand)));
    }

    // Runs the lines; an instruction outside the machine's set throws.
    void Run(const std::vector<std::string>& lines) {
        static const std::regex labelled(R"re(^([A-Za-z_][A-Za-z0-9_]*):\s*(.*)$)re");
        std::vector<std::pair<std::string, std::string>> steps;  // instruction, line
        std::map<std::string, std::size_t> labels;
        for (const std::string& raw : lines) {
            std::string line = raw.substr(0, raw.find("//"));
            line = Trim(line);
            std::smatch m;
            if (std::regex_match(line, m, labelled)) {
                labels[m[1]] = steps.size();
                line = Trim(m[2]);
            }
            if (line.empty()) continue;
            if (line.back() != ';') throw std::runtime_error("not ended: " + raw);
            line.pop_back();
            steps.emplace_back(Trim(line), raw);
        }
        for (std::size_t pc = 0, count = 0; pc < steps.size(); ++count) {
            if (count > 100000) throw std::runtime_error("endless loop");
            const std::string jump = Execute(steps[pc].first, steps[pc].second);
            if (jump.empty()) {
                ++pc;
                continue;
            }
            const auto target = labels.find(jump);
            if (target == labels.end()) throw std::runtime_error("no label " + jump);
            pc = target->second;
        }
    }

private:
    static std::string Trim(const std::string& text) {
        const std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos) return std::string();
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    }
    static std::uint32_t DWord(std::int64_t v) { return static_cast<std::uint32_t>(v); }
    static std::uint16_t Word(std::int64_t v) { return static_cast<std::uint16_t>(v); }
    static float Float(std::int64_t v) { return std::bit_cast<float>(DWord(v)); }
    static std::int64_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
    // The low word replaced, the high word kept.
    static std::int64_t LowWord(std::int64_t accu, std::int64_t word) {
        return (DWord(accu) & 0xFFFF0000u) | Word(word);
    }

    std::int64_t Load(const std::string& operand) {
        if (operand.rfind("P#M", 0) == 0) return std::stoll(operand.substr(3)) * 8;
        if (operand.rfind("W#16#", 0) == 0 || operand.rfind("B#16#", 0) == 0)
            return std::stoll(operand.substr(5), nullptr, 16);
        if (operand.rfind("DW#16#", 0) == 0) return std::stoll(operand.substr(6), nullptr, 16);
        if (operand.rfind("L#", 0) == 0) return DWord(std::stoll(operand.substr(2)));
        if (!operand.empty() && (std::isdigit(static_cast<unsigned char>(operand[0])) ||
                                 operand[0] == '-' || operand[0] == '+')) {
            if (operand.find_first_of(".eE") != std::string::npos)
                return Bits(std::stof(operand));
            const std::int64_t value = std::stoll(operand);
            if (value < -32768 || value > 32767)
                throw std::runtime_error("no INT constant: " + operand);
            return value < 0 ? Word(value) : value;  // an INT in the low word
        }
        const auto found = Values.find(operand);
        if (found == Values.end()) throw std::runtime_error("no value for " + operand);
        return found->second;
    }

    // Accumulator 2 <op> accumulator 1 in the type of the suffix.
    bool Arithmetic(const std::string& op) {
        if (op.size() != 2 || std::string("+-*/").find(op[0]) == std::string::npos) return false;
        const char f = op[0];
        if (op[1] == 'I') {
            const std::int32_t a = static_cast<std::int16_t>(Word(Accu2));
            const std::int32_t b = static_cast<std::int16_t>(Word(Accu1));
            if (f == '/' && b == 0) throw std::runtime_error("division by zero");
            if (f == '*') Accu1 = DWord(a * b);  // the product in 32 bits
            else if (f == '/') Accu1 = (DWord(a % b) << 16) | Word(a / b);
            else Accu1 = LowWord(Accu1, f == '+' ? a + b : a - b);
        } else if (op[1] == 'D') {
            const std::int64_t a = static_cast<std::int32_t>(DWord(Accu2));
            const std::int64_t b = static_cast<std::int32_t>(DWord(Accu1));
            if (f == '/' && b == 0) throw std::runtime_error("division by zero");
            Accu1 = DWord(f == '+' ? a + b : f == '-' ? a - b : f == '*' ? a * b : a / b);
        } else if (op[1] == 'R') {
            const float a = Float(Accu2), b = Float(Accu1);
            Accu1 = Bits(f == '+' ? a + b : f == '-' ? a - b : f == '*' ? a * b : a / b);
        } else {
            return false;
        }
        return true;
    }

    // ==I, <D, >=R ...: accumulator 2 compared with accumulator 1.
    bool Comparison(const std::string& op) {
        static const std::regex comparison(R"re(^(==|<>|<=|>=|<|>)(I|D|R)$)re");
        std::smatch m;
        if (!std::regex_match(op, m, comparison)) return false;
        const double a = m[2] == "I"   ? static_cast<std::int16_t>(Word(Accu2))
                         : m[2] == "D" ? static_cast<std::int32_t>(DWord(Accu2))
                                       : Float(Accu2);
        const double b = m[2] == "I"   ? static_cast<std::int16_t>(Word(Accu1))
                         : m[2] == "D" ? static_cast<std::int32_t>(DWord(Accu1))
                                       : Float(Accu1);
        const std::string r = m[1];
        Rlo = r == "==" ? a == b : r == "<>" ? a != b : r == "<" ? a < b : r == ">" ? a > b
            : r == "<=" ? a <= b : a >= b;
        return true;
    }

    // One instruction; gives the label it jumps to, "" when it goes on.
    std::string Execute(const std::string& line, const std::string& raw) {
        static const std::regex transfer(R"re(^T +M(B|W|D)(\[AR1,P#([0-9]+)\.0\]|([0-9]+))$)re");
        static const std::regex assign(R"re(^= +M(\[AR1,P#([0-9]+)\.([0-7])\]|([0-9]+)\.([0-7]))$)re");
        std::smatch m;
        const std::string op = line.substr(0, line.find_first_of(" \t"));
        const std::string arg = Trim(line.substr(op.size()));
        if (op == "L" || op == "LC") {
            Accu2 = Accu1;
            Accu1 = Load(arg);
        } else if (op == "TAW") {
            Accu1 = (Accu1 & ~0xFFFFLL) | ((Accu1 & 0xFF) << 8) | ((Accu1 >> 8) & 0xFF);
        } else if (op == "TAD") {
            const std::uint32_t v = static_cast<std::uint32_t>(Accu1);
            Accu1 = static_cast<std::int64_t>(((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) |
                                              ((v >> 8) & 0xFF00u) | (v >> 24));
        } else if (op == "TAK") {
            std::swap(Accu1, Accu2);
        } else if (op == "U") {
            Rlo = Load(arg) != 0;
        } else if (op == "SET" || op == "CLR") {
            Rlo = op == "SET";
        } else if (op == "SLD") {
            Accu1 <<= std::stoi(arg);
        } else if (Arithmetic(op) || Comparison(op)) {
        } else if ((op == "UD" || op == "UW") && !arg.empty()) {
            const std::int64_t mask = Load(arg);
            Accu1 = op == "UD" ? DWord(Accu1 & mask) : LowWord(Accu1, Accu1 & mask);
        } else if (op == "ITD") {
            Accu1 = DWord(static_cast<std::int16_t>(Word(Accu1)));
        } else if (op == "DTR") {
            Accu1 = Bits(static_cast<float>(static_cast<std::int32_t>(DWord(Accu1))));
        } else if (op == "RND") {
            Accu1 = DWord(std::lrint(Float(Accu1)));
        } else if (op == "NEGI") {
            Accu1 = LowWord(Accu1, -static_cast<std::int16_t>(Word(Accu1)));
        } else if (op == "NEGD") {
            Accu1 = DWord(-static_cast<std::int64_t>(static_cast<std::int32_t>(DWord(Accu1))));
        } else if (op == "NEGR" || op == "ABS") {
            Accu1 = op == "ABS" ? DWord(Accu1) & 0x7FFFFFFFu : DWord(Accu1) ^ 0x80000000u;
        } else if (op == "SQRT") {
            Accu1 = Bits(std::sqrt(Float(Accu1)));
        } else if (op == "NOP") {
        } else if (op == "SPA" || (op == "SPB" && Rlo) || (op == "SPBN" && !Rlo)) {
            return arg;
        } else if (op == "SPB" || op == "SPBN") {
        } else if (op == "LAR1" && arg.empty()) {
            Ar1 = Accu1;
        } else if (op == "TAR1" || (op == "LAR1" && !arg.empty())) {
            // saving and restoring the register does not touch the stream
        } else if (std::regex_match(line, m, transfer)) {
            const std::size_t at = m[3].matched ? static_cast<std::size_t>(Ar1 / 8 + std::stoll(m[3]))
                                                : std::stoul(m[4]);
            const int bytes = m[1] == "B" ? 1 : m[1] == "W" ? 2 : 4;
            for (int i = 0; i < bytes; ++i)  // high byte first
                Memory.at(at + i) =
                    static_cast<std::uint8_t>(Accu1 >> (8 * (bytes - 1 - i)));
        } else if (std::regex_match(line, m, assign)) {
            const std::size_t at = m[2].matched ? static_cast<std::size_t>(Ar1 / 8 + std::stoll(m[2]))
                                                : std::stoul(m[4]);
            const int bit = std::stoi(m[2].matched ? m[3].str() : m[5].str());
            if (Rlo)
                Memory.at(at) |= static_cast<std::uint8_t>(1u << bit);
            else
                Memory.at(at) &= static_cast<std::uint8_t>(~(1u << bit));
        } else if (op == "=" && !arg.empty()) {
            Values[arg] = Rlo ? 1 : 0;  // a BOOL variable
        } else if (op == "T") {
            Values[arg] = Accu1;  // a variable (the offset)
        } else {
            throw std::runtime_error("not an instruction of the machine: " + raw);
        }
        return std::string();
    }

    std::int64_t Accu1 = 0, Accu2 = 0, Ar1 = 0;
    bool Rlo = false;
};

}  // namespace zelk::fixtures
