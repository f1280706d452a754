#pragma once
// Inside the Firebird layer only: status handling and owning handles of the
// client's object interface. Not for users of the layer.

#include <firebird/Interface.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk::fbdetail {

inline Firebird::IMaster* Master() { return Firebird::fb_get_master_interface(); }

// A status for one sequence of calls: a failing call throws FbException.
class TStatus {
public:
    TStatus() : FWrapper(Master()->getStatus()) {}
    ~TStatus() { FWrapper.dispose(); }
    TStatus(const TStatus&) = delete;
    TStatus& operator=(const TStatus&) = delete;
    Firebird::ThrowStatusWrapper* get() { return &FWrapper; }

private:
    Firebird::ThrowStatusWrapper FWrapper;
};

// The error of a failed status as EFbError: Firebird's text, its error codes
// and its SQLSTATE.
[[noreturn]] void RaiseFirebirdError(const Firebird::IStatus* status);

// Runs body; a Firebird failure leaves it as EFbError.
template <class F>
auto Guarded(F&& body) -> decltype(body()) {
    try {
        return body();
    } catch (const Firebird::FbException& e) {
        RaiseFirebirdError(e.getStatus());
    }
}

// Ends an object with its closing call (detach, rollback, free, close, cancel),
// which releases it on success; when the call fails the reference is released
// alone.
template <class T, class Close>
void CloseOrRelease(T* object, Close close) noexcept {
    Firebird::CheckStatusWrapper status(Master()->getStatus());
    close(object, &status);
    if (status.getState() & Firebird::IStatus::STATE_ERRORS)
        object->release();
    status.dispose();
}

template <class T>
struct TRelease {
    void operator()(T* object) const noexcept { object->release(); }
};
template <class T>
using TRef = std::unique_ptr<T, TRelease<T>>;

struct TDispose {
    void operator()(Firebird::IXpbBuilder* builder) const noexcept { builder->dispose(); }
};
using TXpbPtr = std::unique_ptr<Firebird::IXpbBuilder, TDispose>;

struct TResultSetClose {
    void operator()(Firebird::IResultSet* rs) const noexcept {
        CloseOrRelease(rs, [](Firebird::IResultSet* r, Firebird::CheckStatusWrapper* st) {
            r->close(st);
        });
    }
};
using TResultSetPtr = std::unique_ptr<Firebird::IResultSet, TResultSetClose>;

struct TBlobCancel {
    void operator()(Firebird::IBlob* blob) const noexcept {
        CloseOrRelease(blob, [](Firebird::IBlob* b, Firebird::CheckStatusWrapper* st) {
            b->cancel(st);
        });
    }
};
using TBlobPtr = std::unique_ptr<Firebird::IBlob, TBlobCancel>;

}  // namespace zelk::fbdetail
