// The condition writer: a condition in disjunctive normal form written as
// load, AND and OR instructions with bracket blocks. Besides the written
// forms of small conditions, the writer's output is run through interpreters
// of the two instruction-list styles and compared with the condition's own
// truth table over many random conditions.

#include "translator/language_objects.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "statemachine/awl_terms.h"
#include "statemachine/msr_list.h"

#include "translator/echo_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

// Process variables "a", "b", ... numbered 1, 2, ... (keys 101, 102, ...),
// and operation variables "o1", "o2", ... numbered 1, 2, ... (keys 201, ...).
constexpr int kVariables = 20;

std::string VarName(int number) { return std::string(1, static_cast<char>('a' + number - 1)); }

// A condition written as its signed literals per term: {{1, 2}, {-3}} is a·b + ¬c.
using Terms = std::vector<std::vector<std::int32_t>>;

std::unique_ptr<TAwlDisjunktionList> Dis(const Terms& terms) {
    auto dis = std::make_unique<TAwlDisjunktionList>();
    for (const auto& term : terms) {
        auto conj = std::make_unique<TAwlKonjunktionList>();
        for (std::int32_t v : term) conj->Add(std::make_unique<TAtom>(v));
        dis->Add(std::move(conj));
    }
    return dis;
}

class ConditionWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals().Reset();
        for (int n = 1; n <= kVariables; ++n) {
            Msr.AddMsrPVarOpVar(VarName(n), "", "", "", "", ioIn, ltPVar, n, 100 + n);
            Msr.AddMsrPVarOpVar("o" + std::to_string(n), "", "", "", "", ioLocalStatic, ltOVar, n,
                                200 + n);
        }
    }
    void TearDown() override { Globals().Reset(); }

    std::vector<std::string> Write(const Terms& terms, std::int32_t kind = 1) {
        Out.Clear();
        auto dis = Dis(terms);
        Target.Disjunktion2S0(dis.get(), kind);
        return Statements(Out);
    }

    TMsrList Msr{"Member", "", etTypePrapFB, "", false, false, false};
    TStringList Out;
    std::vector<std::pair<TCompilerFlags, std::string>> Messages;
    TEchoTarget Target{Msr, Out, [this](TCompilerFlags kind, const std::string& text) {
                           if (kind != flBuilderLines) Messages.emplace_back(kind, text);
                       }};
};

using Lines = std::vector<std::string>;

TEST_F(ConditionWriterTest, SmallConditionsInStep7Style) {
    struct Case {
        const char* name;
        Terms terms;
        Lines expected;
    } cases[] = {
        {"no shared literal", {{1, 2}, {3, 4}}, {"U a", "U b", "O", "U c", "U d"}},
        {"two literals", {{1}, {2}}, {"U a", "O b"}},
        {"shared front", {{1, 2}, {1, 3}}, {"U a", "U(", "U b", "O c", ")"}},
        {"negated literal alone", {{-1}}, {"UN a"}},
        {"negations inside", {{1, -2}, {-3}}, {"U a", "UN b", "ON c"}},
        {"one conjunction", {{3, -1, 2}}, {"U c", "UN a", "U b"}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Write(c.terms), c.expected);
    }
    auto* none = static_cast<TAwlDisjunktionList*>(nullptr);
    Out.Clear();
    Target.Disjunktion2S0(none, 1);
    EXPECT_TRUE(Statements(Out).empty());
}

TEST_F(ConditionWriterTest, OnlyConditionsOfSeveralTermsAreReducedAndFactored) {
    auto dis = Dis({{1, 1, -2}});
    Target.Disjunktion2S0(dis.get(), 1);
    EXPECT_EQ(Statements(Out), (Lines{"U a", "U a", "UN b"}));
    EXPECT_TRUE(Messages.empty());

    auto two = Dis({{1, 2}, {1, 2, 3}});
    Target.Disjunktion2S0(two.get(), 1);
    EXPECT_EQ(two->Count(), 1);  // a·b + a·b·c reduced in place to a·b
    ASSERT_EQ(Messages.size(), 1U);
    EXPECT_EQ(Messages[0], std::make_pair(flBuilderStatus, std::string("CLIPPING : Member")));
}

TEST_F(ConditionWriterTest, KindSelectsProcessOrOperationVariables) {
    EXPECT_EQ(Write({{1}, {-2}}, 0), (Lines{"U a", "ON b"}));
    EXPECT_EQ(Write({{1}, {-2}}, 2), (Lines{"U o1", "ON o2"}));
}

