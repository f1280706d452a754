#pragma once
// What OK of the member dialog stores: a service over the project database
// component and a snapshot of the dialog's fields. Per kind of node it
// writes the node's MEMBER row, the RESOURCE or CONFIGURATION row of those
// nodes, the node's language definitions text, the point-of-automation
// indices of its variables, the global variable that stands for an
// instance in its parent, and the node's new name in the rows that copy it.
//
// Everything is written in the component's open transaction (the dialog's
// lmUser). Each step runs in a savepoint of its own: a step that fails in
// the database, or whose check blocks, undoes only its own work and ends
// the OK there; what the steps before it wrote stays pending until the
// dialog is cancelled (rollback) or closed (commit).

#include "projectdb/db_zelk_data.h"
#include "projectui/member/member_checks.h"
#include "shared/domain_enums.h"
#include "shared/io_const.h"
#include "shared/mapped_ini_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelk {

// A row of the parameter grid: the variable's name, the key of the node's
// VARIABLES row and the point-of-automation index the row stands at.
struct TMsrGridRow {
    std::string Name;
    std::int32_t VariablesKey = -1;
    std::int32_t Index = 0;
};

// The dialog's fields as OK found them.
struct TMemberFields {
    TMemberType Kind = etNotSpecified;
    // The language of the node's resource.
    TLanguage Language = spr_none_Language;
    std::int32_t MemberID = -1;
    std::int32_t ResourceID = -1;
    std::int32_t ParentKey = -1;
    std::int32_t ConfigurationKey = -1;
    // The MEMBER row of the resource itself.
    std::int32_t GlobalResourceKey = -1;
    std::string Identification;
    std::string Description;
    // The TYPE field: the processor of a resource.
    std::string TypeField;
    // cboTypes and cboTASKS: the text and the key of the chosen item (0 for
    // none), and whether the user may choose.
    std::string TypeText;
    std::int32_t TypeKey = 0;
    bool TypesEnabled = true;
    std::string TaskText;
    std::int32_t TaskKey = 0;
    bool TasksEnabled = true;
    TMemberNumberFields Numbers;
    // -1 none, 0 "FB", 1 "FC".
    int FB_FC = -1;
    // The checked radio button of the SFC/SFB page; empty for none.
    std::string CheckedSystemBlock;
    std::vector<TMsrGridRow> GridRows;
};

// The structure definition of a structure type as OK stores it in the
// section of its language: typeField is the TYPE field, typeText the
// cboTypes text; both are left as the dialog shows them afterwards.
// hasStructVariable: the grid holds a field. The findings are the checks of
// the definition and "No DDT choosed!" when nothing was given (then nothing
// is stored).
TCheckFindings StoreStructureDefinition(TMappedIniFile& definitions, const std::string& section,
                                        const std::string& identification, std::string& typeField,
                                        std::string& typeText, bool hasStructVariable);

inline constexpr char MSRIndexChangedFormat[] = "MSRIndex of variable \"%s\" from %d to %d changed";

class TMemberWriteBack {
public:
    // The definitions are the dialog's own language definitions text: the
    // steps change it as they store it.
    TMemberWriteBack(TDBZelkData& data, TMappedIniFile& definitions, TMemberFields fields);

    // Shows the findings of a check; false when one of them blocks. Without
    // a handler they are shown through the user interaction.
    std::function<bool(const TCheckFindings&)> OnFindings;
    TStatusInformation OnStatusInformation;
    // Fills the fields of a structure type's instances (the instance
    // parameters).
    std::function<void()> OnUpDateAllStructInstanceVariable;

    // Kept by the dialog from one OK to the next: whether the STEP 7
    // description was warned of in this OK, and a task's single event and
    // converted interval.
    bool DescriptionWarned = false;
    std::string SingleText;
    std::string IntervalText;

    // The whole OK in its order by kind, then the STEP 7 definitions and
    // the description. A step that fails raises its error (a blocking
    // check: EAbort, after its message) once its own work is undone.
    void Execute();
    // Name and description only, for a node whose type the user cannot
    // choose.
    void ExecuteDescription();

    // The fields as OK left them (a call's identification, a task's OB
    // number, a resource's language and processor field).
    const TMemberFields& Fields() const { return FFields; }

    // The single steps, each in its own savepoint.
    void UpDateResource();
    void UpDateConfiguration();
    void UpDateMSRIndex(TListType listType);
    void UpDateTypes();
    void UpDateTasks(const std::string& text);
    void UpDateInstances();
    void UpDateTypeKey();
    void UpDate_S7_LangDefs();
    void UpDate_ST_LangDefs();
    void UpDateDescription();
    void UpDateStructureDefinition();
    void UpDateAllStructInstanceVariable();
    // With access set, renames the access variable of the node's use
    // variablesKey (its address kept; its data type becomes dataType when
    // one is given); without, renames the MEMBER row of the key. True when
    // it was written.
    bool New_NameByDataTypeOrKey_ToDataBase(const std::string& name, const std::string& dataType,
                                            bool access, std::int32_t key);

private:
    template <class Work>
    void Step(Work work);
    // Shows the findings; a blocking one ends the step (EAbort).
    void Apply(const TCheckFindings& findings);
    void Status(const std::string& text);

    bool HasMember() const;
    // The node's MEMBER row, in edit.
    TProjectDataSet& EditMember();
    void StoreDefinitions();
    void PostMember();
    void CancelEdits();

    std::string Section() const;
    std::int32_t StoredTypeKey() const;
    // The FB instances of the program type that have a task, as the
    // FB_INST text.
    std::string FBInstanceList(std::int32_t programType);
    void StoreFBInstanceListOfProgram();
    // The address "DB<number>" for the parent's variable of the node's
    // stored name.
    void SetDataBlockAddress();
    void RenameDependants(const std::string& oldName);

    TDBZelkData& FData;
    TMappedIniFile& FDefinitions;
    TMemberFields FFields;
    // MEMBER.MEMBER and TYPEKEY as the row was read when OK began.
    std::string FStoredName;
    std::int32_t FStoredTypeKey = -1;
};

}  // namespace zelk
