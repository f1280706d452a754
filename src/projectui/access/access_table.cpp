// The access table frame without its window: showing, filtering and
// searching the access variables, the lists of the filter, the help
// contexts and the checks of the current row. Connecting a variable is in
// access_connection.cpp.

#include "projectui/access/access_table.h"

#include "projectdb/records/access_record.h"
#include "projectdb/records/data_set_row.h"
#include "projectdb/records/member_record.h"
#include "projectdb/records/variables_record.h"

#include "shared/ascii_chars.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/language_facts.h"

#include <algorithm>

namespace zelk {

namespace {

bool IsIdentifierChar(char c) {
    // The underscore belongs to a name, so "Pump" is not found inside "Pump_1".
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_';
}

// The position of the next whole identifier name in the text from the
// position on; npos when there is none.
std::size_t FindIdentifier(const std::string& text, const std::string& name, std::size_t from) {
    // An empty name would match without moving forward, and ReplaceIdentifier would then loop for
    // ever.
    if (name.empty())
        return std::string::npos;
    // A hit inside a longer name is passed over and the search goes on one character later. For
    // "AB" in "XAB AB" the hit at 1 is refused because X stands before it, and 4 is returned.
    for (std::size_t at = text.find(name, from); at != std::string::npos;
         at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || !IsIdentifierChar(text[at - 1])) &&
            (end == text.size() || !IsIdentifierChar(text[end])))
            return at;
    }
    return std::string::npos;
}

// The frames alive, by what they pass as sender: the access-scroll handler
// answers frames and the component only.
std::vector<const void*>& FrameSenders() {
    static std::vector<const void*> senders;
    return senders;
}

bool IsAccessFrame(const void* sender) {
    const std::vector<const void*>& senders = FrameSenders();
    return std::find(senders.begin(), senders.end(), sender) != senders.end();
}

// The record check of one frame in front of what Q_ACCESS's BeforePost did
// before. Frames come and go in any order: each takes its own link out of
// the chain again (see TAccessTable::StopRecordCheck).
struct TRecordCheckHook {
    // Identifies the link when StopRecordCheck walks the chain; the ids start at 1.
    std::uint64_t Id;
    TAccessTable* Table;
    // The older handler is held by value, so the rest of the chain lives inside this link and has
    // to be moved out before the link goes.
    TProjectDataSet::TDataSetEvent Previous;

    void operator()(TProjectDataSet& dataSet) const {
        // The frame's check comes first: when it throws, the older handlers do not run and the
        // exception leaves through the post.
        Table->frmDataSource1UpdateData(dataSet);
        if (Previous)
            Previous(dataSet);
    }
};

}  // namespace

// --- Free helpers ------------------------------------------------------------------

std::vector<TDataType> OfferedDataTypes(TLanguage language) {
    const TDataType last = LanguageFacts(language).LastOfferedDataType();
    if (last == dtNotSpecified) return {};
    std::vector<TDataType> types;
    // Relies on the enumerators standing in offering order from dtANY up to the last type of the
    // language. The four types left out lie within that range and are not offered by themselves.
    for (int type = dtANY; type <= last; ++type)
        if (type != dtBCD && type != dtEnum && type != dtStruct && type != dtArray)
            types.push_back(static_cast<TDataType>(type));
    return types;
}

// Returns 0 for a function without a topic of its own, and the callers then use their general
// topic. SetHelpContexts passes false for the fields and the help command passes true, which
// matters for the edge functions only.
std::int32_t FormulaHelpContext(TFormulaType function, bool helpAction) {
    switch (function) {
    case fcCreateTimer:
        return 231;
    case fcTimerGoneOff:
        return 232;
    case fcInitCounter:
        return 111;
    case fcCounterUpOff:
    case fcCounterDownOff:
        return 112;
    case fcCounterBackEntry:
    case fcCounterFrontEntry:
        return 114;
    case fcCompare:
    case fcArithmetic:
    case fcSingleArithmetic:
        return 240;
    case fcRaisingEdge:
    case fcFallingEdge:
    case fcRaiseFallEdge:
        return helpAction ? 182 : 212;
    default:
        return 0;
    }
}

// Copies the text between the hits and puts the new name in place of each. With "A" to "AB", the
// text "A:=A+A1" becomes "AB:=AB+A1", as A1 is another identifier. The search stays in the old
// text, so a new name that contains the old one is not replaced again. Without a hit the text
// comes back unchanged.
std::string ReplaceIdentifier(const std::string& text, const std::string& name,
                              const std::string& newName) {
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = FindIdentifier(text, name, 0); at != std::string::npos;
         at = FindIdentifier(text, name, from)) {
        result.append(text, from, at - from).append(newName);
        // Continues behind the replaced name. FindIdentifier still sees the character before this
        // position, because it gets the whole text and not a remainder.
        from = at + name.size();
    }
    return result.append(text, from, std::string::npos);
}

