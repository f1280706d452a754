#pragma once
// TMsrList: the variable list of one member or instance. It owns the
// variables (TMsr family) keyed by VarKey, keeps them in one section per
// storage type, holds the member's language definitions, hands out keys for
// generated variables, carries the pre- and post-statements of the member's
// formulas, and writes and reads the variable list text that travels in the
// online data file.
//
// List order is what positions see; First/Next walk in key order. Beside the
// list the dictionary's key index and a name index make look-ups by key and
// by name independent of the list's length.

#include "shared/dictionary.h"
#include "shared/domain_enums.h"
#include "shared/integer_list.h"
#include "shared/mapped_ini_file.h"
#include "statemachine/ari_node.h"
#include "statemachine/operand.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelk {

class TStringList;

class TMsrList : public TDictionary<TMsr> {
public:
    // First key handed out by GetNextLocalVarKey is the one after this.
    static constexpr std::int32_t FirstLocalVarKey = 1000000000;

    TMsrList(const std::string& memberName, const std::string& languageDefinitions,
             TMemberType memberType, const std::string& description, bool insertBySection,
             bool sortBySize, bool caseSensitive);
    ~TMsrList() override;

    std::int32_t GetKeyOfEntry(const TMsr& entry) const override { return entry.VarKey; }

    // --- Adding -------------------------------------------------------------
    // Adds the variable and gives its list position: into its storage
    // section with InsertBySection (by bit size with SortBySize), else at the
    // end. Raises Exception for storage type ioNotSpecified and EListError for
    // a key already present; the variable is then freed.
    std::int32_t Add(std::unique_ptr<TMsr> msr);
    // Inserts at a list position (0..Count) and counts it in its section.
    void Insert(std::int32_t position, std::unique_ptr<TMsr> msr);
    // Adds a TMsrEnumMember (always a constant; storageType is not used).
    virtual std::int32_t AddEnumMember(const std::string& name, const std::string& comment,
                                       std::int32_t enumVarKey, TStorageType storageType,
                                       std::int32_t varKey);
    virtual std::int32_t AddEnum(const std::string& name, const std::string& initialValue,
                                 const std::string& typeName, const std::string& unusedText,
                                 TStorageType storageType, std::int32_t unusedNumber,
                                 std::int32_t varKey);
    // A TMsrFunctionBlock for standard blocks and derived types (taking over
    // paramList; initial value and measurement dropped), else a plain TMsr.
    virtual std::int32_t AddMsr(const std::string& name, const std::string& address,
                                const std::string& initialValue, const std::string& comment,
                                const std::string& measurement, TStorageType storageType,
                                TDataType dataType, const std::string& typeName,
                                std::int32_t varKey, TMemberType memberType,
                                std::unique_ptr<TMsrList> paramList = nullptr);
    virtual std::int32_t AddMsrPVarOpVar(const std::string& name, const std::string& address,
                                         const std::string& initialValue,
                                         const std::string& comment,
                                         const std::string& measurement,
                                         TStorageType storageType, TListType listType,
                                         std::int32_t number, std::int32_t varKey);
    // The next key for a generated variable: 1000000001, 1000000002, ...
    std::int32_t GetNextLocalVarKey() { return ++LocalVarKey; }

    // Position where Add would insert the variable.
    std::int32_t GetPosNext(const TMsr& msr) const;
    // Counts n more variables of the storage type in the section bounds.
    void IncEndSec(TStorageType storageType, std::int32_t n);

    // --- Removing ----------------------------------------------------------
    // These keep the sections and the variables' link to the list right;
    // add and remove through TMsrList, not through a TDictionary<TMsr>&.
    // Frees every variable and resets the section bounds; LocalVarKey stays.
    void Clear();
    // Removes the variable at a list position from the list and its section.
    std::unique_ptr<TMsr> Extract(std::int32_t position);
    void Delete(std::int32_t position) { Extract(position); }

