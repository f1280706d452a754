// The member dialog's language pages: the resource's language, the page of
// the node's kind and language with its fields, the page changes, the
// numbers typed on the pages and their checks.

#include "projectui/member/member_pages.h"

#include "projectdb/records/member_record.h"
#include "projectui/language_definitions.h"
#include "projectui/member/member_checks.h"
#include "projectui/member/member_dialog_state.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/language_facts.h"
#include "shared/tools.h"
#include "translator/resource_s7.h"

namespace zelk {

namespace {

// The type's language definitions; empty without the type.
std::string TypeDefinitions(const std::optional<TMemberRecord>& type) {
    return type ? type->LanguageDefinitions : std::string();
}

}  // namespace

// Must run before PrepareLanguageSheets, which dereferences FDialog.LanguageDefinitions, set by
// the last statement here. The language found is published in Globals() as well as in the dialog
// state; SetFirstRun and DeriveOBNumber read it from there.
void TMemberPages::InitializeLanguage() {
    TMemberDialogState::TChange change(FDialog);
    TDBZelkData& data = FDialog.GetDataModule();
    // A resource that is not found becomes an empty row, so the steps below run on empty texts
    // instead of stopping.
    const TResourceRow resource =
        data.Members().GetResourceQuery(FDialog.ResourceID).value_or(TResourceRow());
    Globals().AddressPlaceHolder =
        AddressPlaceHolderOf(*ReadLanguageDefinitions(resource.Project));
    FDialog.ResourceLanguage = Str2Language(resource.Language);
    Globals().ProjectLanguage = FDialog.ResourceLanguage;
    if (LanguageFacts(FDialog.ResourceLanguage).ProcessorInDefinitions()) {
        const std::string& name = resource.Name;
        // found points into this vector, so the vector has to outlive the use of found below.
        const std::vector<TMemberRecord> members =
            data.Members().GetMembersByResourcKey(FDialog.ResourceID);
        // The member named like the resource, else the last one.
        const TMemberRecord* found = members.empty() ? nullptr : &members.back();
        for (const TMemberRecord& member : members)
            if (member.Name == name) {
                found = &member;
                break;
            }
        // A resource without members leaves Globals().ProcessorType at the value it had before.
        if (found != nullptr)
            Globals().ProcessorType =
                ProcessorOf(*ReadLanguageDefinitions(found->LanguageDefinitions),
                            FDialog.ResourceLanguage);
    }
    FDialog.LanguageDefinitions =
        ReadLanguageDefinitions(FDialog.MemberLanguageDefinitions());
}

std::unique_ptr<TMappedIniFile> TMemberPages::InstanceTypeDefinitions() {
    // For the other kinds nullptr is the regular answer, and PrepareLanguageSheets hands it on to
    // LanguagePage as such.
    if (FDialog.MemberKind != etInstanceProgram)
        return nullptr;
    // A negative RecNo means that Q_MEMBER stands on no row, so the row is read only after this
    // test; -1 then fails the key test below.
    const std::int32_t typeKey = FDialog.FDataModule->Q_MEMBER().RecNo() < 0
                                     ? -1
                                     : ReadMemberRow(FDialog.FDataModule->Q_MEMBER()).TypeKey;
    // A key of zero or less names no type, and a node that refers to itself is not taken as its
    // own type.
    if (typeKey <= 0 || typeKey == FDialog.MemberID)
        return nullptr;
    // A type key without a record still gives a definitions object, read from an empty text, and
    // not nullptr.
    return ReadLanguageDefinitions(
        TypeDefinitions(FDialog.GetDataModule().Members().GetMembersByIndex(typeKey)));
}

// Accepts either the page's name or its caption from MemberPages. The index returned is also used
// for FDialog.Pages, so both must keep the same order. -1 means not found.
int TMemberPages::PageIndex(const char* name) const {
    for (std::size_t i = 0; i < MemberPages.size(); ++i)
        if (std::string(MemberPages[i].Name) == name || std::string(MemberPages[i].Caption) == name)
            return static_cast<int>(i);
    return -1;
}

// Throws EListError for an unknown name, so that -1 never reaches the page array as an index.
const TPageState& TMemberPages::Page(const std::string& name) const {
    const int index = PageIndex(name.c_str());
    if (index < 0)
        throw EListError("No page " + name);
    return FDialog.Pages[index];
}

// The captions come from the MemberPages table; a caption that PrepareLanguageSheets set in the
// page state does not appear here.
std::vector<std::string> TMemberPages::VisiblePages() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < MemberPages.size(); ++i)
        if (FDialog.Pages[i].Visible)
            names.push_back(MemberPages[i].Caption);
    return names;
}

