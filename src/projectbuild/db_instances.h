#pragma once
// The instances a member contains and the tasks they run in, read from the
// project database: the function-block, program and structure instances,
// the function calls and the resource placed below the member in the
// project tree, each with the bindings of its formal parameters to actual
// variables. The database compiler reads one dictionary for every PRAP
// function-block type, program type and resource it translates and hands it
// to the translator.
//
// Every child stands on its own: its letter-case setting comes from its own
// resource's options (off when they say nothing), and a binding whose
// actual data type is not known is dtNotSpecified; nothing carries over
// from the child or binding read before.

#include "statemachine/instances.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

class TDBZelkData;

// One instance with the bindings of its formal parameters, read when it is
// created.
class TDBInstanceEntry : public TInstanceEntry {
public:
    // The flags are handed to the TInstanceEntry as they are; the dictionary
    // passes true, false and the instance's letter-case setting.
    TDBInstanceEntry(std::int32_t instanceKey, std::int32_t typeKey, std::int32_t taskKey,
                     const std::string& instanceName, const std::string& typeName,
                     const std::string& instanceDefinitions,
                     const std::string& typeDefinitions, TDBZelkData& database,
                     TMemberType memberType, std::int32_t sortNumber,
                     const std::string& description, bool insertBySection, bool sortBySize,
                     bool caseSensitive);

    void ReadAllParamsFromDB(TMemberType memberType);
    // The instance's bindings in the database's order: one TFormalParam per
    // binding made for its type (the others are left from an earlier type).
    // A binding to a variable of the member itself carries that variable's
    // key; one to a variable of another member the text "member.variable"
    // and the key TFormalParam::ActualByName.
    void ReadParamByListTypFromDB(TMemberType memberType);

private:
    TDBZelkData& FDatabase;
    std::int32_t FTypeKey;
};

// The children of a member in their project-tree order and the tasks they
// run in, for program instances also the tasks of the instances inside
// their program types.
class TDBInstancesDict : public TInstancesDict {
public:
    // Reads at once (ReadAllInstancesFromDB); parentPos, the parent's
    // VerticalPos, is subtracted from each child's to give its sort number.
    TDBInstancesDict(std::int32_t parentKey, TDBZelkData& database, std::int32_t parentPos);

    // Takes every function-block, program and structure instance, function
    // call and resource below the parent. For function-block instances in a
    // program type it counts the type names in the build's DDT_Inst list
    // (pairs of lines: the type name, its count), when the build provides
    // one. A type or task that is not in the database raises Exception.
    void ReadAllInstancesFromDB();

private:
    // Adds the task of the key unless the dictionary holds it already.
    void AddTask(std::int32_t taskKey);

    std::int32_t FParentKey;
    TDBZelkData& FDatabase;
    std::int32_t FParentPos;
};

}  // namespace zelk
