/*
 * Stores a member's variables in list order and keeps section bounds and a name index in step with
 * them. Adding goes to the dictionary first and then to the bounds and the index; removing cuts
 * the variable's link to the list and takes it out of the bounds. Names lead to keys, and each key
 * is checked against the living variable, so outdated index entries do no harm. The same list is
 * written as text and rebuilt from it through the ordinary adding methods. Function-block
 * variables own a further list of this kind for their parameters.
 */
#include "statemachine/msr_list.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"
#include "shared/tools.h"

#include <algorithm>
#include <utility>

namespace zelk {

namespace {

// LoadFromVarList reads fields 0 to 9, so a shorter line must be refused before they are indexed.
constexpr std::int32_t VarListFieldCount = 10;
constexpr std::int32_t HelpContextMissingActual = 126;

std::unique_ptr<TMappedIniFile> IniOverText(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    return std::make_unique<TMappedIniFile>(lines);
}

}  // namespace

// Both statement lists are created empty here because AddToPreStatementList and
// AddToPostStatementList dereference them without a check.
TMsrList::TMsrList(const std::string& memberName, const std::string& languageDefinitions,
                   TMemberType memberType, const std::string& description,
                   bool insertBySection, bool sortBySize, bool caseSensitive)
    : LanguageDefinitions(IniOverText(languageDefinitions)), MemberName(memberName),
      PreStatements(std::make_unique<TStatementList>()),
      PostStatements(std::make_unique<TStatementList>()), MemberType(memberType),
      Description(description), CaseSensitive(caseSensitive), InsertBySection(insertBySection),
      SortBySize(sortBySize) {}

TMsrList::~TMsrList() {
    // The variables outlive this part of the list by a moment (the base
    // frees them); they must not call back into it.
    for (std::int32_t i = 0; i < Count(); ++i) Items(i)->FOwnerList = nullptr;
}

// --- Adding -----------------------------------------------------------------

std::int32_t TMsrList::Add(std::unique_ptr<TMsr> msr) {
    if (!msr) return -1;
    // Checked before anything changes, so a refused variable leaves the list, bounds and name
    // index as they were.
    if (msr->StorageType == ioNotSpecified)
        throw Exception(Format("Storagetype \"%s\" of Variable \"%s\" in Member \"%s\" not valid",
                               strStorageType[ioNotSpecified], msr->Name, MemberName));
    if (InsertBySection) {
        // The position is taken in a statement of its own, because moving msr into the call could
        // empty the pointer before it is read.
        const std::int32_t position = GetPosNext(*msr);
        Insert(position, std::move(msr));
        return position;
    }
    // The reference stays good after the move, since the list now owns the same object. If the
    // dictionary refuses a duplicate key, the exception skips the counting and indexing below.
    TMsr& added = *msr;
    const std::int32_t position = TDictionary::Add(std::move(msr));
    IncEndSec(added.StorageType, 1);
    Indexed(added);
    return position;
}

// The position is taken as given and not compared with the section bounds, so in a list kept by
// section it must come from GetPosNext.
void TMsrList::Insert(std::int32_t position, std::unique_ptr<TMsr> msr) {
    if (!msr) return;
    TMsr& added = *msr;
    // Inserting at the end is an append, which spares the key index update.
    if (position == Count())
        TDictionary::Add(std::move(msr));
    else
        TDictionary::Insert(position, std::move(msr));
    IncEndSec(added.StorageType, 1);
    Indexed(added);
}

std::int32_t TMsrList::AddEnumMember(const std::string& name, const std::string& comment,
                                     std::int32_t enumVarKey, TStorageType /*storageType*/,
                                     std::int32_t varKey) {
    return Add(std::make_unique<TMsrEnumMember>(name, comment, enumVarKey, varKey));
}

std::int32_t TMsrList::AddEnum(const std::string& name, const std::string& initialValue,
                               const std::string& typeName, const std::string& /*unusedText*/,
                               TStorageType storageType, std::int32_t /*unusedNumber*/,
                               std::int32_t varKey) {
    return Add(std::make_unique<TMsrEnum>(name, initialValue, typeName, storageType, varKey));
}

std::int32_t TMsrList::AddMsr(const std::string& name, const std::string& address,
                              const std::string& initialValue, const std::string& comment,
                              const std::string& measurement, TStorageType storageType,
                              TDataType dataType, const std::string& typeName,
                              std::int32_t varKey, TMemberType memberType,
                              std::unique_ptr<TMsrList> paramList) {
    // A type name other than the data type's names a block type; a STRING
    // with its length ("STRING[20]") is no block and keeps its initial value.
    const bool standardFB = dataType >= dtTON && dataType <= dtRF_Trig;
    // The size test must come first, as it guards the index into strDataType; a negative value
    // becomes huge in the cast and fails it too. The names are compared exactly, so a difference
    // in case alone already counts as a derived type.
    const bool derivedType = static_cast<std::size_t>(dataType) < strDataType.size() &&
                             typeName != strDataType[dataType] && dataType != dtString &&
                             memberType != etInstanceStructure;
    // The second name becomes the description of the parameter list, used when no paramList is
    // given and the block creates its own.
    if (standardFB || derivedType)
        return Add(std::make_unique<TMsrFunctionBlock>(name, address, comment, dataType, typeName,
                                                       storageType, varKey, memberType, name,
                                                       CaseSensitive, std::move(paramList)));
    return Add(std::make_unique<TMsr>(name, address, initialValue, comment, measurement, dataType,
                                      typeName, storageType, varKey, memberType, -1,
                                      ltNotSpecified));
}

std::int32_t TMsrList::AddMsrPVarOpVar(const std::string& name, const std::string& address,
                                       const std::string& initialValue,
                                       const std::string& comment,
                                       const std::string& measurement, TStorageType storageType,
                                       TListType listType, std::int32_t number,
                                       std::int32_t varKey) {
    return Add(std::make_unique<TMsrPVarOpVar>(name, address, initialValue, comment, measurement,
                                               storageType, listType, number, varKey));
}

// The search stops at the first larger variable, so equal sizes keep their order of addition. With
// sizes 1, 8 and 16 at positions 4 to 6, a new 8 gets position 6 and a new 32 gets 7, the
// exclusive end. A variable of unknown size (-1) also goes to the end.
std::int32_t TMsrList::GetPosNext(const TMsr& msr) const {
    const TStorageType t = msr.StorageType;
    const std::int32_t size = msr.DataTypeSizeInBit();
    if (SortBySize && size != -1)
        for (std::int32_t i = SectionStart[t]; i < SectionEnd[t]; ++i)
            if (Items(i)->DataTypeSizeInBit() > size) return i;
    return SectionEnd[t];
}

// Each section starts where the one before it ends, so a change in one shifts all later ones. With
// the sections 0-2, 2-3 and 3-3 (end exclusive), one more variable in the middle one gives 0-2,
// 2-4 and 4-4. Removal passes -1.
void TMsrList::IncEndSec(TStorageType storageType, std::int32_t n) {
    for (std::size_t u = storageType; u < SectionEnd.size(); ++u) {
        SectionEnd[u] += n;
        if (u > storageType) SectionStart[u] += n;
    }
}

// --- Removing ---------------------------------------------------------------

void TMsrList::Clear() {
    // The links are cut before the variables are freed, so that none can call back into the list
    // meanwhile. The pre- and post-statements are not touched.
    for (std::int32_t i = 0; i < Count(); ++i) Items(i)->FOwnerList = nullptr;
    TDictionary::Clear();
    FNameIndex.clear();
    // A reload must start from empty sections, not from the old counts.
    SectionStart.fill(0);
    SectionEnd.fill(0);
}

// The position must be valid, as the result is used unchecked. The key stays in the name index,
// where GetMsrByName passes over it once the dictionary no longer knows it.
std::unique_ptr<TMsr> TMsrList::Extract(std::int32_t position) {
    std::unique_ptr<TMsr> msr = TDictionary::Extract(position);
    msr->FOwnerList = nullptr;
    IncEndSec(msr->StorageType, -1);
    return msr;
}

// --- Name index -------------------------------------------------------------

void TMsrList::Indexed(TMsr& msr) {
    // The link is set after the dictionary has accepted the variable; from then on TMsr::Copy can
    // report a new name.
    msr.FOwnerList = this;
    FNameIndex[UpperCase(msr.Name)].push_back(msr.VarKey);
}

// The key is added under the new name and also stays under the old one. After Pump becomes Valve,
// a search for Pump still meets the key but drops it because the name differs.
void TMsrList::NameChanged(TMsr& msr) { FNameIndex[UpperCase(msr.Name)].push_back(msr.VarKey); }

// --- Finding ----------------------------------------------------------------

TMsr* TMsrList::GetMsrByVarKey(std::int32_t key) const {
    TMsr* msr = GetItemByKey(key);
    if (!msr) throw EVarKeyNotFound(key);
    return msr;
}

// The two texts serve the message alone; the search goes by key.
TMsr* TMsrList::GetMsrByVarKey(std::int32_t key, const std::string& memberName,
                               const std::string& formalParamName) const {
    if (TMsr* msr = GetItemByKey(key)) return msr;
    MessageDlg("The formal parameter \"" + formalParamName + "\" needs an actual one.\n\r\n\r" +
                   "The searched belongs neither to the member \"" + memberName +
                   "\", just precompiling\n\r" +
                   "nor to the resource or an other derived type with global variables.\n\r\n\r" +
                   "The precompiling will be stopped by an exception after OK click.\n\r" +
                   "(The displayed number is of the not found actual parameter)",
               mtError, {mbOK, mbHelp}, HelpContextMissingActual);
    throw EVarKeyNotFound(key);
}

// The index groups names by their upper-case form, so Start and START share one entry. With
// CaseSensitive the exact comparison below then separates them.
TMsr* TMsrList::GetMsrByName(const std::string& name) const {
    const std::string upper = UpperCase(name);
    auto it = FNameIndex.find(upper);
    if (it == FNameIndex.end()) return nullptr;
    // Only when several variables carry the name do list positions decide.
    TMsr* found = nullptr;
    // A value of -1 means the position of found has not been asked for yet; a single match returns
    // without any position look-up.
    std::int32_t foundAt = -1;
    for (std::int32_t key : it->second) {
        TMsr* msr = GetItemByKey(key);
        // Skips keys of removed variables, a key listed twice in a row for the same variable, and
        // variables that now carry another name.
        if (!msr || msr == found ||
            !(CaseSensitive ? msr->Name == name : UpperCase(msr->Name) == upper))
            continue;
        if (!found) {
            found = msr;
            continue;
        }
        // Keys stand in the order they were indexed, not in list order. If key 7 is at position 5
        // and key 3 at position 2, the result moves from 7 to 3.
        if (foundAt < 0) foundAt = GetIndexOfKey(found->VarKey);
        const std::int32_t at = GetIndexOfKey(key);
        if (at < foundAt) {
            found = msr;
            foundAt = at;
        }
    }
    return found;
}

// The result does not show whether a variable was found, as 12 may be a key or the number handed
// back. FindPVarOpVar gives null instead.
std::int32_t TMsrList::GetVarKey(std::int32_t number, TListType listType) const {
    const TMsr* msr = FindPVarOpVar(listType, number);
    return msr ? msr->VarKey : number;
}

TMsr* TMsrList::FindPVarOpVar(TListType listType, std::int32_t number) const {
    for (std::int32_t i = 0; i < Count(); ++i) {
        TMsr* msr = Items(i);
        if (msr->ListType == listType && msr->Number == number) return msr;
    }
    return nullptr;
}

// Lines already in the target are kept, so the name and number pairs begin after them.
void TMsrList::FindPVarOpVarAsList(TListType listType, TStringList& lines) const {
    for (std::int32_t i = 0; i < Count(); ++i) {
        const TMsr* msr = Items(i);
        if (msr->ListType != listType) continue;
        lines.Add(msr->Name);
        lines.Add(IntToStr(msr->Number));
    }
}

// Only dtTON is counted; the other standard block types are left out.
std::int32_t TMsrList::GetZeitgliederCount() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < Count(); ++i)
        if (Items(i)->DataType == dtTON) ++n;
    return n;
}

