#pragma once
// The root of the language objects: where a writer puts its lines and how it
// reports. Every target's statement writer derives from TLinkDaten through
// TFunction and TPrapFBType (language_objects.h). Also the exception that
// stops a build when the user cancels it.

#include "shared/domain_enums.h"
#include "shared/exception.h"

#include <string>

namespace zelk {

class TStringList;

// Raised by the compiler's message sink when the user pressed Cancel
// ("Termination by User"). It always ends the member being written: a
// member cut short is never handed on as if it were complete.
class EUserBreakException : public Exception {
public:
    using Exception::Exception;
};

// Raises EAbstractError naming the operation: an operation that the design
// leaves to the targets and that this target does not fill.
[[noreturn]] void AbstractError(const char* operation);

class TLinkDaten {
public:
    // outList: the lines written (the program entry's implementation, not
    // owned); onMessages: the compiler's message sink.
    TLinkDaten(TStringList& outList, TCompilerMessages onMessages);
    virtual ~TLinkDaten() = default;
    TLinkDaten(const TLinkDaten&) = delete;
    TLinkDaten& operator=(const TLinkDaten&) = delete;

    // Passes the message on when a sink is assigned. The compiler's sink
    // raises EUserBreakException there when the user cancelled.
    void DoOnCompilerMessages(TCompilerFlags kind, const std::string& text) const;

    TStringList* OutList;  // not owned
    TCompilerMessages OnMessages;
};

class TFunction : public TLinkDaten {
public:
    using TLinkDaten::TLinkDaten;

    // Never filled: raises EAbstractError "in TFunction.TranslateFunction".
    void TranslateFunction();
};

class TPrapFBType : public TFunction {
public:
    using TFunction::TFunction;

    // Never filled: raises EAbstractError "in TPrapFBType.TranslatePrap".
    void TranslatePrap();

    // False for a writer with a state machine (PRAP function-block type),
    // true for one without (functions, system and foreign function blocks).
    bool IsFunctionOnly = true;
};

}  // namespace zelk
