/*
 * Checks one resource of a project for inconsistencies and reports them through OnMessage. A
 * TCheckRun goes through a fixed chain of checks in which earlier steps fill the member, instance,
 * program and parameter lists that later ones read. Progress lines are sent while the checks run,
 * whereas findings are collected and sent at the end, followed by their totals. The run also
 * writes to the database: it deletes rows and corrects access counters before or while it looks at
 * them. ShowMessageDetail acts on two of the finding codes later, listing double outputs or
 * deleting double instances from a fresh query.
 */
#include "manager/project_check.h"

#include "manager/build_refusals.h"

#include "manager/run_then_finish.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/mapped_ini_file.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace zelk {

// --- Findings ----------------------------------------------------------------------

std::string TErrorInfo::DisplayText() const {
    return "[" + UpperCase(strProjectMsgFlags[Kind]) + "] " + Text;
}

TErrorInfo& TErrorInfos::Add(TProjectMsgFlags kind, std::string text, std::uint8_t detailCode,
                             TErrorReference reference) {
    // Each finding is allocated on its own, so the returned reference stays valid while FItems
    // grows.
    FItems.push_back(std::make_unique<TErrorInfo>(kind, std::move(text), detailCode, reference));
    return *FItems.back();
}

int TErrorInfos::CountOf(TProjectMsgFlags kind) const {
    return static_cast<int>(std::count_if(FItems.begin(), FItems.end(),
                                          [kind](const auto& item) { return item->Kind == kind; }));
}

namespace {

// Names compared as the check's name lists compare them: letter case aside.
class TNameSet {
public:
    // Both methods fold the name to upper case, so "Pump" and "PUMP" are one entry. Going round
    // them to FNames with an unfolded name would miss matches.
    bool Contains(const std::string& name) const { return FNames.count(UpperCase(name)) != 0; }
    // True when the name was not there yet.
    bool Add(const std::string& name) { return FNames.insert(UpperCase(name)).second; }

private:
    std::unordered_set<std::string> FNames;
};

// One MEMBER row with its shown name.
using TMemberRow = TCheckedMember;

// One row of the resource's instance list.
using TInstanceRow = TInstanceListEntry;

// A program type that has a program instance, and whether an FB instance or
// a function call stands below it.
struct TProgramEntry {
    std::string Name;
    // Serves as the member reference of the warning about a program without called instances.
    std::int32_t TypeKey = -1;
    // Set by CheckCalledPrograms once a member below the program is found; a program that keeps
    // false gets a warning.
    bool Called = false;
};

// An instance or call below an instantiated program, with the counts of
// its parameter list: its actuals (with the names of the coupling
// variables among them) and the formal parameters of its type.
struct TParameterEntry {
    std::int32_t Key = -1;
    // Empty means that nothing has been counted, which is not the same as a count of 0. The two
    // counts are compared only when this and Formals are both set.
    std::optional<int> Actuals;
    // Holds a coupling variable once, however many bindings use it, and its presence turns a
    // surplus of actuals from a warning into a hint.
    std::vector<std::string> Names;
    std::optional<int> Formals;
};

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ",") + name;
    return text;
}

}  // namespace

// One run of the check with its working lists, which live from its start
// to its end.
class TCheckRun {
public:
    TCheckRun(TProjectCheck& check, std::int32_t configurationKey, std::int32_t resourceKey)
        : FCheck(check), FData(check.FData), FConfigurationKey(configurationKey),
          FResourceKey(resourceKey) {}

    // Everything before the outputs and double instances; an error ends it.
    void CheckResource() {
        // The order matters: ReadInstances loads instances and members, CheckInstanceNames derives
        // the program list from them, CheckCalledPrograms makes the parameter entries below those
        // programs, and CheckParameterLists fills and compares these entries. Run earlier, a step
        // would find its list empty and report nothing or too much.
        ReadInstances();
        CheckInstanceNames();
        CheckCalledPrograms();
        CheckTasksAndTypes();
        Info("Checking actual Parameters of Type-Instances...");
        CheckParameterLists();
        CheckUnusedVariables();
        CheckStructureFields();
        CheckOrphanedVariables();
        CheckFormulas();
        CheckAccessCounters();
        if (LanguageFacts(Globals().ProjectLanguage).SiemensStatementList())
            CheckBlockNumbers();
    }
    // Always at the end.
    void CheckOutputsAndInstances();
    // The findings in their order, then the summary.
    void Report() const;

private:
    // Goes out at once, unlike Finding, which only stores. The listener therefore sees the
    // progress lines of all checks first and the findings afterwards.
    void Info(const std::string& text) const { FCheck.Send(flInfo, text); }
    void Finding(TProjectMsgFlags kind, std::uint8_t detail, std::string text,
                 TErrorReference reference = {}) {
        FFindings.Add(kind, std::move(text), detail, reference);
    }
    // The other two places are the formula and variable keys, which CheckFormula fills; -1 stands
    // for none here.
    static TErrorReference Member(std::int32_t key) { return {key, -1, -1}; }

    // The project's members with their shown names, read once.
    void ReadMembers();
    const std::string& NameOf(std::int32_t key) const;
    const TMemberRow* RowOf(std::int32_t key) const;
    // The resource's members (or the configuration's), in tree position order.
    std::vector<const TMemberRow*> MembersWhere(const std::function<bool(const TMemberRow&)>& take,
                                                bool byResource = false) const;

