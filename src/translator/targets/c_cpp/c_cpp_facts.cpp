#include "translator/targets/c_cpp/c_cpp_facts.h"

#include "shared/domain_enums.h"

namespace zelk {

constexpr TStreamForm CppStream{.Name = "C++",
                            .PrefixBytes = 0,
                            .WordBytes = 4,
                            .HeaderWords = 4,
                            .AreaLengths = true,
                            .WindowArea = 2,
                            .DataStart = 16,
                            .InstanceWord = -1,
                            .InstanceBase = 0,
                            .WriterLayout = false,
                            .PadEmptyMember = false,
                            .WideAlignment = 32,
                            .BlockHoldsAddresses = false,
                            .ProgramTimerBits = 32,
                            .ProgramCounterBits = 16,
                            .BlockTimerBits = 176,
                            .BlockCounterBits = 80,
                            .TimerValueBit = NoValue,
                            .CounterValueBit = 48,
                            .BcdCounter = false};

// C lays out a block's timer wider than C++ does; all else is alike.
constexpr TStreamForm CStream = [] {
    TStreamForm form = CppStream;
    form.Name = "C";
    form.BlockTimerBits = 224;
    return form;
}();

const char* TCCppFacts::ShortCut() const { return Language() == Lng_Cpp ? "Cpp" : "C"; }

const TStreamForm& TCCppFacts::StreamForm(std::int32_t) const {
    return Language() == Lng_Cpp ? CppStream : CStream;
}

const char* TCCppFacts::OptionsText() const { return Language() == Lng_Cpp ? "C++" : "C"; }

}  // namespace zelk
