/*
 * Runs generated statement lines and leaves their results in named cells. The constructor splits
 * the lines into steps and notes where each label stands; Run then takes the steps in turn through
 * Execute, which answers with the step to jump to or with NoJump. One Run stands for one
 * controller cycle: the logic stack starts empty, while cells and edge memory stay from the cycle
 * before. A test sets its input cells, calls Run, checks Error and then reads the cells. The first
 * error ends the run, and as Error is not cleared, later runs execute nothing.
 */
#pragma once
// A small S7-200 machine for the tests: it runs written statement lines with
// the controller's rules, so that tests see what generated code computes,
// not only how it reads. It knows the bit logic on the logic stack (LD, U,
// O, ULD, OLD, NOT, LPP, =, S, R, EU, ED), jumps to labels, comparisons, and
// the box instructions (moves, arithmetic, conversions, word logic), which
// run only while the top of the logic stack is 1. Every variable is a
// 32-bit cell named by its operand text; accumulators are AC0 to AC3.
// Anything else is reported in Error, which a test expects to stay empty.

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelk::fixtures {

// Cells are found by the exact operand text, so #Count and Count are two cells, and VW10 shares no
// memory with VB10. Tests must use the spelling that the generated code uses.
class TS7_200Machine {
public:
    // The statement lines as written (leading tabs, comments and block
    // lines are passed over).
    explicit TS7_200Machine(const std::vector<std::string>& lines) {
        for (const std::string& raw : lines) {
            std::string line = raw.substr(raw.find_first_not_of('\t') == std::string::npos
                                              ? raw.size()
                                              : raw.find_first_not_of('\t'));
            // The comment is cut before the trailing blanks are trimmed, since blanks often stand
            // in front of it: "*I 4,AC0 \t// *4" becomes "*I 4,AC0", with the operands 4 and AC0.
            // The other order would leave "AC0 \t" as a cell name.
            const std::size_t comment = line.find("//");
            if (comment != std::string::npos) line.erase(comment);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                line.pop_back();
            if (line.empty() || line == "NETWORK") continue;
            const std::size_t blank = line.find(' ');
            TStep step{line.substr(0, blank), {}};
            if (blank != std::string::npos) {
                std::string rest = line.substr(blank);
                rest.erase(0, rest.find_first_not_of(' '));
                // Splits at commas and keeps the last piece, which has no comma after it:
                // "#Raw,AC0" gives #Raw and AC0. Blanks after a comma would become part of the
                // operand.
                for (std::size_t start = 0;;) {
                    const std::size_t comma = rest.find(',', start);
                    step.Operands.push_back(rest.substr(start, comma - start));
                    if (comma == std::string::npos) break;
                    start = comma + 1;
                }
            }
            // Steps.size() is the index that the LBL step itself is about to get. A label used
            // twice keeps its last place, and an LBL without a name throws from at().
            if (step.Mnemonic == "LBL") Labels[step.Operands.at(0)] = Steps.size();
            Steps.push_back(step);
        }
    }

    void Run(int maxSteps = 100000) {
        Stack.clear();
        // The step budget ends a program that jumps backwards for ever. After a jump, pc stands on
        // the LBL step and the loop's own increment moves past it.
        for (std::size_t pc = 0; pc < Steps.size() && Error.empty() && maxSteps-- > 0; ++pc) {
            const std::size_t jump = Execute(pc);
            if (jump != NoJump) pc = jump;
        }
        if (maxSteps <= 0) Error = "endless loop";
    }

    // SM0.0 reads as 1 whatever its cell holds. Other special bits, such as SM0.1, are plain cells
    // that a test must set itself; a cell never written reads as 0.
    bool Bit(const std::string& name) const { return name == "SM0.0" || Cell(name) != 0; }
    void SetBit(const std::string& name, bool value) { Cells[name] = value ? 1 : 0; }
    // Takes the low 16 bits with their sign: a cell holding 0x0000FFFE reads as -2 here and as
    // 65534 through DInt.
    std::int32_t Int(const std::string& name) const {
        return static_cast<std::int16_t>(Cell(name) & 0xFFFF);
    }
    std::int32_t DInt(const std::string& name) const {
        return static_cast<std::int32_t>(Cell(name));
    }
    float Real(const std::string& name) const { return std::bit_cast<float>(Cell(name)); }
    // Fills the whole cell, sign included, so -1 is stored as 0xFFFFFFFF and reads as -1 through
    // both Int and DInt.
    void SetInt(const std::string& name, std::int32_t value) {
        Cells[name] = static_cast<std::uint32_t>(value);
    }
    void SetDInt(const std::string& name, std::int32_t value) { SetInt(name, value); }
    void SetReal(const std::string& name, float value) {
        Cells[name] = std::bit_cast<std::uint32_t>(value);
    }

    std::map<std::string, std::uint32_t> Cells;
    std::string Error;

private:
    // A value that cannot be a step index, as 0 is a valid jump target.
    static constexpr std::size_t NoJump = static_cast<std::size_t>(-1);
    struct TStep {
        std::string Mnemonic;
        std::vector<std::string> Operands;
    };

    std::uint32_t Cell(const std::string& name) const {
        const auto it = Cells.find(name);
        return it == Cells.end() ? 0 : it->second;
    }
    bool Top() const { return !Stack.empty() && Stack.back(); }
    // Keeps the first error, which is nearest to the cause; failures that follow from it in the
    // same step do not replace it.
    void Fail(const std::string& text) {
        if (Error.empty()) Error = text;
    }

    // A constant or a cell read in a width: 'B' unsigned byte, 'W' signed
    // word, 'D' signed double word.
    std::int64_t Read(const std::string& operand, char width) {
        // An operand that starts with a digit or a minus sign is a constant. With a # the digits
        // after it are read as hexadecimal, so 16#A0 gives 160. The width applies to cells alone:
        // constants come back uncut.
        if (!operand.empty() &&
            (std::isdigit(static_cast<unsigned char>(operand[0])) || operand[0] == '-')) {
            const std::size_t hash = operand.find('#');
            return hash == std::string::npos ? std::stoll(operand)
                                             : std::stoll(operand.substr(hash + 1), nullptr, 16);
        }
        const std::uint32_t c = Cell(operand);
        if (width == 'B') return c & 0xFF;
        if (width == 'W') return static_cast<std::int16_t>(c & 0xFFFF);
        return static_cast<std::int32_t>(c);
    }
    float ReadReal(const std::string& operand) {
        if (!operand.empty() &&
            (std::isdigit(static_cast<unsigned char>(operand[0])) || operand[0] == '-'))
            return std::stof(operand);
        return std::bit_cast<float>(Cell(operand));
    }
    // A narrow write leaves the upper bits of the cell as they were. Writing the word 5 into
    // 0x00010002 gives 0x00010005, so code that needs the full double word must widen the value
    // first, as ITD does.
    void Write(const std::string& operand, char width, std::int64_t value) {
        std::uint32_t& c = Cells[operand];
        const auto v = static_cast<std::uint32_t>(value);
        if (width == 'B')
            c = (c & 0xFFFFFF00u) | (v & 0xFF);
        else if (width == 'W')
            c = (c & 0xFFFF0000u) | (v & 0xFFFF);
        else
            c = v;
    }
    void WriteReal(const std::string& operand, float value) {
        Cells[operand] = std::bit_cast<std::uint32_t>(value);
    }

    // The relation >= is the case left over at the end. Both 32-bit integers and floats convert to
    // double without loss, so one comparison serves them all.
    static bool Compare(double a, double b, const std::string& op) {
        if (op == "=") return a == b;
        if (op == "<>") return a != b;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<=") return a <= b;
        return a >= b;
    }

    // Runs one step. Each branch compares the mnemonic and returns, so the order of the branches
    // matters: LDN must be taken before the comparisons that also start with LD, and the logic
    // instructions before the test for an enabled box.
    std::size_t Execute(std::size_t pc) {
        const TStep& s = Steps[pc];
        const std::string& m = s.Mnemonic;
        // A missing operand is reported and replaced by an empty name, so the step can finish; Run
        // stops before the next one.
        const auto op = [&](std::size_t i) -> const std::string& {
            static const std::string none;
            if (i >= s.Operands.size()) {
                Fail("missing operand: " + m);
                return none;
            }
            return s.Operands[i];
        };
        const auto pop = [&] {
            if (Stack.empty()) {
                Fail("empty logic stack: " + m);
                return false;
            }
            const bool v = Stack.back();
            Stack.pop_back();
            return v;
        };
        // Reports an empty stack but does not leave the step, which is why the callers test
        // Stack.empty() again before they touch the top.
        const auto needTop = [&] {
            if (Stack.empty()) Fail("no value on the logic stack: " + m);
        };
        // --- bit logic
        if (m == "LD") {
            Stack.push_back(Bit(op(0)));
            return NoJump;
        }
        if (m == "LDN") {
            Stack.push_back(!Bit(op(0)));
            return NoJump;
        }
        if (m == "U" || m == "UN" || m == "O" || m == "ON") {
            needTop();
            // A two-letter mnemonic is the negated form, and comparing with true inverts the bit:
            // UN on a bit that is 1 gives 1 != 1, so 0.
            const bool v = Bit(op(0)) != (m.size() == 2);
            if (!Stack.empty()) Stack.back() = m[0] == 'U' ? Stack.back() && v : Stack.back() || v;
            return NoJump;
        }
        if (m == "ULD" || m == "OLD") {
            // The two pops run from left to right and shorten the stack by two, then the result is
            // pushed, so one level is gone in the end.
            const bool b = pop(), a = pop();
            Stack.push_back(m == "ULD" ? a && b : a || b);
            return NoJump;
        }
        if (m == "NOT") {
            needTop();
            if (!Stack.empty()) Stack.back() = !Stack.back();
            return NoJump;
        }
        if (m == "LPP") {
            pop();
            return NoJump;
        }
        if (m == "=") {
            // Unlike S and R, this writes a 0 as well, so the bit follows the top of the stack in
            // each cycle. The stack is left as it is, and several outputs can follow one
            // condition.
            needTop();
            SetBit(op(0), Top());
            return NoJump;
        }
        if (m == "S" || m == "R") {
            // With a 0 on top nothing is written and the bit keeps its value from earlier steps or
            // cycles.
            if (Top()) SetBit(op(0), m == "S");
            return NoJump;
        }
        if (m == "EU" || m == "ED") {
            needTop();
            // The last value is kept for each step by its index, so two EU lines do not disturb
            // each other. It starts at 0 and lasts between runs: for the tops 0, 1, 1, 0 in four
            // cycles, EU gives 0, 1, 0, 0 and ED gives 0, 0, 0, 1.
            const bool now = Top(), before = Edges[pc];
            Edges[pc] = now;
            if (!Stack.empty()) Stack.back() = m == "EU" ? now && !before : !now && before;
            return NoJump;
        }
        if (m == "JMP") {
            const auto label = Labels.find(op(0));
            // A missing label is an error even when the jump is not taken, so a test finds it
            // without having to reach the condition.
            if (label == Labels.end()) Fail("jump to a missing label " + op(0));
            return Top() && label != Labels.end() ? label->second : NoJump;
        }
        if (m == "LBL" || m == "NOP") return NoJump;
        // --- comparisons
        if (m.size() > 3 && m.compare(0, 2, "LD") == 0 &&
            std::string("BWDR").find(m[2]) != std::string::npos) {
            // The third letter is the width and the rest is the relation: LDW>= compares two words
            // with >=. The result is pushed as a new value, as LD does.
            const std::string rel = m.substr(3);
            const double a = m[2] == 'R' ? ReadReal(op(0)) : static_cast<double>(Read(op(0), m[2]));
            const double b = m[2] == 'R' ? ReadReal(op(1)) : static_cast<double>(Read(op(1), m[2]));
            Stack.push_back(Compare(a, b, rel));
            return NoJump;
        }
        // --- box instructions
        if (m == "TON" || m == "CALL") return NoJump;
        // An empty stack counts as 0, so a box with no condition loaded before it does nothing and
        // reports no error.
        const bool enabled = Top();
        const auto box = [&](auto&& action) {
            if (enabled) action();
        };
        if (m.size() == 4 && m.compare(0, 3, "MOV") == 0) {
            box([&] {
                if (m[3] == 'R')
                    WriteReal(op(1), ReadReal(op(0)));
                else
                    Write(op(1), m[3], Read(op(0), m[3]));
            });
            return NoJump;
        }
        // Two-operand form: the second operand is both the left side and the target, so -I 3,AC0
        // with 10 in AC0 leaves 7, and /I divides AC0 by the first operand.
        if (m.size() == 2 && std::string("+-*/").find(m[0]) != std::string::npos) {
            box([&] {
                if (m[1] == 'R') {
                    const float a = ReadReal(op(0)), b = ReadReal(op(1));
                    WriteReal(op(1), m[0] == '+'   ? b + a
                                     : m[0] == '-' ? b - a
                                     : m[0] == '*' ? b * a
                                                   : b / a);
                    return;
                }
                const char w = m[1] == 'I' ? 'W' : 'D';
                // Cell values are computed in 64 bits and cut on writing, so a word wraps: 32767 +
                // 1 is stored as 0x8000 and reads as -32768. The zero test comes first because an
                // integer division by zero is undefined in C++.
                const std::int64_t a = Read(op(0), w), b = Read(op(1), w);
                if (m[0] == '/' && a == 0) return Fail("division by zero");
                Write(op(1), w,
                      m[0] == '+'   ? b + a
                      : m[0] == '-' ? b - a
                      : m[0] == '*' ? b * a
                                    : b / a);
            });
            return NoJump;
        }
        if (m == "ITD") {
            // The source is read as a signed word before the full cell is written, so source and
            // target may be the same accumulator: 0x0000FFFE becomes 0xFFFFFFFE, which is -2 in
            // both widths.
            box([&] { Write(op(1), 'D', Read(op(0), 'W')); });
            return NoJump;
        }
        if (m == "DTI") {
            box([&] { Write(op(1), 'W', Read(op(0), 'D')); });
            return NoJump;
        }
        if (m == "BTI") {
            // A byte has no sign here, so 0xFF becomes 255.
            box([&] { Write(op(1), 'W', Read(op(0), 'B')); });
            return NoJump;
        }
        if (m == "ITB") {
            box([&] { Write(op(1), 'B', Read(op(0), 'W')); });
            return NoJump;
        }
        if (m == "DTR") {
            box([&] { WriteReal(op(1), static_cast<float>(Read(op(0), 'D'))); });
            return NoJump;
        }
        if (m == "ROUND" || m == "TRUNC") {
            box([&] {
                const float r = ReadReal(op(0));
                // ROUND takes halves away from zero, 2.5 to 3 and -2.5 to -3, while TRUNC drops
                // the fraction, -2.7 to -2.
                Write(op(1), 'D',
                      static_cast<std::int64_t>(m == "ROUND" ? std::lround(r) : std::trunc(r)));
            });
            return NoJump;
        }
        if (m == "ANDW" || m == "ORW" || m == "XORW" || m == "ANDD" || m == "ORD" || m == "XORD") {
            box([&] {
                const char w = m.back();
                const std::int64_t a = Read(op(0), w), b = Read(op(1), w);
                Write(op(1), w, m[0] == 'A' ? (a & b) : m[0] == 'O' ? (a | b) : (a ^ b));
            });
            return NoJump;
        }
        if (m == "INVB" || m == "INVW" || m == "INVD") {
            // The inversion is done in 64 bits and Write keeps the operand's width: INVB on 0x0F
            // gives 0xF0 and leaves the other 24 bits alone.
            box([&] { Write(op(0), m[3], ~Read(op(0), m[3])); });
            return NoJump;
        }
        if (m == "SQRT") {
            box([&] { WriteReal(op(1), std::sqrt(ReadReal(op(0)))); });
            return NoJump;
        }
        if (m.size() == 3 && (m[0] == 'S' || m[0] == 'R') && (m[1] == 'L' || m[1] == 'R')) {
            box([&] {
                const char w = m[2] == 'B' ? 'B' : m[2];
                const int bits = w == 'B' ? 8 : w == 'W' ? 16 : 32;
                const std::uint64_t mask = bits == 32 ? 0xFFFFFFFFull : (1ull << bits) - 1;
                // The mask removes the sign extension that Read adds; without it a right shift of
                // a negative word would bring ones in from above. SRW by 4 on 0x8000 gives 0x0800.
                const std::uint64_t v = static_cast<std::uint64_t>(Read(op(0), w)) & mask;
                const int n = static_cast<int>(Read(op(1), 'D'));
                std::uint64_t r;
                if (m[0] == 'S')
                    r = m[1] == 'L' ? (v << n) & mask : v >> n;
                else
                    r = m[1] == 'L' ? ((v << n) | (v >> (bits - n))) & mask
                                    : ((v >> n) | (v << (bits - n))) & mask;
                Write(op(0), w, static_cast<std::int64_t>(r));
            });
            return NoJump;
        }
        Fail("unknown instruction " + m);
        return NoJump;
    }

    std::vector<TStep> Steps;
    std::map<std::string, std::size_t> Labels;
    std::map<std::size_t, bool> Edges;
    std::vector<bool> Stack;
};

}  // namespace zelk::fixtures
