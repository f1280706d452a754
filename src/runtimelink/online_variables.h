#pragma once
// What every part of the online model shares: the kinds of controller area a
// provider serves, the message event of a resource and the errors of a
// hardware link.

#include "shared/domain_enums.h"
#include "shared/exception.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zelk {

// The controller area a provider serves, in slot order of an instance.
enum TProviderType : std::uint8_t {
    provIn,     // input image
    provOut,    // output image
    provMem,    // flags / memory
    provLocal,  // local data of function-block instances (a data block on S7)
    provTimer,
    provCounter
};
inline constexpr int ProviderTypeCount = provCounter + 1;

// Status and error lines of a resource for its host window.
using TOnlineMessages = std::function<void(TProjectMsgFlags F, const std::string& S)>;

// An error of the hardware link; carries the name of the link that raised it.
class EHWLink : public Exception {
public:
    EHWLink(const std::string& message, const std::string& linkName)
        : Exception(message), LinkName(linkName) {}

    std::string LinkName;
};

// An error while moving data: the area and the range that failed.
class EHWLinkData : public EHWLink {
public:
    EHWLinkData(const std::string& message, const std::string& linkName, TProviderType providerType,
                std::int32_t start, std::int32_t amount)
        : EHWLink(message, linkName), ProviderType(providerType), Start(start), Amount(amount) {}

    TProviderType ProviderType;
    std::int32_t Start;
    std::int32_t Amount;
};

// Declared for the links; raised by none of them.
class EHWLinkSapiData : public EHWLink {
public:
    using EHWLink::EHWLink;
};

}  // namespace zelk