    void ReadInstances();
    void CheckInstanceNames();
    void CheckCalledPrograms();
    void CheckTasksAndTypes();
    void CheckParameterLists();
    void CountBindings(
        const std::vector<const TInstanceBinding*>& rows, const TMemberRow& member,
        const std::unordered_map<std::int32_t, const TFormalParameterCount*>& formalRows);
    void ReportParameterLists();
    void CheckUnusedVariables();
    void CheckStructureFields();
    void CheckOrphanedVariables();
    void CheckFormulas();
    void CheckFormula(const TFormulaLastOperand& operand,
                      const std::vector<const TFormulaFlag*>& owners, const std::string& formula);
    void CheckAccessCounters();
    void CheckBlockNumbers();

    TProjectCheck& FCheck;
    TDBZelkData& FData;
    const std::int32_t FConfigurationKey;
    const std::int32_t FResourceKey;
    // Grows during the checks and is sent by Report, also when a check has ended with an
    // exception.
    TErrorInfos FFindings;

    // FResourceMembers and the results of MembersWhere point into this vector, so it must not be
    // changed or filled again once ReadMembers is done.
    std::vector<TMemberRow> FMembers;
    std::unordered_map<std::int32_t, std::size_t> FMemberIndex;
    bool FMembersRead = false;
    // The resource's members in tree position order.
    std::vector<const TMemberRow*> FResourceMembers;
    std::vector<TInstanceRow> FInstances;
    std::vector<TProgramEntry> FPrograms;
    // Maps the upper-case program name to its place in FPrograms. Places are used rather than
    // pointers because FPrograms still grows while the index is filled.
    std::unordered_map<std::string, std::size_t> FProgramIndex;
    std::vector<TParameterEntry> FParameters;
    // Maps a member key to its place in FParameters. Only instances and calls below an
    // instantiated program are in it, so a failed lookup means that the member's parameter list is
    // not checked.
    std::unordered_map<std::int32_t, std::size_t> FParameterIndex;
};

// --- Members -----------------------------------------------------------------------

void TCheckRun::ReadMembers() {
    // Called from ReadInstances and again from CheckOutputsAndInstances. The guard keeps a second
    // call from refilling FMembers under the pointers taken from it.
    if (FMembersRead)
        return;
    FMembers = FData.ProjectCheck().GetAllMembersWithNames();
    for (std::size_t index = 0; index < FMembers.size(); ++index)
        FMemberIndex.emplace(FMembers[index].Key, index);
    // Set after the query and the index, so if the query throws, a later call tries again.
    FMembersRead = true;
    FResourceMembers = MembersWhere(
        [this](const TMemberRow& member) { return member.ResourceKey == FResourceKey; });
}

// Returns null for a key without a member row, -1 included; callers must test for it.
const TMemberRow* TCheckRun::RowOf(std::int32_t key) const {
    const auto found = FMemberIndex.find(key);
    return found == FMemberIndex.end() ? nullptr : &FMembers[found->second];
}

const std::string& TCheckRun::NameOf(std::int32_t key) const {
    // Gives an unknown key an empty name with static lifetime, since the method returns a
    // reference. Messages then show "" instead of failing.
    static const std::string none;
    const TMemberRow* member = RowOf(key);
    return member != nullptr ? member->Name : none;
}

std::vector<const TMemberRow*> TCheckRun::MembersWhere(
    const std::function<bool(const TMemberRow&)>& take, bool byResource) const {
    std::vector<const TMemberRow*> rows;
    for (const TMemberRow& member : FMembers)
        if (take(member))
            rows.push_back(&member);
    // Sorts by position with the key as tie-breaker, so the order of findings does not depend on
    // the query: position 2 key 9, position 1 key 12 and position 2 key 4 come out as keys 12, 4,
    // 9. With byResource the resource key goes first, because positions of different resources are
    // then mixed.
    std::stable_sort(rows.begin(), rows.end(), [byResource](const auto* a, const auto* b) {
        if (byResource && a->ResourceKey != b->ResourceKey)
            return a->ResourceKey < b->ResourceKey;
        return a->VerticalPos != b->VerticalPos ? a->VerticalPos < b->VerticalPos
                                                : a->Key < b->Key;
    });
    return rows;
}

// --- Instances, names, programs, tasks and types ------------------------------------

void TCheckRun::ReadInstances() {
    Info("Checking instanciated Types and Programs...");
    // The delete runs before the lists are read, so the checks work on what it leaves.
    FData.Instances().DeleteInstancesByformalVarID(-1);
    for (TInstanceRow& instance : FData.Members().GetInstanceListByResourceID(FResourceKey))
        FInstances.push_back(std::move(instance));
    ReadMembers();
}

