/*
 * Supplies fixed facts about the Structured Text targets: a table of layout values, the address
 * area prefixes and a test of processor names.
 */
#include "translator/targets/st/st_facts.h"

#include "shared/format.h"

namespace zelk {

// Designated initialisers must follow the order in which TStreamForm declares its fields.
// DataStart equals HeaderWords times WordBytes, 5 * 2 = 10.
const TStreamForm StructuredTextStream{.Name = "Structured Text",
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

// The array is static, so the returned pointer stays valid after the call. It has no end marker; a
// caller must stay within its three entries.
const char* const* TStFacts::AddressAreas() const {
    static const char* const areas[] = {"%I", "%Q", "%M"};
    return areas;
}

bool TStPhoenixFacts::ProcessorOfFamily(const std::string& processor) const {
    // Upper-casing makes the prefixes match in any case. Names with "CP" are refused if "CPU"
    // occurs anywhere in them: "cp 1" matches, "CPU 1" does not.
    const std::string upper = UpperCase(processor);
    return (StartsWith(upper, "CP") && !Contains(upper, "CPU")) || StartsWith(upper, "FC") ||
           StartsWith(upper, "ILC") || StartsWith(upper, "RFC") || StartsWith(upper, "S-MAX");
}

}  // namespace zelk
