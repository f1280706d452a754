#include "runtimelink/instance.h"

#include "runtimelink/provider.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/user_interaction.h"

#include <algorithm>

namespace zelk {

// --- TInstance -------------------------------------------------------------------

TInstance::TInstance(const std::string& name, TContainerType containerType, std::int32_t parentKey,
                     std::int32_t key, const TStringList& structureList,
                     const TStringList& variableList, TMemberType memberType)
    : TInstance(name, containerType, parentKey, key, structureList, memberType) {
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
        LoadFromVarList(variableList);
    } catch (const EHWLink&) {
        throw;
    } catch (const Exception& e) {
        throw Exception(
            Format("The variables of \"%s\" cannot be read: %s", MemberName, e.Message()));
    }
}

std::int32_t TInstance::AddOnline(std::unique_ptr<TOnlineVariable> variable) {
    InsertBySection = true;
    SortBySize = false;
    return Add(std::move(variable));
}

std::int32_t TInstance::AddMsr(const std::string& name, const std::string& address,
                               const std::string& initialValue, const std::string& comment,
                               const std::string& measurement, TStorageType storageType,
                               TDataType dataType, const std::string& typeName, std::int32_t varKey,
                               TMemberType memberType, std::unique_ptr<TMsrList> /*paramList*/) {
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
    return dynamic_cast<TOnlineVariable*>(GetMsrByName(name));
}

TOnlineVariable* TInstance::FindPVarOpVar(TListType listType, std::int32_t number) const {
    if (auto* v = dynamic_cast<TOnlineVariable*>(TMsrList::FindPVarOpVar(listType, number)))
        return v;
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
    if (FProviderSlots[providerType]) return;
    FProviderSlots[providerType] = provider;
    if (provider) provider->InsertInstance(*this);
}

void TInstance::WriteInitialValues() {
    for (std::int32_t i = 0; i < Count(); ++i) GetOnlineVariable(i)->WriteInitialValue();
}

void TInstance::GetCurrentValues(TStringList& lines) const {
    for (std::int32_t i = 0; i < Count(); ++i) {
        const TOnlineVariable& v = *GetOnlineVariable(i);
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
    FInstances.push_back(std::move(instance));
    return Count() - 1;
}

TInstance* TInstanceList::GetInstances(std::int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
    return FInstances[static_cast<std::size_t>(index)].get();
}

TInstance* TInstanceList::FindNextByParentKey(std::int32_t& start, std::int32_t parentKey) const {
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
