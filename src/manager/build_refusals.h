#pragma once
// What a build cannot translate, found before it starts: a PRAP net whose
// stored script does not carry a passed net check, a variable kept at the
// usage "NotSpecified", a name both declared in a member and given to one
// of its operations or conditions as a variable of its own (declared twice
// in every target), a processor the resource's language cannot write
// and an address the language's target does not take (the target's own
// tests, asked through the language switch). Each finding is one line that
// names the member, the field or variable, and what is expected there; the
// build command shows them together in one message and starts nothing.

#include "projectdb/db_zelk_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

inline constexpr char BuildRefusedText[] = "The build cannot start:";

// The findings for a build of the resource from the member rootMemberKey:
// every member of the resource when the root is the resource (or none of
// its members is named), else the root member alone.
std::vector<std::string> BuildRefusals(TDBZelkData& data, std::int32_t resourceKey,
                                       std::int32_t rootMemberKey);

// The variables of the member kept at usage "NotSpecified", one line each.
std::vector<std::string> UnspecifiedUsages(TDBZelkData& data, std::int32_t memberKey,
                                           const std::string& memberName);

}  // namespace zelk
