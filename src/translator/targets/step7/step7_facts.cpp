#include "translator/targets/step7/step7_facts.h"

namespace zelk {

const TStreamForm Step7StreamWithCP{.Name = "STEP 7 with CP",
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

const TStreamForm Step7Stream{.Name = "STEP 7",
                              .PrefixBytes = 0,
                              .WordBytes = 2,
                              .HeaderWords = 4,
                              .AreaLengths = false,
                              .WindowArea = -1,
                              .DataStart = 8,
                              .InstanceWord = 2,
                              .InstanceBase = 10,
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

const TStreamForm& TStep7Facts::StreamForm(std::int32_t softwareConfig) const {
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

}  // namespace zelk