// True when some occurrence of the name is followed by the tail, with blanks and line breaks
// allowed between them. In "IF F THEN F := 1" the first F fails for ":=" and the second one
// matches. A name with nothing but blanks behind it does not count.
bool ContainsIdentifier(const std::string& text, const std::string& name,
                        const std::string& tail) {
    for (std::size_t at = FindIdentifier(text, name, 0); at != std::string::npos;
         at = FindIdentifier(text, name, at + 1)) {
        const std::size_t next = text.find_first_not_of(" \t\r\n", at + name.size());
        if (next != std::string::npos && text.compare(next, tail.size(), tail) == 0)
            return true;
    }
    return false;
}

// --- TDropDownList -----------------------------------------------------------------

void TDropDownList::Clear() {
    Items.clear();
    ItemIndex = -1;
    // Add, Clear and Delete raise the revision when they change the items; a new ItemIndex alone
    // does not.
    ++Revision;
}

int TDropDownList::Add(const std::string& text, std::int32_t key) {
    auto at = Items.end();
    // The binary search expects items that are in order already, so Sorted has to be set before
    // the list is filled. A text equal to one in the list goes behind it.
    if (Sorted)
        at = std::upper_bound(Items.begin(), Items.end(), text,
                              [](const std::string& value, const TKeyedName& item) {
                                  return CompareText(value, item.Name) < 0;
                              });
    const auto index = static_cast<int>(at - Items.begin());
    Items.insert(at, {text, key});
    // Keeps the same item selected when the new one lands at or before it: with item 2 selected,
    // an insertion at 1 moves the selection to 3. No selection, -1, stays as it is because index
    // is at least 0.
    if (ItemIndex >= index)
        ++ItemIndex;
    ++Revision;
    return index;
}

// An index out of range changes nothing, not even the revision. Deleting the selected item clears
// the selection, and deleting one before it moves the selection down by one.
void TDropDownList::Delete(int index) {
    if (index < 0 || index >= static_cast<int>(Items.size()))
        return;
    Items.erase(Items.begin() + index);
    if (ItemIndex == index)
        ItemIndex = -1;
    else if (ItemIndex > index)
        --ItemIndex;
    ++Revision;
}

int TDropDownList::IndexOf(const std::string& text) const {
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (SameText(Items[i].Name, text))
            return static_cast<int>(i);
    return -1;
}

int TDropDownList::IndexOfKey(std::int32_t key) const {
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Key == key)
            return static_cast<int>(i);
    return -1;
}

std::string TDropDownList::Text() const {
    return ItemIndex >= 0 && ItemIndex < static_cast<int>(Items.size())
               ? Items[static_cast<std::size_t>(ItemIndex)].Name
               : std::string();
}

// Gives -1 when nothing is selected, the same value that SetUnchecked stores in the filter for no
// member.
std::int32_t TDropDownList::Key() const {
    return ItemIndex >= 0 && ItemIndex < static_cast<int>(Items.size())
               ? Items[static_cast<std::size_t>(ItemIndex)].Key
               : -1;
}

// --- Life ------------------------------------------------------------------------------

TAccessTable::TAccessTable() {
    // Lists the frame as a known sender, which DoOnScrollAccessTable asks for; SetSender has to
    // exchange this entry together with FSender.
    FrameSenders().push_back(FSender);
    // Set before the first Add, which places items by order but does not sort what is already
    // there.
    DataTypes.Sorted = FilterDataTypes.Sorted = FilterMembers.Sorted = true;
    RefreshDataTypes();
    // RefreshDataTypes clears both selections, so the first entry is chosen only after it has run.
    DataTypes.ItemIndex = DataTypes.Items.empty() ? -1 : 0;
    FilterDataTypes.ItemIndex = FilterDataTypes.Items.empty() ? -1 : 0;
    FilterMembers.Enabled = FilterDataTypes.Enabled = false;
    for (const char* usage : strStorageType)
        StorageTypes.Add(usage);
    HelpContexts["FilterPanel"] = FilterPanelHelpContext;
    HelpContexts["frmMemo1"] = MemoHelpContext;
}

TAccessTable::~TAccessTable() {
    // Takes the record check out of Q_ACCESS, whose link holds a plain pointer to this frame and
    // must not outlive it.
    CloseFrame();
    std::erase(FrameSenders(), FSender);
}

void TAccessTable::SetSender(void* sender) {
    std::replace(FrameSenders().begin(), FrameSenders().end(), static_cast<const void*>(FSender),
                 static_cast<const void*>(sender));
    FSender = sender;
}

TAccessTable::TChange::~TChange() {
    // Changes nest, as when ShowVariables calls methods that open changes of their own. Only the
    // outermost one brings the count back to 0 and refreshes the view, so it is drawn once from
    // the finished state.
    if (--FTable.FChanging != 0)
        return;
    // Showing the state again never undoes the operation.
    try {
        // This runs in a destructor, where an exception that got out would end the program.
        FTable.UpdateView();
    } catch (const std::exception&) {
    }
}