std::int32_t TMsrList::GetPVarCount() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < Count(); ++i)
        if (Items(i)->ListType == ltPVar) ++n;
    return n;
}

bool TMsrList::HasVariablesByDataType(TDataType dataType) const {
    for (std::int32_t i = 0; i < Count(); ++i)
        if (Items(i)->DataType == dataType) return true;
    return false;
}

// An empty section has equal bounds, so no walk over the variables is needed.
bool TMsrList::HasVariablesByStorageType(TStorageType storageType) const {
    return SectionStart[storageType] < SectionEnd[storageType];
}

std::int32_t TMsrList::GetStartSec(TStorageType storageType) const {
    return SectionStart[storageType];
}

// For an empty section this is one less than GetStartSec, for example 1 against 2, so a loop that
// includes both ends runs zero times. The bounds are list positions only where the variables were
// placed by section.
std::int32_t TMsrList::GetEndSec(TStorageType storageType) const {
    return SectionEnd[storageType] - 1;
}

std::unique_ptr<TIntegerList> TMsrList::GetEnumTypes() const {
    auto keys = std::make_unique<TIntegerList>();
    // Pointers to the names suffice instead of copies, because the list does not change during the
    // walk.
    std::vector<const std::string*> taken;
    for (std::int32_t i = 0; i < Count(); ++i) {
        const auto* e = dynamic_cast<const TMsrEnum*>(Items(i));
        if (!e || std::any_of(taken.begin(), taken.end(),
                              [e](const std::string* t) { return *t == e->TypeName; }))
            continue;
        taken.push_back(&e->TypeName);
        keys->Add(e->VarKey);
    }
    return keys;
}

