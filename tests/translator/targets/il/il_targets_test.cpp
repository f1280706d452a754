// The Instruction List skeleton targets: the time literal conversion of the
// Instruction List entry, the file names of both writers, and that neither
// entry translates.

#include "translator/targets/il/il_targets.h"

#include "shared/exception.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"

#include <gtest/gtest.h>

#include <string>

using namespace zelk;

namespace {

// The comma is a decimal sign whose fraction is carried into the smaller units: 1,5H is one hour
// and 0.5 * 60 = 30 minutes, and 1,5M10S is 90 + 10 = 100 seconds, so 1M40S. Text that is refused
// comes back as a message in place of the literal, not as an exception.
TEST(ILTargets, ConvertZeitGivesIecTimeLiterals) {
    TMsrList list("Member", "", etTypeProgram, "", false, false, false);
    TProgramEntry_IL1131 entry(etTypeProgram, &list, nullptr, "", nullptr);
    // The message is compared byte by byte, with E4 as a single byte. The escape ends there only
    // because the "s" after it is no hexadecimal digit.
    const std::string refused = "unzul\xE4ssige Zeitangabe: ";
    struct Case {
        const char* typed;
        // A std::string, since the refused rows are joined at run time and a plain pointer would
        // outlive their text.
        std::string literal;
    } cases[] = {
        {"1,5H", "T#1H30M"},      {"0,5H", "T#30M"},       {"1,25S", "T#1S250MS"},
        {"1,5M10S", "T#1M40S"},   {"1,5S", "T#1S500MS"},   {"0,25H", "T#15M"},
        {"T#5", "T#5"},           {"T#5S", "T#5S"},        {"5S", "T#5S"},
        {"T5", "T#5"},            {"#5", "T#5"},           {"#T5S", "T#5S"},
        {"1,5,3H", "T#1,5,3H"},   {"X", refused + "X!"},   {"abc", refused + "abc!"},
        {"", refused + "!"},
    };
    for (const auto& c : cases) EXPECT_EQ(entry.ConvertZeit(c.typed), c.literal) << c.typed;
}

TEST(ILTargets, FileNamesAreCutTo32Characters) {
    TMsrList list("Member", "", etTypeProgram, "", false, false, false);
    TStringList out;
    TIL1131 il(list, out, nullptr);
    TConcept conceptWriter(list, out, nullptr);
    // 26 letters, 10 digits and 4 letters make 40 characters; the cut at 32 keeps the digits up to
    // 5.
    const std::string name40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
    const std::string name32 = name40.substr(0, 32);
    // Only the name counts towards the 32: with the 7 characters of the folder included, just 25
    // of it would be left.
    EXPECT_EQ(il.FormatAWLFileName("C:\\out\\" + name40), "C:\\out\\" + name32 + ".il");
    EXPECT_EQ(conceptWriter.FormatAWLFileName("out/" + name40 + ".txt"), "out/" + name32 + ".sec");
    EXPECT_EQ(il.FormatAWLFileName("out/Short.awl"), "out/Short.il");
    EXPECT_EQ(il.ErsterMerkerHardware(), "%MX0");
    EXPECT_EQ(conceptWriter.LetzterMerkerHardware(), "%MX9999");
}

// The translating calls must throw, whereas the time conversion still answers: 1 s and 500 ms give
// 1500, a bare count of milliseconds without the T# prefix.
TEST(ILTargets, EntriesHaveNothingToTranslate) {
    TMsrList list("Member", "", etTypeForeignFB, "", false, false, false);
    TProgramEntry_Concept conceptEntry(etTypeForeignFB, &list, nullptr, "", nullptr);
    TProgramEntry_IL1131 il(etTypeForeignFB, &list, nullptr, "", nullptr);
    EXPECT_THROW(conceptEntry.TranslateFunction(true), EAbstractError);
    EXPECT_THROW(il.TranslatePrAP(true), EAbstractError);
    EXPECT_THROW(conceptEntry.FormatImplementationFileName("x"), EAbstractError);
    // The Concept entry keeps the framework's time conversion.
    EXPECT_EQ(conceptEntry.ConvertZeit("T#00h00m01s500ms"), "1500");
}

}  // namespace