void TAccessTable::CloseFrame() {
    // Removed before the post below, so that post runs without this frame's check and its message.
    StopRecordCheck();
    FormulaHelpMode = false;
    if (!HasDataModule())
        return;
    // The frame goes in any case: what cannot be written is dropped.
    TProjectDataSet& access = GetDataModule().Q_ACCESS();
    // A row still in edit is written on closing. If the post throws, the edit is cancelled so that
    // the data set does not stay in edit state.
    try {
        if (access.State() == dsEdit || access.State() == dsInsert)
            access.Post();
    } catch (const std::exception&) {
        access.Cancel();
    }
    // A block of its own: the filter is reset whether the row was posted or cancelled, and an
    // error here does not stop the closing.
    try {
        access.SetFiltered(false);
        SelectOneAccessRow(access);
    } catch (const std::exception&) {
    }
}

// Puts the frame's check in front of the present BeforePost handler. A repeated call for the same
// data module does nothing, otherwise showing the frame twice would run the check twice. With
// another data module the link moves there.
void TAccessTable::StartRecordCheck() {
    TDBZelkData& data = GetDataModule();
    if (FRecordCheck != 0 && FCheckedData == &data)
        return;
    StopRecordCheck();
    // Counted across all frames. The first id is 1, which leaves 0 in FRecordCheck to mean that no
    // check is installed.
    static std::uint64_t lastId = 0;
    FRecordCheck = ++lastId;
    FCheckedData = &data;
    TProjectDataSet::TDataSetEvent& beforePost = data.Q_ACCESS().BeforePost;
    // The present handler is copied into the new link before the assignment replaces it.
    beforePost = TRecordCheckHook{FRecordCheck, this, beforePost};
}

// Takes out only this frame's link and joins the rest. If frames A, B and C started in that order,
// the chain runs C, B, A and then the first handler. Closing B puts A's link into C's Previous.
void TAccessTable::StopRecordCheck() {
    if (FRecordCheck == 0)
        return;
    TProjectDataSet::TDataSetEvent* link = &FCheckedData->Q_ACCESS().BeforePost;
    // The target is null as soon as the handler is no record check, which ends the walk.
    while (auto* hook = link->target<TRecordCheckHook>()) {
        if (hook->Id == FRecordCheck) {
            // Moved to a local first: the hook lives inside the function object being assigned, so
            // its Previous must be out before the assignment destroys the hook.
            TProjectDataSet::TDataSetEvent previous = std::move(hook->Previous);
            *link = std::move(previous);
            break;
        }
        link = &hook->Previous;
    }
    FRecordCheck = 0;
    FCheckedData = nullptr;
}

// --- State helpers -----------------------------------------------------------------------

TStorageType TAccessTable::ChosenStorageType() const {
    // Read from the selected text, not from its index, so the order of the list does not matter.
    return StorageTypes.ItemIndex < 0 ? ioNotSpecified : str2StorageType(StorageTypes.Text());
}

void TAccessTable::SelectStorageType(TStorageType usage) {
    StorageTypes.ItemIndex = StorageTypes.IndexOf(strStorageType[usage]);
}

// The guard before reading the current access row. It asks for a shown frame, a data module, an
// open data set with its key column, and a row. A row being inserted counts even while RecNo is
// negative.
bool TAccessTable::RowBound() const {
    if (!FBound || !HasDataModule())
        return false;
    const TProjectDataSet& access = GetDataModule().Q_ACCESS();
    return access.Active() && HasKeyColumn(access) &&
           (access.RecNo() >= 0 || access.State() == dsInsert);
}

std::int32_t TAccessTable::CurrentAccessKey() const {
    return CurrentKey(GetDataModule().Q_ACCESS());
}

// Gives etNotSpecified when the member data set is closed or stands on no row. Callers can switch
// on the result without testing first.
TMemberType TAccessTable::CurrentMemberType() const {
    const TProjectDataSet& members = GetDataModule().Q_MEMBER();
    if (!members.Active() || (members.RecNo() < 0 && members.State() != dsInsert))
        return etNotSpecified;
    return ReadMemberRow(members).Type();
}

// --- Showing ---------------------------------------------------------------------------

void TAccessTable::FormShow(void* /*sender*/) {
    TChange change(*this);
    TDBZelkData& data = GetDataModule();
    // RowBound answers false until this is set, so the row methods do nothing before the first
    // showing.
    FBound = true;
    StartRecordCheck();
    if (!ActivateTransaction(data)) {
        // The failure goes to the message handler and is thrown as well, so the rest of the
        // showing does not run without a transaction.
        data.DoOnMessages(flInfo, NoAccessSessionText, FSender);
        throw EDatabaseError(AccessNotActiveText);
    }
    LastBoxWidth = 500;
    LastBoxHeight = 400;
    // The constructor may have filled the lists without a connection; now the structure types of
    // the project can be added.
    RefreshDataTypes();
}

// The order matters. The member list is filled first, the stored filter then sets the options and
// selections, and running the filter reads them. The help contexts come last and follow the member
// key of the filter.
void TAccessTable::ShowVariables() {
    TChange change(*this);
    SearchNewMember();
    SetAccessFilterProc();
    frmactRunFilterExecute(FSender);
    SetHelpContexts();
}

