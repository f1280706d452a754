/*
 * Answers the request for a language-object class by calling AbstractError, which must not return
 * here.
 */
#include "translator/program_entry_concept.h"

#include "translator/link_daten.h"

namespace zelk {

TSprache0Class TProgramEntry_Concept::GetPrapTypeSprachClass() const {
    AbstractError("TProgramEntry_Concept.GetPrapTypeSprachClass");
}

}  // namespace zelk
