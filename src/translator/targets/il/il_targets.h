#pragma once
// The Instruction List skeleton targets: an IEC 61131-3 Instruction List
// writer (TIL1131) and the Concept writer built on it (TConcept), with their
// program entries. They carry the keyword table, the file naming and the
// marker range of an Instruction List target, but nothing to translate
// with: every translate operation of the two entries is the framework's
// abstract one, so no project language builds with them (the language
// switch refuses Concept).

#include "translator/language_objects.h"
#include "translator/program_entry.h"

#include <string>

namespace zelk {

class TIL1131 : public TSprache0 {
public:
    using TSprache0::TSprache0;

    std::string AWLExt() const override { return ".il"; }
    // The folder of the path, then the first 32 characters of its file name
    // with the extension replaced by AWLExt.
    std::string FormatAWLFileName(const std::string& name) const override;
    std::string ErsterMerkerHardware() const override { return "%MX0"; }
    std::string LetzterMerkerHardware() const override { return "%MX9999"; }
    std::string Bef(Befehl b) const override;
    // Every marker text is accepted.
    void TestMerkersyntax(bool, const std::string&) override {}
};

class TConcept : public TIL1131 {
public:
    using TIL1131::TIL1131;

    std::string AWLExt() const override { return ".sec"; }
};

class TProgramEntry_IL1131 : public TProgramEntry {
public:
    using TProgramEntry::TProgramEntry;

    // A time value as typed ("1,5H", "5S", "T5") as an IEC TIME literal
    // ("T#1H30M", "T#5S", "T#5"); a value it cannot read comes back as the
    // text "unzulässige Zeitangabe: <value>!".
    std::string ConvertZeit(const std::string& S) const override;
    TSprache0Class GetPrapTypeSprachClass() const override {
        return TSprache0Class::Of<TIL1131>();
    }
};

class TProgramEntry_Concept : public TProgramEntry {
public:
    using TProgramEntry::TProgramEntry;

    TSprache0Class GetPrapTypeSprachClass() const override {
        return TSprache0Class::Of<TConcept>();
    }
};

}  // namespace zelk
