/*
 * Recognises an S7-200 processor by the text "CPU2" in its name.
 */
#include "translator/targets/s7_200/s7_200_facts.h"

#include "shared/format.h"

namespace zelk {

bool TS7_200Facts::ProcessorOfFamily(const std::string& processor) const {
    return Contains(processor, "CPU2");
}

}  // namespace zelk
