#pragma once
// What the access table frame does, without its window: the editor of the
// project's access variables (table ACCESS) that the member dialog, the
// formula dialogs and the database administration view embed.
//
// It shows the component's access data set Q_ACCESS, filtered by one member
// or one data type (the filter lives in the component, VarFilters, and
// outlives the frame), lists the data types a variable may have in the
// project's language, searches where a variable is declared and which
// instances use it, and connects the current variable to the host's member:
// the usage and the section (the member it belongs to) are worked out from
// the member's kind, address and initial value are checked, and the host
// hears of it through OnSingleResult.
//
// The state of the frame's controls (its lists with their chosen items, the
// check marks, the section, the information memo) is held here; the window
// (projectui/qt/access_tbl_frame.h) shows it after every operation
// (UpdateView) and hands the user's choices back. The edits of the current
// row are the fields of Q_ACCESS itself.

#include "projectdb/db_zelk_data.h"
#include "projectui/data_module_ref.h"
#include "shared/domain_enums.h"
#include "shared/string_list.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelk {

inline constexpr char NotAssigned[] = "not assigned";
inline constexpr char NoAccessSessionText[] = "No ZELK Session available....";
inline constexpr char AccessNotActiveText[] = "Access Variable not active!";
inline constexpr char FilterOnText[] = "Filter ON";
inline constexpr char FilterOffText[] = "Filter OFF";
inline constexpr char NumericInitialText[] = "Initial values must be entered by numeric characters.";
inline constexpr char InsertFirstText[] = "Before Editing, please insert Datarecord!";
// The items of the filter options' check list, in their order.
inline constexpr const char* FilterOptionItems[] = {"Member", "Data Type"};
// The longest STRING initial value.
inline constexpr std::size_t MaxStringInitial = 127;

// Help contexts of the frame.
inline constexpr std::int32_t FilterPanelHelpContext = 139;
inline constexpr std::int32_t MemoHelpContext = 230;
inline constexpr std::int32_t NumericInitialHelpContext = 303;
inline constexpr std::int32_t AddressUsageHelpContext = 311;

// The order the grid shows its rows in.
enum TAccessOrder : std::uint8_t { aoNone, aoVarName, aoVarDataType };

// The data types a variable may have in the language, in value order;
// none for a language without a target.
std::vector<TDataType> OfferedDataTypes(TLanguage language);

// The help context of a variable function's formula; 0 for none. Edges
// have one context for the frame's help action and another for its
// controls.
std::int32_t FormulaHelpContext(TFormulaType function, bool helpAction);

// The text with every whole identifier name (not the part of a longer one)
// replaced by newName.
std::string ReplaceIdentifier(const std::string& text, const std::string& name,
                              const std::string& newName);
// True when the text holds name as a whole identifier followed by tail,
// blanks and line breaks between them aside.
bool ContainsIdentifier(const std::string& text, const std::string& name,
                        const std::string& tail);

// One drop-down list of the frame: its items (a text with a key, -1 when it
// has none), the chosen one and whether it may be used. A sorted list keeps
// its items in the order of their texts, letter case aside, as the frame's
// sorted lists do.
struct TDropDownList {
    std::vector<TKeyedName> Items;
    int ItemIndex = -1;
    bool Enabled = true;
    bool Sorted = false;
    // Counts the changes of the items, so that a window fills its list
    // again only after one.
    unsigned Revision = 0;

    void Clear();
    // The item's index.
    int Add(const std::string& text, std::int32_t key = -1);
    void Delete(int index);
    // Letter case aside; -1 when absent.
    int IndexOf(const std::string& text) const;
    int IndexOfKey(std::int32_t key) const;
    // The chosen item's text and key; empty and -1 without one.
    std::string Text() const;
    std::int32_t Key() const;
};

class TAccessTable : public TDataModuleRef {
public:
    // Offers the data types of the current language and the eleven usages
    // (none chosen); the section is not assigned.
    TAccessTable();
    // Closes the frame: the access data set is closed without its filter and
    // gets its one-row selection back.
    virtual ~TAccessTable();
    TAccessTable(const TAccessTable&) = delete;
    TAccessTable& operator=(const TAccessTable&) = delete;

    // --- Events -----------------------------------------------------------------
    // A variable was connected: its access key and how it is used.
    TSingleResult OnSingleResult;
    // An access row is about to be deleted.
    TSingleResult OnDeleteAccessID;
    // The user chose another usage for the current variable.
    TSingleResult OnSetVariableUsage;

