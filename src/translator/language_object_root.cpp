/*
 * Holds what the statement writers share at their root: the passing on of messages and the
 * operations that only raise EAbstractError.
 */
#include "translator/language_object_root.h"

#include "shared/format.h"
#include "shared/string_list.h"

namespace zelk {

void AbstractError(const char* operation) {
    throw EAbstractError(Format("Abstract Error in %s", operation));
}

TLinkDaten::TLinkDaten(TStringList& outList, TCompilerMessages onMessages)
    : OutList(&outList), OnMessages(std::move(onMessages)) {}

// Without a sink the message is dropped; what the sink raises passes through to the caller.
void TLinkDaten::DoOnCompilerMessages(TCompilerFlags kind, const std::string& text) const {
    if (OnMessages) OnMessages(kind, text);
}

void TFunction::TranslateFunction() { throw EAbstractError("in TFunction.TranslateFunction"); }

void TPrapFBType::TranslatePrap() { throw EAbstractError("in TPrapFBType.TranslatePrap"); }

}  // namespace zelk
