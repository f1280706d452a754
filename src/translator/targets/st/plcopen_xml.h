#pragma once
// The PLCopen XML project of the ST Phoenix target, which its vendor's
// engineering tool imports. The files of ST Phoenix in save to file
// (st_files.h) call WriteXML_PhoenixContact for every type member and the
// resource, in build order, and SavePhoenixXMLFile at the member that writes
// the Structured Text file, when the ST Phoenix resource writer asked for the
// project (Globals().MakeXML_File); the project is written through the
// save's repository-file writer like every other file of the save.

#include <cstdint>
#include <string>

namespace zelk {

class TRepositoryFileWriter;
class TSourceList;
class TStringList;

// Collects the member's part of the document in XmlPous, begun when XmlPous
// is empty (Name, the resource's or configuration's name, and Version name
// the content). Index is the member's position in the build order, its text
// the last item of Implementation, its XML declaration the last item of
// Declaration; Sources are the members of the save, whose instances and
// function calls mark where a program's code begins. The resource's text
// with online presentation is split into its type block (moved before the
// other members), the program Send_OnlPres and the resource. The resource
// gives XmlInstances (with XmlTypeName and XmlInstanceName of the last
// program instance written); a processor (Globals().ProcessorType, read
// only) of no family the vendor's tool imports shows an error box and
// leaves the processor attributes empty.
void WriteXML_PhoenixContact(const TSourceList& Sources, const std::string& Version,
                             const std::string& Name, std::int32_t Index,
                             TStringList& Implementation, TStringList& Declaration,
                             TStringList& XmlPous, std::string& XmlTypeName,
                             std::string& XmlInstanceName, std::string& XmlInstances);

// Completes the document List of the member Name (the POUs and types
// closed, Instances or an empty configuration list, the XML declaration and
// the project element around all) and writes it as the member's file
// FileName through Writer.
void SavePhoenixXMLFile(TRepositoryFileWriter& Writer, const std::string& FileName,
                        const std::string& Name, const std::string& Instances,
                        TStringList& List);

}  // namespace zelk