// Compares the variable's own name, where GetEnumTypes compares the type name. The positions it
// returns hold only until the list is next changed.
std::unique_ptr<TIntegerList> TMsrList::GetEnumVarKey() const {
    auto positions = std::make_unique<TIntegerList>();
    std::vector<const std::string*> taken;
    for (std::int32_t i = 0; i < Count(); ++i) {
        const auto* e = dynamic_cast<const TMsrEnum*>(Items(i));
        if (!e || std::any_of(taken.begin(), taken.end(),
                              [e](const std::string* t) { return *t == e->Name; }))
            continue;
        taken.push_back(&e->Name);
        positions->Add(i);
    }
    return positions;
}

// A key without members gives an empty list, not null; otherwise the keys come in list order.
std::unique_ptr<TIntegerList> TMsrList::GetEnumMembers(std::int32_t enumVarKey) const {
    auto keys = std::make_unique<TIntegerList>();
    for (std::int32_t i = 0; i < Count(); ++i)
        if (const auto* m = dynamic_cast<const TMsrEnumMember*>(Items(i));
            m && m->EnumVarKey == enumVarKey)
            keys->Add(m->VarKey);
    return keys;
}

// --- Variable list text -----------------------------------------------------

bool TMsrList::CarriedOnline(const TMsr& msr) {
    // Both ranges rest on the order of the TDataType values, so a type inserted between their ends
    // would be carried too.
    const bool carried = (msr.DataType >= dtBOOL && msr.DataType <= dtTIME) ||
                         (msr.DataType >= dtTON && msr.DataType <= dtRF_Trig);
    return carried && msr.StorageType != ioLocalTemp && msr.Name.find('.') == std::string::npos;
}