// Translates a control name from LanguagePage into the edit field of the state. nullptr means no
// such field, and the caller skips the value. cboTASKS is missing here because it is a combo box,
// which PrepareLanguageSheets fills itself.
TEditState* TMemberPages::PageField(const std::string& control) {
    if (control == "edFBNumber") return &FDialog.edFBNumber;
    if (control == "edDBNumber") return &FDialog.edDBNumber;
    if (control == "edOBNumber") return &FDialog.edOBNumber;
    if (control == "edUDTNumber") return &FDialog.edUDTNumber;
    if (control == "edFCNumber") return &FDialog.edFCNumber;
    if (control == "edSFCNumber") return &FDialog.edSFCNumber;
    if (control == "SubRoutNo") return &FDialog.SubRoutNo;
    if (control == "MaxVariable") return &FDialog.MaxVariable;
    return nullptr;
}

// Hides all pages, asks LanguagePage for the one that fits language, kind and definitions, and
// copies its fields, label, help context and checked item into the state. LanguageDefinitions must
// have been read before.
void TMemberPages::PrepareLanguageSheets() {
    TMemberDialogState::TChange change(FDialog);
    for (TPageState& page : FDialog.Pages)
        page.Visible = false;
    const std::unique_ptr<TMappedIniFile> typeDefinitions = InstanceTypeDefinitions();
    const TLanguagePage page =
        LanguagePage(FDialog.ResourceLanguage, FDialog.MemberKind, *FDialog.LanguageDefinitions,
                     typeDefinitions.get(), FDialog.cboTypes.Text);
    const int index = page.Name.empty() ? -1 : PageIndex(page.Name.c_str());
    // Index 0 is excluded along with -1: page 0 is shown in every case at the end and takes no
    // language fields.
    if (index > 0) {
        FDialog.Pages[index].Visible = true;
        FDialog.Pages[index].Caption = page.Caption;
        for (const auto& [control, value] : page.Fields) {
            if (control == "cboTASKS") {
                FDialog.cboTASKS.Select(FDialog.cboTASKS.IndexOf(value));
                // Set after Select, so that the text is the stored value even if the list has no
                // such entry.
                FDialog.cboTASKS.Text = value;
            } else if (TEditState* field = PageField(control)) {
                // Goes straight into the field and not through the change methods such as
                // edDBNumberChange, so filling a page writes no key and does not mark the dialog
                // dirty.
                field->Text = value;
            }
        }
        // Zero stands for no help context and leaves the entries as they are. Otherwise the page
        // and its first field share the same number.
        if (page.HelpContext != 0) {
            FDialog.HelpContexts[MemberPages[index].Name] = page.HelpContext;
            if (!page.Fields.empty())
                FDialog.HelpContexts[page.Fields.front().first] = page.HelpContext;
        }
        if (!page.Label.empty())
            FDialog.lblFBName = page.Label;
        if (std::string(MemberPages[index].Name) == "tbs_S7_SFC") {
            FDialog.CheckedSystemBlock = page.CheckedItem;
        } else if (std::string(MemberPages[index].Name) == "tbs_S7_Type") {
            // "FB" gives item 0, "FC" gives 1 and anything else -1, the same numbering that
            // FB_FCClick receives.
            FDialog.FB_FC = page.CheckedItem == "FB" ? 0 : page.CheckedItem == "FC" ? 1 : -1;
            FDialog.FB_FCEnabled = page.ItemsEnabled;
        }
    }
    FDialog.Pages[0].Visible = true;
    FDialog.ActivePage = 0;
}

// The active page and an index outside the pages are ignored. The change itself is never refused:
// whatever the checks report, ActivePage is set at the end.
void TMemberPages::ChangePage(int page) {
    TMemberDialogState::TChange change(FDialog);
    if (page == FDialog.ActivePage || page < 0 || page >= static_cast<int>(FDialog.Pages.size()))
        return;
    // Has to run while ActivePage is still the page being left, because OnChangingPage decides by
    // it.
    OnChangingPage();
    // SystemBlockClick stores only the choice of the radio button. Passing the number through its
    // change method once more on leaving writes it under the key of the button checked now.
    if (std::string(MemberPages[FDialog.ActivePage].Name) == "tbs_S7_SFC")
        edSFCNumberChange(FDialog.edSFCNumber.Text);
    FDialog.ActivePage = page;
}