void TAccessTable::Navigate(void* sender, std::int32_t accessKey) {
    TChange change(*this);
    TProjectDataSet& access = GetDataModule().Q_ACCESS();
    if (!access.Active())
        access.Open();
    // The controls stay off while the row is sought and are switched on again on both ways out,
    // since a lost EnableControls would leave them off.
    access.DisableControls();
    try {
        RowFound = LocateKey(access, accessKey);
    } catch (...) {
        RowFound = false;
        access.EnableControls();
        throw;
    }
    access.EnableControls();
    // Brings usage and section up to date for the row reached. A sender that is neither the data
    // module nor a listed frame is ignored there.
    DoOnScrollAccessTable(sender);
}

bool TAccessTable::FilterAccessProc(std::int32_t accessKey) {
    TChange change(*this);
    TDBZelkData& data = GetDataModule();
    SetFilterSwitch(true);
    data.Sets().GetAccessSelectSQL(accessKey);
    Order = aoNone;
    data.Sets().VarFilters.SingleRowKey = accessKey;
    return true;
}

// Drops the search text and selects all rows. It does not touch the filter switch or the options
// itself, so callers that want the filter off call SetFilterSwitch(false) afterwards.
void TAccessTable::frmactClearFilterExecute(void* /*sender*/) {
    TChange change(*this);
    TDBZelkData& data = GetDataModule();
    RowFound = false;
    data.Sets().VarFilters.SearchText.clear();
    data.Sets().GetAccessSelectAllSQL();
    Order = aoNone;
}

// Off empties the options of the data module, but the frame's two checked flags stay. Switching on
// again restores the options from those flags.
void TAccessTable::SetFilterSwitch(bool on) {
    TChange change(*this);
    TVarFilters& options = GetDataModule().Sets().VarFilters.Options;
    FFilterSwitch = on;
    if (!on) {
        options = TVarFilters();
        return;
    }
    MemberOptionChecked ? options.Include(vfMember) : options.Exclude(vfMember);
    DataTypeOptionChecked ? options.Include(vfDatatype) : options.Exclude(vfDatatype);
}

void TAccessTable::frmActToggleFilterExecute(void* sender) {
    TChange change(*this);
    // Only the flag turns here; running the filter then acts on either state, applying the filter
    // or clearing it.
    FFilterSwitch = !FFilterSwitch;
    frmactRunFilterExecute(sender);
}

void TAccessTable::frmactRunFilterExecute(void* sender) {
    TChange change(*this);
    if (!FFilterSwitch) {
        frmactClearFilterExecute(sender);
        SetFilterSwitch(false);
        return;
    }
    SetFilterSwitch(true);
    TDBZelkData& data = GetDataModule();
    const TVarFilterState& filter = data.Sets().VarFilters;
    if (filter.Options.Empty()) {
        // Nothing to filter by (as in a fresh project): all rows, so that
        // the table is open for the first "+" and for typing.
        if (!data.Q_ACCESS().Active())
            data.Sets().GetAccessSelectAllSQL();
        return;
    }
    // An option counts only with an entry selected in its list. With the member option set and
    // ItemIndex -1, byMember is false, and if the type gives nothing either, all rows are
    // selected.
    const bool byMember = filter.Options.Contains(vfMember) && FilterMembers.ItemIndex >= 0;
    const bool byType = filter.Options.Contains(vfDatatype) && FilterDataTypes.ItemIndex >= 0;
    // Every selection shows its rows in its own order.
    Order = aoNone;
    if (byMember && byType) {
        data.Sets().GetAccessSelectByMemberSQL(FilterMembers.Key(), FilterDataTypes.Text());
    } else if (byMember) {
        // An instance or a call shows the variables of its type.
        std::int32_t key = FilterMembers.Key();
        if (const std::optional<TMemberRecord> member = data.Members().GetMembersByIndex(key)) {
            const TMemberType type = member->Type();
            if (type == etInstanceFB || type == etCallFunction)
                key = member->TypeKey;
        }
        Memo.Clear();
        Memo.Add("Actual Member Name: " + FilterMembers.Text());
        data.Sets().GetAccessSelectByMemberSQL(key);
    } else if (byType) {
        data.Sets().GetAccessSelectByTypeSQL(FilterDataTypes.Text());
    } else {
        data.Sets().GetAccessSelectAllSQL();
    }
    TProjectDataSet& access = data.Q_ACCESS();
    if (!access.Active())
        access.Open();
    // filter is a reference, so this reads the bookmark as it stands after the new selection and
    // not a copy from before it.
    if (filter.Bookmark && access.Active())
        LocateKey(access, *filter.Bookmark);
}

