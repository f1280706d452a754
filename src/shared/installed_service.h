#pragma once
// A process-wide service reached through an interface: the implementation
// installed by the program or a test, or else a quiet stand-in.

#include <utility>

namespace zelk {

template <typename T>
class TInstalledService {
public:
    explicit constexpr TInstalledService(T& standIn) : FStandIn(standIn) {}

    T& Get() const { return FInstalled ? *FInstalled : FStandIn; }

    // Installs a service (not owned); nullptr restores the stand-in. Gives
    // the one installed before.
    T* Install(T* service) { return std::exchange(FInstalled, service); }

private:
    T& FStandIn;
    T* FInstalled = nullptr;
};

}  // namespace zelk
