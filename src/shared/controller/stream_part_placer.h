#pragma once
// Where the values of the online presentation stream stand in its data.

#include <cstdint>

namespace zelk {

// Places the values of one part of the stream's data (inputs, outputs or
// memory), numbered from 0.0 in their order: a BOOL takes the next bit (bit 0
// of the next byte after a value or a full byte), any other value the byte
// after the previous one. The C and C++ writers and the online resource that
// reads their stream place alike through it.
class TStreamPartPlacer {
public:
    // The first bit of a value of `bits` bits (more than 0) after the values
    // placed before it.
    std::int64_t Place(std::int32_t bits) {
        if (!FStarted) {
            FStarted = true;
        } else if (bits == 1 && FPreviousBool) {
            if (++FBit == 8) {
                ++FByte;
                FBit = 0;
            }
        } else {
            FByte += FPreviousBool ? 1 : FPreviousBytes;
            FBit = 0;
        }
        FPreviousBool = bits == 1;
        FPreviousBytes = bits / 8;
        return bits == 1 ? FByte * 8 + FBit : FByte * 8;
    }

private:
    bool FStarted = false;
    bool FPreviousBool = false;
    std::int64_t FPreviousBytes = 0;
    std::int64_t FByte = 0;
    std::int32_t FBit = 0;
};

}  // namespace zelk
