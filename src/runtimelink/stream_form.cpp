#include "runtimelink/stream_form.h"

#include "statemachine/operand.h"

namespace zelk {

namespace {

constexpr TStreamForm Step7CP{.Name = "STEP 7 with CP",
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
constexpr TStreamForm Step7{.Name = "STEP 7",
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
constexpr TStreamForm StructuredText{.Name = "Structured Text",
                                     .PrefixBytes = 0,
                                     .WordBytes = 2,
                                     .HeaderWords = 5,
                                     .AreaLengths = false,
                                     .WindowArea = -1,
                                     .DataStart = 10,
                                     .InstanceWord = 3,
                                     .InstanceBase = 10,
                                     .WriterLayout = true,
                                     .PadEmptyMember = false,
                                     .WideAlignment = 16,
                                     .BlockHoldsAddresses = false,
                                     .ProgramTimerBits = 128,
                                     .ProgramCounterBits = 128,
                                     .BlockTimerBits = 128,
                                     .BlockCounterBits = 128,
                                     .TimerValueBit = 96,
                                     .CounterValueBit = 112,
                                     .BcdCounter = false};
constexpr TStreamForm Cpp{.Name = "C++",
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
constexpr TStreamForm C{.Name = "C",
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
                        .BlockTimerBits = 224,
                        .BlockCounterBits = 80,
                        .TimerValueBit = NoValue,
                        .CounterValueBit = 48,
                        .BcdCounter = false};
constexpr TStreamForm Other{.Name = "without header",
                            .PrefixBytes = 0,
                            .WordBytes = 0,
                            .HeaderWords = 0,
                            .AreaLengths = true,
                            .WindowArea = -1,
                            .DataStart = 0,
                            .InstanceWord = -1,
                            .InstanceBase = 0,
                            .WriterLayout = false,
                            .PadEmptyMember = false,
                            .WideAlignment = 0,
                            .BlockHoldsAddresses = false,
                            .ProgramTimerBits = 16,
                            .ProgramCounterBits = 16,
                            .BlockTimerBits = 16,
                            .BlockCounterBits = 16,
                            .TimerValueBit = NoValue,
                            .CounterValueBit = 48,
                            .BcdCounter = false};

}  // namespace

const TStreamForm& StreamFormOf(TLanguage language, std::int32_t softwareConfig) {
    switch (language) {
    case Lng_S7_300:
    case Lng_S7_400:
        return softwareConfig == 21 || softwareConfig == 23 ? Step7CP : Step7;
    case Lng_Structured_Text:
    case Lng_ST_Phoenix:
        return StructuredText;
    case Lng_Cpp:
        return Cpp;
    case Lng_C:
        return C;
    default:
        return Other;
    }
}

std::int32_t StreamBits(const TMsr& variable, const TStreamForm& form, bool block) {
    switch (variable.DataType) {
    case dtTON:
        return block ? form.BlockTimerBits : form.ProgramTimerBits;
    case dtCTUD:
        return block ? form.BlockCounterBits : form.ProgramCounterBits;
    case dtBOOL:
    case dtBYTE:
    case dtSINT:
    case dtUSINT:
    case dtWORD:
    case dtINT:
    case dtUINT:
    case dtBCD:
    case dtDWORD:
    case dtDINT:
    case dtUDINT:
    case dtREAL:
    case dtTIME:
        return variable.DataTypeSizeInBit();
    default:
        return 0;
    }
}

}  // namespace zelk
