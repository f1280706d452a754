#pragma once
// The texts the live display's main window shows: its caption, the two
// questions on the address place holder, its status lines, the lines of a
// right click on the net and the About text.

#include "shared/domain_enums.h"

#include <cstdint>
#include <string>

namespace zelk {

class TInterField;
class TStringList;

inline constexpr char OnlineCaption[] = "Project Check and Online Presentation";
// The line while the live display is on.
inline constexpr char VisuOnlineLine[] = "Display of Quorvid and Variables";

// The caption with the resource name of the file's header.
std::string OnlineCaptionOf(const std::string& resourceName);
// Question A: the place holder is on; "Yes" switches it off.
std::string PlaceHolderOnQuestion(TLanguage language);
// Question B: the place holder is off; "OK" switches it on.
std::string PlaceHolderOffQuestion(TLanguage language);
// "Connection Data...IP: <ip>   Port: <port>".
std::string ConnectionLine(const std::string& ipText, const std::string& portText);
// The line of a resource message: "HINT: ..." for hints, "errormsg: ..."
// for errors; empty for every other kind, which is not shown.
std::string ResourceMessageLine(TProjectMsgFlags kind, const std::string& text);
// The line of a right click on the net: the object clicked (null: none)
// and how the offline check changes the situation.
std::string RightClickLine(const TInterField* object, bool autoSituationChange);
// The error box of an instable cycle of operations in the instance: its
// name, the cycle list's lines.
std::string InstableCycleBoxText(const std::string& instanceName, const TStringList& cycleList);
// The pane's line of the same cycle, with the list as comma text.
std::string InstableCycleLine(const std::string& instanceName, const TStringList& cycleList);
// Single debugging of an instance that is no function-block instance.
inline constexpr char NothingToDisplayLine[] =
    "[Hint]  => There is nothing to display on panel. But click \"display variables\".";
// The toggle of a grid row that is no Boolean variable set by a formula.
inline constexpr char ToggleNotAllowedText[] =
    "Toggle not allowed for operation variables at all.\n\rToggle only allowed for Boolean "
    "Output Variables\n\rof an assignment statement within a formula.";
inline constexpr char DataMistakeText[] =
    "There is a data mistake,\n\rin all probability by open a new instance during a test "
    "course.\n\rRecommendation: Close all instances and begin a new test.";
inline constexpr char TogglePrapText[] =
    "Please toggle the variable within the process flow chart (PRAP).";
// "Manuel toggle not possible, <actual> is a coupling item."
std::string CouplingItemText(const std::string& actual);
// The box of a coupling held by an operation variable of an instance.
std::string CouplingPropertyText(const std::string& actual, const std::string& variable,
                                 const std::string& instance);
// "The Variable "<actual>" has no Coupling Property."
std::string NoCouplingPropertyText(const std::string& actual);
// The error line of a net whose launch operation is not "ID = " and a number.
std::string NoLaunchOperationLine(const std::string& instanceName);
// The three lines of the About box, the program file's date in the last.
std::string OnlineAboutText(const std::string& versionDate);

}  // namespace zelk