void TCheckRun::CheckInstanceNames() {
    // Holds calls as "parent,name" together with the plain names of tasks, parents and types. One
    // set for all of them is what lets a type that bears the name of a task be noticed.
    TNameSet names;
    TNameSet tasks;
    TNameSet parentsAndTypes;
    for (const TInstanceRow& row : FInstances) {
        // The last repetition of the row is the one reported.
        std::optional<std::string> repetition;
        const std::string call = row.Parent + "," + row.Name;
        // With the rows "Main,Run1" and "main,RUN1" the second Add fails, and the finding names
        // member "main" and instance "RUN1".
        if (!names.Add(call))
            repetition = call;
        // A task usually serves several rows, so it is compared only at its first appearance;
        // tasks receives it at the end of the loop body. A first appearance that is already in
        // names is a clash with a parent or type.
        if (!row.Task.empty() && !tasks.Contains(row.Task) && !names.Add(row.Task))
            repetition = row.Task;
        // A parent enters names without a report of its own, but a task that turns up later under
        // the same name is reported.
        if (parentsAndTypes.Add(row.Parent))
            names.Add(row.Parent);
        // A type that already stood as a parent is skipped, since a type containing instances is
        // both. If "T1" was a task in an earlier row and is the type of this one, it is new here
        // but already in names, and so becomes the repetition.
        if (parentsAndTypes.Add(row.Related) && !names.Add(row.Related))
            repetition = row.Related;
        if (repetition) {
            // A repeated call is split at its first comma into member and instance. A repeated
            // task or type normally has no comma, so its name appears as the member and the
            // instance stays empty.
            const std::size_t comma = repetition->find(',');
            const std::string member = repetition->substr(0, comma);
            const std::string instance =
                comma == std::string::npos ? std::string() : repetition->substr(comma + 1);
            Finding(flError, ec_DoubleMembers,
                    Format("The MEMBER \"%s\" repeatedly calls the INSTANCE NAME \"%s\".", member,
                           instance),
                    Member(row.Key));
        }
        // The emplace registers the place the program is about to get, so the push_back must
        // follow directly. Further instances of the same type fail the emplace and add no second
        // entry.
        if ((row.Kind == etInstanceProgram || row.Kind == etNotSpecified) &&
            FProgramIndex.emplace(UpperCase(row.Related), FPrograms.size()).second)
            FPrograms.push_back({row.Related, row.TypeKey, false});
        if (!row.Task.empty())
            tasks.Add(row.Task);
    }
}

void TCheckRun::CheckCalledPrograms() {
    for (const TMemberRow* member : FResourceMembers) {
        if (member->Type != etInstanceFB && member->Type != etCallFunction)
            continue;
        // The parent is matched by name, not key, because the program list is indexed by the
        // upper-case type name. A member whose parent is unknown looks up the empty name.
        const auto program = FProgramIndex.find(UpperCase(NameOf(member->ParentKey)));
        if (program == FProgramIndex.end())
            continue;
        FPrograms[program->second].Called = true;
        // Creates the entry with both counts unset; CountBindings fills them later. Members
        // outside instantiated programs get no entry.
        if (FParameterIndex.emplace(member->Key, FParameters.size()).second)
            FParameters.push_back({member->Key, std::nullopt, {}, std::nullopt});
    }
    for (const TProgramEntry& program : FPrograms)
        if (!program.Called)
            Finding(flWarning, ec_DoubleMembers,
                    Format("PROGRAM \"%s\" in project tree without any called instance!",
                           program.Name),
                    Member(program.TypeKey));
}

void TCheckRun::CheckTasksAndTypes() {
    Info("Checking Running Tasks...");
    // The tasks of the program instances, by the key of their program type:
    // an FB instance below that type runs in the task of the program
    // instance that calls it.
    std::unordered_map<std::int32_t, std::vector<std::string>> programTasks;
    for (const TInstanceRow& row : FInstances)
        if (row.Kind == etInstanceProgram && !row.Task.empty())
            programTasks[row.TypeKey].push_back(row.Task);
    for (const TInstanceRow& row : FInstances) {
        switch (row.Kind) {
        case etInstanceFB: {
            const TMemberRow* member = RowOf(row.Key);
            if (row.Task.empty() || member == nullptr)
                break;
            // The parent of an FB instance is the type it stands in, which is the key under which
            // the tasks of that program's instances were gathered.
            const auto tasks = programTasks.find(member->ParentKey);
            if (tasks == programTasks.end())
                break;
            // One differing task is enough, and it gives one hint per row. If a program type has
            // instances in tasks "Fast" and "Slow", an FB instance in it with task "Fast" gets the
            // hint because of "Slow". Letter case counts here, unlike in the name sets.
            if (std::any_of(tasks->second.begin(), tasks->second.end(),
                            [&row](const std::string& task) { return task != row.Task; }))
                Finding(flHint, ec_FBInstanceWithDifferentTask,
                        Format("FB-Instance \"%s\" runs with different Task according "
                               "Prog-Instance \"%s\"!",
                               row.Name, row.Parent),
                        Member(row.Key));
            break;
        }
        case etNotSpecified:
        case etInstanceProgram:
        case etInstanceStructure:
        case etCallFunction:
            break;
        // A kind not listed above cannot be an instance, so it is an error. A new instance kind
        // has to be added to the accepted cases or its rows will all be reported.
        default:
            Finding(flError, ec_TypeNotInstanciated,
                    Format("Type \"%s\" not correctly instanciated!", row.Name), Member(row.Key));
            break;
        }
        // Applies to rows of every kind, so a row can receive this error in addition to one from
        // the switch.
        if (!row.Name.empty() && row.Related.empty())
            Finding(flError, ec_InstanceHasNoType,
                    Format("Instance \"%s\" has no appropriate Type!", row.Name),
                    Member(row.Key));
    }
    Info("Checking Running Tasks...solved");
}

// --- Parameter lists ---------------------------------------------------------------

void TCheckRun::CheckParameterLists() {
    const std::vector<TInstanceBinding> bindings =
        FData.Instances().GetActualAndFormalVarDataByResource(FResourceKey);
    // The bindings are read in one query and grouped by member here, instead of one query per
    // member. The groups point into bindings, which must outlive them unchanged.
    std::unordered_map<std::int32_t, std::vector<const TInstanceBinding*>> bindingRows;
    for (const TInstanceBinding& binding : bindings)
        bindingRows[binding.MemberKey].push_back(&binding);
    const std::vector<TFormalParameterCount> formals =
        FData.Instances().GetFormalParameterCounts(FResourceKey);
    std::unordered_map<std::int32_t, const TFormalParameterCount*> formalRows;
    for (const TFormalParameterCount& formal : formals)
        formalRows.emplace(formal.TypeKey, &formal);
    static const std::vector<const TInstanceBinding*> none;
    for (const TMemberRow* member : FResourceMembers) {
        if (member->TypeKey == member->Key)
            continue;  // a type, not an instance or a call
        // A member without bindings is passed on with an empty list, which counts nothing and
        // leaves its entry as it is.
        const auto rows = bindingRows.find(member->Key);
        CountBindings(rows == bindingRows.end() ? none : rows->second, *member, formalRows);
    }
    ReportParameterLists();
    Info("Checking actual Parameters of Type-Instances ...solved");
}

