#pragma once
// What the program entries of STEP 7 (S7-300/S7-400) and S7-200 share: the
// address they write for a variable while place holders are asked for, and
// the checks of a variable in a variable section and of an instance's
// actual parameter, each with the box that tells the engineer.

#include "shared/domain_enums.h"

#include <string>

namespace zelk {

class TMsr;

// The area and place holder of an input, output or memory variable while
// Globals().AddressPlaceHolder is set: "E xx", "A yy", "M mm"; empty for
// other storages.
std::string S7PlaceHolderAddress(TStorageType storage);

// A timer or counter declared in the section of the storage must be an
// input; any other usage is shown in an error box (the build goes on).
void CheckTimerCounterUsage(const TMsr& variable, TStorageType storage,
                            const std::string& memberName);
// Shows in an error box that the key word FirstRun, declared by the
// engineer, must be an input or in-out.
void ShowFirstRunUsage(const std::string& memberName);
// Whether the first 8 letters of the variable's name spell FirstRun in
// another case; such a name is shown in an error box.
bool FirstRunMisspelt(const TMsr& variable, const std::string& memberName);

// The blocks of these targets declare no STRING variable: one with an
// initial value, whose value would be lost, stops the build with Exception
// naming it and the target.
void RefuseStringInitialValue(const TMsr& variable, const std::string& memberName,
                              const std::string& target);

// An actual parameter given as "<instance>.<formal>" is no coupling signal
// Siemens controllers take: shown in an error box, then the build stops
// with Exception.
[[noreturn]] void RefuseCouplingByName(const std::string& instanceName,
                                       const std::string& actualName);

}  // namespace zelk
