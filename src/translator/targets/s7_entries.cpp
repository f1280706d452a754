/*
 * Gives the address prefix for a variable and checks declarations, reporting findings through
 * MessageDlg or Exception. The functions share no state and do not call each other, so the caller
 * decides which to run and when. Findings have two strengths: timer and FirstRun problems only
 * show a box and return, while a STRING initial value and a coupling by name throw.
 */
#include "translator/targets/s7_entries.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "statemachine/operand.h"

namespace zelk {

namespace {

// Help numbers handed to MessageDlg by the boxes that offer mbHelp; the box with only an OK button
// passes none.
constexpr std::int32_t kTimerUsageHelp = 250;
constexpr std::int32_t kFirstRunSpellingHelp = 362;
constexpr std::int32_t kCouplingHelp = 371;

}  // namespace

std::string S7PlaceHolderAddress(TStorageType storage) {
    switch (storage) {
    case ioAddrIn: return std::string("E ") + strInAddr;
    case ioAddrOut: return std::string("A ") + strOutAddr;
    case ioAddrMem: return std::string("M ") + strStoreAddr;
    default: return std::string();
    }
}

void CheckTimerCounterUsage(const TMsr& variable, TStorageType storage,
                            const std::string& memberName) {
    // The usage tested is the storage argument, not the variable's own StorageType. It also
    // indexes strStorageType for the message, so that table needs an entry for every storage
    // passed in.
    if (storage == ioIn || (variable.DataType != dtTON && variable.DataType != dtCTUD)) return;
    MessageDlg("Mistake in Member \"" + memberName + "\", concerning: \"" + variable.Name +
                   "\"\n\rTypes of Timer and Counter, resp., must be declared in STEP "
                   "7\n\rwith VARIABLE USAGE of INPUT, but not by " +
                   strStorageType[storage] +
                   ".\n\r\n\rHINT: Open the member dialog, afterwards click the "
                   "variable.\n\rNow change the USAGE to Input and assign it by click "
                   "the green button.",
               mtError, {mbOK, mbHelp}, kTimerUsageHelp);
}

void ShowFirstRunUsage(const std::string& memberName) {
    MessageDlg("The variable \"FirstRun\" as a key word must be Input/Output\n\rif it is "
               "inserted by user. Look for the member \"" +
                   memberName + "\".",
               mtError, mbOKOnly());
}

bool FirstRunMisspelt(const TMsr& variable, const std::string& memberName) {
    // Both sides are upper-cased and only a prefix is compared: "FIRSTRUN2" matches, and so does
    // the exact spelling, which the caller must exclude beforehand. A shorter name is compared
    // whole.
    if (UpperCase(variable.Name.substr(0, 8)) != UpperCase(strFirstrun)) return false;
    MessageDlg("Regard the Member \"" + memberName + "\":\n\rPlease look at \"" + variable.Name +
                   "\" and compare with " + strFirstrun +
                   "\n\rCorrect the spelling of the first 8 letters immediately.",
               mtError, {mbOK, mbHelp}, kFirstRunSpellingHelp);
    return true;
}

void RefuseStringInitialValue(const TMsr& variable, const std::string& memberName,
                              const std::string& target) {
    // Constants pass even with a value, and an empty initial value passes because nothing would be
    // lost.
    if (variable.DataType != dtString || variable.StorageType == ioConstant ||
        variable.InitialValue().empty())
        return;
    throw Exception("The STRING variable \"" + variable.Name + "\" of member \"" + memberName +
                    "\" has the initial value \"" + variable.InitialValue() + "\", which " +
                    target + " cannot take: its blocks declare no STRING variables.");
}

void RefuseCouplingByName(const std::string& instanceName, const std::string& actualName) {
    MessageDlg("Regarding Member \"" + instanceName + "\"\n\rVariable         \"" + actualName +
                   "\"\n\rSorry, Siemens devices do not accept that kind of variable\n\r"
                   "         <INSTANCENAME>.<FORMALVARIABLENAME>\n\ras a coupling signal "
                   "between instances.",
               mtError, {mbOK, mbHelp}, kCouplingHelp);
    // The function is declared noreturn, so this throw must stay the last step on every path;
    // returning after the box would be undefined behaviour.
    throw Exception("Compiling breaked. Insert a real variable for coupling.");
}

}  // namespace zelk