void TCheckRun::CountBindings(
    const std::vector<const TInstanceBinding*>& rows, const TMemberRow& member,
    const std::unordered_map<std::int32_t, const TFormalParameterCount*>& formalRows) {
    int parameters = 0;
    for (const TInstanceBinding* row : rows) {
        const TStorageType usage = str2StorageType(row->FormalUsage);
        // Constants, static and temporary variables are no parameters, so their bindings do not
        // count as actuals of the member. They still go through the coupling step below.
        if (usage != ioConstant && usage != ioLocalStatic && usage != ioLocalTemp)
            ++parameters;
        // An actual variable of a local instance is one of that instance's
        // actuals too: a coupling variable, counted once.
        if (!row->LocalInstanceMemberID)
            continue;
        const auto local = FParameterIndex.find(*row->LocalInstanceMemberID);
        if (local == FParameterIndex.end())
            continue;
        TParameterEntry& entry = FParameters[local->second];
        const std::string& name = row->ActualVariable;
        entry.Actuals = entry.Actuals.value_or(0);
        // If two bindings use variable "Out1" of the same local instance, the first raises that
        // instance's count by 1 and records the name, and the second changes nothing.
        if (std::find(entry.Names.begin(), entry.Names.end(), name) == entry.Names.end()) {
            ++*entry.Actuals;
            entry.Names.push_back(name);
        }
    }
    const auto own = FParameterIndex.find(member.Key);
    // Without a binding that counts, Formals stays unset, so ReportParameterLists makes no
    // comparison for this member.
    if (parameters == 0 || own == FParameterIndex.end())
        return;
    TParameterEntry& entry = FParameters[own->second];
    // Adds to the count instead of setting it, because bindings of other members may already have
    // left coupling variables in this entry. This makes the order of the members irrelevant.
    entry.Actuals = entry.Actuals.value_or(0) + parameters;
    const auto type = formalRows.find(member.TypeKey);
    if (type == formalRows.end())
        return;
    const TMemberType typeKind = Str2MemberType(type->second->MemberType);
    // For these types, and for a type with no parameters, the formal count stays unset and the
    // comparison is left out.
    if (typeKind == etTypeProgram || typeKind == etResource || typeKind == etTypeStructure ||
        type->second->Parameters == 0)
        return;
    entry.Formals = type->second->Formals;
}

void TCheckRun::ReportParameterLists() {
    for (const TParameterEntry& entry : FParameters) {
        const std::string& name = NameOf(entry.Key);
        if (entry.Actuals && entry.Formals) {
            const int actuals = *entry.Actuals;
            const int formals = *entry.Formals;
            // With 3 own actuals, coupling variable "Out1" and 3 formal parameters, the count is
            // 4: more actuals than formals, explained by a name, hence a hint. The same 3 against
            // 4 without a name is a warning, and so is any case of fewer actuals than formals.
            if (formals < actuals && !entry.Names.empty())
                Finding(flHint, ec_DoubleMembers,
                        Format("The parameter list of instance \"%s\" counts %d formal "
                               "parameters and %d actuals inclusive %s (coupling variable).",
                               name, formals, actuals, JoinNames(entry.Names)),
                        Member(entry.Key));
            else if (actuals != formals)
                Finding(flWarning, ec_DoubleMembers,
                        Format("Parameter list of instance \"%s\" is not correct: There are %d "
                               "formal parameters and %d actuals.",
                               name, formals, actuals),
                        Member(entry.Key));
        } else if (entry.Actuals == 0) {
            Finding(flError, ec_DoubleMembers,
                    Format("Parameter list of instance \"%s\" is not complete: There is no "
                           "actual Parameter.",
                           name),
                    Member(entry.Key));
        }
    }
}

// --- Variables ---------------------------------------------------------------------

void TCheckRun::CheckUnusedVariables() {
    Info("Checking Unused Variables ...");
    Info("Checking Orphaned Variables in FB-Types...");
    // The count before the check is compared again at its end, and the "solved" line is sent only
    // if nothing was added. The checks below use the same pattern.
    const int before = FFindings.Count();
    for (const TBoundVariable& variable : FData.ProjectCheck().GetVarDataWithBindings(
             FResourceKey, TMemberTypes{etTypeProgram, etResource}, ltVar)) {
        // A variable without a data type is left out of both the usage and the binding test.
        if (variable.DataType == dtNotSpecified)
            continue;
        const std::int32_t member = variable.MemberKey;
        const std::string& name = variable.VarName;
        switch (variable.Usage) {
        case ioConstant:
        case ioLocalStatic:
        case ioLocalTemp:
        case ioAddrIn:
        case ioAddrOut:
        case ioAddrMem:
            // Used when an instance binds it as actual variable.
            if (variable.Bindings == 0)
                Finding(flWarning, ec_ParameterlistIsCorrupt,
                        Format("In \"%s\" declared variable \"%s\" is unused!", NameOf(member),
                               name),
                        Member(member));
            break;
        // An external variable is accepted whether or not a binding uses it.
        case ioExternal:
            break;
        case ioNotSpecified:
        case ioIn:
        case ioOut:
        case ioInAndOut:
            // These usages belong to formal parameters or are unset. The query asks for variables
            // of programs and resources, where they are reported as errors.
            Finding(flError, ec_ParameterlistIsCorrupt,
                    Format("In \"%s\" declared variable \"%s\" has a wrong usage!",
                           NameOf(member), name),
                    Member(member));
            break;
        }
    }
    // The types and functions: a variable left at usage NotSpecified
    // (operation and process variables too) cannot be built.
    for (const TMemberRow* member : FResourceMembers)
        if (member->Type == etTypePrapFB || member->Type == etTypeForeignFB ||
            member->Type == etTypeSystemFB || member->Type == etFunction)
            for (std::string& line : UnspecifiedUsages(FData, member->Key, member->Name))
                Finding(flError, ec_ParameterlistIsCorrupt, std::move(line), Member(member->Key));
    if (FFindings.Count() == before)
        Info("Checking Unused Variables...solved");
}

