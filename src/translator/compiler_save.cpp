// Save to file: the stored results of a resource's members written as the
// files of the resource's language, with the online data file.
//
// The members' texts are read in build order. Implementation and declaration
// texts gather, one item per member, until a member writes its files: each
// type member of a language with separate files, every type member with
// AllFiles, else only the root, whose files then hold every member's text in
// build order. Which files a member writes and what goes into them is the
// language's (TLanguageFiles, which the program entry of the resource's
// language gives); save to file names no target.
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
#include "translator/language_files.h"
#include "onlinefile/online_file.h"
#include "translator/program_entry.h"
#include "translator/repository_files.h"
#include "translator/source_list.h"
#include "translator/translator_windows.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zelk {

namespace {

// The file name with its extension (from the last "." of its last part)
// replaced, or added when it has none.
std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
    const std::size_t slash = fileName.rfind('/');
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return fileName + extension;
    return fileName.substr(0, dot) + extension;
}

}  // namespace

// One call of SaveGenerated from its file plan to the closed online data
// file.
class TSaveToFile {
public:
    TSaveToFile(TCompiler& compiler, TRepositoryFiles& files, std::int32_t resourceCount,
                bool allFiles, bool withOnlineData, const TStringList& onlineVarList,
                const std::string& name, bool preventOnline)
        : FCompiler(compiler), FFiles(files), FAllFiles(allFiles),
          FWithOnlineData(withOnlineData), FOnlineVarList(onlineVarList), FName(name),
          FPreventOnline(preventOnline), FList(*compiler.FSourceList),
          FLanguage(compiler.FLanguage),
          FWriter(files, *compiler.FSourceList, name, resourceCount, compiler.FVersion) {}

    void Run();
    // What the files of the language tell the user of the files written.
    std::string SavedNote() const { return FLanguageFiles ? FLanguageFiles->SavedNote() : ""; }

private:
    void Plan();
    void Stop(const TSourceEntry& entry);
    void StoreOnline(const TSourceEntry& entry);
    void EnableOnline();

    TCompiler& FCompiler;
    TRepositoryFiles& FFiles;
    const bool FAllFiles;
    const bool FWithOnlineData;
    const TStringList& FOnlineVarList;
    const std::string FName;
    const bool FPreventOnline;
    const TSourceList& FList;
    const TLanguage FLanguage;
    TRepositoryFileWriter FWriter;

    // The program entry of the language, used for its class operations only,
    // and the files of the language it gives.
    std::unique_ptr<TProgramEntry> FNames;
    std::unique_ptr<TLanguageFiles> FLanguageFiles;
    std::string FOnlineFileName;
    std::optional<TOnlineFile> FOnline;

    // The member's texts, each its lines' text.
    std::string FGraphic, FStructure, FLanguageDefinitions, FVariables;
    // The implementation and declaration items gathered since the last
    // member that wrote its files.
    TStringList FImplementation, FDeclaration;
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
            FCompiler.GetSrcTexts(v, FGraphic, FStructure, FLanguageDefinitions);
            FCompiler.GetCodeTexts(v, FImplementation, FDeclaration, FVariables);
            if (IsTranslatedMember(entry.MemberType))
                FLanguageFiles->Save(p, entry, FImplementation, FDeclaration);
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
    FLanguageFiles = FNames->CreateLanguageFiles(FWriter);
    const bool separate = FNames->SeparateFiles();
    const TIntegerList& order = FList.SourceOrderList();
    for (int p = 0; p < order.Count(); ++p) {
        const std::int32_t v = order.GetValue(p);
        if (v < 0) break;
        const TSourceEntry& entry = *FList.GetEntryByID(v);
        if (!IsTranslatedMember(entry.MemberType)) continue;
        if (FAllFiles || separate || v == FCompiler.FRootID) FLanguageFiles->Plan(p, entry);
    }
    const TSourceEntry& root = *FList.GetEntryByID(FCompiler.FRootID);
    FOnlineFileName = ChangeFileExt(FFiles.PathOf(root.Name), ".onl");
    FFiles.Claim(FOnlineFileName, Format("the online data file of \"%s\"", root.Name));
}

void TSaveToFile::Stop(const TSourceEntry& entry) {
    FCompiler.DoOnCompilerMessages(
        flError,
        Format("!!! \"%s\" OUT OF DATE !!!\n\rThere is any incorrectness.", entry.Name));
    FCompiler.DoOnCompilerMessages(
        flError, "Try to translate it separately. Afterwords do \"Safe To File\" again.");
    throw Exception("Cannot export generated code");
}

