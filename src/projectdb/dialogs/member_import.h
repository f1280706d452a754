#pragma once
// What the import window does, without the window: it reads the variable
// table of a member library into IMPORTTABLE for the user to look at,
// examines the library's script file (type line) and graph file (header
// line), and with OK imports the library as a new member of the target's
// resource below its parent: the member, its block number, its variables
// with the formula objects of their functions, the operands of those
// formulas bound to the imported variables, its script and its graph.
//
// From FormShow to the end of OK the component's lock mode is lmUser, so
// that the whole import is one piece of pending work: it is committed once
// it is complete, and anything that fails undoes all of it and says why.
// The window (projectdb/qt/import_form.h) shows the fields and the rows;
// the messages go through the user interaction.

#include "projectdb/data_module_link.h"
#include "projectdb/db_zelk_data.h"
#include "projectdb/member_library.h"
#include "projectdb/project_data_set.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// SetDataModule links the component (GetDataModule raises without one).
class TMemberImport : public TDataModuleLink {
public:
    // The mode text before a script file's type line was read.
    static constexpr char OpenMode[] = "OpenCVS";
    // The titles of the grid's columns, in the order of Rows()' columns.
    static const std::array<const char*, 13> ColumnTitles;

    TMemberImport() = default;
    // FormDestroy when the window did not run it.
    ~TMemberImport();
    TMemberImport(const TMemberImport&) = delete;
    TMemberImport& operator=(const TMemberImport&) = delete;

    // Given by the component.
    TImportTarget Target;

    // The library edit: the file chosen with "Browse and Read File".
    std::string Library;
    // N and F of the chosen file.
    std::string LibraryName;
    std::string LibraryFolder;
    // The "NAME" edit, locked for a system block type, which takes N.
    std::string Name;
    bool NameLocked = false;
    // The "DESCRIPTION" edit.
    std::string Description;
    // The type line of the script file; OpenMode when there is none.
    std::string ModeText = OpenMode;

    // The window is shown: the lock mode becomes lmUser and IMPORTTABLE is
    // created when the project database has none.
    void FormShow();
    // "Browse and Read File" once the open dialog gave the file: the file
    // becomes the library (SetLibraryFile), the table is read (ReadData),
    // the type line examined (UpDateStructure) and the header read into the
    // description (UpDateGraphic, mode 1). What fails is shown; false then.
    bool BrowseAndRead(const std::string& fileName);
    // N and F of the file; a file with neither "_VAR" nor "_OPVar" in its
    // name shows "Attention, probable wrong TXT-File!".
    void SetLibraryFile(const std::string& fileName);
    // Empties IMPORTTABLE, fills it from F + N + "_VAR.txt" when that
    // exists, commits, sets NAME to N and opens Rows(). A file that cannot
    // be opened shows "Error while reading from <file>!" and raises; a
    // table that cannot be read raises after undoing its rows.
    void ReadData();
    // The type line of F + N + ".mtx", when that exists: the earlier format
    // shows why and raises "Module import stopped!"; otherwise the line is
    // the mode text, and "System FB (Type)" locks NAME to N. Once the new
    // member exists, the rest of the file becomes its script when the
    // mode text is a member type.
    void UpDateStructure();
    // The header line of F + N + ".prap", when the script file exists.
    // Mode 1: an empty description takes the header (without a leading
    // "/§/"); mode 2: the files are only read; mode 3: the graph text
    // becomes the new member's graph file.
    void UpDateGraphic(int mode);
    // The formula object of an IMPORTTABLE row (columns in table order)
    // from F + N + "_VAR_" + FORMULA + ".txt": its key, -1 when the row has
    // no formula or its file is missing. Raises "Failure in Formula!" for a
    // row without a variable function, and when the object cannot be made.
    std::int32_t AddFormula(const TFbNullableRow& row);
    // Binds the operands of the formulas made: the n-th identifier of a
    // formula's text names the variable of its n-th operand row; a row
    // whose identifier names no imported variable is deleted.
    void UpDateFormula();
    // OK: "Please read Data first!" before a table was read (the window
    // stays, false). Otherwise the import runs when the table file exists;
    // in any case the lock mode becomes lmUnlocked and the window may
    // close (true).
    bool btnOKClick();
    // The window goes: IMPORTTABLE is emptied and committed, and a lock
    // mode that OK did not end is set back to what it was.
    void FormDestroy();

    // The rows of IMPORTTABLE, once read; nullptr before.
    TProjectDataSet* Rows() const { return FRows.get(); }
    // The member the last OK made; -1 when none stays.
    std::int32_t NewMemberID() const { return FNewMemberID; }

private:
    // The import proper; false when it ended without importing (no
    // resource). Raises what went wrong.
    bool Import();
    void ImportRows();
    // Undoes what the import wrote.
    void RollbackImport();

    struct TImportedFormula {
        std::int32_t Key;
        std::string Text;
    };

    std::unique_ptr<TProjectDataSet> FRows;
    std::int32_t FNewMemberID = -1;
    std::vector<TImportedFormula> FFormulas;
    std::vector<TKeyedName> FNames;
    bool FShown = false;
    bool FLockHeld = false;
    TDBLockMode FLockBefore = lmUnlocked;
};

}  // namespace zelk