void TCheckRun::CheckStructureFields() {
    Info("Checking Variable usage in Structs...");
    const int before = FFindings.Count();
    // Each structure instance by its own key and name. Its fields are the
    // variables whose name holds its name followed by "." in any letter
    // case: every text before a "." of a field's name may be an instance's
    // name, compared in the upper case of the database.
    const std::vector<TMemberName> structures =
        FData.ProjectCheck().GetMemberNamesByResourcKeyAndType(FResourceKey, etInstanceStructure);
    // Collects the distinct usages per upper-case instance name. Two instances with the same name
    // share one set, and each of them is reported by its own key.
    std::unordered_map<std::string, std::unordered_set<std::string>> usages;
    for (const TMemberName& structure : structures)
        usages.emplace(structure.UpperName, std::unordered_set<std::string>());
    // Without structure instances the query over the fields is saved.
    if (!usages.empty()) {
        for (const TStructureFieldUsage& usage : FData.ProjectCheck().GetStructureFieldUsages()) {
            const std::string& field = usage.Field;
            for (std::size_t dot = field.find('.'); dot != std::string::npos;
                 dot = field.find('.', dot + 1))
                for (std::size_t start = 0; start <= dot; ++start) {
                    // For the field "X.MOTOR.SPEED" the dot at position 7 and start 2 give
                    // "MOTOR", which finds that instance. Dots are all tried because an instance
                    // name may itself contain one, as in "X.MOTOR" from start 0.
                    const auto instance = usages.find(field.substr(start, dot - start));
                    if (instance != usages.end())
                        instance->second.insert(usage.Usage);
                }
        }
    }
    for (const TMemberName& structure : structures)
        if (usages[structure.UpperName].size() > 1)
            Finding(flError, ec_DifferentVarUsage,
                    Format("Different Variable Usage of Structure Fields in  ('%s') found!",
                           structure.Name),
                    Member(structure.Key));
    if (FFindings.Count() == before)
        Info("Checking Variable usage in Structs...solved");
}

void TCheckRun::CheckOrphanedVariables() {
    Info("Checking Orphaned Variables ...");
    const int before = FFindings.Count();
    // The rows without access row of each member, by list kind and index.
    const std::vector<TOrphanedVariable> orphans = FData.ProjectCheck().GetVariablesWithoutAccess();
    std::unordered_map<std::int32_t, std::vector<const TOrphanedVariable*>> byMember;
    for (const TOrphanedVariable& orphan : orphans)
        byMember[orphan.MemberKey].push_back(&orphan);
    for (auto& [member, rows] : byMember)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto* a, const auto* b) { return a->Kind < b->Kind; });
    const auto ofKinds = [this](std::initializer_list<TMemberType> kinds) {
        std::vector<const TMemberRow*> members;
        // Filters the sorted list, so each group keeps the tree position order.
        for (const TMemberRow* member : FResourceMembers)
            if (std::find(kinds.begin(), kinds.end(), member->Type) != kinds.end())
                members.push_back(member);
        return members;
    };
    // The groups fix the order of the messages: types, instances, resources, configuration. A
    // member is found in at most one of them, since each takes different member types.
    const std::pair<const char*, std::vector<const TMemberRow*>> groups[] = {
        {"Checking Orphaned Variables in FB-Types...", ofKinds({etTypePrapFB, etTypeProgram})},
        {"Checking Orphaned Variables in FB-Instances...",
         ofKinds({etInstanceFB, etInstanceProgram})},
        {"Checking Orphaned Variables in Resources...", ofKinds({etResource})},
        {"Checking Orphaned Variables in Configuration...",
         MembersWhere(
             [this](const TMemberRow& member) {
                 // Configuration members are chosen by configuration key from the whole project
                 // and not from the resource's list, hence the separate sort by resource.
                 return member.Type == etconfiguration &&
                        member.ConfigurationKey == FConfigurationKey;
             },
             true)},
    };
    for (const auto& [line, members] : groups) {
        Info(line);
        for (const TMemberRow* member : members) {
            const auto rows = byMember.find(member->Key);
            if (rows == byMember.end())
                continue;
            for (const TOrphanedVariable* orphan : rows->second)
                Finding(flError, ec_ParameterlistIsCorrupt,
                        Format("Orphaned Link - Variable  with Comment (\"%s\") and Usage "
                               "(\"%s\") in Member (\"%s\") found!",
                               orphan->Comment, orphan->Usage, member->Name),
                        Member(member->Key));
        }
    }
    if (FFindings.Count() == before)
        Info("Checking Orphaned Variables...solved");
}