// Resets the options in the frame and in the data module together. The rows shown, the filter
// switch and the search text are left alone, so the table changes only with the next selection.
void TAccessTable::SetUnchecked() {
    TChange change(*this);
    MemberOptionChecked = DataTypeOptionChecked = false;
    FilterMembers.Enabled = FilterDataTypes.Enabled = false;
    TVarFilterState& filter = GetDataModule().Sets().VarFilters;
    filter.Options = TVarFilters();
    filter.SingleRowKey = -1;
    filter.MemberKey = -1;
    filter.DataType = dtNotSpecified;
    filter.DataTypeName.clear();
    filter.Keys.clear();
}

void TAccessTable::RefreshDataTypes() {
    TChange change(*this);
    // Clearing drops the selection of both lists as well, and this method does not set it again.
    DataTypes.Clear();
    FilterDataTypes.Clear();
    for (const TDataType type : OfferedDataTypes(Globals().ProjectLanguage)) {
        DataTypes.Add(strDataType[type]);
        FilterDataTypes.Add(strDataType[type]);
    }
    if (!HasDataModule() || !GetDataModule().Connected())
        return;
    TDBZelkData& data = GetDataModule();
    // Under a resource the structure types are looked up with the key of that resource, otherwise
    // with TypeParentKey.
    const std::int32_t parent = CurrentMemberType() == etResource
                                    ? CurrentKey(data.Q_MEMBER())
                                    : TypeParentKey;
    std::vector<TKeyedName> types;
    data.Members().AddStructureTypes(types, parent);
    // Runs after the built-in types are in, so a structure whose name is already listed is not
    // added a second time.
    for (const TKeyedName& type : types)
        for (TDropDownList* list : {&DataTypes, &FilterDataTypes})
            if (list->IndexOf(type.Name) < 0)
                list->Add(type.Name, type.Key);
}

void TAccessTable::SearchNewMember() {
    TChange change(*this);
    TDBZelkData& data = GetDataModule();
    // The selection goes with the items; SetAccessFilterProc finds it again by the member key.
    FilterMembers.Clear();
    for (const TMemberWithOwners& member : data.Members().GetMembersWithOwners()) {
        const std::string& name = member.Name;
        std::string text;
        switch (member.Kind) {
        case etResource:
            text = TrimRight(member.ResourceName);
            if (DataTypes.IndexOf(name) < 0)
                DataTypes.Add(text);
            break;
        case etconfiguration:
            text = TrimRight(member.ConfigurationName);
            break;
        case etFunction:
            // The endings keep a function and its calls apart from other members of the same name:
            // a function Calc is listed as "Calc_fc" and a call as "Calc_callfc".
            text = name + "_fc";
            break;
        case etCallFunction:
            text = name + "_callfc";
            break;
        default:
            text = TrimRight(name);
            // DataTypes is not cleared here and this method runs repeatedly, so the test keeps a
            // name from being added on each run.
            if (DataTypes.IndexOf(text) < 0)
                DataTypes.Add(text);
            break;
        }
        // The key goes in with the text, because the text shown may differ from the member's name.
        FilterMembers.Add(text, member.Key);
    }
}

// Carries the filter stored in the data module over to the controls, the reverse of
// SetFilterSwitch. With no option stored the controls stay as they are.
void TAccessTable::SetAccessFilterProc() {
    TChange change(*this);
    const TVarFilterState& filter = GetDataModule().Sets().VarFilters;
    if (filter.Options.Empty())
        return;
    if (filter.Options.Contains(vfMember)) {
        FilterMembers.Enabled = true;
        MemberOptionChecked = true;
        // Refilled before the search by key, which can only find members in the list. A key that
        // is not there selects nothing, and the filter then leaves the member out.
        SearchNewMember();
        FilterMembers.ItemIndex = FilterMembers.IndexOfKey(filter.MemberKey);
    }
    if (filter.Options.Contains(vfDatatype)) {
        FilterDataTypes.Enabled = true;
        DataTypeOptionChecked = true;
        // A type without an enumerator of its own is stored by name; otherwise the name is empty
        // and the text comes from the enumerator. frmfvDataTypeChange writes the pair in this way.
        FilterDataTypes.ItemIndex = FilterDataTypes.IndexOf(
            filter.DataTypeName.empty() ? strDataType[filter.DataType] : filter.DataTypeName);
    }
}

