#pragma once
// The variables of a member: an operand (name, address, comment, data type,
// initial value) and the TMsr family that adds what the translator needs to
// place a variable (storage type, list type, key, member type, type name).
// One class per kind of variable: plain variables, operation and process
// variables of a PRAP net, enumeration types and their members, variables of
// function-block type with their parameters, and formal parameters of an
// instance. Every TMsr belongs to one TMsrList, which frees it.

#include "shared/domain_enums.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zelk {

class TMsrList;

// A parameter of a standard function block: its name, data type and
// direction.
struct TStdParam {
    const char* Name;
    TDataType DataType;
    TStorageType StorageType;
};

// The parameters of a standard function block that a variable of the data
// type is (TON, CTUD, the edge triggers), in their order; empty for every
// other data type.
std::span<const TStdParam> StandardBlockParams(TDataType dataType);
// Their names.
std::vector<std::string> StandardBlockParamNames(TDataType dataType);

class TOperand {
public:
    TOperand(const std::string& name, const std::string& address, const std::string& initialValue,
             const std::string& comment, TDataType dataType);
    virtual ~TOperand() = default;
    TOperand(const TOperand&) = delete;
    TOperand& operator=(const TOperand&) = delete;

    // The text of DataType.
    std::string GetDataTypeAsString() const;

    const std::string& InitialValue() const { return FInitialValue; }
    // Sets the initial value once: raises Exception when one is already set
    // (even the same one); the variable then keeps its value.
    void SetInitialValue(const std::string& value);

    // A variable held in a TMsrList must keep its Name while it is there, or
    // change it through TMsr::Copy: the list indexes its variables by name.
    std::string Name;
    std::string Comment;
    std::string Address;  // absolute address as declared, empty when none
    TDataType DataType;

protected:
    std::string FInitialValue;
};

class TMsr : public TOperand {
public:
    TMsr(const std::string& name, const std::string& address, const std::string& initialValue,
         const std::string& comment, const std::string& measurement, TDataType dataType,
         const std::string& typeName, TStorageType storageType, std::int32_t varKey,
         TMemberType memberType, std::int32_t number, TListType listType);
    ~TMsr() override;

    // The variable's line of the variable list text: ten comma text fields.
    virtual std::string GetCommaText() const;
    // A variable of function-block type (standard or derived).
    virtual bool IsFB() const;

    // DataType is one of dtTON..dtRF_Trig.
    bool GetIsStandardFB() const;
    // The data type's text differs from TypeName and the member type is
    // neither etNotSpecified nor etInstanceStructure.
    bool GetIsDerivedFB() const;
    // An instance of a structure (data type of the project).
    bool GetIsDDT() const;
    // Bits of the data type, -1 when unknown (dtTON depends on the project language).
    std::int32_t DataTypeSizeInBit() const;

    // Takes Measurement, StorageType, Name, DataType, Comment and Address of
    // the source; every other field keeps its value. A new name is told to
    // the list holding the variable (defined with the list, msr_list.cpp).
    void Copy(const TMsr& source);

    // Cuts the leading "DB..." part (up to the first ".") off rest and gives
    // its number; -1 and rest unchanged when rest does not begin with "DB".
    // Raises Exception when the part holds no number.
    std::int32_t DBAddressPart(std::string& rest) const;
    // Data block, byte and bit of a data-block address (each -1 when
    // absent); true when the address names a data block.
    bool DBAddressValues(std::int32_t& db, std::int32_t& byte, std::int32_t& bit) const;

    std::int32_t Number;  // operation or process number, -1 for other variables
    TListType ListType;
    std::string Measurement;
    TStorageType StorageType;
    // Key within its list; must not change while the variable is in a list.
    std::int32_t VarKey;
    TMemberType MemberType;
    std::string TypeName;

private:
    friend class TMsrList;
    TMsrList* FOwnerList = nullptr;  // the list holding the variable, not owned
};

// An operation or process variable of a PRAP net: always BOOL.
class TMsrPVarOpVar : public TMsr {
public:
    TMsrPVarOpVar(const std::string& name, const std::string& address,
                  const std::string& initialValue, const std::string& comment,
                  const std::string& measurement, TStorageType storageType, TListType listType,
                  std::int32_t number, std::int32_t varKey);
};

// An enumeration type declared in the list.
class TMsrEnum : public TMsr {
public:
    TMsrEnum(const std::string& name, const std::string& initialValue, const std::string& typeName,
             TStorageType storageType, std::int32_t varKey);
    bool IsFB() const override { return false; }
};

// A member of an enumeration type; always a constant.
class TMsrEnumMember : public TMsr {
public:
    TMsrEnumMember(const std::string& name, const std::string& comment, std::int32_t enumVarKey,
                   std::int32_t varKey);
    bool IsFB() const override { return false; }

    std::int32_t EnumVarKey;  // VarKey of its TMsrEnum
};

class TMsrFunctionBlock;

// A parameter of a variable of function-block type, named
// "<instance>.<parameter>".
class TMsrParam : public TMsr {
public:
    TMsrParam(TMsrFunctionBlock* owner, const std::string& instanceName,
              const std::string& paramName, const std::string& address, TDataType dataType,
              TStorageType storageType, std::int32_t varKey);

    std::string ParamName;
    TMsrFunctionBlock* Owner;  // not owned
};

// A variable of function-block type: a standard block (dtTON, dtCTUD,
// dtR_Trig, dtF_Trig, dtRF_Trig) or a derived function block, with its
// parameter variables.
class TMsrFunctionBlock : public TMsr {
public:
    // Takes over paramList when given, else creates an empty parameter list.
    // A standard block then gets its parameters in their fixed order. The
    // members that work on the list are defined with it (msr_list.cpp).
    TMsrFunctionBlock(const std::string& name, const std::string& address,
                      const std::string& comment, TDataType dataType, const std::string& typeName,
                      TStorageType storageType, std::int32_t varKey, TMemberType memberType,
                      const std::string& description, bool caseSensitive,
                      std::unique_ptr<TMsrList> paramList);
    ~TMsrFunctionBlock() override;

    std::int32_t Count() const;
    // The parameter at a list position: EListError outside the list,
    // EInvalidCast when the entry there is no TMsrParam.
    TMsrParam* GetParams(std::int32_t index) const;
    // The first parameter with this ParamName (case-sensitive); raises
    // Exception when there is none.
    TMsrParam* GetParamByName(const std::string& name) const;

    std::unique_ptr<TMsrList> Params;  // owned
};

// A formal parameter of an instance and the actual bound to it.
class TFormalParam : public TMsr {
public:
    // Given with actualVarKey when the actual is named by text in actualName.
    static constexpr std::int32_t ActualByName = -2;

    TFormalParam(const std::string& name, std::int32_t varKey, TDataType dataType,
                 const std::string& typeName, std::int32_t actualVarKey,
                 std::int32_t actualSourceKey, TStorageType storageType,
                 const std::string& actualName);

    std::int32_t ActualVarKey;
    std::int32_t ActualSourceKey;  // the member the actual comes from
    std::string ActualName;        // "<member>.<variable>" or empty
};

}  // namespace zelk
