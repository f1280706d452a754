/*
 * Answers the translator's questions about STEP 7 from constants and small case choices. The
 * software configuration picks one of two stream descriptions and the kind of live link, while the
 * language, S7-400 or otherwise, picks the processor names and the texts. The answers depend on
 * nothing but the argument and the language, so the methods can be called in any order.
 */
#include "translator/targets/step7/step7_facts.h"

#include "shared/format.h"

namespace zelk {

// The header's extern declarations give both forms external linkage; constexpr alone would keep
// them local to this source.
constexpr TStreamForm Step7StreamWithCP{.Name = "STEP 7 with CP",
                                    .PrefixBytes = 6,
                                    .WordBytes = 2,
                                    .HeaderWords = 4,
                                    .AreaLengths = false,
                                    .WindowArea = -1,
                                    .DataStart = 8,
                                    .InstanceWord = 2,
                                    .InstanceBase = 8,
                                    .WriterLayout = true,
                                    .PadEmptyMember = true,
                                    .WideAlignment = 16,
                                    .BlockHoldsAddresses = true,
                                    .ProgramTimerBits = 16,
                                    .ProgramCounterBits = 16,
                                    .BlockTimerBits = 16,
                                    .BlockCounterBits = 16,
                                    .TimerValueBit = S5TimeWord,
                                    .CounterValueBit = 0,
                                    .BcdCounter = true};

// The stream without a communication processor differs only in its prefix
// and its instance base.
constexpr TStreamForm Step7Stream = [] {
    // Starting from a copy means a value changed above reaches both forms unless it is overwritten
    // here.
    TStreamForm form = Step7StreamWithCP;
    form.Name = "STEP 7";
    form.PrefixBytes = 0;
    form.InstanceBase = 10;
    return form;
}();

const TStreamForm& TStep7Facts::StreamForm(std::int32_t softwareConfig) const {
    // Every other number gets the plain form, so 20, 22 and 24 stream without the prefix, and so
    // does 10, although LiveLink sends it through the S7 functions.
    return softwareConfig == 21 || softwareConfig == 23 ? Step7StreamWithCP : Step7Stream;
}

// Through the stream without a configuration and with the configurations
// 20 to 24, through the S7 functions with 10 and 11.
TLiveLink TStep7Facts::LiveLink(std::int32_t softwareConfig) const {
    if (softwareConfig == 0 || (softwareConfig >= 20 && softwareConfig <= 24))
        return TLiveLink::Stream;
    if (softwareConfig == 10 || softwareConfig == 11) return TLiveLink::S7Functions;
    return TLiveLink::None;
}

const char* const* TStep7Facts::AddressAreas() const {
    static const char* const areas[] = {"E", "A", "M"};
    return areas;
}

bool TStep7Facts::ProcessorOfFamily(const std::string& processor) const {
    // Contains finds the mark anywhere in the processor's name.
    if (Language() == Lng_S7_400) return Contains(processor, "CPU4");
    return Contains(processor, "CPU3") || Contains(processor, "CPU6");
}

const char* TStep7Facts::OptionsText() const {
    return Language() == Lng_S7_400 ? "STEP 7 (S400)" : "STEP 7 (S300)";
}

const char* TStep7Facts::ChangeQuestionTo() const {
    return Language() == Lng_S7_400 ? " to  " : "  to  ";
}

}  // namespace zelk