// The kind comes from the member of the filter, and Tag decides only when that member is not
// found. Fields that a case does not name keep the context they had.
void TAccessTable::SetHelpContexts() {
    TDBZelkData& data = GetDataModule();
    TMemberType kind = etNotSpecified;
    if (const std::optional<TMemberRecord> member =
            data.Members().GetMembersByIndex(data.Sets().VarFilters.MemberKey))
        kind = member->Type();
    else if (Tag == 1 || Tag == 2)
        kind = etTypePrapFB;
    switch (kind) {
    case etTypeForeignFB:
    case etTypeProgram:
    case etFunction:
    case etResource:
        HelpContexts["frmEditVARNAME"] = 222;
        HelpContexts["frmedSection"] = 219;
        HelpContexts["frmEditVARADDRESS"] = 221;
        HelpContexts["frmEditMEASUREMENT"] = 216;
        HelpContexts["frmcbStorageType"] = 220;
        break;
    case etTypePrapFB: {
        std::int32_t name = 0;
        std::int32_t usage = 0;
        if (FormulaHelpMode) {
            // The function of the variable the formula dialog shows.
            const TProjectDataSet& variables = data.Q_VARIABLES();
            const bool onRow = variables.Active() && HasKeyColumn(variables) &&
                               (variables.RecNo() >= 0 || variables.State() == dsInsert);
            // Both fields take the topic of the variable's function. Without a row it is 0, which
            // leads to the general topics below.
            name = usage = onRow ? FormulaHelpContext(
                                       Str2FormulaType(ReadVariablesRecord(variables).Function), false)
                                 : 0;
        } else if (Tag == 1 || Tag == 2) {
            name = Tag == 1 ? 176 : 204;
            usage = 81;
        }
        HelpContexts["frmedSection"] = 226;
        HelpContexts["frmEditVARDATATYPE"] = 77;
        HelpContexts["frmEditVARADDRESS"] = 76;
        HelpContexts["frmedInitial"] = 78;
        HelpContexts["frmEditMEASUREMENT"] = 79;
        // Zero stands for no special topic. With Tag 1 outside the formula mode the name gets 176
        // and the usage 81; with a timer function in formula mode both get 231; with neither they
        // get 80 and 239.
        HelpContexts["frmcbStorageType"] = usage != 0 ? usage : 239;
        HelpContexts["frmEditVARNAME"] = name != 0 ? name : 80;
        break;
    }
    case etInstanceFB:
        HelpContexts["frmedSection"] = 219;
        break;
    default:
        break;
    }
}

// --- The filter controls -----------------------------------------------------------------

void TAccessTable::frmchkFilterOptionsClickCheck(int item, bool checked) {
    TChange change(*this);
    TVarFilters& options = GetDataModule().Sets().VarFilters.Options;
    // Item 0 is the member option; any other index is taken as the data type.
    const TVarFilter option = item == 0 ? vfMember : vfDatatype;
    checked ? options.Include(option) : options.Exclude(option);
    (item == 0 ? MemberOptionChecked : DataTypeOptionChecked) = checked;
    (item == 0 ? FilterMembers : FilterDataTypes).Enabled = checked;
}

// The new member is stored but not applied yet: all rows are shown and the filter goes off. The
// checked flags survive, so switching the filter on afterwards selects by the member chosen here.
void TAccessTable::frmfvmemberChange(int index) {
    TChange change(*this);
    FilterMembers.ItemIndex = index;
    Memo.Clear();
    Memo.Add("Choosed Member: " + FilterMembers.Text());
    GetDataModule().Sets().VarFilters.MemberKey = FilterMembers.Key();
    frmactClearFilterExecute(FSender);
    SetFilterSwitch(false);
}

void TAccessTable::frmfvDataTypeChange(int index) {
    TChange change(*this);
    FilterDataTypes.ItemIndex = index;
    TVarFilterState& filter = GetDataModule().Sets().VarFilters;
    const std::string text = FilterDataTypes.Text();
    filter.DataType = Str2DataType(text);
    // Exactly one of the two fields carries the type. A name that Str2DataType does not know, such
    // as a structure's, is kept as text.
    filter.DataTypeName = filter.DataType == dtNotSpecified ? text : std::string();
    frmactClearFilterExecute(FSender);
    SetFilterSwitch(false);
}

// --- The current row ---------------------------------------------------------------------

void TAccessTable::DoOnSetVariableUsage(void* /*sender*/, std::int32_t accessKey,
                                        TStorageParams& params) {
    TChange change(*this);
    // Reset before the tests, so a section from the row shown before does not stay when nothing is
    // set below.
    SectionText = NotAssigned;
    // An answer for another row must not change the usage shown for the current one.
    if (!RowBound() || CurrentAccessKey() != accessKey)
        return;
    // Usage and section together are both shown. With only one of them the usage is selected and
    // the section stays NotAssigned. With neither the usage list keeps its selection.
    if (params.StorageType != ioNotSpecified && !params.Section.empty()) {
        if (ChosenStorageType() != params.StorageType)
            SelectStorageType(params.StorageType);
        SectionText = params.Section;
    } else if (params.StorageType != ioNotSpecified || !params.Section.empty()) {
        SelectStorageType(params.StorageType);
    }
}

void TAccessTable::DoOnScrollAccessTable(void* sender) {
    TChange change(*this);
    if (!HasDataModule())
        return;
    TDBZelkData& data = GetDataModule();
    if (!RowBound() || (sender != &data && !IsAccessFrame(sender)))
        return;
    const std::int32_t key = CurrentAccessKey();
    // Asks for the usage within the member of the filter, so the same variable can show another
    // usage under another member.
    TStorageParams params = data.Variables().StorageTypeCheck(key, data.Sets().VarFilters.MemberKey);
    DoOnSetVariableUsage(sender, key, params);
}