std::string TMsrList::GetCommaText() const {
    TStringList lines;
    for (std::int32_t i = 0; i < Count(); ++i)
        if (CarriedOnline(*Items(i))) lines.Add(Items(i)->GetCommaText());
    // The heading goes in last because the number of carried lines is known only now; it is
    // counted before the insertion and so leaves itself out.
    lines.Insert(0, Format("variables count: %u", static_cast<unsigned>(lines.Count())));
    return lines.Text();
}

void TMsrList::LoadFromVarList(const TStringList& lines) {
    Clear();
    // Placement by section or size is switched off so that the variables keep the order of the
    // text.
    InsertBySection = false;
    SortBySize = false;
    for (std::int32_t n = 1; n < lines.Count(); ++n) {
        const std::string& line = lines[n];
        TStringList fields;
        fields.SetCommaText(line);
        if (fields.Count() < VarListFieldCount)
            throw Exception(Format("Variable list line %d has %d fields instead of %d: \"%s\"", n,
                                   fields.Count(), VarListFieldCount, line));
        // Runs while the arguments are being built, so a bad number raises its error before the
        // variable is created. Field numbers in the message count from 0.
        const auto number = [&](std::int32_t field) {
            std::int32_t value = 0;
            if (!TryStrToInt(fields[field], value))
                throw Exception(Format("Variable list line %d: field %d (\"%s\") is no integer: \"%s\"",
                                       n, field, fields[field], line));
            return value;
        };
        // The fields are storage type, data type, name, address, initial value, comment,
        // measurement, key, list type and number, counted from 0. The list type decides the
        // branch, and field 9 is parsed only for ltOVar and ltPVar.
        const TStorageType storage = str2StorageType(fields[0]);
        const TListType listType = str2ListType(fields[8]);
        if (listType == ltOVar || listType == ltPVar) {
            AddMsrPVarOpVar(fields[2], fields[3], fields[4], fields[5], fields[6], storage,
                            listType, number(9), number(7));
        } else {
            const TDataType dataType = Str2DataType(fields[1]);
            // A variable the filter rejects is left out without an error, so the list can end up
            // shorter than the text. The filter sees the name as read, while the list receives the
            // one converted by st_2_op.
            if (FilterVariablesForOnlinePresentation(fields[2], dataType, storage))
                AddMsr(st_2_op(fields[2]), fields[3], fields[4], fields[5], fields[6], storage,
                       dataType, fields[1], number(7), etNotSpecified);
        }
    }
}

