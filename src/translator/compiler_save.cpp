// Save to file: the stored results of a resource's members written as the
// files of the resource's language, with the online data file.
//
// The members' texts are read in build order. Implementation and declaration
// texts gather, one item per member, until a member writes its files: each
// type member of a language with separate files, every type member with
// AllFiles, else only the root, whose files then hold every member's text in
// build order. An empty item (instances and tasks store no text) writes
// nothing; every other item writes its lines.
//
// Every file the save will write is named and checked before the first is
// written (TRepositoryFiles): the names stay in the repository and no two
// members share a file. The files of a member take their names together
// once all are written; the root's files and the online data file once the
// whole save is through.

#include "translator/compiler.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "translator/online_file.h"
#include "translator/program_entry.h"
#include "translator/repository_files.h"
#include "translator/resource_s7.h"
#include "translator/source_list.h"
#include "translator/targets/s7_200/s7_200_program_entry.h"
#include "translator/translator_windows.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

namespace {

const char kLineBreak[] = "\r\n";

// The file name with its extension (from the last "." of its last part)
// replaced, or added when it has none.
std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
    const std::size_t slash = fileName.rfind('/');
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return fileName + extension;
    return fileName.substr(0, dot) + extension;
}

// The text of a file of items: each item's lines, an empty item nothing.
std::string FileText(const TStringList& items) {
    std::string text;
    for (const std::string& item : items) {
        if (item.empty()) continue;
        text += item;
        if (item.back() != '\n' && item.back() != '\r') text += kLineBreak;
    }
    return text;
}

// The lines of a text, each trimmed at both ends, each ended by a line break.
std::string TrimmedLines(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    std::string result;
    for (const std::string& line : lines) result += Trim(line) + kLineBreak;
    return result;
}

std::string MemberOwner(const std::string& name) { return Format("member \"%s\"", name); }

}  // namespace

// One call of SaveGenerated from its file plan to the closed online data
// file.
class TSaveToFile {
public:
    TSaveToFile(TCompiler& compiler, TRepositoryFiles& files, std::int32_t resourceCount,
                bool allFiles, bool withOnlineData, const TStringList& onlineVarList,
                const std::string& name, bool preventOnline)
        : FCompiler(compiler), FFiles(files), FResourceCount(resourceCount),
          FAllFiles(allFiles), FWithOnlineData(withOnlineData), FOnlineVarList(onlineVarList),
          FName(name), FPreventOnline(preventOnline),
          FList(*compiler.FSourceList), FLanguage(compiler.FLanguage) {}

    void Run();

private:
    // The files one member writes; empty names for none.
    struct TMemberFiles {
        std::string Owner;
        std::string Implementation;
        std::string Declaration;
        // The PLCopen XML project of ST Phoenix: written or removed.
        std::string Xml;
        // Structured Text of a configuration: the resource's text wrapped.
        bool Configuration = false;
    };

    void Plan();
    TMemberFiles FilesOf(const TSourceEntry& entry) const;
    void Stop(const TSourceEntry& entry);
    void SaveMember(int position, const TSourceEntry& entry);
    void WrapConfiguration();
    void StoreOnline(const TSourceEntry& entry);
    void EnableOnline();

    TCompiler& FCompiler;
    TRepositoryFiles& FFiles;
    std::int32_t FResourceCount;
    const bool FAllFiles;
    const bool FWithOnlineData;
    const TStringList& FOnlineVarList;
    const std::string FName;
    const bool FPreventOnline;
    const TSourceList& FList;
    const TLanguage FLanguage;

    // The language's file operations (a program entry used for its class
    // operations only).
    std::unique_ptr<TProgramEntry> FNames;
    // Position in the build order -> the member's files.
    std::map<int, TMemberFiles> FPlan;
    std::string FOnlineFileName;
    std::optional<TOnlineFile> FOnline;