// --- Formulas ----------------------------------------------------------------------

void TCheckRun::CheckFormulas() {
    Info("Checking Formulas...");
    const int before = FFindings.Count();
    // Runs before the three queries below, so that they read the formulas it leaves.
    FData.Formulas().DeleteUnusedFormulaObject();
    const std::vector<TFormulaLastOperand> formulas = FData.Formulas().GetAllFormulasForCheck();
    const std::vector<TFormulaFlag> flags = FData.Formulas().GetAllFormulaFlags();
    // Groups the flags by formula so that CheckFormula can tell none, one and several owners
    // apart.
    std::unordered_map<std::int32_t, std::vector<const TFormulaFlag*>> owners;
    for (const TFormulaFlag& flag : flags)
        owners[flag.FormulaKey].push_back(&flag);
    std::unordered_map<std::int32_t, std::string> formulaTexts;
    for (const TFormulaText& text : FData.Formulas().GetAllFormulaTexts())
        formulaTexts.emplace(text.FormulaKey,
                             TFormulaStore::FormulaOnOneLine(text.FormulaKey, text.Text));
    static const std::vector<const TFormulaFlag*> noOwner;
    for (const TFormulaLastOperand& operand : formulas) {
        const auto text = formulaTexts.find(operand.FormulaKey);
        const auto owner = owners.find(operand.FormulaKey);
        // A formula without a stored text is still checked; its messages then show "none" in place
        // of the text.
        CheckFormula(operand, owner == owners.end() ? noOwner : owner->second,
                     text == formulaTexts.end() ? std::string("none") : text->second);
    }
    for (const TFormulaFlag& missing : FData.Formulas().GetVariables4Formula())
        Finding(flError, ec_FormulaFailure,
                Format("Flag \"%s\" (%s with Nbr %d) has no formula (%s) attached in Member "
                       "('%s'))!",
                       missing.Comment, missing.Kind, missing.ListIndex, missing.Function,
                       missing.Member));
    if (FFindings.Count() == before)
        Info("Checking Formulas...solved");
}

void TCheckRun::CheckFormula(const TFormulaLastOperand& operand,
                             const std::vector<const TFormulaFlag*>& owners,
                             const std::string& formula) {
    const std::string& member = operand.Member;
    const TErrorReference reference = {operand.MemberKey, operand.FormulaKey, operand.VariablesKey};
    const auto error = [&](const std::string& text) {
        Finding(flError, ec_FormulaFailure, text, reference);
    };
    // Both no owner and several owners end here with the same message, because the checks below
    // need one definite flag to judge.
    if (owners.size() != 1) {
        error(Format("Flag in formula ('%s') not found (Member ('%s'))!", formula, member));
        return;
    }
    const TFormulaFlag& owner = *owners.front();
    const int parameter = operand.ParamNbr;
    const std::string& parameterFunction = operand.Function;
    const std::string& ownerFunction = owner.Function;
    const TListType ownerKind = str2ListType(owner.Kind);
    const auto wrongFlag = [&](const std::string& function) {
        error(Format("Wrong Flag \"%s\" (%s with Nbr %d) for formula ('%s') in (Member ('%s'))!",
                     owner.Kind, owner.Comment, owner.ListIndex, function, member));
    };
    const auto wrongParameter = [&](const std::string& text) {
        error(Format("Wrong ParamNbr in formula ('%s') in (Member ('%s'))!", text, member));
    };
    switch (Str2FormulaType(ownerFunction)) {
    case fcNotSpecified:
        error(Format("Unspecified formula ('%s') in (Member ('%s'))!", ownerFunction, member));
        break;
    case fcCreateTimer:
        // Operand number 1 is wrong for a timer whatever the flag is, while number 2 is right only
        // if the flag is of kind ltOVar. Other numbers pass.
        if (parameter == 1 || (parameter == 2 && ownerKind != ltOVar))
            wrongFlag(parameterFunction);
        break;
    case fcInitCounter:
        // Number 1 passes with any flag and number 2 with an ltOVar flag. Number 2 with another
        // flag is a flag error, and numbers such as 0 or 3 are parameter errors.
        if (parameter == 2 && ownerKind != ltOVar)
            wrongFlag(ownerFunction);
        else if (parameter != 1 && parameter != 2)
            wrongParameter(parameterFunction);
        break;
    case fcCompare:
        if (parameter < 1)
            wrongParameter(formula);
        break;
    case fcArithmetic:
    case fcSingleArithmetic:
        // The number is tested before the flag, so a formula with both mistakes is reported for
        // the missing operand alone.
        if (parameter < 1)
            wrongParameter(formula);
        else if (ownerKind == ltPVar)
            error(Format("Wrong Flag (%s \"%s\" with Nbr %d) for formula ('%s') in (Member "
                         "('%s'))!",
                         owner.Kind, owner.Comment, owner.ListIndex, formula, member));
        break;
    default:
        break;
    }
}

// --- Access counters and block numbers ---------------------------------------------