void TMemberPages::OnChangingPage() {
    TMemberDialogState::TChange change(FDialog);
    // Leaving page 0 of a system block loads the number stored for the checked button; a missing
    // key empties the field. Without a checked button the field keeps its text.
    if (FDialog.MemberKind == etTypeSystemFB && FDialog.ActivePage == 0) {
        const std::string key = SystemBlockKey();
        if (!key.empty())
            FDialog.edSFCNumber.Text = FDialog.LanguageDefinitions->ReadString(S7Section, key, "");
    } else if (FDialog.MemberKind == etTask) {
        TaskPageChanging();
    }
}

// For example "ifSystFC" gives ldFCSyNumber. Both callers test for the empty result, since there
// is no key to read or write then.
std::string TMemberPages::SystemBlockKey() const {
    if (FDialog.CheckedSystemBlock == "IfSFC") return ldSFCNumber;
    if (FDialog.CheckedSystemBlock == "ifSystFC") return ldFCSyNumber;
    if (FDialog.CheckedSystemBlock == "ifSystFB") return ldFBSyNumber;
    return {};
}

// Changes only the definitions held by the dialog; Dirty is set with each write, also for an empty
// value.
void TMemberPages::WriteS7Key(const std::string& key, const std::string& value) {
    FDialog.LanguageDefinitions->WriteString(S7Section, key, value);
    FDialog.Dirty = true;
}

// The key is found from the definitions and the label lblFBName. FB_FCClick changes that label, so
// the choice there can decide where a number typed later is written.
void TMemberPages::edFBNumberChange(const std::string& text) {
    TMemberDialogState::TChange change(FDialog);
    FDialog.edFBNumber.Text = text;
    WriteS7Key(FBNumberFieldKey(*FDialog.LanguageDefinitions, FDialog.lblFBName), text);
}

void TMemberPages::FB_FCClick(int item) {
    TMemberDialogState::TChange change(FDialog);
    FDialog.FB_FC = item;
    FDialog.lblFBName = item == 0 ? "FB Number" : item == 1 ? "FC Number" : " Number";
    // The choice is stored by OK: it must not be lost for want of typing.
    FDialog.Dirty = true;
}

// DBNumberTest returns no result to act on, so the text is written whatever it reports. An empty
// text is not tested but is still written.
void TMemberPages::edDBNumberChange(const std::string& text) {
    TMemberDialogState::TChange change(FDialog);
    FDialog.edDBNumber.Text = text;
    if (!text.empty())
        DBNumberTest(text);
    WriteS7Key(ldDBNumber, text);
}

// Nothing is checked while typing; TaskPageChanging compares the number with the task's timing
// when a page is left.
void TMemberPages::edOBNumberChange(const std::string& text) {
    TMemberDialogState::TChange change(FDialog);
    FDialog.edOBNumber.Text = text;
    WriteS7Key(ldOBNumber, text);
}

void TMemberPages::edUDTNumberChange(const std::string& text) {
    TMemberDialogState::TChange change(FDialog);
    FDialog.edUDTNumber.Text = text;
    WriteS7Key(ldUDTNumber, text);
}

void TMemberPages::edFCNumberChange(const std::string& text) {
    TMemberDialogState::TChange change(FDialog);
    FDialog.edFCNumber.Text = text;
    WriteS7Key(ldFCNumber, text);
}

void TMemberPages::edSFCNumberChange(const std::string& text) {
    TMemberDialogState::TChange change(FDialog);
    FDialog.edSFCNumber.Text = text;
    // While the page is hidden the text stays in the field only: neither a key nor Dirty is
    // touched.
    if (!Page("tbs_S7_SFC").Visible)
        return;
    const std::string key = SystemBlockKey();
    // Without a checked button there is no key for the number, yet the dialog still counts as
    // changed.
    if (key.empty())
        FDialog.Dirty = true;
    else
        WriteS7Key(key, text);
}

void TMemberPages::SubRoutNoChange(const std::string& text) {
    TMemberDialogState::TChange change(FDialog);
    FDialog.SubRoutNo.Text = text;
    // Written by OK after its check: typing it must make OK store it.
    FDialog.Dirty = true;
}

// Writes no key. The number moves to the key of the new button when it is typed again or when
// ChangePage leaves the page.
void TMemberPages::SystemBlockClick(const std::string& radioButton) {
    TMemberDialogState::TChange change(FDialog);
    FDialog.CheckedSystemBlock = radioButton;
    FDialog.Dirty = true;
}

