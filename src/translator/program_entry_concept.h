#pragma once
// TProgramEntry_Concept: the program entry of Lng_Concept. The language can
// be chosen for a resource, but it has no writer: the entry is constructed
// like every other one, and every translate and file operation on it, as
// well as its language-object class, raises EAbstractError, which ends the
// member and reaches the compiler's report.

#include "translator/program_entry.h"

namespace zelk {

class TProgramEntry_Concept : public TProgramEntry {
public:
    using TProgramEntry::TProgramEntry;

    TSprache0Class GetPrapTypeSprachClass() const override;
};

}  // namespace zelk
