#pragma once
// What the translator knows about Siemens S7 controllers apart from the code
// writers: the organisation blocks (OBs) with their priorities and cyclic
// intervals, the block and memory limits of S7-300/S7-400 processors, the
// S7-200 memory and timer rules, the software configuration code of the
// online presentation link and the symbol-uniqueness check of symbol tables.
//
// The S7-200 routines read the processor from Globals().ProcessorType; its
// processor number is the three characters from the fourth on after all
// blanks are removed ("CPU 224 XP" gives "224").

#include "shared/domain_enums.h"
#include "shared/enum_set.h"
#include "shared/string_list.h"

#include "shared/global_settings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

class TCustomIniFile;
class TMsr;
class TMsrList;

// The S7 writers' state of one build (TS7Globals) lives with the other
// process-wide settings: Globals().S7.
TS7Globals& S7Globals();

// --- OB assignment (all values are decimal texts) --------------------------

// OB number of a task's priority, single trigger and interval ("-1" when none
// fits; priority 27 gives "only one:100,101,102"). With show, a miss is
// reported in an error box. A non-numeric priority raises EConvertError.
std::string Fill_OBNumber_Sheet(const std::string& priority, const std::string& single,
                                const std::string& interval, bool show);
// Priority and interval ("T#5000MS", or " " when the OB has none) of an OB.
// An empty or unknown OB is reported in an error box and leaves both unchanged.
void Fill_Priority_Interval(const std::string& OB, std::string& priority, std::string& interval);
// Whether the task values fit the OB (interval in milliseconds without "T#").
bool OB_Test(const std::string& OB, const std::string& single, const std::string& interval,
             const std::string& priority);

// --- Processor limits ------------------------------------------------------

// Block and memory limits of an S7-300/S7-400 processor text. False when the
// build must stop: the processor has no communication processor for the
// online presentation (outputs unchanged), or the text is no processor entry
// (outputs zeroed, OB set {0}).
bool CPU_Data(const std::string& processor, std::int32_t& DBmax, std::int32_t& FBFCmax,
              std::int32_t& memoryMax, TOBNumbers& cyclicOBs);
// Whether an S7-200 processor number accepts the subroutine number.
bool MaxSubRoutine(const std::string& processorNumber, std::int32_t number);

// --- S7-200 rules ----------------------------------------------------------

// The processor number of Globals().ProcessorType (see above).
std::string S7_200ProcessorNumber();
// Label number text of the output ("AUSG") or preparation part; the
// processor text is read without blanks.
std::string AUSG_AVOR_LBL(const std::string& processor, const std::string& part);
// Address of a new generated variable in V memory ("V1023.6", "VB1023",
// "VW4094", "VD...", on CPU 210 in M memory), given out downwards from the
// top of the memory so that no two generated variables share a bit; empty
// for other data types and when the memory is used up.
std::string GetNextVariableAddr(TDataType dataType);
// Resolution in milliseconds (1, 10 or 100) of a timer number; 0 when the
// processor does not offer it. A text without any digit raises EConvertError.
std::int32_t TimerAufloesung(const std::string& timer);
// Whether the processor can execute the operator on operands of these types.
bool AcceptedDataType(TOperators op, TDataType left, TDataType right);

// Records the variable's symbol in fSymbolList, or reports in an error box
// that another variable uses it already. Symbols compare as whole words.
// Gives the operand-text prefix, which is empty.
std::string CheckMultipleSymbolUsage(const std::string& name, TStorageType storageType,
                                     const std::string& listMemberName,
                                     TMemberType listMemberType);
// The same for a variable of a member's variable list.
std::string CheckMultipleSymbolUsage(const TMsr& variable, const TMsrList& list);

// --- Software configuration ------------------------------------------------

// Code of the value "Processor" of section "S7": 21/23 S7-300/S7-400 with
// DP or a communication processor, 22/24 with PN, 0 for no suitable link.
std::int32_t DecideSoftwareConfig(const TCustomIniFile& ini);
// The same from the language definitions of a member's variable list.
std::int32_t DecideSoftwareConfig(const TMsrList& list);

}  // namespace zelk