    // --- Set by the hosts ---------------------------------------------------------
    // Whether the last Navigate found its row.
    bool RowFound = false;
    // While a formula dialog shows the variables of one formula: its help
    // contexts by FormulaHelpType.
    bool FormulaHelpMode = false;
    TFormulaType FormulaHelpType = fcNotSpecified;
    // The member under which type members are offered as data types.
    std::int32_t TypeParentKey = -1;
    // 1 or 2 in the dialogs of a PRAP function-block type's operations.
    int Tag = 0;
    // The function-flag formula of the filtered member (ChangeFunctionName).
    std::int32_t FunctionFormulaKey = -1;
    // The name edit's text when it was last entered.
    std::string LastVarName;
    // The last connection renamed a function.
    bool FunctionRenamed = false;
    // The size the window takes when it is shown again.
    int LastBoxWidth = 0;
    int LastBoxHeight = 0;

    // --- The controls' state --------------------------------------------------------
    // The data types of the current row's list and of the filter (sorted).
    TDropDownList DataTypes;
    TDropDownList FilterDataTypes;
    // The members of the filter (sorted), each with its SERIALNO.
    TDropDownList FilterMembers;
    // The usages, by their display texts (hosts may take some away).
    TDropDownList StorageTypes;
    // The check marks of the filter options (FilterOptionItems).
    bool MemberOptionChecked = false;
    bool DataTypeOptionChecked = false;
    // The member the current variable is used in, or NotAssigned.
    std::string SectionText = NotAssigned;
    // The information lines; a line may hold "\r" breaks of its own.
    TStringList Memo;
    // The grid's order and its menu's check marks.
    TAccessOrder Order = aoNone;
    // The help contexts of the controls, by their names.
    std::map<std::string, std::int32_t> HelpContexts;
    // The usage chosen in the usage list; ioNotSpecified without one.
    TStorageType ChosenStorageType() const;
    // Selects the usage's text in the usage list (no item when absent).
    void SelectStorageType(TStorageType usage);

    // What the frame passes as sender and is known by (the window sets
    // itself).
    void* Sender() const { return FSender; }
    // Shows the controls' state again after a host changed it directly (a
    // usage taken away, RowFound, the section).
    void UpdateControls() { TChange change(*this); }

    // --- Showing --------------------------------------------------------------------
    // Binds the frame to Q_ACCESS and starts the component's transaction;
    // without one it reports NoAccessSessionText (flInfo, the frame as
    // sender) and raises EDatabaseError AccessNotActiveText. Remembers 500
    // by 400 as its size and offers the data types again.
    void FormShow(void* sender);
    // Fills the member list, restores the filter controls from the
    // component, runs the filter and sets the help contexts by the kind of
    // the filtered member.
    void ShowVariables();
    // Moves to the access row of the key (opening Q_ACCESS when closed);
    // RowFound tells whether it is there. Then DoOnScrollAccessTable.
    void Navigate(void* sender, std::int32_t accessKey);
    // Filter on, and Q_ACCESS on that one row; the key is the component's
    // single-row key. True.
    bool FilterAccessProc(std::int32_t accessKey);
    // Every access row, the search text cleared; RowFound false.
    void frmactClearFilterExecute(void* sender);
    // Off: the component's filter options are cleared; on: they are read
    // from the check marks again.
    void SetFilterSwitch(bool on);
    bool GetFilterSwitch() const { return FFilterSwitch; }
    // "Filter ON" or "Filter OFF".
    const char* FilterButtonText() const { return FFilterSwitch ? FilterOnText : FilterOffText; }
    void frmActToggleFilterExecute(void* sender);
    // Runs the filter as the switch and the filter controls say.
    void frmactRunFilterExecute(void* sender);
    // Both options unchecked, both value lists disabled, the component's
    // filter cleared.
    void SetUnchecked();
    // The data types offered, in both lists, for the project language, and
    // the type members under the current resource or TypeParentKey.
    void RefreshDataTypes();
    // The member filter list: one entry per MEMBER row, functions with
    // "_fc", calls with "_callfc", resources and configurations by their
    // own names.
    void SearchNewMember();
    // The filter controls as the component's filter says.
    void SetAccessFilterProc();

