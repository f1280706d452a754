/*
 * Builds the dictionary of a member's instances, function calls and resources, together with their
 * parameter bindings and the tasks they run in. The work happens in the constructors: the
 * dictionary reads the children, and each entry it creates reads its own bindings, so both are
 * complete once constructed. For each child the loop settles the letter case, fetches the type
 * row, adds the entry and then deals with counts and tasks. A missing type or task raises an
 * exception, which ends the construction of the dictionary. Caches that live for one read keep
 * names, structure types and case settings from being fetched again.
 */
#include "projectbuild/db_instances.h"

#include "projectdb/db_zelk_data.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zelk {

namespace {

// The value a missing language entry reads as.
constexpr char NoEntry[] = "x";

// A child of another kind is passed over completely: no entry, no type lookup and no task of its
// own.
bool IsTakenChild(TMemberType type) {
    switch (type) {
    case etInstanceFB:
    case etInstanceProgram:
    case etResource:
    case etInstanceStructure:
    case etCallFunction: return true;
    default: return false;
    }
}

// The data type a structure type's definitions give: a structure the type
// of its entry in the section, an array, a string or an enumeration;
// nothing when the text names none of them.
std::optional<TDataType> StructureKind(const std::string& definitions,
                                       const std::string& section) {
    // The type words are searched in the whole text, not just in the current language's section,
    // and the first match in this order decides. A text that holds both the structure and the
    // array word therefore counts as a structure.
    if (definitions.find(strDataType[dtStruct]) != std::string::npos) {
        TStringList lines;
        lines.SetText(definitions);
        // A structure without an entry in this section still gives a value, namely what
        // Str2DataType makes of "x", and the caller ends its search with it.
        return Str2DataType(TMappedIniFile(lines).ReadString(section, strDataType[dtStruct],
                                                             NoEntry));
    }
    if (definitions.find(strDataType[dtArray]) != std::string::npos) return dtArray;
    if (definitions.find(strDataType[dtString]) != std::string::npos) return dtString;
    if (definitions.find(strDataType[dtEnum]) != std::string::npos) return dtEnum;
    return std::nullopt;
}

}  // namespace

// --- TDBInstanceEntry -----------------------------------------------------------

TDBInstanceEntry::TDBInstanceEntry(std::int32_t instanceKey, std::int32_t typeKey,
                                   std::int32_t taskKey, const std::string& instanceName,
                                   const std::string& typeName,
                                   const std::string& instanceDefinitions,
                                   const std::string& typeDefinitions, TDBZelkData& database,
                                   TMemberType memberType, std::int32_t sortNumber,
                                   const std::string& description, bool insertBySection,
                                   bool sortBySize, bool caseSensitive)
    : TInstanceEntry(instanceName, typeName, instanceDefinitions, typeDefinitions, typeKey,
                     instanceKey, taskKey, memberType, sortNumber, description, insertBySection,
                     sortBySize, caseSensitive),
      FDatabase(database), FTypeKey(typeKey) {
    // Must come after the initialisers: the read uses FDatabase and FTypeKey and adds parameters
    // to the finished base object.
    ReadAllParamsFromDB(memberType);
}

void TDBInstanceEntry::ReadAllParamsFromDB(TMemberType memberType) {
    ReadParamByListTypFromDB(memberType);
}

void TDBInstanceEntry::ReadParamByListTypFromDB(TMemberType) {
    const std::vector<TInstanceBinding> bindings = FDatabase.Instances().ParameterExists(MemberKey);
    const std::string section = LanguageShortCut(Globals().ProjectLanguage);
    // Read when a binding first needs them: the structure types by name,
    // and the names of the members that actual variables belong to.
    std::optional<std::unordered_map<std::string, std::vector<std::string>>> structures;
    // Several bindings may point into one member; its name is read for the first of them and
    // reused for the others.
    std::unordered_map<std::int32_t, std::string> memberNames;

    for (const TInstanceBinding& binding : bindings) {
        const std::int32_t sourceKey = binding.ActualSourceKey;
        if (sourceKey != FTypeKey) continue;

        // No member, or a key below 1, means that the actual variable is given by its own key and
        // needs no text.
        const std::int32_t actualMember = binding.LocalInstanceMemberID.value_or(-1);
        std::string actualText;
        std::int32_t actualKey = binding.ActualVariableID;
        if (actualMember >= 1) {
            auto named = memberNames.find(actualMember);
            if (named == memberNames.end()) {
                std::string name;
                FDatabase.Members().GetMemberNameByIndx(actualMember, name);
                named = memberNames.emplace(actualMember, name).first;
            }
            // For a variable "Run" in a member named "Pump" this gives "Pump.Run".
            actualText = named->second + "." + binding.ActualVariable;
            actualKey = TFormalParam::ActualByName;
        }

        const std::string& typeText = binding.DataType;
        TDataType dataType = Str2DataType(typeText);
        // Elementary types are settled by their name alone, so the structure types are not read
        // until a binding has a type that is not elementary.
        if (dataType == dtNotSpecified) {
            if (!structures) {
                // Structure types may share a name, so each name keeps all its definitions in the
                // order read; the first that yields a kind is taken below.
                structures.emplace();
                for (TMemberRecord& type :
                     FDatabase.Members().GetMembersByType({etTypeStructure}))
                    (*structures)[type.Name].push_back(std::move(type.LanguageDefinitions));
            }
            if (const auto found = structures->find(typeText); found != structures->end())
                for (const std::string& definitions : found->second)
                    if (const auto kind = StructureKind(definitions, section)) {
                        dataType = *kind;
                        break;
                    }
        }

        // The type's text goes along with the resolved kind, so the name of a derived type is not
        // lost when dataType says just array or structure.
        Add(std::make_unique<TFormalParam>(
            binding.FormalVariable, binding.FormalVariableID, dataType, typeText, actualKey,
            sourceKey, str2StorageType(binding.FormalUsage), actualText));
    }
}

