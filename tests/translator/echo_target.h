#pragma once
// A small instruction-list target of the tests' own on the framework: it
// echoes every instruction with a short text table in the style of STEP 7
// ("U", "O", "U(" ... ")", "O" between AND groups) or of the S7-200 logic
// stack ("LD", "A", "O", "ALD", "OLD"), and makes "TMP_<n>" temporaries.
// Lines are "<tabs><mnemonic><operand>" with one blank between mnemonic and
// operand, no terminator and "// " comments.

#include "shared/domain_enums.h"
#include "shared/format.h"
#include "shared/string_list.h"
#include "statemachine/binary_operator.h"
#include "statemachine/expression.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"
#include "translator/instruction_list.h"

#include <memory>
#include <string>
#include <vector>

namespace zelk::fixtures {

enum class TEchoStyle { Step7, S7_200 };

class TEchoTarget : public TAwl {
public:
    TEchoTarget(TMsrList& msrList, TStringList& outList, TCompilerMessages onMessages)
        : TAwl(msrList, outList, std::move(onMessages)) {}
    using TAwl::AusgabeBef;

    std::string Bef(Befehl b) const override {
        const bool s7 = Style == TEchoStyle::Step7;
        switch (b) {
        case _KName_: return s7 ? "S7" : "S7_200";
        case _SprMarkEnd_: return ":";
        case _REM_: return "// ";
        case _LOAD_: return s7 ? "U " : "LD ";
        case _NLOAD_: return s7 ? "UN " : "LDN ";
        case _AND_: return s7 ? "U " : "A ";
        case _NAND_: return s7 ? "UN " : "AN ";
        case _OR_: return "O ";
        case _NOR_: return "ON ";
        case _ORBl_: return s7 ? "U(" : "(";
        case _ANDBl_: return s7 ? "O" : "(";
        case _ORBlEnd_: return s7 ? ")" : "ALD";
        case _ANDBlE_: return s7 ? "" : "OLD";
        case _EQ_: return "= ";
        case _SET_: return "S ";
        case _RES_: return "R ";
        case _JP_: return s7 ? "SPA " : "JMP ";
        case _JPE_: return s7 ? "SPB " : "JMPC ";
        case _CLEAR_AKKU_: return "CLR";
        case _SET_AKKU_: return s7 ? "SET" : "LD SM0.0";
        default: return std::string();
        }
    }

    // The S7-200 style keeps its brackets on a stack, as that target does:
    // opening writes nothing, closing writes ALD or OLD by the bracket's kind.
    void AusgabeBef(Befehl b, const std::string& text, const std::string& comment) override {
        if (Style == TEchoStyle::S7_200) {
            if (b == _ORBl_ || b == _ANDBl_) {
                Brackets.push_back(b);
                return;
            }
            if (b == _ORBlEnd_ || b == _ANDBlE_) {
                if (Brackets.empty()) return;
                const Befehl open = Brackets.back();
                Brackets.pop_back();
                Ausgabe(open == _ORBl_ ? "ALD" : "OLD", comment, true, true);
                return;
            }
        }
        TAwl::AusgabeBef(b, text, comment);
    }

    std::int32_t MaxParanthesis() const override { return Limit; }

    std::unique_ptr<TExpression> SplitOperator(std::unique_ptr<TExpression> operand,
                                               TStatementList& list,
                                               std::int32_t& index) override {
        ++TempCount;
        const std::int32_t key = MsrList->GetNextLocalVarKey();
        const TDataType type = operand->GetDataType();
        MsrList->AddMsr(Format("TMP_%d", TempCount), "", "", "Temp Var", "", ioLocalTemp, type,
                        strDataType[type], key, etNotSpecified);
        TMsr& temp = *MsrList->GetMsrByVarKey(key);
        auto assignment = std::make_unique<TBinaryOperator>(
            opAssign, std::make_unique<TAriVariable>(temp), std::move(operand));
        list.Insert(index, std::make_unique<TAssignmentStatement>(std::move(assignment)));
        ++index;
        return std::make_unique<TAriVariable>(temp);
    }

    TEchoStyle Style = TEchoStyle::Step7;
    std::int32_t Limit = 7;
    std::int32_t TempCount = 0;
    std::vector<Befehl> Brackets;
};

// The written lines without empty ones, each without its leading tabs.
inline std::vector<std::string> Statements(const TStringList& lines) {
    std::vector<std::string> result;
    for (const std::string& line : lines) {
        const auto start = line.find_first_not_of('\t');
        if (start != std::string::npos) result.push_back(line.substr(start));
    }
    return result;
}

}  // namespace zelk::fixtures