TEST_F(ConditionWriterTest, SharedFrontInS7_200StyleClosesWithALoad) {
    Target.Style = TEchoStyle::S7_200;
    EXPECT_EQ(Write({{1, 2}, {1, 3}}), (Lines{"LD a", "LD b", "O c", "ALD"}));
    EXPECT_EQ(Write({{1, 2}, {3, 4}}), (Lines{"LD a", "A b", "LD c", "A d", "OLD"}));
}

TEST_F(ConditionWriterTest, AConditionThatNeverHoldsIsWrittenFalse) {
    EXPECT_EQ(Write({{1, -1}, {2, 3, -2}}), (Lines{"U a", "UN a"}));
}

TEST_F(ConditionWriterTest, ATermWithoutLiteralMakesTheConditionTrue) {
    EXPECT_EQ(Write({{}}), (Lines{"SET"}));
    EXPECT_EQ(Write({{1, 2}, {}}), (Lines{"SET"}));
    Target.Style = TEchoStyle::S7_200;
    EXPECT_EQ(Write({{3}, {}}), (Lines{"LD SM0.0"}));
}

TEST_F(ConditionWriterTest, UnknownVariableNamesTheMember) {
    try {
        Write({{1}, {kVariables + 5}});
        FAIL() << "no exception";
    } catch (const EVarKeyNotFound& e) {
        EXPECT_EQ(e.VarKey, kVariables + 5);
        EXPECT_STREQ(e.what(), " : Process Variable (25) not found in Member \"Member\". If it is "
                               "really present in the member, try \"SAVE GRAPH\" before the "
                               "compile action.");
    }
}

// A target whose AND-group separator opens a bracket that its end text does
// not close would make the closing loops run for ever; it is refused.
TEST_F(ConditionWriterTest, UnbalancedAndBlockTextsAreRefused) {
    class TUnbalanced : public TEchoTarget {
    public:
        using TEchoTarget::TEchoTarget;
        std::string Bef(Befehl b) const override {
            return b == _ANDBlE_ ? std::string("END") : TEchoTarget::Bef(b);
        }
    } target(Msr, Out, nullptr);
    target.Style = TEchoStyle::S7_200;
    auto dis = Dis({{1, 2}, {3, 4}});
    EXPECT_THROW(target.Disjunktion2S0(dis.get(), 1), Exception);
}

// ---------------------------------------------------------------- bracket depth

// x1·y1 + x1·x2·y2 + ... + x1..x(d+1)·y(d+1): each term shares one literal
// more with the next, so each is written one bracket deeper.
Terms Chain(int depth) {
    Terms terms;
    std::vector<std::int32_t> front;
    for (int level = 1; level <= depth + 1; ++level) {
        front.push_back(level);
        auto term = front;
        term.push_back(kVariables - level + 1);
        terms.push_back(term);
    }
    return terms;
}

// The most brackets open at once in STEP 7 style lines.
int Nesting(const Lines& lines) {
    int open = 0, deepest = 0;
    for (const auto& line : lines) {
        open += line == "U(" ? 1 : line == ")" ? -1 : 0;
        deepest = std::max(deepest, open);
    }
    return deepest;
}

TEST_F(ConditionWriterTest, BracketDepthBelowTheLimitIsWritten) {
    for (int depth = 1; depth <= 6; ++depth) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(Nesting(Write(Chain(depth))), depth);
    }
    for (const auto& [kind, text] : Messages) EXPECT_NE(kind, flError) << text;
}

TEST_F(ConditionWriterTest, BracketDepthAtTheLimitFailsTheMember) {
    Target.Limit = 8;
    EXPECT_EQ(Nesting(Write(Chain(7))), 7);
    Target.Limit = 7;
    Out.Clear();
    Target.Ausgabe("L 1", "", true, false);
    auto dis = Dis(Chain(7));
    const std::string text =
        "Maximum Paranthesis of (7) in FB (Member) beginning with line (\tL 1) exceeded.";
    try {
        Target.Disjunktion2S0(dis.get(), 1);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), text);
    }
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), std::make_pair(flError, text));
    EXPECT_EQ(Statements(Out), (Lines{"L 1"}));  // nothing of the condition written
}

// ---------------------------------------------------------------- meaning

// Truth tables over eight variables: bit m is the value under the
// assignment whose bit i-1 gives variable i.
constexpr int kIndices = 8;
using TT = std::bitset<1 << kIndices>;

TT VarTable(int number) {
    TT t;
    for (std::size_t m = 0; m < t.size(); ++m) t[m] = ((m >> (number - 1)) & 1U) != 0;
    return t;
}

