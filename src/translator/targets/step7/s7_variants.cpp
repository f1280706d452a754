/*
 * Supplies the German texts naming the first and last memory marker of the two STEP 7 targets: the
 * first is shared, the last ends at M255.7 or M8191.7.
 */
#include "translator/targets/step7/s7_variants.h"

namespace zelk {

namespace {

constexpr char kFirstMarker[] = "Ab M0.0 oder\r\n    DBn.DBX0.0(n wie unten)";

}  // namespace

std::string TS7_300::ErsterMerkerHardware() const { return kFirstMarker; }
std::string TS7_300::LetzterMerkerHardware() const {
    return "Bis M255.7 oder\r\n    DBn.DBXm.7 (m, n gem\xE4\xDF CPU!)";
}

std::string TS7_400::ErsterMerkerHardware() const { return kFirstMarker; }
std::string TS7_400::LetzterMerkerHardware() const {
    return "Bis M8191.7 oder\r\n    DBn.DBXm.7 (m, n gem\xE4\xDF CPU!)";
}

}  // namespace zelk
