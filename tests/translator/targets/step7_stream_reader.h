#pragma once
// The two ends of the online presentation stream, written for the tests
// from the datagram layout, not from the writer:
//
// TS7Machine runs the transfer statements of the STEP 7 attachment (loads,
// byte swaps, transfers into memory bytes, bit assignments, the address
// register set up from P#M and the offset) on a memory image, as the CPU
// does: words and double words are stored high byte first, so the
// attachment swaps them to put the low byte first.
//
// TDatagramReader reads a datagram as the live display does: the six
// address bytes (port high byte first, the IPv4 octets) of configurations
// 21 and 23, then the body with its four little-endian header words (the
// third the instance offset less 8 for 21/23, less 10 for 22/24) and the
// values little-endian at their body offsets.
//
// TStreamLayout places values by the encoding rules of the layout: in
// resources and programs every BOOL run starts a fresh byte and other
// values follow without gaps, the member's data padded to an even length
// when it holds words or nothing; in a function-block block the groups go
// on in an open BOOL byte, words after BOOL data start at an even body
// offset (a skipped byte is zero), an odd start with words leaves the
// block's first byte unused, and the block is padded to an even end when
// it holds words.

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

// A value's place in the body: byte offset, bit (BOOL) or width in bytes.
struct TPlace {
    std::int32_t Byte = 0;
    std::int32_t Bit = -1;   // -1: not a BOOL
    std::int32_t Width = 0;  // bytes of a non-BOOL
};

// Places values by the layout's encoding rules; each group a list of
// widths in bits (1, 8, 16, 32).
class TStreamLayout {
public:
    // A resource's or program's data from body offset start.
    static std::vector<TPlace> Member(std::int32_t start,
                                      const std::vector<std::vector<int>>& groups,
                                      std::int32_t& end) {
        std::vector<TPlace> places;
        std::int32_t at = start;
        bool wide = false, any = false;
        for (const auto& group : groups) {
            bool inBool = false;
            std::int32_t byte = 0, bit = 0;
            for (int width : group) {
                any = true;
                if (width == 1) {
                    if (!inBool || bit == 8) {
                        byte = at++;
                        bit = 0;
                        inBool = true;
                    }
                    places.push_back({byte, bit++, 0});
                    continue;
                }
                inBool = false;
                wide = wide || width > 8;
                places.push_back({at, -1, width / 8});
                at += width / 8;
            }
        }
        if ((wide || !any) && at % 2 != 0) ++at;
        end = at;
        return places;
    }

    // A function-block instance block whose type was placed from start;
    // the places relative to the block.
    static std::vector<TPlace> Block(std::int32_t start,
                                     const std::vector<std::vector<int>>& groups,
                                     std::int32_t& length) {
        bool wide = false;
        for (const auto& group : groups)
            for (int width : group) wide = wide || width > 8;
        std::int32_t at = start;
        if (at % 2 != 0 && wide) ++at;
        std::vector<TPlace> places;
        bool inBool = false;
        std::int32_t byte = 0, bit = 0;
        for (const auto& group : groups)
            for (int width : group) {
                if (width == 1) {
                    if (!inBool || bit == 8) {
                        byte = at++;
                        bit = 0;
                        inBool = true;
                    }
                    places.push_back({byte - start, bit++, 0});
                    continue;
                }
                if (inBool && width > 8 && at % 2 != 0) ++at;
                inBool = false;
                places.push_back({at - start, -1, width / 8});
                at += width / 8;
            }
        if (wide && at % 2 != 0) ++at;
        length = at - start;
        return places;
    }
};

class TDatagramReader {
public:
    TDatagramReader(const std::vector<std::uint8_t>& datagram, int config)
        : FBytes(datagram), FConfig(config) {
        FBody = config == 21 || config == 23 ? 6 : 0;
    }
    // The receiver's port and address from the six leading bytes.
    std::int32_t Port() const { return FBytes.at(0) << 8 | FBytes.at(1); }
    std::string Address() const {
        return std::to_string(FBytes.at(2)) + "." + std::to_string(FBytes.at(3)) + "." +
               std::to_string(FBytes.at(4)) + "." + std::to_string(FBytes.at(5));
    }
    std::int32_t HeaderWord(int k) const {
        return static_cast<std::int16_t>(Byte(2 * k) | Byte(2 * k + 1) << 8);
    }
    // The body offset of the first instance block.
    std::int32_t InstanceOffset() const {
        return HeaderWord(2) + (FConfig == 21 || FConfig == 23 ? 8 : 10);
    }
    // The value at a body offset (little-endian), or a BOOL's bit.
    std::int64_t Value(const TPlace& place, std::int32_t base = 0) const {
        if (place.Bit >= 0) return Byte(base + place.Byte) >> place.Bit & 1;
        std::int64_t v = 0;
        for (int i = place.Width - 1; i >= 0; --i) v = v << 8 | Byte(base + place.Byte + i);
        return v;
    }
    std::int32_t Byte(std::int32_t offset) const { return FBytes.at(FBody + offset); }

private:
    std::vector<std::uint8_t> FBytes;
    int FConfig;
    std::size_t FBody = 0;
};

}  // namespace zelk::fixtures