TT Literal(std::int32_t v) { return v < 0 ? ~VarTable(-v) : VarTable(v); }

TT Table(const Terms& terms) {
    TT result;
    for (const auto& term : terms) {
        TT t;
        t.set();
        for (std::int32_t v : term) t &= Literal(v);
        result |= t;
    }
    return result;
}

struct Instruction {
    std::string Mnemonic;
    std::optional<TT> Operand;
};

// "U a" -> ("U", table of a); "U(" -> ("U(", none).
std::optional<Instruction> Parse(const std::string& line, std::string& error) {
    const auto blank = line.find(' ');
    if (blank == std::string::npos) return Instruction{line, std::nullopt};
    const std::string operand = line.substr(blank + 1);
    Instruction i{line.substr(0, blank), std::nullopt};
    if (operand == "SM0.0") {
        i.Operand = TT().set();
    } else if (operand.size() == 1 && operand[0] >= 'a' && operand[0] < 'a' + kIndices) {
        i.Operand = VarTable(operand[0] - 'a' + 1);
    } else {
        error = "unknown operand in \"" + line + "\"";
        return std::nullopt;
    }
    return i;
}

// STEP 7 statement-list logic: AND before OR. A level is a sequence of AND
// groups separated by "O" without operand; inside a group the instructions
// apply from left to right (the first one loads); the level is the OR of its
// groups. "U(" opens a level whose value is ANDed in at its ")".
std::optional<TT> RunStep7(const Lines& lines, std::string& error) {
    struct Level {
        TT Groups;
        TT Rlo;
        bool Started = false;
    };
    std::vector<Level> stack;
    Level cur;
    auto apply = [&cur](bool isAnd, const TT& v) {
        if (!cur.Started)
            cur.Rlo = v;
        else if (isAnd)
            cur.Rlo &= v;
        else
            cur.Rlo |= v;
        cur.Started = true;
    };
    for (const std::string& line : lines) {
        auto i = Parse(line, error);
        if (!i) return std::nullopt;
        if (i->Mnemonic == "U(") {
            stack.push_back(cur);
            cur = Level();
        } else if (i->Mnemonic == ")") {
            if (stack.empty() || !cur.Started) {
                error = "\")\" without an open bracket or an empty bracket";
                return std::nullopt;
            }
            const TT value = cur.Groups | cur.Rlo;
            cur = stack.back();
            stack.pop_back();
            apply(true, value);
        } else if (i->Mnemonic == "O" && !i->Operand) {
            if (!cur.Started) {
                error = "\"O\" without an AND group before it";
                return std::nullopt;
            }
            cur.Groups |= cur.Rlo;
            cur.Started = false;
        } else if (i->Mnemonic == "SET") {
            apply(true, TT().set());
        } else if (i->Operand && (i->Mnemonic == "U" || i->Mnemonic == "UN")) {
            apply(true, i->Mnemonic == "U" ? *i->Operand : ~*i->Operand);
        } else if (i->Operand && (i->Mnemonic == "O" || i->Mnemonic == "ON")) {
            apply(false, i->Mnemonic == "O" ? *i->Operand : ~*i->Operand);
        } else {
            error = "unexpected \"" + line + "\"";
            return std::nullopt;
        }
    }
    if (!stack.empty() || !cur.Started) {
        error = "unbalanced brackets or no value at the end";
        return std::nullopt;
    }
    return cur.Groups | cur.Rlo;
}

// S7-200 logic stack: LD pushes, A and O combine with the top, ALD and OLD
// combine the two top values.
std::optional<TT> RunS7_200(const Lines& lines, std::string& error) {
    std::vector<TT> stack;
    for (const std::string& line : lines) {
        auto i = Parse(line, error);
        if (!i) return std::nullopt;
        const std::string& m = i->Mnemonic;
        if ((m == "LD" || m == "LDN") && i->Operand) {
            stack.push_back(m == "LD" ? *i->Operand : ~*i->Operand);
        } else if ((m == "A" || m == "AN" || m == "O" || m == "ON") && i->Operand) {
            if (stack.empty()) {
                error = "\"" + line + "\" on an empty stack";
                return std::nullopt;
            }
            const TT v = m.size() == 2 ? ~*i->Operand : *i->Operand;
            if (m[0] == 'A')
                stack.back() &= v;
            else
                stack.back() |= v;
        } else if ((m == "ALD" || m == "OLD") && !i->Operand) {
            if (stack.size() < 2) {
                error = "\"" + line + "\" without two values";
                return std::nullopt;
            }
            const TT top = stack.back();
            stack.pop_back();
            if (m == "ALD")
                stack.back() &= top;
            else
                stack.back() |= top;
        } else {
            error = "unexpected \"" + line + "\"";
            return std::nullopt;
        }
    }
    if (stack.size() != 1) {
        error = "the stack holds " + std::to_string(stack.size()) + " values at the end";
        return std::nullopt;
    }
    return stack.back();
}

