/*
 * Plans and writes the output files of a member for three Structured Text variants, each program
 * entry creating the handler that fits it. FilesOf settles the owner and the file names, and Write
 * then completes the text in the caller's list before it goes out. The Phoenix handler also
 * gathers project data in its fields during Save, which its Write uses up.
 */
#include "translator/targets/st/st_files.h"

#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "translator/program_entry.h"
#include "translator/source_list.h"
#include "translator/targets/st/plcopen_xml.h"
#include "translator/targets/st/st_program_entry.h"
#include "translator/targets/st/st_vendor_entries.h"

#include <memory>
#include <string>
#include <vector>

namespace zelk {

namespace {

const char kLineBreak[] = "\r\n";

// The lines of a text, each trimmed at both ends, each ended by a line break.
std::string TrimmedLines(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    std::string result;
    for (const std::string& line : lines) result += Trim(line) + kLineBreak;
    return result;
}

}  // namespace

// ---------------------------------------------------------------- TSTFiles

TLanguageFiles::TMemberFiles TSTFiles::FilesOf(const TSourceEntry& member) const {
    TMemberFiles files = TLanguageFiles::FilesOf(member);
    files.Declaration.clear();
    return files;
}

// ---------------------------------------------------------------- TST1131Files

bool TST1131Files::InConfiguration(const TSourceEntry& member) const {
    // FilesOf and Write both ask this, so the file name and the CONFIGURATION wrapping agree.
    return member.MemberType == etResource && FWriter.ResourceCount() > 0;
}

// The base plan comes first and is then overridden. With a writer named Plant the owner becomes:
// configuration "Plant", and the file name is built from Plant instead of the resource's name.
TLanguageFiles::TMemberFiles TST1131Files::FilesOf(const TSourceEntry& member) const {
    TMemberFiles files = TSTFiles::FilesOf(member);
    if (InConfiguration(member)) {
        files.Owner = Format("configuration \"%s\"", FWriter.Name());
        files.Implementation =
            FNames.FormatImplementationFileName(FWriter.PathOf(FWriter.Name()));
    }
    return files;
}

// CONFIGURATION  <name> and an empty line before the resource's text,
// END_CONFIGURATION after all.
void TST1131Files::Write(const TSourceEntry& member, const TMemberFiles& files,
                         TStringList& implementation, TStringList& declaration) {
    // Nothing resets FNote, so SavedNote stays empty until such a resource is written, and a later
    // one replaces the note of an earlier one.
    if (member.MemberType == etResource && !InConfiguration(member))
        FNote = Format("Save to File: \"%s\" holds the RESOURCE %s without a CONFIGURATION, "
                       "and IEC 61131-3 tools load a resource only inside one. For a file "
                       "they load, save the configuration.",
                       FNames.FormatImplementationFileName(member.Name), member.Name);
    if (InConfiguration(member)) {
        // Only the first matching item gets the heading. The break is needed: the inserts push
        // that item two places down, where the loop would meet it again and insert without end.
        for (int i = 0; i < implementation.Count(); ++i) {
            if (!StartsWith(implementation[i], "RESOURCE")) continue;
            // Both inserts use the same index, so the one made last stands on top: CONFIGURATION,
            // the empty line, RESOURCE.
            implementation.Insert(i, kLineBreak);
            implementation.Insert(i, "CONFIGURATION  " + FWriter.Name());
            break;
        }
        implementation.Add("END_CONFIGURATION");
    }
    TSTFiles::Write(member, files, implementation, declaration);
}

std::string TST1131Files::SavedNote() const { return FNote; }

// ---------------------------------------------------------------- TPhoenixContactSTFiles

void TPhoenixContactSTFiles::Save(std::int32_t position, const TSourceEntry& member,
                                  TStringList& implementation, TStringList& declaration) {
    // Has to run before the base Save, since Write takes FXmlInstances and FXmlPous from what is
    // collected here.
    if (Globals().MakeXML_File)
        WriteXML_PhoenixContact(FWriter.Sources(), FWriter.Version(), FWriter.Name(), position,
                                implementation, declaration, FXmlPous, FXmlTypeName,
                                FXmlInstanceName, FXmlInstances);
    TLanguageFiles::Save(position, member, implementation, declaration);
}

std::optional<bool> TPhoenixContactSTFiles::EnableOnline(const TCustomIniFile&) const {
    return Globals().MakeXML_File;
}

void TPhoenixContactSTFiles::Write(const TSourceEntry& member, const TMemberFiles& files,
                                   TStringList& implementation, TStringList&) {
    // Merging changes the list itself, so it must precede the writing.
    PackTypesDeclaration(implementation);
    FWriter.Write(files.Implementation, files.Owner, implementation);
    if (Globals().MakeXML_File)
        SavePhoenixXMLFile(FWriter, files.Declaration, member.Name, FXmlInstances, FXmlPous);
    else
        FWriter.Remove(files.Declaration, files.Owner);
    // Emptied so that the next project file does not take over the parts already written.
    FXmlPous.Clear();
}

void TPhoenixContactSTFiles::PackTypesDeclaration(TStringList& List) {
    int first = -1;
    // Positions of the items already merged. They are deleted only after the loop, which keeps
    // first and i valid while it runs.
    std::vector<int> merged;
    for (int i = 0; i < List.Count(); ++i) {
        if (!StartsWith(List[i], "TYPE")) continue;
        if (first < 0) {
            first = i;
            continue;
        }
        // The body between the heading and END_TYPE, its lines trimmed at
        // their ends only: a type such as "ARRAY [1..9] OF INT" keeps its
        // blanks.
        std::string body = TrimmedLines(List[i]);
        // Trimming has removed blanks behind TYPE, so a heading on its own line matches. The lines
        // TYPE, A : INT; and END_TYPE leave just A : INT; as the body.
        const std::string heading = std::string("TYPE") + kLineBreak;
        const std::size_t start = body.find(heading);
        body.erase(0, start == std::string::npos ? 4 : start + heading.size());
        body = body.substr(0, body.find("END_TYPE"));
        // Without this break END_TYPE could end up on the last line of the body.
        if (!body.empty() && body.back() != '\n') body += kLineBreak;
        // Read anew for each merge, so it holds the bodies added before. Each body goes in right
        // before END_TYPE, which keeps the declarations in list order.
        std::string block = List[first];
        const std::size_t end = block.find("END_TYPE");
        block.insert(end == std::string::npos ? block.size() : end, body);
        TStringList lines;
        lines.SetText(block);
        List.SetStrings(first, lines.Text());
        merged.push_back(i);
    }
    // From back to front, because a deletion shifts what follows: with 2 and 5 merged, deleting 2
    // first would move the other item to 4.
    for (auto it = merged.rbegin(); it != merged.rend(); ++it) List.Delete(*it);
}

// ---------------------------------------------------------------- the entries

std::unique_ptr<TLanguageFiles> TProgramEntry_ST1131::CreateLanguageFiles(
    TRepositoryFileWriter& writer) const {
    return std::make_unique<TST1131Files>(*this, writer);
}

std::unique_ptr<TLanguageFiles> TProgramEntry_PhoenixContactST::CreateLanguageFiles(
    TRepositoryFileWriter& writer) const {
    return std::make_unique<TPhoenixContactSTFiles>(*this, writer);
}

// Uses the common base handler directly, so a resource gets neither a CONFIGURATION around it nor
// the note about a missing one.
std::unique_ptr<TLanguageFiles> TProgramEntry_BernUndRain_ST::CreateLanguageFiles(
    TRepositoryFileWriter& writer) const {
    return std::make_unique<TSTFiles>(*this, writer);
}

}  // namespace zelk