void TAccessTable::frmcbStorageTypeChange(void* /*sender*/) {
    TChange change(*this);
    TDBZelkData& data = GetDataModule();
    TProjectDataSet& access = data.Q_ACCESS();
    // What is typed is written first, so the handler below works with a stored row.
    if (access.State() == dsEdit || access.State() == dsInsert) {
        try {
            PostAccessRecord();
        } catch (const EAbort&) {
            throw;
        } catch (const Exception&) {
            // Any other failure drops the edit and rolls back the whole transaction, not this row
            // alone, before the caller sees the exception.
            access.Cancel();
            data.Transaction().Rollback();
            throw;
        }
    }
    if (!RowBound() || !OnSetVariableUsage)
        return;
    const std::int32_t key = CurrentAccessKey();
    TStorageParams params = data.Variables().StorageTypeCheck(key, data.Sets().VarFilters.MemberKey);
    // Only the usage is replaced by the choice; the section found by the check goes on to the
    // handler.
    params.StorageType = ChosenStorageType();
    OnSetVariableUsage(FSender, key, params);
}

// Runs before each post while the record check is installed. It completes a missing kind and
// refuses an insert that has no key yet.
void TAccessTable::frmDataSource1UpdateData(TProjectDataSet& dataSet) {
    if (AccessKindUnset(dataSet)) {
        const TMemberType type = CurrentMemberType();
        // Under a program or a resource the variable is an actual one. In all other cases, also
        // without a current member, it becomes a formal one. A kind already set is kept.
        const TAccessKind kind =
            type == etTypeProgram || type == etResource ? akActualVariable : akFormalVariable;
        SetAccessKind(dataSet, kind);
    }
    // A key of -1 means that the new row has not been given its key. After the message the insert
    // is cancelled, and EAbort keeps the post from going on.
    if (dataSet.State() == dsInsert && HasKeyColumn(dataSet) && CurrentKey(dataSet) == -1) {
        MessageDlg(InsertFirstText, mtInformation, mbOKOnly());
        dataSet.Cancel();
        throw EAbort();
    }
}

void TAccessTable::PostAccessRecord() {
    TChange change(*this);
    GetDataModule().Q_ACCESS().Post();
}

void TAccessTable::DeleteAccessRecord() {
    TChange change(*this);
    if (!RowBound())
        return;
    TStorageParams params;
    // The handler is told before the row goes, while its key can still be read; if it throws, the
    // row stays.
    DoOnDeleteAccessID(CurrentAccessKey(), params);
    GetDataModule().Q_ACCESS().Delete();
}

void TAccessTable::DoOnDeleteAccessID(std::int32_t accessKey, TStorageParams& params) {
    if (OnDeleteAccessID)
        OnDeleteAccessID(FSender, accessKey, params);
}

// --- Commands ----------------------------------------------------------------------------

void TAccessTable::DoOnInformation(const std::string& text) {
    TChange change(*this);
    // The newest message stands at the top.
    Memo.Insert(0, text);
}

void TAccessTable::actClearMemoExecute() {
    TChange change(*this);
    Memo.Clear();
}

void TAccessTable::frmDeleteUnusedAcccessExecute(void* sender) {
    TChange change(*this);
    TDBZelkData& data = GetDataModule();
    data.Variables().DeleteUnusedAccessExecute(sender);
    // The deletion may leave the data set closed, and the table needs it open to show rows.
    if (!data.Q_ACCESS().Active())
        data.Q_ACCESS().Open();
}

void TAccessTable::frmbtnFetchVariablesClick(void* /*sender*/) {
    TChange change(*this);
    GetDataModule().Sets().GetAccessSelectAllSQL();
    Order = aoNone;
    // Also empties the options, so the stored filter matches the full list now shown.
    SetFilterSwitch(false);
}

// The member's kind comes before the formula topic except for function blocks: a program shows 143
// even in formula mode. A kind without a case shows the formula topic, and with 0 no help opens.
void TAccessTable::frmactHelpExecute(void* /*sender*/) {
    TMemberType kind = CurrentMemberType();
    if (kind == etNotSpecified && (Tag == 1 || Tag == 2))
        kind = etTypePrapFB;
    const std::int32_t formula = FormulaHelpMode ? FormulaHelpContext(FormulaHelpType, true) : 0;
    std::int32_t context = formula;
    switch (kind) {
    case etTypeForeignFB:
    case etTypePrapFB:
        context = formula != 0 ? formula : 234;
        break;
    case etTypeProgram:
        context = 143;
        break;
    case etTask:
        context = 199;
        break;
    case etInstanceFB:
        context = 242;
        break;
    case etResource:
        context = 144;
        break;
    case etconfiguration:
        context = 153;
        break;
    case etTypeStructure:
        context = 235;
        break;
    case etInstanceStructure:
        context = 236;
        break;
    case etFunction:
        context = 193;
        break;
    case etCallFunction:
        context = 200;
        break;
    default:
        break;
    }
    if (context != 0)
        UserInteraction().ShowHelp(context);
}

