#include "translator/targets/st/st_facts.h"

#include "shared/domain_enums.h"

namespace zelk {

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

bool TStFacts::BuR() const { return Language() == Lng_ST_BuR; }

const char* TStFacts::ShortCut() const {
    switch (Language()) {
    case Lng_ST_Phoenix: return "ST-Phoenix";
    case Lng_ST_BuR: return "ST-BuR";
    default: return "ST";
    }
}

const TStreamForm& TStFacts::StreamForm(std::int32_t) const {
    return BuR() ? StreamWithoutHeader : StructuredTextStream;
}

TLiveLink TStFacts::LiveLink(std::int32_t) const {
    return BuR() ? TLiveLink::None : TLiveLink::Stream;
}

}  // namespace zelk