void TMemberPages::DBNumberTest(const std::string& text) {
    ShowFindings(CheckDBNumberField(text, FDialog.MemberRow().Name));
}

// Keeps OB number and timing in step in both directions. With an OB number, the number is checked
// against the timing and then fills priority and interval; without one, it is derived from the
// priority and the timing.
void TMemberPages::TaskPageChanging() {
    if (!LanguageFacts(FDialog.ResourceLanguage).StepSeven())
        return;
    const std::string ob = FDialog.edOBNumber.Text;
    const std::string priority = FDialog.cboTASKS.Text;
    std::string single;
    std::string interval;
    try {
        // "-1" counts as no OB number, just like an empty field.
        if (!ob.empty() && ob != "-1") {
            // Spaces alone are no timing. With neither timing nor priority there is nothing to
            // contradict the number, and the check is skipped.
            if (!DeleteSpace(FDialog.cboTypes.Text).empty() || !priority.empty()) {
                TaskTimingOfText(FDialog.cboTypes.Text, single, interval);
                if (!OBNumberFits(ob, Fill_OBNumber_Sheet(priority, single, interval, false))) {
                    MessageDlg("There is a trouble with the parameters\n\rOB-Number:  " + ob +
                                   "\n\rPRIORITY :  " + priority + "\n\rVariable :  " + single +
                                   "\n\rINTERVAL :  " + interval +
                                   "\n\rDelete either the OB-Number or the other values.",
                               mtError, mbOKOnly(), 225);
                    // Leaves the fields as typed, so the user can decide which side to delete;
                    // ChangePage still goes on to the new page.
                    return;
                }
            }
            std::string obPriority = priority;
            std::string obInterval;
            Fill_Priority_Interval(ob, obPriority, obInterval);
            FDialog.cboTASKS.Text = obPriority;
            FDialog.cboTASKS.ItemIndex = FDialog.cboTASKS.IndexOf(obPriority);
            // Takes over only a text with '#' as its second character, such as "T#5s". The size
            // test keeps index 1 valid, and any other result leaves cboTypes as it is.
            if (obInterval.size() >= 2 && obInterval[1] == '#')
                FDialog.cboTypes.Text = obInterval;
        } else {
            const std::string& text = FDialog.cboTypes.Text;
            // A text starting with "T#" is an interval and is converted; a single space means
            // nothing chosen; any other text is taken as the single variable.
            if (text.rfind("T#", 0) == 0)
                interval = ConvertTime(text, "INTERVAL");
            else if (text != " ")
                single = text;
            // Without a priority no OB number is derived and the stored key stays unchanged.
            if (!priority.empty()) {
                FDialog.edOBNumber.Text = Fill_OBNumber_Sheet(priority, single, interval, true);
                WriteS7Key(ldOBNumber, FDialog.edOBNumber.Text);
            }
        }
    } catch (const EConvertError& e) {
        // The page change is never refused: a priority that is no number is
        // only reported.
        MessageDlg(e.Message(), mtError, mbOKOnly());
    }
}

// Reads the timing from the section of the project language and writes the result into S7Section.
// Neither the node's kind nor an OB number already present is tested here: a number found replaces
// field and key, so the caller must choose when to call it.
void TMemberPages::DeriveOBNumber() {
    const std::string section = LanguageShortCut(Globals().ProjectLanguage);
    const std::string priority = FDialog.LanguageDefinitions->ReadString(section, ldPriority, "");
    // An empty priority or one that is no number ends the method before anything is changed.
    std::int32_t value = 0;
    if (!TryStrToInt(priority, value))
        return;
    const std::string single = FDialog.LanguageDefinitions->ReadString(section, ldSingle, "");
    const std::string intervalKey =
        FDialog.LanguageDefinitions->ReadString(section, ldInterval, "");
    const std::string interval = intervalKey.empty()
                                     ? std::string()
                                     : ConvertTime(intervalKey, FDialog.MemberRow().Name);
    const std::string ob = Fill_OBNumber_Sheet(priority, single, interval, false);
    // Both "-1" and an empty text mean that no OB fits; field and key then keep their values.
    if (ob == "-1" || ob.empty())
        return;
    // The language page shows the key: it carries the derived number until
    // OK stores it.
    FDialog.edOBNumber.Text = ob;
    FDialog.LanguageDefinitions->WriteString(S7Section, ldOBNumber, ob);
}

}  // namespace zelk
