// The process image of generated C++ programs (see ioplc/ioplc.h).
#include "ioplc/ioplc.h"

#include "ioplc_script.h"

IOPLC ioplc;

namespace {

IOPLCArea &AreaOf(const ioplcPlace &a) {
    switch (a.Area) {
    case 'I': return ioplc.Data.I;
    case 'Q': return ioplc.Data.Q;
    default: return ioplc.Data.M;
    }
}

// The C++ image is indexed by element: a word's index is its byte number
// halved, a double word's quartered (the script's addresses are aligned).
long long Read(const ioplcPlace *a) {
    const IOPLCArea &area = AreaOf(*a);
    switch (a->Width) {
    case 'B': return area.B[a->Byte];
    case 'W': return area.W[a->Byte / 2];
    case 'D': return area.D[a->Byte / 4];
    default: return ioplc_get_bit(&area.X[a->Byte], a->Bit);
    }
}

void Write(const ioplcPlace *a, long long value) {
    IOPLCArea &area = AreaOf(*a);
    switch (a->Width) {
    case 'B': area.B[a->Byte] = static_cast<BYTE>(value); break;
    case 'W': area.W[a->Byte / 2] = static_cast<WORD>(value); break;
    case 'D': area.D[a->Byte / 4] = static_cast<DWORD>(value); break;
    default: ioplc_set_bit(&area.X[a->Byte], a->Bit, value); break;
    }
}

} // namespace

// A static object is zero-initialised before it is constructed; the blocks
// of the image get their cold-start values from their own constructors.
IOPLC::IOPLC() { ioplc_script_start(Read, Write); }

void IOPLC::ReadIO() { ioplc_script_read(); }

void IOPLC::WriteIO() { ioplc_script_write(); }
