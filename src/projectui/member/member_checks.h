#pragma once
// The checks of the member dialog: what the engineer enters is tested against
// the conventions of the target language before a node is stored. Every
// check is a plain function over field values and rows that gives its
// findings; the dialog shows them through the user interaction and stays
// open while one of them blocks. Only the checks that ask the translator's
// OB and CPU tables may show a box of their own (their own messages).

#include "shared/domain_enums.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

// One message of a check: its text, the kind of box, the help context of the
// box and whether it keeps the dialog open after OK.
struct TCheckFinding {
    std::string Text;
    TMsgDlgType Kind = mtWarning;
    std::int32_t HelpContext = 0;
    bool Blocks = false;
    // Already shown by the routine that found it (IntegerTest).
    bool Shown = false;
};
using TCheckFindings = std::vector<TCheckFinding>;

// Whether one of the findings blocks.
bool AnyBlocks(const TCheckFindings& findings);
// Shows every finding through the user interaction; true when none blocks.
bool ShowFindings(const TCheckFindings& findings);

// The limits of names and descriptions.
inline constexpr std::size_t S7_200NameLength = 23;
inline constexpr std::size_t S7NameLength = 24;
inline constexpr std::size_t CompositeNameLength = 64;
inline constexpr std::size_t PhoenixTaskNameLength = 7;
inline constexpr std::size_t PhoenixTypeNameLength = 12;
inline constexpr std::int32_t PhoenixMaxPriority = 31;

// --- Unique names and block numbers -------------------------------------------

// A MEMBER row of the resource, as read in tree order.
struct TMemberCheckRow {
    std::int32_t SerialNo = 0;
    std::string Member;
    std::string MemberType;  // the stored text of its kind
    std::string LanguageDefinitions;
};
// The number fields of the dialog.
struct TMemberNumberFields {
    std::string edFBNumber, edSFCNumber, edOBNumber, edDBNumber, edUDTNumber, edFCNumber, SubRoutNo;
};
// The node being stored.
struct TMemberCheckNode {
    std::string Name;
    std::int32_t SerialNo = 0;
    std::int32_t TypeKey = 0;
    TMemberType Kind = etNotSpecified;
    bool ProgramAsFC = false;  // a program type with the FC item chosen
    TMemberNumberFields Numbers;
};
// One "ERROR" per conflict of the node's name with a function of the
// resource and of its block number with another row's (compared as text);
// every one blocks.
TCheckFindings CheckNameAndNumbersAsSingleInProject(const TMemberCheckNode& node,
                                                    const std::vector<TMemberCheckRow>& rows,
                                                    TLanguage projectLanguage);

// --- Resource ------------------------------------------------------------------

// An access variable of the resource: its name and data type text.
struct TAccessVarRow {
    std::string Name;
    std::string DataType;
};
// Whether a processor entry is recognised for the language.
bool ProcessorRecognised(const std::string& entry, TLanguage language);
// The checks of a resource's OK after the language questions: language,
// processor, composite names of its variables and the data block, the length
// of its name. dbNumber: "DBNumber" of "S7".
TCheckFindings CheckResource(const std::string& name, TLanguage language,
                             const std::string& processorEntry,
                             const std::vector<TAccessVarRow>& variables,
                             const std::string& dbNumber);
// The name length of a STEP 7 structure instance (24).
TCheckFindings CheckS7Identification(const std::string& name);

// --- Descriptions, numbers and names --------------------------------------------

// The STEP 7 description limit: warned (and blocking) at most once per OK;
// warned is set when it was.
TCheckFindings CheckS7Description(const std::string& resourceShortCut,
                                  const std::string& description, bool& warned);
// FB or FC number of a STEP 7 block against the processor's limits.
TCheckFindings CheckS7BlockNumber(const std::string& processor, const std::string& number);
// S7-200 subroutine number against the processor (ProcessorType); accepted
// is set when the number may be written.
TCheckFindings CheckSubRoutineNumber(const std::string& processorType, const std::string& number,
                                     bool& accepted);
// The data block of a STEP 7 structure instance: a whole number of at least 1.
TCheckFindings CheckStructureInstanceDB(const std::string& identification,
                                        const std::string& dbNumber);
// The data block field while typed: an INT value.
TCheckFindings CheckDBNumberField(const std::string& text, const std::string& member);
// A program instance: its type, its task and, for STEP 7, its data block.
TCheckFindings CheckProgramInstance(TLanguage language, const std::string& identification,
                                    const std::string& member, const std::string& typeName,
                                    const std::string& typeDefinitions, const std::string& task,
                                    const std::string& dbNumber);
// PhoenixContact: the PRAP and foreign type name limit.
TCheckFindings CheckPhoenixTypeName(const std::string& name);
// STEP 7 function calls: the warning of a long identification.
TCheckFindings CheckS7CallFunctionName(const std::string& identification);

// --- Tasks ----------------------------------------------------------------------

// The SINGLE/INTERVAL text of a task stored into the section: empty clears
// both keys, "T#<digit>..." is the interval, a letter or "." first a single
// event. A refused text changes neither keys nor the two fields.
TCheckFindings StoreTaskTiming(TCustomIniFile& definitions, const std::string& section,
                               const std::string& text, const std::string& identification,
                               std::string& singleText, std::string& intervalText);
// PhoenixContact task name and priority limits.
TCheckFindings CheckPhoenixTaskName(const std::string& name);
TCheckFindings CheckPhoenixTaskPriority(const std::string& priority);
// STEP 7: the OB number against priority, single event and interval (in
// milliseconds). An empty OB number or "-1" is replaced by the fitting one.
TCheckFindings CheckTaskOBNumber(std::string& obNumber, const std::string& priority,
                                 const std::string& single, const std::string& interval);

// Whether the OB number is one of an answer of Fill_OBNumber_Sheet ("35",
// "only one:100,101,102").
bool OBNumberFits(const std::string& obNumber, const std::string& answer);
// The SINGLE/INTERVAL text of a task as a page change reads it: a text whose
// second character is "#" is the interval in milliseconds, any other the
// single event (" " counting as empty).
void TaskTimingOfText(const std::string& text, std::string& single, std::string& interval);

// --- Structure definitions ----------------------------------------------------------

// The definition text of a structure type by its chosen kind ("ENUMERATION",
// "STRING", "STRUCTURE (TYPE)", "ARRAY"); hasStructVariable: the grid's first
// row holds a structure variable. Error boxes that do not block.
TCheckFindings CheckStructureDefinition(const std::string& kind, const std::string& text,
                                        bool hasStructVariable);

}  // namespace zelk