    TStringList FGraphic, FStructure, FLanguageDefinitions;
    TStringList FImplementation, FDeclaration, FVariables;
    TStringList FXmlPous;
    std::string FXmlTypeName, FXmlInstanceName, FXmlInstances;
};

void TSaveToFile::Run() {
    Plan();
    FOnline.emplace(FOnlineFileName, FName);
    try {
        FOnline->SetResLanguage(FLanguage);
        const TIntegerList& order = FList.SourceOrderList();
        for (int p = 0; p < order.Count(); ++p) {
            const std::int32_t v = order.GetValue(p);
            const TSourceEntry& entry = *FList.GetEntryByID(v < 0 ? -v : v);
            if (v < 0) Stop(entry);
            FGraphic.Clear();
            FStructure.Clear();
            FLanguageDefinitions.Clear();
            FVariables.Clear();
            FCompiler.GetSrcLists(v, FGraphic, FStructure, FLanguageDefinitions);
            FCompiler.GetCodeLists(v, FImplementation, FDeclaration, FVariables);
            if (IsTranslatedMember(entry.MemberType)) SaveMember(p, entry);
            if (FWithOnlineData) StoreOnline(entry);
            // A member's files take their names together; the root's wait for
            // the online data file.
            if (v != FCompiler.FRootID) FFiles.Commit();
        }
        // The header with the final area table; a failure stops the save.
        FOnline->Close();
    } catch (...) {
        FOnline->Discard();
        throw;
    }
    FFiles.Commit();
}

// Names and checks every file before the first is written: the members'
// up to the first one that is out of date (the save stops there), and the
// online data file of the root.
void TSaveToFile::Plan() {
    FNames = FCompiler.GetProgramEntrySprachClass().CreateShort(etNotSpecified, nullptr, nullptr,
                                                                FCompiler.FVersion, nullptr);
    const bool separate = FNames->SeparateFiles();
    const TIntegerList& order = FList.SourceOrderList();
    for (int p = 0; p < order.Count(); ++p) {
        const std::int32_t v = order.GetValue(p);
        if (v < 0) break;
        const TSourceEntry& entry = *FList.GetEntryByID(v);
        if (!IsTranslatedMember(entry.MemberType)) continue;
        if (FAllFiles || separate || v == FCompiler.FRootID) FPlan[p] = FilesOf(entry);
    }
    const TSourceEntry& root = *FList.GetEntryByID(FCompiler.FRootID);
    FOnlineFileName = ChangeFileExt(FFiles.PathOf(root.Name), ".onl");
    FFiles.Claim(FOnlineFileName, Format("the online data file of \"%s\"", root.Name));
}

TSaveToFile::TMemberFiles TSaveToFile::FilesOf(const TSourceEntry& entry) const {
    TMemberFiles files;
    files.Owner = MemberOwner(entry.Name);
    const std::string path = FFiles.PathOf(entry.Name);
    files.Implementation = FNames->FormatImplementationFileName(path);
    switch (FLanguage) {
    case Lng_Structured_Text:
        if (entry.MemberType == etResource && FResourceCount > 0) {
            files.Owner = Format("configuration \"%s\"", FName);
            files.Implementation = FNames->FormatImplementationFileName(FFiles.PathOf(FName));
            files.Configuration = true;
        }
        break;
    case Lng_ST_Phoenix: files.Xml = FNames->FormatDeclarationFileName(path); break;
    case Lng_ST_BuR: break;
    case Lng_S7_200:
        if (TProgramEntry_S7_200::HasDeclarationFile())
            files.Declaration = FNames->FormatDeclarationFileName(path);
        break;
    default: files.Declaration = FNames->FormatDeclarationFileName(path); break;
    }
    for (const std::string* file : {&files.Implementation, &files.Declaration, &files.Xml})
        if (!file->empty()) FFiles.Claim(*file, files.Owner);
    return files;
}

