#pragma once
// Member library files: the export of a member into a library (variable
// table with its formula files, script file, graph file) and the import
// command, whose window does the import (TMemberImport). The commands show
// their windows through the hooks the windows set, over the component that
// owns the store.

#include "projectdb/member_library.h"
#include "projectdb/stores/store_session.h"
#include "shared/string_list.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zelk {

class TDBZelkData;
class TMemberStore;
class TMemberTextStore;
struct TMemberRecord;

class TLibraryStore {
public:
    // The windows are shown over the component; the member texts are read
    // through its member store.
    TLibraryStore(IStoreSession& session, TDBZelkData& component, TMemberStore& members,
                  TMemberTextStore& texts)
        : FSession(session), FComponent(component), FMembers(members), FTexts(texts) {}
    TLibraryStore(const TLibraryStore&) = delete;
    TLibraryStore& operator=(const TLibraryStore&) = delete;

    // The member to export, and the parent of an imported member.
    std::int32_t CurrentMemberID = -1;
    // The resource and the tree position (horizontal, vertical) an imported
    // member gets.
    std::int32_t ImportResID = -1;
    std::int32_t ImportHorzPos = 0;
    std::int32_t ImportVertPos = 0;
    // The library an export writes: its name N and its folder F.
    std::string ExportMemberName;
    std::string ExportFolder;
    // The export and import windows, set by the windows; without them
    // nothing is exported or imported by the two commands.
    TExportDialog ExportDialog;
    TImportDialog ImportDialog;
    // The export command for CurrentMemberID: without a project "Please
    // first Check-In!"; otherwise the export window, proposing the file of
    // the member's name in its resource's repository folder. OK writes the
    // library (ExportMemberTables); Cancel clears ExportMemberName and
    // ExportFolder and reports "[Info] Cancel...". Gives how it ended.
    TExportOutcome ExportToLibraryExecute(void* Sender);
    // Writes the variable table (with the formula files), the script file
    // and the graph file of CurrentMemberID as the library ExportMemberName
    // in ExportFolder. Each file that fails is reported; true when all were
    // written. A library name that is no plain file name writes nothing.
    bool ExportMemberTables();
    bool actExportVarTableExecute();
    bool actExportStructureExecute();
    bool actExportGraphicExecute();
    // Writes the member's variable table into the file and the formula
    // files of its variables beside it (the table's name without ".txt",
    // "_", the formula key, ".txt"). Raises what went wrong; a member
    // without variables shows why first and raises "Export impossible
    // since p variables names missing!".
    void CreateMemberExportTable(const std::string& fileName, std::int32_t memberKey);
    // The import command: without a project "Please first Check-In!";
    // otherwise the import window for the import target (ImportResID,
    // CurrentMemberID as parent, ImportHorzPos, ImportVertPos); after its
    // OK Q_MEMBER is read again.
    void ImportFromLibraryExecute(void* Sender);
    // Creates IMPORTTABLE (in a project database made before it existed)
    // and commits; the transaction stays started.
    void CreateImportTmpTable();

private:
    // Writes one text file of the library being exported: the lines that
    // make gives for the member's row. A failure is reported; false then.
    bool ExportMemberText(std::string (*fileName)(const std::string&, const std::string&),
                          const std::function<void(const TMemberRecord& member,
                                                   TStringList& lines)>& make);

    IStoreSession& FSession;
    TDBZelkData& FComponent;
    TMemberStore& FMembers;
    TMemberTextStore& FTexts;
};

}  // namespace zelk