void TCheckRun::CheckAccessCounters() {
    Info("Checking AccessCounter...");
    const int before = FFindings.Count();
    // Whatever happens: no lock, and what the check repaired committed.
    const auto finish = [this] {
        FData.SetLockMode(lmUnlocked);
        if (FData.InTransaction())
            FData.Transaction().Commit();
        FData.Transaction();
    };
    RunThenFinish(
        [&] {
            // Taken before UpDateCounterByResource, which changes rows and does not just read
            // them.
            FData.SetLockMode(lmUser);
            // An access variable used by several members is reported once.
            std::unordered_set<std::int32_t> reported;
            for (const TCorrectedCounter& corrected :
                 FData.ProjectCheck().UpDateCounterByResource(FResourceKey, 1)) {
                const std::int32_t access = corrected.AccessKey;
                // The insert stands last, so a row skipped for its empty name or value 0 does not
                // mark its key as reported. If key 12 comes with the values 0, 1 and 1, the second
                // row is reported and the third is not.
                if (corrected.VarName.empty() || corrected.NewValue == 0 ||
                    !reported.insert(access).second)
                    continue;
                const std::int32_t member = corrected.MemberKey;
                Finding(flError, ec_ParameterlistIsCorrupt,
                        Format("Accesscounter of access variable \"%s\" (ID = %d) in Member \"%s\" "
                               "corrupt --> increments to Value = 1!",
                               corrected.VarName, access, NameOf(member)),
                        Member(member));
            }
        },
        finish);
    if (FFindings.Count() == before)
        Info("Checking AccessCounter...solved");
}

void TCheckRun::CheckBlockNumbers() {
    Info("Checking the DB, FB, FC, UDT numbers on multiple use ...");
    // Each number with the member that used it first.
    using TNumbers = std::unordered_map<std::string, std::string>;
    // DB, FB, FC and UDT numbers are separate ranges: FB 10 and DB 10 do not clash, so each has
    // its own map.
    TNumbers dbNumbers;
    TNumbers fbNumbers;
    TNumbers fcNumbers;
    TNumbers udtNumbers;
    const auto use = [this](TNumbers& numbers, const std::string& number, std::int32_t member,
                            const char* format, std::uint8_t detail) {
        // A member without a number takes no part, otherwise all such members would clash with one
        // another.
        if (number.empty())
            return;
        // The emplace keeps the first user. With number "10" in members A, B and C, the findings
        // name A and B, then A and C. Numbers are compared as text, so "10" and "010" are
        // different.
        const auto [first, added] = numbers.emplace(number, NameOf(member));
        if (!added)
            Finding(flError, detail, FormatChosen(format, number, first->second, NameOf(member)),
                    Member(member));
    };
    for (const TMemberLanguage& row : FData.ProjectCheck().GetLanguagefilesByType(
             TMemberTypes{etTypeForeignFB, etTypePrapFB, etTypeProgram, etInstanceFB,
                          etInstanceProgram, etInstanceStructure, etResource, etTypeStructure,
                          etFunction})) {
        const std::int32_t member = row.Key;
        TStringList lines;
        lines.SetText(row.LanguageDefinitions);
        const TMappedIniFile definitions(lines);
        // Reads from section "S7" of the member's definitions; a missing entry comes back empty
        // and is passed over by use.
        const auto number = [&definitions](const char* ident) {
            return definitions.ReadString("S7", ident, "");
        };
        constexpr char db[] = "The DB number \"%s\" repeated exists in \"%s\", for the last time "
                              "in member \"%s\".";
        constexpr char fb[] = "The FB number \"%s\" repeated exists in \"%s\", for the last time "
                              "in member \"%s\".";
        constexpr char fc[] = "The FC number \"%s\" repeated exists in \"%s\", for the last time "
                              "in member \"%s\".";
        constexpr char udt[] = "The UDT number \"%s\" repeated exists in \"%s\", for the last "
                               "time in member \"%s\".";
        switch (row.Type) {
        case etTypeForeignFB:
        case etTypePrapFB:
        case etTypeProgram:
            // These types may carry an FB number, an FC number or both, so both are tried. The FC
            // numbers share their map with those of functions, and a type and a function with the
            // same one are reported.
            use(fbNumbers, number("FBNumber"), member, fb, ec_DoubleFBnumber);
            use(fcNumbers, number("FCNumber"), member, fc, ec_DoubleFBnumber);
            break;
        case etInstanceFB:
        case etInstanceProgram:
        case etInstanceStructure:
        case etResource:
            // Instances, structures and resources share one map, so a number used by a resource
            // and again by an FB instance is found.
            use(dbNumbers, number("DBNumber"), member, db, ec_DoubleDBnumber);
            break;
        case etTypeStructure:
            use(udtNumbers, number("UDTNumber"), member, udt, ec_DoubleUDTnumber);
            break;
        case etFunction:
            use(fcNumbers, number("FCNumber"), member, fc, ec_DoubleFBnumber);
            break;
        default:
            break;
        }
    }
    // Sent whether or not a number was repeated, unlike the closing lines of the earlier checks.
    Info("Checking all DB, FB, FC and UDT numbers on multiple entry ... solved");
}

// --- Outputs, double instances and the report --------------------------------------