void TSaveToFile::Stop(const TSourceEntry& entry) {
    FCompiler.DoOnCompilerMessages(
        flError,
        Format("!!! \"%s\" OUT OF DATE !!!\n\rThere is any incorrectness.", entry.Name));
    FCompiler.DoOnCompilerMessages(
        flError, "Try to translate it separately. Afterwords do \"Safe To File\" again.");
    throw Exception("Cannot export generated code");
}

void TSaveToFile::SaveMember(int position, const TSourceEntry& entry) {
    const TGlobalSettings& g = Globals();
    if (FLanguage == Lng_ST_Phoenix && g.MakeXML_File)
        FCompiler.WriteXML_PhoenixContact(FName, position, FImplementation, FDeclaration,
                                          FXmlPous, FXmlTypeName, FXmlInstanceName,
                                          FXmlInstances);
    const auto planned = FPlan.find(position);
    // Not written on its own: the texts stay for the next file written.
    if (planned == FPlan.end()) return;
    const TMemberFiles& files = planned->second;
    if (FLanguage == Lng_ST_Phoenix) TCompiler::PackTypesDeclaration(FImplementation);
    if (files.Configuration) WrapConfiguration();
    FFiles.Write(files.Implementation, files.Owner, FileText(FImplementation));
    if (!files.Declaration.empty())
        FFiles.Write(files.Declaration, files.Owner, FileText(FDeclaration));
    if (!files.Xml.empty()) {
        if (g.MakeXML_File) {
            FCompiler.SavePhoenixXMLFile(entry.Name, FXmlInstances, FXmlPous);
        } else {
            FFiles.Remove(files.Xml, files.Owner);
        }
    }
    FXmlPous.Clear();
    FDeclaration.Clear();
    FImplementation.Clear();
}

// CONFIGURATION  <name> and an empty line before the resource's text,
// END_CONFIGURATION after all.
void TSaveToFile::WrapConfiguration() {
    for (int i = 0; i < FImplementation.Count(); ++i) {
        if (!StartsWith(FImplementation[i], "RESOURCE")) continue;
        FImplementation.Insert(i, kLineBreak);
        FImplementation.Insert(i, "CONFIGURATION  " + FName);
        break;
    }
    FImplementation.Add("END_CONFIGURATION");
    FResourceCount = -1;
}

void TSaveToFile::StoreOnline(const TSourceEntry& entry) {
    TOnlineFile& onl = *FOnline;
    const std::int32_t key = entry.Key;
    switch (entry.MemberType) {
    case etTypeForeignFB:
    case etTypePrapFB:
        onl.AddFBType(key, entry.Name, FGraphic.Text(), FStructure.Text(), FVariables.Text());
        break;
    case etTypeProgram: onl.AddProgType(key, entry.Name, FVariables.Text()); break;
    case etInstanceFB: {
        // Instances of system blocks are not shown live. An instance whose
        // type is not in the tree is kept: the live display names it.
        const TSourceEntry* type = FList.FindByID(entry.TypeKey);
        if (type && type->MemberType == etTypeSystemFB) break;
        onl.AddInstance(key, entry.ParentKey, entry.TypeKey, cntFBInstance, entry.Name,
                        FLanguageDefinitions.Text());
        break;
    }
    case etInstanceProgram:
        onl.AddInstance(key, entry.ParentKey, entry.TypeKey, cntProgInstance, entry.Name,
                        FLanguageDefinitions.Text());
        break;
    case etResource:
        onl.AddResource(key, entry.Name, FOnlineVarList.Text() + FVariables.Text());
        onl.SetResKey(key);
        EnableOnline();
        onl.SetConfigKey(entry.ParentKey);
        onl.AddInstance(key, entry.ParentKey, entry.TypeKey, cntResource, entry.Name,
                        FLanguageDefinitions.Text());
        break;
    case etTypeStructure: onl.AddStructureType(key, entry.Name, FVariables.Text()); break;
    case etInstanceStructure:
        onl.AddInstance(key, entry.ParentKey, entry.TypeKey, cntStructureInstance, entry.Name,
                        FLanguageDefinitions.Text());
        break;
    default: break;
    }
}