void TAccessTable::SearchBy(TSearchType searchType) {
    TChange change(*this);
    TDBZelkData& data = GetDataModule();
    // The type is set in the filter state and in the search itself before the search runs, so both
    // agree on the column.
    data.Sets().VarFilters.SearchType = searchType;
    data.Search().LastSearchType = searchType;
    data.Search().SearchVariableExecute(nullptr);
    // The search may have moved to another row, whose usage and section have to be shown.
    DoOnScrollAccessTable(FSender);
}

void TAccessTable::frmbtnSearchVARNAMEClick(void*) { SearchBy(stName); }
void TAccessTable::frmbtnAddressClick(void*) { SearchBy(stAddress); }
void TAccessTable::frmbtnMeasurementClick(void*) { SearchBy(stMeasurement); }

void TAccessTable::SearchMemberOfVariableDeclaration() {
    TChange change(*this);
    if (!RowBound())
        return;
    TDBZelkData& data = GetDataModule();
    const std::int32_t accessKey = CurrentAccessKey();
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    TStringList blocks;
    // The three lists are read one after the other, and each use found gives one block of the
    // memo. Keys not above 0 mean that there is no such part, and its label then stands without a
    // text.
    for (const TListType listType : {ltVar, ltPVar, ltOVar}) {
        for (const TVariableRow& use : data.Variables().GetVar(accessKey, listType)) {
            const std::int32_t memberId = use.MemberKey;
            const std::int32_t variablesId = use.VariablesKey;
            const std::int32_t formulaId = use.FormulaKey;
            std::string memberName;
            if (memberId > 0)
                data.Members().GetMemberNameByIndx(memberId, memberName);
            std::string block =
                "Member: " + (memberId > 0 ? quoted(memberName) : "") + "\r" + "Usage: " +
                (variablesId > 0 ? quoted(use.Usage) : "") + "\r" +
                "Formula: " +
                (formulaId > 0 ? quoted(data.Formulas().GetFormulaAsString(formulaId)) : "");
            if (variablesId > 0) {
                const std::vector<TFormulaText> formulas =
                    data.Formulas().GetFormulaStrByVarID(variablesId);
                const int count = static_cast<int>(formulas.size());
                for (int f = 0; f < count; ++f) {
                    const TFormulaText& text = formulas[static_cast<std::size_t>(f)];
                    const std::vector<std::int32_t> owners =
                        data.Formulas().GetVariablesIDByFormulaIDID(text.FormulaKey);
                    // A formula without a variable is left out, but the count goes on: of three
                    // formulas with the second left out, the lines are numbered 1 and 3. A single
                    // formula gets no number.
                    if (owners.empty())
                        continue;
                    const std::optional<TVariableRow> owner = data.Variables().GetAccessVar(owners.front());
                    if (!owner)
                        continue;
                    block += std::string("\r") + (count > 1 ? IntToStr(f + 1) + ": " : "") +
                             "   \"" + text.Text + "\" appended to Variable \"" +
                             owner->Name + "\" with Statement \"" +
                             owner->Comment + "\" as Function \"" +
                             owner->Function + "\"";
                }
            }
            blocks.Add(block);
        }
    }
    // Replaced as a whole at the end, so an error on the way leaves the old text, and a variable
    // without uses empties the memo.
    Memo = blocks;
}

void TAccessTable::SearchInstancesUsingTheVariable() {
    TChange change(*this);
    if (!RowBound())
        return;
    TDBZelkData& data = GetDataModule();
    const std::vector<TInstanceUse> instances =
        data.Instances().GetInstancesByAccessID(CurrentAccessKey());
    TStringList lines;
    if (!instances.empty())
        lines.Add(Format("Variable %d times found in:", static_cast<int>(instances.size())));
    for (const TInstanceUse& use : instances) {
        std::string typeName;
        // Without a source the key becomes -1, the lookup is skipped and the type name in the line
        // stays empty.
        const std::int32_t typeKey = use.ActualSourceKey.value_or(-1);
        if (typeKey > 0)
            data.Members().GetMemberNameByIndx(typeKey, typeName);
        // Stands unless the formal variable has a key and its row is found; only then does the
        // assignment replace it.
        std::string detail = "Warning : formal variable not defined!";
        const std::int32_t formalKey = use.FormalVariableKey;
        if (formalKey > 0) {
            if (const std::optional<TVariableRow> formal =
                    data.Variables().GetAccessVar(formalKey))
                detail = Format(" assigned to formal variable \"%s\" (%s, %s).", formal->Name,
                                formal->DataType, formal->Usage);
        }
        lines.Add(Format(">> Used in instance  \"%s\" (FB-Type name: %s)  %s",
                         use.MemberName, typeName, detail));
    }
    Memo = lines;
}

void TAccessTable::OrderBy(TAccessOrder order) {
    TChange change(*this);
    // Any order in force is switched off first, whichever is asked for. Sorted by name, a click
    // for the data type gives no order, and the second click sorts by data type.
    Order = Order != aoNone ? aoNone : order;
}

void TAccessTable::OrderByName() { OrderBy(aoVarName); }
void TAccessTable::OrderByDataType() { OrderBy(aoVarDataType); }

}  // namespace zelk