std::string Text(const Terms& terms) {
    std::string s;
    for (const auto& term : terms) {
        s += s.empty() ? "" : " + ";
        for (std::size_t k = 0; k < term.size(); ++k)
            s += (k ? "." : "") + std::string(term[k] < 0 ? "-" : "") + VarName(std::abs(term[k]));
    }
    return s;
}

std::string Joined(const Lines& lines) {
    std::string s;
    for (const auto& line : lines) s += (s.empty() ? "" : " | ") + line;
    return s;
}

// The entries of a factored condition nest by their levels: a bracket
// stays open for the entries nested in it and is closed before the next
// entry of its own level or above. Here c.f (..) follows e.f (.. d (..)):
// both brackets before it are closed, so c.f does not need e.
TEST_F(ConditionWriterTest, AnEntryAfterNestedOnesClosesTheirBrackets) {
    const Terms terms = {{6, 5, -3},    {-7, -3, -5, 2},     {3, -3, 3, 7, 1}, {6, -2, 7, 3},
                         {7},           {1, 6, 6, 4, -2, 5}, {3, 6, -7},       {4, 5, 6, -5, 3, -5},
                         {6, -4, -4, 5, -5}, {4, 7},         {3, 2, -7, 6, 2}, {3, -5, -4, 3, 6},
                         {2}};
    const Lines written = Write(terms);
    EXPECT_EQ(written, (Lines{"U e", "U f", "U(", "UN c", "O", "U d", "U(", "U a", "UN b", ")",
                              ")", "O", "U c", "U f", "U(", "UN g", "O", "UN e", "UN d", ")",
                              "O", "U g", "O b"}));
    std::string error;
    EXPECT_EQ(RunStep7(written, error), Table(terms)) << error;
}

// Random conditions over up to eight variables, with negations and repeated
// literals: up to eight terms of one to four literals, or, for deeper
// factorings, up to sixteen terms of one to six literals.
Terms RandomTerms(std::mt19937& random, bool large) {
    const int variables = std::uniform_int_distribution<int>(1, kIndices)(random);
    const int count = std::uniform_int_distribution<int>(1, large ? 16 : 8)(random);
    std::uniform_int_distribution<int> var(1, variables), length(1, large ? 6 : 4), sign(0, 2);
    Terms terms(static_cast<std::size_t>(count));
    for (auto& term : terms) {
        const int n = length(random);
        for (int k = 0; k < n; ++k) term.push_back(sign(random) == 0 ? -var(random) : var(random));
    }
    return terms;
}

// The written instructions, run by an interpreter of the target's style,
// have the condition's truth table. 24,000 conditions (a quarter of them
// large) in eight shards, each written in both styles.
class ConditionMeaning : public ConditionWriterTest, public ::testing::WithParamInterface<int> {};

TEST_P(ConditionMeaning, WrittenConditionsMeanWhatTheConditionsMean) {
    struct Style {
        TEchoStyle Style;
        std::optional<TT> (*Run)(const Lines&, std::string&);
    } styles[] = {{TEchoStyle::Step7, RunStep7}, {TEchoStyle::S7_200, RunS7_200}};
    Target.Limit = 100;  // the depth is shown elsewhere; here every condition is written
    std::mt19937 random(4099U + static_cast<unsigned>(GetParam()));
    int failures = 0;
    for (int trial = 0; trial < 3000 && failures < 10; ++trial) {
        const Terms terms = RandomTerms(random, trial % 4 == 0);
        const TT expected = Table(terms);
        for (const auto& style : styles) {
            Target.Style = style.Style;
            const Lines lines = Write(terms);
            std::string error;
            const auto actual = style.Run(lines, error);
            if (actual && *actual == expected) continue;
            ++failures;
            ADD_FAILURE() << (style.Style == TEchoStyle::Step7 ? "STEP 7" : "S7-200")
                          << " style, condition " << Text(terms) << "\n  written: "
                          << Joined(lines) << "\n  " << (actual ? "other meaning" : error);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ConditionWriter, ConditionMeaning, ::testing::Range(0, 8));

}  // namespace
