#pragma once
// What a TDBMsrList reads once and looks up by name or key afterwards; shared
// by the units of the list.

#include "projectdb/stores/instance_store.h"
#include "projectdb/stores/variable_store.h"
#include "projectdb/work_query.h"
#include "shared/domain_enums.h"
#include "shared/mapped_ini_file.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zelk {

// A formula object: its text, the keys of its operands in parameter order (0
// for one not assigned) and the function of the variable that owns it
// (fcNotSpecified when several do).
struct TMsrFormulaObject {
    std::string Text;
    std::vector<std::int32_t> Operands;
    TFormulaType Function = fcNotSpecified;
};

struct TDBMsrListLookups {
    struct TStructureType {
        std::int32_t Key;
        std::string Name;
        std::string Definitions;  // the LANGUAGEDEFINITIONS text
        std::unique_ptr<TMappedIniFile> Ini;
        bool Completed = false;
    };
    struct TNamedMember {
        std::int32_t Key;
        TMemberType Type;
        std::string Name;
    };
    struct TAccess {
        std::string Name;
        std::string DataType;
    };

    // Structure types in the database's order; the positions of each name.
    std::optional<std::vector<TStructureType>> Structures;
    std::unordered_map<std::string, std::vector<std::size_t>> StructuresByName;
    // The stored DECLARATION of the first function of each name.
    std::optional<std::unordered_map<std::string, std::string>> FunctionDeclarations;
    // Type members of DerivedTypeKinds in key order; the first of each name.
    std::optional<std::vector<TNamedMember>> Types;
    std::unordered_map<std::string, std::size_t> TypeByName;
    // The first instance-like member of each name.
    std::optional<std::unordered_map<std::string, TNamedMember>> Instances;

    std::unordered_map<std::int32_t, TAccess> AccessOfVariable;
    std::unordered_map<std::int32_t, std::int32_t> MemberOfVariable;
    std::unordered_map<std::int32_t, std::string> MemberNames;
    std::unordered_map<std::int32_t, std::vector<TFormalParameter>> FormalParameters;
    std::unordered_map<std::int32_t, std::vector<TVariableRow>> Variables;
    // The formula objects read, by formula key, and the members whose
    // formulas are all among them.
    std::unordered_map<std::int32_t, TMsrFormulaObject> Formulas;
    std::unordered_set<std::int32_t> FormulasReadOf;

    // For the counter check: the functions (VarFunction as stored) of the
    // member's variables that own each formula, in the member's order.
    std::optional<std::unordered_map<std::int32_t, std::vector<std::string>>> OwnerFunctions;
};

}  // namespace zelk