void TCheckRun::CheckOutputsAndInstances() {
    Info("Checking multiple Outputs and Instances...");
    bool found = false;
    if (FData.Instances().GetDoubleAddressOutput(FResourceKey)) {
        Finding(flError, ec_MultipleAddressOutput,
                "Multiple Address Output assigned! More: Click here in Message Box (not Compiler "
                "Notes)");
        found = true;
    }
    Info("Checking formal and actual Variables...");
    // Comes before the query for double instances, so the query works on what the delete leaves.
    FData.Instances().DeleteInstancesByAccKey_isNull();
    const std::vector<TInstanceFailure> doubles = FData.Instances().GetInstancefailures();
    if (!doubles.empty()) {
        // Needed for the names because CheckResource may have ended with an exception before it
        // read the members. After a normal run it does nothing.
        ReadMembers();
        // Each member named once, in the order of the rows.
        std::vector<std::string> names;
        for (const TInstanceFailure& failure : doubles) {
            const std::string& name = NameOf(failure.MemberKey);
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
        std::string text;
        for (const std::string& name : names)
            text += name;
        Finding(flError, ec_DoubleInstances,
                "Found Double Instances in Member(s) \"" + text + "\". Please delete all Doubles!");
        found = true;
    }
    if (!found)
        Info("Checking multiple Outputs...OK");
}

void TCheckRun::Report() const {
    for (int i = 0; i < FFindings.Count(); ++i) {
        const TErrorInfo& finding = FFindings[i];
        // The detail code travels with the message, and ShowMessageDetail expects it back when the
        // user opens the message.
        FCheck.Send(finding.Kind, finding.DisplayText(), finding.DetailCode, finding.Reference);
    }
    Info(Format("[Check result] %d Hints, %d Warnings and %d Errors found!", FFindings.HintCount(),
                FFindings.WarningCount(), FFindings.ErrorCount()));
}

// --- The command and the message details -------------------------------------------

void TProjectCheck::Send(TProjectMsgFlags kind, const std::string& text, std::int32_t code,
                         const TErrorReference& reference) const {
    // Without a listener the messages are dropped, but the checks still run and still change the
    // database.
    if (OnMessage)
        OnMessage(kind, text, code, reference);
}

void TProjectCheck::ShowEATroubleActionExecute(std::int32_t configurationKey,
                                               std::int32_t resourceKey) {
    if (resourceKey == -1 || !FData.CheckIn())
        return;
    TCheckRun run(*this, configurationKey, resourceKey);
    std::exception_ptr failure;
    // An exception here is held back so that the outputs and instances are still checked and the
    // findings made so far still reported; the caller receives it at the end.
    try {
        run.CheckResource();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        run.CheckOutputsAndInstances();
    } catch (...) {
        // The first failure wins; one from the second part is rethrown only if the first part
        // succeeded.
        if (!failure)
            failure = std::current_exception();
    }
    // Must come before the rethrow, or the collected findings would be lost.
    run.Report();
    if (failure)
        std::rethrow_exception(failure);
}

void TProjectCheck::ShowMessageDetail(std::int32_t code, const TErrorReference&) {
    // Other codes have no detail, so opening such a message does nothing.
    if (code != ec_MultipleAddressOutput && code != ec_DoubleInstances)
        return;
    if (!FData.CheckIn())
        return;
    if (code == ec_MultipleAddressOutput)
        ListDoubleAddressOutputs();
    else
        DeleteDoubleInstances();
}

void TProjectCheck::ListDoubleAddressOutputs() {
    const std::vector<TDoubleAddressOutput> outputs =
        FData.Instances().GetDoubleAddressOutPutAsView();
    // The query is made anew when the message is opened, and the outputs may have been corrected
    // since the check; then nothing is sent.
    if (outputs.empty())
        return;
    Send(flError, "Double Address Output Assigning:");
    for (const TDoubleAddressOutput& output : outputs)
        Send(flError,
             Format("%s (%s) --> %s", output.Name, output.DataType, output.Implementation));
}

void TProjectCheck::DeleteDoubleInstances() {
    // Reads the rows again instead of using those of the check, so that only doubles that still
    // exist are handled.
    const std::vector<TInstanceFailure> doubles = FData.Instances().GetInstancefailures();
    if (doubles.empty())
        return;
    // Of each group of rows binding one formal variable of one member, the
    // row with the lowest key stays.
    struct TGroupKey {
        std::int32_t Member;
        std::int32_t Formal;
        bool operator==(const TGroupKey&) const = default;
    };
    struct THash {
        std::size_t operator()(const TGroupKey& key) const {
            // Puts the member key into the upper 32 bits and the formal key into the lower: member
            // 1 and formal 2 give 4294967298. The cast to unsigned keeps a negative formal key
            // from spreading its sign bits over the member half.
            return std::hash<std::int64_t>()((std::int64_t{key.Member} << 32) ^
                                             static_cast<std::uint32_t>(key.Formal));
        }
    };
    std::unordered_map<TGroupKey, std::int32_t, THash> kept;
    // A pass of its own, since the lowest key of a group may come last. For the rows 31, 12 and 27
    // of one group the kept key goes from 31 to 12 and stays there, and the loop below deletes 31
    // and 27.
    for (const TInstanceFailure& failure : doubles) {
        const TGroupKey group = {failure.MemberKey, failure.FormalKey};
        const std::int32_t key = failure.InstanceKey;
        const auto [at, added] = kept.emplace(group, key);
        if (!added)
            at->second = std::min(at->second, key);
    }
    FData.SetLockMode(lmUser);
    RunThenFinish(
        [&] {
            for (const TInstanceFailure& failure : doubles) {
                const std::int32_t key = failure.InstanceKey;
                if (kept.at({failure.MemberKey, failure.FormalKey}) == key)
                    continue;
                // Catching inside the loop lets the remaining doubles be deleted when one fails.
                // An exception of a type other than Exception leaves the loop, after which the
                // lock is released.
                try {
                    // The delete undoes itself alone when it fails.
                    FData.Sets().GetInstancesSelectSQL(key);
                    // The row may be gone by now; an empty result is passed over without a
                    // message.
                    if (!FData.Q_INSTANCES().IsEmpty())
                        FData.Q_INSTANCES().Delete();
                } catch (const Exception&) {
                    Send(flError, Format("[Error] Double Instance (%d) not deleted!", key));
                }
            }
        },
        [this] { FData.SetLockMode(lmUnlocked); });
}

}  // namespace zelk
