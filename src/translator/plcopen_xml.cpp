// The PLCopen XML project of the ST Phoenix target, which its vendor's
// engineering tool imports. Save to file calls WriteXML_PhoenixContact for
// every type member and the resource, in build order, and
// SavePhoenixXMLFile at the root member, when the ST Phoenix resource writer
// asked for the project (Globals().MakeXML_File); the project is written
// through SaveRepositoryFile like every other file of the save.
//
// The writer of the document is not part of this version: both operations
// refuse, so a save that needs the project stops before any of its files
// takes its name, and no project is written half.

#include "translator/compiler.h"

#include "shared/exception.h"
#include "shared/string_list.h"

namespace zelk {

namespace {

[[noreturn]] void NoXmlWriter() {
    throw Exception("The PLCopen XML project cannot be written: its writer is not part of this "
                    "version.");
}

}  // namespace

void TCompiler::WriteXML_PhoenixContact(const std::string&, std::int32_t, TStringList&,
                                        TStringList&, TStringList&, std::string&, std::string&,
                                        std::string&) {
    NoXmlWriter();
}

void TCompiler::SavePhoenixXMLFile(const std::string&, const std::string&, TStringList&) {
    NoXmlWriter();
}

}  // namespace zelk