// "EnableOnline" in the resource's section: whether its code can show
// itself live, as the target decides, "false" when the user prevents it.
void TSaveToFile::EnableOnline() {
    const TGlobalSettings& g = Globals();
    TMappedIniFile ini(FLanguageDefinitions);
    bool enable = false;
    switch (g.ProjectLanguage) {
    case Lng_S7_300:
    case Lng_S7_400: enable = DecideSoftwareConfig(ini) > 0; break;
    case Lng_ST_Phoenix: enable = g.MakeXML_File; break;
    case Lng_Cpp:
    case Lng_C: enable = true; break;
    default: return;
    }
    if (FPreventOnline) enable = false;
    ini.WriteString(LanguageShortCut(FLanguage), "EnableOnline", enable ? "true" : "false");
    FLanguageDefinitions.Clear();
    ini.GetStrings(FLanguageDefinitions);
}

// ---------------------------------------------------------------- TCompiler

void TCompiler::SetRepository(const std::string& Path) {
    FRepository = Path.empty() || Path.back() == '/' ? Path : Path + "/";
}

void TCompiler::SaveGenerated(std::int32_t ResID, std::int32_t ResourceCount,
                              std::int32_t RootID, bool AllFiles, bool WithOnlineData,
                              const TStringList& OnlineVarList, const std::string& Name,
                              bool PreventOnline) {
    const TGlobalSettings& g = Globals();
    FProjectCaption = ResourceCount <= 0 ? Name
                                         : Name + " / " + g.ProcessorType + " / " +
                                               strLanguage[g.ProjectLanguage];
    FBuilderForm->StartCompiling();
    TBreakPath breakPath(*this);
    DoOnStartCompiling();
    std::optional<TRepositoryFiles> files;
    try {
        files.emplace(FRepository);
    } catch (const Exception&) {
        PassOnMessage(flError, "Save to File: FAILED=> Wrong Repository of " + FProjectCaption);
        throw;
    }
    try {
        SetResID(ResID);
        SetRootID(RootID);
        BuildSourceTree(false);
        FSaveFiles = &*files;
        TSaveToFile(*this, *files, ResourceCount, AllFiles, WithOnlineData, OnlineVarList, Name,
                    PreventOnline)
            .Run();
    } catch (...) {
        FSaveFiles = nullptr;
        FSourceList->Clear();
        throw;
    }
    FSaveFiles = nullptr;
    FSourceList->Clear();
    DoOnCompilingDone();
    breakPath.Done();
    // Everything is written: a Cancel pressed now changes nothing.
    PassOnMessage(flInfo, "Save to File: Done=> " + FProjectCaption);
}

void TCompiler::SaveRepositoryFile(const std::string& FileName, const std::string& Owner,
                                   const TStringList& List) {
    if (!FSaveFiles) throw Exception("Files are written into the repository only by Save to File.");
    FSaveFiles->Write(FileName, MemberOwner(Owner), FileText(List));
}

void TCompiler::PackTypesDeclaration(TStringList& List) {
    int first = -1;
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
        const std::string heading = std::string("TYPE") + kLineBreak;
        const std::size_t start = body.find(heading);
        body.erase(0, start == std::string::npos ? 4 : start + heading.size());
        body = body.substr(0, body.find("END_TYPE"));
        if (!body.empty() && body.back() != '\n') body += kLineBreak;
        std::string block = List[first];
        const std::size_t end = block.find("END_TYPE");
        block.insert(end == std::string::npos ? block.size() : end, body);
        TStringList lines;
        lines.SetText(block);
        List.SetStrings(first, lines.Text());
        merged.push_back(i);
    }
    for (auto it = merged.rbegin(); it != merged.rend(); ++it) List.Delete(*it);
}

}  // namespace zelk
