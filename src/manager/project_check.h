#pragma once
// The main window's command "Chec&k Project" (ShowEATroubleAction): the
// consistency check of the resource selected in the project tree and,
// partly, of the whole project. It looks at instances and their names,
// tasks, parameter lists, declared and orphaned variables, structure fields,
// formulas, access counters, S7 block numbers and multiply assigned outputs,
// repairs a few defects on the way (instance rows without formal or actual
// variable, unused formula objects, access counters), reports every finding
// as a hint, warning or error and ends with a summary line. A finding shown
// in the message list can be clicked: its detail code decides what the
// click does (ShowMessageDetail).

#include "projectdb/db_zelk_data.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

// The action: its menu entry, the hint of its toolbar button and the help
// context of both.
inline constexpr char ShowEATroubleActionCaption[] = "Chec&k Project";
inline constexpr char ShowEATroubleActionHint[] = "DATABASE I/O - TEST";
inline constexpr int ShowEATroubleActionHelpContext = 85;

// What a finding is about: the member, and for formulas the formula and the
// variable; -1 where there is none. Kept with the finding, never shown.
struct TErrorReference {
    std::int32_t MemberKey = -1;
    std::int32_t FormulaKey = -1;
    std::int32_t VariablesKey = -1;
    bool operator==(const TErrorReference&) const = default;
};

// One finding. Its detail code is a TErrorCodes value:
//   ec_FBInstanceWithDifferentTask (1)  an FB instance runs in another task
//                                       than the program instance calling it
//   ec_TypeNotInstanciated (2)          a type listed as an instance
//   ec_InstanceHasNoType (3)            an instance without type
//   ec_ParameterlistIsCorrupt (4)       variables: unused, wrong usage,
//                                       orphaned, corrupt access counter
//   ec_MultipleAddressOutput (5)        multiply assigned outputs; a click
//                                       lists them
//   ec_DoubleInstances (6)              a member binds one formal variable
//                                       twice; a click deletes the doubles
//   ec_DoubleMembers (7)                instance names, programs without
//                                       called instance, parameter lists
//   ec_DoubleDBnumber (8), ec_DoubleFBnumber (9, FB and FC numbers),
//   ec_DoubleUDTnumber (11)             S7 block numbers used twice
//   ec_DifferentVarUsage (12)           structure fields of several usages
//   ec_FormulaFailure (13)              formulas
class TErrorInfo {
public:
    TErrorInfo(TProjectMsgFlags kind, std::string text, std::uint8_t detailCode,
               TErrorReference reference = {})
        : Kind(kind), Text(std::move(text)), Reference(reference), DetailCode(detailCode) {}

    // flHint, flWarning or flError.
    TProjectMsgFlags Kind;
    // The finding without its prefix.
    std::string Text;
    TErrorReference Reference;
    std::uint8_t DetailCode;

    // "[HINT] ", "[WARNING] " or "[ERROR] " followed by the text.
    std::string DisplayText() const;
};

// The findings of one run, in the order they were added.
class TErrorInfos {
public:
    TErrorInfo& Add(TProjectMsgFlags kind, std::string text, std::uint8_t detailCode,
                    TErrorReference reference = {});
    int Count() const { return static_cast<int>(FItems.size()); }
    const TErrorInfo& Items(int index) const { return *FItems.at(static_cast<std::size_t>(index)); }
    const TErrorInfo& operator[](int index) const { return Items(index); }
    int HintCount() const { return CountOf(flHint); }
    int WarningCount() const { return CountOf(flWarning); }
    int ErrorCount() const { return CountOf(flError); }

private:
    int CountOf(TProjectMsgFlags kind) const;

    std::vector<std::unique_ptr<TErrorInfo>> FItems;
};

// A line of the check for the main window's message router: its kind, its
// text and the code its message list entry carries (a finding's
// DetailCode, -1 for every other line), with the finding's reference (all
// -1 for other lines).
using TOnCheckMessage =
    std::function<void(TProjectMsgFlags kind, const std::string& text, std::int32_t code,
                       const TErrorReference& reference)>;

class TProjectCheck {
public:
    explicit TProjectCheck(TDBZelkData& data) : FData(data) {}

    // Every line the check and the message details write. Without a
    // handler they go nowhere.
    TOnCheckMessage OnMessage;

    // Checks the resource of the selected tree node (and the configuration
    // members of its configuration). Nothing happens without an open
    // project or for a resource key of -1. Progress lines go out as flInfo;
    // the findings follow in the order they were found, then the line
    // "[Check result] h Hints, w Warnings and e Errors found!". An error
    // in one of the steps before the outputs and double instances ends
    // those steps; the outputs, the double instances, the findings and the
    // summary still follow, and then the error is raised to the caller.
    void ShowEATroubleActionExecute(std::int32_t configurationKey, std::int32_t resourceKey);

    // What a click on a message list entry does, by the entry's code:
    // ec_MultipleAddressOutput lists the multiply assigned outputs (as
    // flError lines); ec_DoubleInstances deletes every INSTANCES row that
    // binds a member's formal variable once more (the row with the lowest
    // key stays) under lmUser, each delete on its own: one that fails is
    // undone alone, reported as "[Error] Double Instance (key) not
    // deleted!" and the next follows; what was deleted is committed at the
    // end (lmUnlocked). Any other code does nothing.
    void ShowMessageDetail(std::int32_t code, const TErrorReference& reference = {});

private:
    void Send(TProjectMsgFlags kind, const std::string& text, std::int32_t code = -1,
              const TErrorReference& reference = {}) const;
    void ListDoubleAddressOutputs();
    void DeleteDoubleInstances();

    friend class TCheckRun;
    TDBZelkData& FData;
};

}  // namespace zelk
