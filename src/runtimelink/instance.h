#pragma once
// TInstance: one instance of an online resource (the resource itself, a
// program, a function-block or a structure instance), read from the online
// data file. Its variables are TOnlineVariable objects; its provider slots
// name the providers that hold them, one per kind of controller area.
// TInstanceList: the instances of a resource in creation order.

#include "runtimelink/online_variable.h"
#include "runtimelink/online_variables.h"
#include "shared/exception.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "onlinefile/online_file.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

class TProvider;

// A variable list text that cannot be read; names the instance.
class EVariableListError : public Exception {
public:
    using Exception::Exception;
};

class TInstance : public TMsrList {
public:
    // Loads the variables from the variable list text; a malformed text
    // raises an error naming the instance.
    TInstance(const std::string& name, TContainerType containerType, std::int32_t parentKey,
              std::int32_t key, const TStringList& structureList, const TStringList& variableList,
              TMemberType memberType);

    // Both create a TOnlineVariable (no provider, no place yet). The
    // variable list text may come in any order: a variable goes to the end
    // of its storage section, so that the sections stay whole.
    std::int32_t AddMsr(const std::string& name, const std::string& address,
                        const std::string& initialValue, const std::string& comment,
                        const std::string& measurement, TStorageType storageType,
                        TDataType dataType, const std::string& typeName, std::int32_t varKey,
                        TMemberType memberType,
                        std::unique_ptr<TMsrList> paramList = nullptr) override;
    std::int32_t AddMsrPVarOpVar(const std::string& name, const std::string& address,
                                 const std::string& initialValue, const std::string& comment,
                                 const std::string& measurement, TStorageType storageType,
                                 TListType listType, std::int32_t number,
                                 std::int32_t varKey) override;

    TOnlineVariable* GetOnlineVariable(std::int32_t index) const;
    // The variable with the name, null when none.
    TOnlineVariable* GetVarByName(const std::string& name) const;
    // The operation or process variable of the number; when there is none
    // the user is told and the debugging stops with an exception.
    TOnlineVariable* FindPVarOpVar(TListType listType, std::int32_t number) const;

    TProvider* GetProvider(TProviderType providerType) const;
    // Fills an empty slot and inserts the instance into the provider; an
    // occupied slot keeps its provider.
    void SetProvider(TProviderType providerType, TProvider* provider);
    void SetSizeInBit(std::int32_t bits) { SizeInBit = bits; }
    void SetActiveOperation(std::int32_t operation) { ActiveOperation = operation; }

    // The operation the instance's values show as the one the controller
    // is in; previous when they show none. The C and C++ code keeps it in
    // the enumerations "StatusEnum" and "OperationEnum" (an operation of a
    // state that holds several operations in the latter); the STEP 7 and
    // Structured Text code in its status and operation variables, which
    // the online model names "Operation " and three digits: the last of
    // them that is true counts.
    std::int32_t SentOperation(std::int32_t previous) const;

    // Writes the initial value of every variable in list order.
    void WriteInitialValues();
    // One line per variable: name, value and place.
    void GetCurrentValues(TStringList& lines) const;

    // Key of the member that holds the instance.
    std::int32_t ParentKey;
    // The instance's type key; children name it as their ParentKey.
    std::int32_t Key;
    TContainerType ContainerType;
    // Bits the instance occupies in its window (programs, resource) or in
    // its local data (function blocks).
    std::int32_t SizeInBit = 0;
    // Start of the instance's local data inside its local data provider.
    std::int32_t LocalStartBit = 0;
    // Largest alignment in bits of its variables.
    std::int32_t Alignment = 0;
    // Sizes of the input, output and memory parts of its window.
    std::int32_t InSizeInBit = 0;
    std::int32_t OutSizeInBit = 0;
    std::int32_t MemSizeInBit = 0;
    // The operation shown as active, and the one the next refresh with the
    // live display off makes active (set by the windows).
    std::int32_t ActiveOperation = 0;
    std::int32_t TargetOperation = 0;
    // The instance has a floating net window (set by the windows).
    bool MultiDebug = false;
    // The function-block type's net structure lines; empty for the others.
    TStringList fStructureList;
    // The operation each value of "StatusEnum" and of "OperationEnum"
    // stands for, taken from the members of the two enumerations in the
    // variable list text (their names carry the state's and the
    // operation's numbers, their order is their value); 0 for a value that
    // stands for no single operation. Empty when the text holds no such
    // enumeration.
    std::vector<std::int32_t> StatusOperations;
    std::vector<std::int32_t> OperationOperations;

protected:
    // For links whose AddMsr decides what is added: the subclass loads the
    // variables with LoadVariables once it is constructed.
    TInstance(const std::string& name, TContainerType containerType, std::int32_t parentKey,
              std::int32_t key, const TStringList& structureList, TMemberType memberType);
    // Loads the variables from the variable list text; a malformed text
    // raises an error naming the instance, a link's refusal (EHWLink)
    // passes as it is.
    void LoadVariables(const TStringList& variableList);

private:
    std::int32_t AddOnline(std::unique_ptr<TOnlineVariable> variable);
    // Fills StatusOperations and OperationOperations from the text.
    void ReadOperationEnumerations(const TStringList& variableList);

    std::array<TProvider*, ProviderTypeCount> FProviderSlots{};  // not owned
};

// The instances of a resource in creation order; owning.
class TInstanceList {
public:
    std::int32_t Add(std::unique_ptr<TInstance> instance);
    TInstance* GetInstances(std::int32_t index) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(FInstances.size()); }
    // The first instance at or after start whose ParentKey is parentKey;
    // start is then one past it. Null (start unchanged) when none.
    TInstance* FindNextByParentKey(std::int32_t& start, std::int32_t parentKey) const;
    // The first instance whose Key is key, null when none.
    TInstance* GetParentByParentKey(std::int32_t key) const;
    // The initial values of every instance in list order.
    void WriteInitialValues();

private:
    std::vector<std::unique_ptr<TInstance>> FInstances;
};

}  // namespace zelk