// --- TDBInstancesDict -----------------------------------------------------------

TDBInstancesDict::TDBInstancesDict(std::int32_t parentKey, TDBZelkData& database,
                                   std::int32_t parentPos)
    : FParentKey(parentKey), FDatabase(database), FParentPos(parentPos) {
    ReadAllInstancesFromDB();
}

void TDBInstancesDict::ReadAllInstancesFromDB() {
    // The letter-case setting of each resource met.
    std::unordered_map<std::int32_t, bool> caseSettings;
    const std::vector<TMemberRecord> children =
        FDatabase.Members().GetMemberDefinitionsByParentIndex(FParentKey);
    // Whether the parent is a program type, read when a block instance asks.
    std::optional<bool> programType;
    // The parent's row is read once at most, and the answer is kept for the remaining children. A
    // parent that is not found counts as not being a program type.
    const auto inProgramType = [&] {
        if (!programType) {
            const std::optional<TMemberRecord> parent =
                FDatabase.Members().GetMemberDefinitionsByIndex(FParentKey);
            programType = parent && parent->Type() == etTypeProgram;
        }
        return *programType;
    };

    for (const TMemberRecord& child : children) {
        const TMemberType memberType = child.Type();
        if (!IsTakenChild(memberType)) continue;
        const std::string& name = child.Name;

        // The letter case follows the options of the child's own resource;
        // a resource that is missing or says nothing leaves it off.
        const std::int32_t resourceKey = child.ResourceKey;
        // Children of the same resource share one setting, so its options are read and parsed once
        // per dictionary.
        auto caseSensitive = caseSettings.find(resourceKey);
        if (caseSensitive == caseSettings.end()) {
            bool on = false;
            const std::optional<TResourceRow> resource =
                FDatabase.Members().GetResourceQuery(resourceKey);
            if (resource) {
                TStringList lines;
                lines.SetText(resource->Project);
                // The setting is on when the entry equals strON exactly; a missing entry reads as
                // strOFF.
                on = TMappedIniFile(lines).ReadString(strDebugger, strCaseSensitive, strOFF) ==
                     strON;
            }
            caseSensitive = caseSettings.emplace(resourceKey, on).first;
        }

        const std::int32_t typeKey = child.TypeKey;
        // Resources and function calls pass through here as well, so each child taken needs a type
        // row.
        const std::optional<TMemberRecord> type =
            FDatabase.Members().GetMemberDefinitionsByIndex(typeKey);
        if (!type)
            throw Exception(Format("The type (key %d) of the instance \"%s\" is not in the "
                                   "project.",
                                   typeKey, name));
        const std::string& typeName = type->Name;

        const std::int32_t taskKey = child.Task;
        // The sort number is relative to the parent: a child at position 13 below a parent at
        // position 10 gets 3.
        Add(std::make_unique<TDBInstanceEntry>(
            child.Key, typeKey, taskKey, name, typeName, child.LanguageDefinitions,
            type->LanguageDefinitions, FDatabase, memberType, child.VerticalPos - FParentPos,
            child.Description, true, false, caseSensitive->second));

        // The kind is tested first, so a member without function-block instances does not cost a
        // read of the parent's row.
        if (memberType == etInstanceFB && inProgramType()) {
            // The list belongs to the global settings, not to this dictionary, so the counts add
            // up over the dictionaries read while it is there.
            if (TStringList* counts = Globals().DDT_Inst) {
                // Pairs of lines: the name, then its count.
                int at = -1;
                // Steps from name to name, so that a count is not mistaken for a type name; a last
                // line without a partner is not looked at.
                for (int i = 0; i + 1 < counts->Count(); i += 2)
                    if ((*counts)[i] == typeName) {
                        at = i;
                        break;
                    }
                if (at < 0) {
                    counts->Add(typeName);
                    counts->Add("1");
                } else {
                    // With the lines "A" and "2", another instance of A turns the second into "3".
                    // A count that is not a number is taken as 0 and becomes 1.
                    counts->SetStrings(at + 1, IntToStr(StrToIntDef((*counts)[at + 1], 0) + 1));
                }
            }
        }

        // A key below 1 stands for no task.
        if (taskKey >= 1) AddTask(taskKey);

        // A program instance also runs the tasks of the instances inside its
        // program type.
        if (memberType == etInstanceProgram) {
            // Looks one level down and takes the task of any child there, whatever its kind;
            // IsTakenChild is not asked. Tasks deeper in the tree are not collected here.
            for (const TMemberRecord& inner :
                 FDatabase.Members().GetMemberDefinitionsByParentIndex(typeKey))
                if (inner.Task >= 1) AddTask(inner.Task);
        }
    }
}

void TDBInstancesDict::AddTask(std::int32_t taskKey) {
    // Several instances may run in one task; testing first saves the row read and keeps the task
    // from being added twice.
    if (TaskDict->GetItemByKey(taskKey)) return;
    const std::optional<TMemberRecord> task =
        FDatabase.Members().GetMemberDefinitionsByIndex(taskKey);
    if (!task)
        throw Exception(Format("The task (key %d) is not in the project.", taskKey));
    TaskDict->Add(std::make_unique<TTaskEntry>(taskKey, task->TypeKey, task->Name, task->Type(),
                                               task->Description, task->LanguageDefinitions));
}

}  // namespace zelk