    // --- Finding ------------------------------------------------------------
    TMsr* GetMsr(std::int32_t position) const { return Items(position); }
    // Raises EVarKeyNotFound when the key is absent.
    TMsr* GetMsrByVarKey(std::int32_t key) const;
    // As above, telling the user first (error box, OK and Help) that the
    // formal parameter has no actual one.
    TMsr* GetMsrByVarKey(std::int32_t key, const std::string& memberName,
                         const std::string& formalParamName) const;
    // The first variable in list order with the name (upper-cased unless
    // CaseSensitive); null when none.
    TMsr* GetMsrByName(const std::string& name) const;
    // VarKey of the first variable with the number and list type, else the number.
    std::int32_t GetVarKey(std::int32_t number, TListType listType) const;
    TMsr* FindPVarOpVar(TListType listType, std::int32_t number) const;
    // Appends name and number (two lines) of every variable of the list type.
    void FindPVarOpVarAsList(TListType listType, TStringList& lines) const;
    std::int32_t GetZeitgliederCount() const;
    std::int32_t GetPVarCount() const;
    bool HasVariablesByDataType(TDataType dataType) const;
    bool HasVariablesByStorageType(TStorageType storageType) const;
    std::int32_t GetStartSec(TStorageType storageType) const;
    // Last position of the section (SectionEnd - 1).
    std::int32_t GetEndSec(TStorageType storageType) const;
    // Var keys of the enumeration types, one per type name.
    std::unique_ptr<TIntegerList> GetEnumTypes() const;
    // List positions of the enumeration types, one per name.
    std::unique_ptr<TIntegerList> GetEnumVarKey() const;
    // Var keys of the members of one enumeration type.
    std::unique_ptr<TIntegerList> GetEnumMembers(std::int32_t enumVarKey) const;

    // --- Statements ---------------------------------------------------------
    // Parses a formula of the member (its variables named by varKeys, in the
    // order they occur) and appends its statements to the target; literals
    // and array elements it meets become variables of this list. Parse
    // errors pass to the caller. Built with the parser (formula_parser.cpp).
    void AddToStatementList(const std::string& formula, TIntegerList& varKeys,
                            TStatementList& target);
    void AddToPreStatementList(const std::string& formula, TIntegerList& varKeys) {
        AddToStatementList(formula, varKeys, *PreStatements);
    }
    void AddToPostStatementList(const std::string& formula, TIntegerList& varKeys) {
        AddToStatementList(formula, varKeys, *PostStatements);
    }

    // --- Text ---------------------------------------------------------------
    // The variable list text: "variables count: n" and one line per variable
    // carried by the online data file, every line ending with CR LF.
    std::string GetCommaText() const;
    // Whether that text holds the variable: no temporaries, no parts of
    // other variables ("a.b"), only elementary types and standard blocks.
    static bool CarriedOnline(const TMsr& msr);
    // Rebuilds the list from a variable list text; every variable is appended
    // and InsertBySection and SortBySize stay false. Raises Exception naming
    // the line for a line with fewer than ten fields or a key or number that
    // is no integer; the variables read before it stay in the list.
    virtual void LoadFromVarList(const TStringList& lines);

    std::unique_ptr<TMappedIniFile> LanguageDefinitions;
    std::array<std::int32_t, ioExternal + 1> SectionStart{};
    std::array<std::int32_t, ioExternal + 1> SectionEnd{};  // exclusive
    std::string MemberName;
    std::unique_ptr<TStatementList> PreStatements;
    std::unique_ptr<TStatementList> PostStatements;
    TMemberType MemberType;
    std::string Description;
    std::int32_t LocalVarKey = FirstLocalVarKey;
    bool CaseSensitive;
    bool InsertBySection;
    bool SortBySize;

private:
    friend class TMsr;
    void Indexed(TMsr& msr);
    // Called by TMsr::Copy when a variable of this list was renamed.
    void NameChanged(TMsr& msr);

    // Upper-cased name -> keys of the variables once added under it. Stale
    // keys (renamed or removed variables) are filtered on look-up.
    std::unordered_map<std::string, std::vector<std::int32_t>> FNameIndex;
};

}  // namespace zelk
