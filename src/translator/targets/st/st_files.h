#pragma once
// The files of the Structured Text languages in save to file
// (TLanguageFiles, language_files.h): one Structured Text file, the member's
// name followed by ".ST", and no declaration file.
//
// - Structured Text: a resource saved for a configuration is written into
//   the file named after the configuration, its text wrapped in
//   "CONFIGURATION  <name>" and "END_CONFIGURATION". A resource saved alone
//   stands in its file without a configuration, which IEC 61131-3 tools
//   need around it: the save tells the user to save the configuration for
//   a file such a tool loads.
// - ST B&R: the Structured Text file alone.
// - ST Phoenix: the type blocks of the file merged into the first, and
//   beside it the PLCopen XML project (plcopen_xml.h), the member's name
//   followed by ".xml", when the resource writer asked for it
//   (Globals().MakeXML_File); without, an earlier project file is removed.

#include "shared/string_list.h"
#include "translator/language_files.h"

#include <string>

namespace zelk {

// The Structured Text file alone.
class TSTFiles : public TLanguageFiles {
public:
    using TLanguageFiles::TLanguageFiles;

protected:
    TMemberFiles FilesOf(const TSourceEntry& member) const override;
};

// The Structured Text file; for a configuration the configuration's.
class TST1131Files : public TSTFiles {
public:
    using TSTFiles::TSTFiles;

    // For a resource written without its configuration: that IEC 61131-3
    // tools load it only in one, so the configuration is to be saved.
    std::string SavedNote() const override;

protected:
    TMemberFiles FilesOf(const TSourceEntry& member) const override;
    void Write(const TSourceEntry& member, const TMemberFiles& files,
               TStringList& implementation, TStringList& declaration) override;

private:
    // The member is the resource of a configuration that is saved.
    bool InConfiguration(const TSourceEntry& member) const;

    std::string FNote;
};

// The Structured Text file and the PLCopen XML project: the files'
// declaration file is the project.
class TPhoenixContactSTFiles : public TLanguageFiles {
public:
    using TLanguageFiles::TLanguageFiles;

    // Collects the member's part of the project, when it is asked for, and
    // writes the member's files when they were planned.
    void Save(std::int32_t position, const TSourceEntry& member, TStringList& implementation,
              TStringList& declaration) override;
    // "true" exactly when the project is written.
    std::optional<bool> EnableOnline(const TCustomIniFile& definitions) const override;

    // Merges the type blocks of the member texts in List into the first one:
    // the body of every later item beginning with "TYPE" (its lines trimmed
    // at their ends) goes before the first "END_TYPE" of the first such
    // item, and the later items are removed.
    static void PackTypesDeclaration(TStringList& List);

protected:
    void Write(const TSourceEntry& member, const TMemberFiles& files,
               TStringList& implementation, TStringList& declaration) override;

private:
    // The project as it is collected, and what the resource gave of it.
    TStringList FXmlPous;
    std::string FXmlTypeName, FXmlInstanceName, FXmlInstances;
};

}  // namespace zelk