void TSaveToFile::StoreOnline(const TSourceEntry& entry) {
    TOnlineFile& onl = *FOnline;
    const std::int32_t key = entry.Key;
    switch (entry.MemberType) {
    case etTypeForeignFB:
    case etTypePrapFB:
        onl.AddFBType(key, entry.Name, FGraphic, FStructure, FVariables);
        break;
    case etTypeProgram: onl.AddProgType(key, entry.Name, FVariables); break;
    case etInstanceFB: {
        // Instances of system blocks are not shown live. An instance whose
        // type is not in the tree is kept: the live display names it.
        const TSourceEntry* type = FList.FindByID(entry.TypeKey);
        if (type && type->MemberType == etTypeSystemFB) break;
        onl.AddInstance(key, entry.ParentKey, entry.TypeKey, cntFBInstance, entry.Name,
                        FLanguageDefinitions);
        break;
    }
    case etInstanceProgram:
        onl.AddInstance(key, entry.ParentKey, entry.TypeKey, cntProgInstance, entry.Name,
                        FLanguageDefinitions);
        break;
    case etResource:
        onl.AddResource(key, entry.Name, FOnlineVarList.Text() + FVariables);
        onl.SetResKey(key);
        EnableOnline();
        onl.SetConfigKey(entry.ParentKey);
        onl.AddInstance(key, entry.ParentKey, entry.TypeKey, cntResource, entry.Name,
                        FLanguageDefinitions);
        break;
    case etTypeStructure: onl.AddStructureType(key, entry.Name, FVariables); break;
    case etInstanceStructure:
        onl.AddInstance(key, entry.ParentKey, entry.TypeKey, cntStructureInstance, entry.Name,
                        FLanguageDefinitions);
        break;
    default: break;
    }
}

// "EnableOnline" in the resource's section: whether its code can show
// itself live, as the target decides, "false" when the user prevents it.
void TSaveToFile::EnableOnline() {
    TStringList definitions;
    definitions.SetText(FLanguageDefinitions);
    TMappedIniFile ini(definitions);
    std::optional<bool> enable = FLanguageFiles->EnableOnline(ini);
    if (!enable) return;
    if (FPreventOnline) enable = false;
    ini.WriteString(LanguageShortCut(FLanguage), "EnableOnline", *enable ? "true" : "false");
    definitions.Clear();
    ini.GetStrings(definitions);
    FLanguageDefinitions = definitions.Text();
}

// ---------------------------------------------------------------- TCompiler

void SplitStoredDeclaration(const std::string& Stored, std::string& Variables,
                            std::string& Declaration) {
    // The first line ends at CR LF, LF or CR, as TStringList::SetText splits.
    std::size_t end = 0;
    while (end < Stored.size() && Stored[end] != '\r' && Stored[end] != '\n') ++end;
    std::size_t rest = end;
    if (rest < Stored.size() && Stored[rest] == '\r') ++rest;
    if (rest < Stored.size() && Stored[rest] == '\n') ++rest;
    const std::string_view text(Stored);
    Variables = CommaLinesText(text.substr(0, end));
    Declaration = LinesText(text.substr(rest));
}

void TCompiler::GetSrcTexts(std::int32_t ID, std::string& Graphic, std::string& Structure,
                            std::string& LanguageDefinitions) {
    TStringList graphic, structure, definitions;
    GetSrcLists(ID, graphic, structure, definitions);
    Graphic = graphic.Text();
    Structure = structure.Text();
    LanguageDefinitions = definitions.Text();
}

void TCompiler::GetCodeTexts(std::int32_t ID, TStringList& Implementation,
                             TStringList& Declaration, std::string& Variables) {
    TStringList variables;
    GetCodeLists(ID, Implementation, Declaration, variables);
    Variables = variables.Text();
}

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
    std::string note;
    try {
        SetResID(ResID);
        SetRootID(RootID);
        BuildSourceTree(false);
        TSaveToFile save(*this, *files, ResourceCount, AllFiles, WithOnlineData, OnlineVarList,
                         Name, PreventOnline);
        save.Run();
        note = save.SavedNote();
    } catch (...) {
        FSourceList->Clear();
        throw;
    }
    FSourceList->Clear();
    DoOnCompilingDone();
    breakPath.Done();
    // Everything is written: a Cancel pressed now changes nothing.
    PassOnMessage(flInfo, "Save to File: Done=> " + FProjectCaption);
    if (!note.empty()) PassOnMessage(flInfo, note);
}

}  // namespace zelk
