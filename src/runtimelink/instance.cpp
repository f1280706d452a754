/*
 * Builds an instance's variables from the variable list text and, in a second pass over the same
 * text, two tables that translate enumeration values into operation numbers. SentOperation later
 * uses these tables on the values the variables hold, or falls back to the BOOL operation
 * variables when both tables are empty. Loading goes through LoadVariables, whose entries end in
 * AddOnline so that the storage sections stay whole. TInstanceList owns the instances and links
 * them by key, while the provider slots hold plain pointers.
 */
#include "runtimelink/instance.h"

#include "runtimelink/provider.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>
#include <map>

namespace zelk {

// --- TInstance -------------------------------------------------------------------

TInstance::TInstance(const std::string& name, TContainerType containerType, std::int32_t parentKey,
                     std::int32_t key, const TStringList& structureList,
                     const TStringList& variableList, TMemberType memberType)
    : TInstance(name, containerType, parentKey, key, structureList, memberType) {
    // A virtual call made during construction reaches this class's AddMsr and no override of a
    // subclass, which is why the other constructor leaves the loading out.
    LoadVariables(variableList);
}

TInstance::TInstance(const std::string& name, TContainerType containerType, std::int32_t parentKey,
                     std::int32_t key, const TStringList& structureList, TMemberType memberType)
    : TMsrList(name, std::string(), memberType, name, true, true, false), ParentKey(parentKey),
      Key(key), ContainerType(containerType) {
    fStructureList.AddStrings(structureList);
}

void TInstance::LoadVariables(const TStringList& variableList) {
    try {
        // A link's refusal is caught first and rethrown, so it keeps its type; other errors are
        // wrapped to name the instance. The enumerations are read only after the variables have
        // loaded.
        LoadFromVarList(variableList);
    } catch (const EHWLink&) {
        throw;
    } catch (const Exception& e) {
        throw EVariableListError(
            Format("The variables of \"%s\" cannot be read: %s", MemberName, e.Message()));
    }
    ReadOperationEnumerations(variableList);
}

namespace {

// The three digits of an operation number at the start of text, followed
// by "_"; -1 when the text does not begin so.
std::int32_t OperationDigits(const std::string& text) {
    // Exactly three digits count: "012_Fill" gives 12, while "12_Fill" gives -1 because its third
    // character is no digit.
    if (text.size() < 4 || text[3] != '_') return -1;
    std::int32_t number = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

// The number of the digits at the start of text up to the next "_", and
// the rest after it.
bool LeadingNumber(const std::string& text, std::string& rest, std::int32_t& number) {
    const std::size_t sep = text.find('_');
    // At most nine digits are accepted, so the number stays below 1000000000 and cannot overflow
    // 32 bits. "3_012_Fill" gives 3 and the rest "012_Fill". On failure number may already hold
    // some digits, so callers use it only after a true result.
    if (sep == 0 || sep == std::string::npos || sep > 9) return false;
    number = 0;
    for (std::size_t i = 0; i < sep; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
    }
    rest = text.substr(sep + 1);
    return true;
}

}  // namespace

void TInstance::ReadOperationEnumerations(const TStringList& variableList) {
    // The members of the two enumerations are constants of the
    // enumeration type, each enumeration's in the order of its values:
    // "st_Efz_<state>_<operation>_<type>" (a state of its own operation)
    // and "st_Mfz_<state>_<type>" (a state of a class of operations) in
    // "StatusEnum"; "op_none_<type>" and "op_<state>_<operation>_<type>" in
    // "OperationEnum", which names the operation of a class state.
    StatusOperations.clear();
    // Both tables are indexed by enumeration value. Each matching member therefore adds one entry,
    // even when its name cannot be read, since a missing entry would shift the operations of all
    // later values.
    OperationOperations.clear();
    std::vector<std::int32_t> classStates;  // per status value; -1: none
    std::map<std::int32_t, std::vector<std::int32_t>> classOperations;
    for (std::int32_t n = 1; n < variableList.Count(); ++n) {
        TStringList fields;
        fields.SetCommaText(variableList[n]);
        if (fields.Count() < 3 || fields[0] != strStorageType[ioConstant] ||
            fields[1] != strDataType[dtEnum])
            continue;
        const std::string& name = fields[2];
        std::string rest;
        std::int32_t state = -1;
        if (name.rfind("st_Efz_", 0) == 0) {
            const bool named = LeadingNumber(name.substr(7), rest, state);
            // "st_Efz_3_012_Fill" gives state 3 and operation 12. A name without a readable
            // operation gets 0, which SentOperation takes as no answer.
            StatusOperations.push_back(named ? std::max(0, OperationDigits(rest)) : 0);
            classStates.push_back(-1);
        } else if (name.rfind("st_Mfz_", 0) == 0) {
            // The operation of a class state is not in its name, so 0 holds the place until the
            // loop at the end. classStates grows in step with StatusOperations, so one index
            // serves both.
            StatusOperations.push_back(0);
            classStates.push_back(LeadingNumber(name.substr(7), rest, state) ? state : -1);
        } else if (name.rfind("op_", 0) == 0) {
            // "op_none_Fill" fails at its first letter and adds 0, which keeps the place of that
            // value.
            const std::int32_t operation =
                LeadingNumber(name.substr(3), rest, state) ? std::max(0, OperationDigits(rest)) : 0;
            OperationOperations.push_back(operation);
            if (operation > 0) classOperations[state].push_back(operation);
        }
    }
    // A class state of one operation is that operation.
    for (std::size_t i = 0; i < classStates.size(); ++i) {
        // This has to wait until the whole text is read, because the "op_" members may follow the
        // states. If state 5 has only "op_5_021_Fill", its entry becomes 21; with two operations
        // it stays 0 and the answer is left to "OperationEnum".
        const auto found = classOperations.find(classStates[i]);
        if (classStates[i] >= 0 && found != classOperations.end() && found->second.size() == 1)
            StatusOperations[i] = found->second.front();
    }
}

std::int32_t TInstance::SentOperation(std::int32_t previous) const {
    if (!StatusOperations.empty() || !OperationOperations.empty()) {
        // Gives 0 for a missing or unplaced variable and for a value outside the table, so a value
        // that the text does not list never indexes past the end.
        const auto operationOf = [this](const char* name, const std::vector<std::int32_t>& map) {
            const TOnlineVariable* v = GetVarByName(name);
            if (v == nullptr || !v->IsPlaced()) return 0;
            const std::int32_t value = v->GetDINT();
            return value >= 0 && value < static_cast<std::int32_t>(map.size())
                       ? map[static_cast<std::size_t>(value)]
                       : 0;
        };
        // A state of several operations names the one it holds in OperationEnum.
        if (const std::int32_t operation = operationOf("OperationEnum", OperationOperations))
            return operation;
        if (const std::int32_t operation = operationOf("StatusEnum", StatusOperations))
            return operation;
        // Once either table has entries, the search by variable names below is not used, even if
        // neither enumeration gives an operation.
        return previous;
    }
    static constexpr char prefix[] = "Operation ";
    // sizeof counts the closing zero, so the length is 10, and "Operation 012" yields "012" and
    // thus 12. The loop does not stop at a hit, which lets the last true variable win.
    constexpr std::size_t prefixLength = sizeof(prefix) - 1;
    std::int32_t operation = previous;
    for (std::int32_t i = 0; i < Count(); ++i) {
        const TOnlineVariable* v = GetOnlineVariable(i);
        if (v->Name.compare(0, prefixLength, prefix) != 0 || v->StorageType == ioConstant ||
            v->DataType != dtBOOL || !v->IsPlaced() || !v->GetBOOL())
            continue;
        std::int32_t number = 0;
        // A name whose three characters are no number names no operation.
        if (TryStrToInt(v->Name.substr(prefixLength, 3), number)) operation = number;
    }
    return operation;
}

std::int32_t TInstance::AddOnline(std::unique_ptr<TOnlineVariable> variable) {
    // Both flags are set before each insertion, as Add places the variable by them; sorting by
    // size would break the order in which the text gives the variables of a section.
    InsertBySection = true;
    SortBySize = false;
    return Add(std::move(variable));
}

std::int32_t TInstance::AddMsr(const std::string& name, const std::string& address,
                               const std::string& initialValue, const std::string& comment,
                               const std::string& measurement, TStorageType storageType,
                               TDataType dataType, const std::string& typeName, std::int32_t varKey,
                               TMemberType memberType, std::unique_ptr<TMsrList> /*paramList*/) {
    // The online data file carries only variables of a known type: any
    // other type text is damage.
    if (dataType == dtNotSpecified)
        throw Exception(Format("the data type \"%s\" of \"%s\" is unknown", typeName, name));
    // A plain variable has no operation or process number, so -1 and ltNotSpecified fill the
    // places that AddMsrPVarOpVar gives its number and list type.
    return AddOnline(std::make_unique<TOnlineVariable>(name, address, initialValue, comment,
                                                       measurement, dataType, typeName, storageType,
                                                       varKey, memberType, -1, ltNotSpecified));
}

std::int32_t TInstance::AddMsrPVarOpVar(const std::string& name, const std::string& address,
                                        const std::string& initialValue, const std::string& comment,
                                        const std::string& measurement, TStorageType storageType,
                                        TListType listType, std::int32_t number,
                                        std::int32_t varKey) {
    // Operation and process variables are always BOOL.
    return AddOnline(std::make_unique<TOnlineVariable>(
        name, address, initialValue, comment, measurement, dtBOOL, strDataType[dtBOOL], storageType,
        varKey, etNotSpecified, number, listType));
}

TOnlineVariable* TInstance::GetOnlineVariable(std::int32_t index) const {
    return GetItemAs<TOnlineVariable>(index);
}

TOnlineVariable* TInstance::GetVarByName(const std::string& name) const {
    // The cast passes a null on, so callers have to test the result, as SentOperation does.
    return dynamic_cast<TOnlineVariable*>(GetMsrByName(name));
}

TOnlineVariable* TInstance::FindPVarOpVar(TListType listType, std::int32_t number) const {
    if (auto* v = dynamic_cast<TOnlineVariable*>(TMsrList::FindPVarOpVar(listType, number)))
        return v;
    // This path never returns null: the message is shown first, then the exception leaves the
    // method.
    MessageDlg(Format("The variable type of \"%s\"\n\rwith number %d not found.\n\r"
                      "May be it is \"Local Temporary\" declared.",
                      strListType[listType], number),
               mtError, mbOKOnly());
    throw Exception("The debugging process will be breaked.");
}

TProvider* TInstance::GetProvider(TProviderType providerType) const {
    return FProviderSlots[providerType];
}

void TInstance::SetProvider(TProviderType providerType, TProvider* provider) {
    // A filled slot can be neither replaced nor cleared here, and a second call does not insert
    // the instance again.
    if (FProviderSlots[providerType]) return;
    // The slot is filled before the provider is called, so GetProvider already returns it during
    // InsertInstance.
    FProviderSlots[providerType] = provider;
    if (provider) provider->InsertInstance(*this);
}

void TInstance::WriteInitialValues() {
    for (std::int32_t i = 0; i < Count(); ++i) GetOnlineVariable(i)->WriteInitialValue();
}

void TInstance::GetCurrentValues(TStringList& lines) const {
    for (std::int32_t i = 0; i < Count(); ++i) {
        const TOnlineVariable& v = *GetOnlineVariable(i);
        // Temporary variables get a line without reading a value. Constants are listed without a
        // place, and enumeration members are left out altogether.
        if (v.StorageType == ioLocalTemp) {
            lines.Add(Format("%20s = sorry, no access to temp variable", v.Name));
        } else if (v.StorageType != ioConstant) {
            lines.Add(
                Format("%20s = %5s  StorageType = %5s  DataTyp = %5s HWStartBit = %5d "
                       "BufferStartBit = %5d ",
                       v.Name, v.GetValue(), strStorageType[v.StorageType], v.GetDataTypeAsString(),
                       v.HWStartBit(), v.BufferStartBit()));
        } else if (v.DataType != dtEnum) {
            lines.Add(Format("%20s = %5s", v.Name, v.GetValue()));
        }
    }
}

// --- TInstanceList ---------------------------------------------------------------

std::int32_t TInstanceList::Add(std::unique_ptr<TInstance> instance) {
    // The list holds pointers, so an instance keeps its address when the vector grows, and
    // pointers from GetInstances stay valid as long as the list does.
    FInstances.push_back(std::move(instance));
    return Count() - 1;
}

TInstance* TInstanceList::GetInstances(std::int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
    return FInstances[static_cast<std::size_t>(index)].get();
}

TInstance* TInstanceList::FindNextByParentKey(std::int32_t& start, std::int32_t parentKey) const {
    // Repeated calls with the same start walk through all children: with ParentKeys 7, 2, 7 and
    // key 7, start goes from 0 to 1, then to 3, and the third call returns null. A negative start
    // counts as 0.
    for (std::int32_t i = std::max(start, 0); i < Count(); ++i)
        if (FInstances[static_cast<std::size_t>(i)]->ParentKey == parentKey) {
            start = i + 1;
            return FInstances[static_cast<std::size_t>(i)].get();
        }
    return nullptr;
}

TInstance* TInstanceList::GetParentByParentKey(std::int32_t key) const {
    for (const auto& instance : FInstances)
        if (instance->Key == key) return instance.get();
    return nullptr;
}

void TInstanceList::WriteInitialValues() {
    for (const auto& instance : FInstances) instance->WriteInitialValues();
}

}  // namespace zelk
