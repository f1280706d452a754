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

#include "translator/targets/stream_layout.h"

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

    // Runs the lines; an instruction outside the attachment's set throws.
    void Run(const std::vector<std::string>& lines) {
        static const std::regex transfer(R"re(^T +M(B|W|D)(\[AR1,P#([0-9]+)\.0\]|([0-9]+))$)re");
        static const std::regex assign(R"re(^= +M(\[AR1,P#([0-9]+)\.([0-7])\]|([0-9]+)\.([0-7]))$)re");
        for (const std::string& raw : lines) {
            std::string line = raw.substr(0, raw.find("//"));
            line = Trim(line);
            if (line.empty()) continue;
            if (line.back() != ';') throw std::runtime_error("not ended: " + raw);
            line.pop_back();
            line = Trim(line);
            std::smatch m;
            const std::string op = line.substr(0, line.find(' '));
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
            } else if (op == "U") {
                Rlo = Load(arg) != 0;
            } else if (op == "SLD") {
                Accu1 <<= std::stoi(arg);
            } else if (op == "+D" || op == "+I") {
                Accu1 = Accu2 + Accu1;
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
            } else if (op == "T") {
                Values[arg] = Accu1;  // a variable (the offset)
            } else {
                throw std::runtime_error("not an instruction of the attachment: " + raw);
            }
        }
    }

private:
    static std::string Trim(const std::string& text) {
        const std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos) return std::string();
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    }
    std::int64_t Load(const std::string& operand) {
        if (operand.rfind("P#M", 0) == 0) return std::stoll(operand.substr(3)) * 8;
        if (operand.rfind("W#16#", 0) == 0 || operand.rfind("B#16#", 0) == 0)
            return std::stoll(operand.substr(5), nullptr, 16);
        if (!operand.empty() && (std::isdigit(static_cast<unsigned char>(operand[0])) ||
                                 operand[0] == '-'))
            return std::stoll(operand);
        const auto found = Values.find(operand);
        if (found == Values.end()) throw std::runtime_error("no value for " + operand);
        return found->second;
    }

    std::int64_t Accu1 = 0, Accu2 = 0, Ar1 = 0;
    bool Rlo = false;
};

}  // namespace zelk::fixtures