// --- Variables that lean on their list ------------------------------------
// A renamed variable tells its list, and a function-block variable holds the
// list of its parameters.

void TMsr::Copy(const TMsr& source) {
    Measurement = source.Measurement;
    StorageType = source.StorageType;
    // The old name is kept so that only a real change is reported, after Name holds the new value
    // that NameChanged reads. VarKey is not copied, so the variable keeps its place in the key
    // index.
    const std::string oldName = Name;
    Name = source.Name;
    DataType = source.DataType;
    Comment = source.Comment;
    Address = source.Address;
    if (FOwnerList && Name != oldName) FOwnerList->NameChanged(*this);
}

TMsrFunctionBlock::TMsrFunctionBlock(const std::string& name, const std::string& address,
                                     const std::string& comment, TDataType dataType,
                                     const std::string& typeName, TStorageType storageType,
                                     std::int32_t varKey, TMemberType memberType,
                                     const std::string& description, bool caseSensitive,
                                     std::unique_ptr<TMsrList> paramList)
    : TMsr(name, address, "", comment, "", dataType, typeName, storageType, varKey, memberType,
           -1, ltNotSpecified),
      Params(std::move(paramList)) {
    // A list created here appends its entries, so standard parameters keep the order of their
    // table.
    if (!Params)
        Params = std::make_unique<TMsrList>(name, "", etTypeSystemFB, description, false, false,
                                            caseSensitive);
    // For a type without standard parameters the span is empty and the loop adds nothing. Keys
    // come from the parameter list's own counter, starting at 1000000001 in a new list, so they
    // are unique within that list but can recur in another block's.
    const std::span<const TStdParam> standard = StandardBlockParams(dataType);
    for (const TStdParam& p : standard)
        Params->Add(std::make_unique<TMsrParam>(this, Name, p.Name, Address, p.DataType,
                                                p.StorageType, Params->GetNextLocalVarKey()));
    // Parameters that came with a derived type's list are pointed to this block as their owner;
    // entries of other classes are passed over.
    if (standard.empty() && !typeName.empty())
        for (std::int32_t i = 0; i < Params->Count(); ++i)
            if (auto* param = dynamic_cast<TMsrParam*>(Params->GetMsr(i))) param->Owner = this;
}

TMsrFunctionBlock::~TMsrFunctionBlock() = default;

std::int32_t TMsrFunctionBlock::Count() const { return Params->Count(); }

TMsrParam* TMsrFunctionBlock::GetParams(std::int32_t index) const {
    return Params->GetItemAs<TMsrParam>(index);
}

// Compares ParamName exactly, whatever CaseSensitive says. A missing parameter raises an
// exception, so callers get no null to test for.
TMsrParam* TMsrFunctionBlock::GetParamByName(const std::string& name) const {
    for (std::int32_t i = 0; i < Params->Count(); ++i)
        if (auto* param = dynamic_cast<TMsrParam*>(Params->GetMsr(i)); param && param->ParamName == name)
            return param;
    throw Exception(
        Format("Parameter \"%s\" in functionblock \"%s\" not found!", name, Name));
}

}  // namespace zelk