    // --- The filter controls ------------------------------------------------------------
    // A check mark of FilterOptionItems set or cleared.
    void frmchkFilterOptionsClickCheck(int item, bool checked);
    // A member or a data type chosen in the filter: the filter is cleared
    // and switched off.
    void frmfvmemberChange(int index);
    void frmfvDataTypeChange(int index);

    // --- The current row ------------------------------------------------------------------
    // Shows usage and section of the row when it is the key's.
    void DoOnSetVariableUsage(void* sender, std::int32_t accessKey, TStorageParams& params);
    // The component's access data set scrolled: the usage of the current
    // variable in the filtered member is shown.
    void DoOnScrollAccessTable(void* sender);
    // The user chose a usage: the row's pending edit is posted, and the
    // host hears the usage through OnSetVariableUsage.
    void frmcbStorageTypeChange(void* sender);
    // Before the row is written: an empty ACCESSKIND becomes "actual" under a
    // program type or resource, "formal" under anything else; a new row
    // without a key is refused.
    void frmDataSource1UpdateData(TProjectDataSet& dataSet);
    // The pending edit of the row written (through frmDataSource1UpdateData).
    void PostAccessRecord();
    // Deletes the current row, raising OnDeleteAccessID with its key first.
    void DeleteAccessRecord();
    void DoOnDeleteAccessID(std::int32_t accessKey, TStorageParams& params);

    // --- Connecting (access_connection.cpp) -------------------------------------------------
    // Connects the current variable to the member (see the .cpp).
    void frmbtnOnSingleResultClick(void* sender);
    // The messages of the usage test of a variable; changes nothing.
    void UsageTest(const std::string& varName, const std::string& address,
                   const std::string& initial2, TStorageParams& params);
    // Busy: OnSingleResult, then the usage shown.
    void DoOnSingleResult(std::int32_t accessKey, TStorageParams& params);
    // Renames the filtered function member and its function-flag formula
    // after its result variable; true when it did.
    bool ChangeFunctionName();

    // --- Commands ---------------------------------------------------------------------------
    void DoOnInformation(const std::string& text);
    void actClearMemoExecute();
    // The access rows no member uses are deleted.
    void frmDeleteUnusedAcccessExecute(void* sender);
    // Every access row, filter off.
    void frmbtnFetchVariablesClick(void* sender);
    // The help topic by the kind of the current member.
    void frmactHelpExecute(void* sender);
    // The searches by name, address and measurement (the component's search).
    void frmbtnSearchVARNAMEClick(void* sender);
    void frmbtnAddressClick(void* sender);
    void frmbtnMeasurementClick(void* sender);
    // The grid's menu: where the current variable is declared and used, and
    // which instances bind it; the rows ordered by name or data type (again:
    // in the selection's order).
    void SearchMemberOfVariableDeclaration();
    void SearchInstancesUsingTheVariable();
    void OrderByName();
    void OrderByDataType();

protected:
    void SetSender(void* sender);
    // Shows the state again; the window's part.
    virtual void UpdateView() {}

    // Holds the view back while an operation runs and shows the state once
    // when the outermost one ends.
    class TChange {
    public:
        explicit TChange(TAccessTable& table) : FTable(table) { ++FTable.FChanging; }
        ~TChange();
        TChange(const TChange&) = delete;
        TChange& operator=(const TChange&) = delete;

    private:
        TAccessTable& FTable;
    };

    // Q_ACCESS is shown and has a current row (its key edit is bound).
    bool RowBound() const;
    std::int32_t CurrentAccessKey() const;

private:
    // Kind and name of the current MEMBER row; etNotSpecified without one.
    TMemberType CurrentMemberType() const;
    void SetHelpContexts();
    void StartRecordCheck();
    void StopRecordCheck();
    void OrderBy(TAccessOrder order);
    void SearchBy(TSearchType searchType);
    // The initial-value check of the connection; false stops it.
    bool InitialValueAccepted(const std::string& value, const std::string& varName,
                              const std::string& memberName, TMemberType memberType,
                              const TStorageParams& params);
    void CloseFrame();

    void* FSender = this;
    bool FFilterSwitch = false;
    bool FBound = false;
    int FChanging = 0;
    // The record check hooked into Q_ACCESS's BeforePost (see StartRecordCheck).
    std::uint64_t FRecordCheck = 0;
    TDBZelkData* FCheckedData = nullptr;
};

}  // namespace zelk
