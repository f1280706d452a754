/*
 * Builds the strings that the live display's window shows in its caption, boxes and message pane.
 * Each function joins fixed wording with the values handed in and returns a new string; no state
 * is kept, so the order of calls does not matter. Longer box texts carry their own line breaks,
 * while lines for the pane are put together without any.
 */
#include "online/online_texts.h"

#include "shared/controller/inter_field.h"
#include "shared/format.h"
#include "shared/io_const.h"
#include "shared/string_list.h"

namespace zelk {

namespace {

// The system's message boxes break lines with a line feed and a carriage
// return.
constexpr char BoxBreak[] = "\n\r";

}  // namespace

std::string OnlineCaptionOf(const std::string& resourceName) {
    return std::string(OnlineCaption) + ": " + resourceName;
}

// Here "OK" leaves the place holder as it is, whereas in PlaceHolderOffQuestion "OK" agrees to the
// change, so a caller cannot treat the two answers alike. The language indexes strLanguage
// unchecked and must lie within that table.
std::string PlaceHolderOnQuestion(TLanguage language) {
    return std::string("The current Language: ") + strLanguage[language] + BoxBreak +
           "The AddressPlaceHolder is TRUE." + BoxBreak +
           "Do you want to change the AddressPlaceHolder to FALSE," + BoxBreak +
           " click \"YES\" otherwise \"OK\"";
}

std::string PlaceHolderOffQuestion(TLanguage language) {
    return std::string("The current Language: ") + strLanguage[language] + BoxBreak +
           "The AddressPlaceHolder is FALSE." + BoxBreak +
           "It will be changed to TRUE, since ist must be true!" + BoxBreak +
           "If you agree click \"OK\" otherwise \"NO\".";
}

std::string ConnectionLine(const std::string& ipText, const std::string& portText) {
    return "Connection Data...IP: " + ipText + "   Port: " + portText;
}

// An empty result marks a kind that is not shown. A hint without text still gives "HINT: ", so
// emptiness depends on the kind alone.
std::string ResourceMessageLine(TProjectMsgFlags kind, const std::string& text) {
    if (kind == flHint) return Format("HINT: %s", text);
    if (kind == flError) return Format("errormsg: %s", text);
    return {};
}

std::string RightClickLine(const TInterField* object, bool autoSituationChange) {
    const std::string mode = autoSituationChange ? "Situation changes automatically"
                                                 : "Situation changes manually step by step";
    // The null case has to return before the object is read below; the mode is reported either
    // way.
    if (object == nullptr) return "[Hint] right Mouseclick: none Netobject! => " + mode;
    return "[Hint] right Mouseclick: " + object->Name() + " / " + IntToStr(object->ID()) + " / " +
           StrFieldTypes[object->FieldType()] + " => " + mode;
}

std::string OnlineAboutText(const std::string& versionDate) {
    return std::string("Offline Check and Online Presentation") + BoxBreak +
           "The Tool belongs to the ZeLk Manager" + BoxBreak + "        " + versionDate;
}

std::string InstableCycleBoxText(const std::string& instanceName, const TStringList& cycleList) {
    return "In the instance \"" + instanceName + " \"\n\rraised an instable cycle of\n\r"
           "operations: \n\r" + cycleList.Text();
}

// Equal names and lists give equal lines, which lets AddStatusLine fold a cycle that is reported
// repeatedly.
std::string InstableCycleLine(const std::string& instanceName, const TStringList& cycleList) {
    return "In the instance \"" + instanceName + "\" raised an instable cycle of operations: " +
           cycleList.CommaText();
}

std::string CouplingItemText(const std::string& actual) {
    return "Manuel toggle not possible, " + actual + " is a coupling item.";
}

std::string CouplingPropertyText(const std::string& actual, const std::string& variable,
                                 const std::string& instance) {
    return "The variable \"" + actual + "\" has a COUPLING PROPERTY\n\rby Operation Variable \"" +
           variable + "\"\n\rof the instance \"" + instance + "\".";
}

std::string NoCouplingPropertyText(const std::string& actual) {
    return "The Variable \"" + actual + "\" has no Coupling Property.";
}

// The wording repeats the rule LaunchOperationOf reads scripts by, so both must change together.
std::string NoLaunchOperationLine(const std::string& instanceName) {
    return "[Error] The net of \"" + instanceName +
           "\" names no launch operation: the line after \"[MODUL] 0\" must be \"ID = \" and a "
           "number.";
}

}  // namespace zelk
