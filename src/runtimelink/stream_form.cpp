/*
 * Looks up the stream form of a target language and works out from it how many bits a variable
 * takes in the datagram.
 */
#include "runtimelink/stream_form.h"

#include "shared/language_facts.h"
#include "statemachine/operand.h"

namespace zelk {

const TStreamForm& StreamFormOf(TLanguage language, std::int32_t softwareConfig) {
    return LanguageFacts(language).StreamForm(softwareConfig);
}

std::int32_t StreamBits(const TMsr& variable, const TStreamForm& form, bool block) {
    switch (variable.DataType) {
    // Timer and counter widths come from the form, separately for block and program data; the
    // types below bring their own.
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
