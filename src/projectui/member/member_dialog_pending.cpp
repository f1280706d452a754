// The operations of the member dialog that its checks, its write-back, its
// parameter grid and its instance parameters fill. The checks and the
// write-back are here (the parameter grid is member_variables.cpp, the
// instance parameters instance_parameters.cpp).

#include "projectui/member/member_dialog.h"

#include "projectui/language_definitions.h"
#include "projectui/member/member_checks.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/tools.h"
#include "translator/resource_s7.h"

namespace zelk {

// --- Checks ------------------------------------------------------------------------------

namespace {
}  // namespace

bool TMemberDialog::ApplyFindings(const TCheckFindings& findings) {
    if (!ShowFindings(findings)) {
        CanCloseDialog = false;
        return false;
    }
    return true;
}

void TMemberDialog::DBNumberTest(const std::string& text) {
    ShowFindings(CheckDBNumberField(text, MemberField("MEMBER")));
}

void TMemberDialog::TaskPriorityTest() {
    if (LanguageFacts(ResourceLanguage).PhoenixTool())
        ShowFindings(CheckPhoenixTaskPriority(cboTASKS.Text));
}

void TMemberDialog::TaskPageChanging() {
    if (!LanguageFacts(ResourceLanguage).StepSeven())
        return;
    const std::string ob = edOBNumber.Text;
    const std::string priority = cboTASKS.Text;
    std::string single;
    std::string interval;
    try {
        if (!ob.empty() && ob != "-1") {
            if (!DeleteSpace(cboTypes.Text).empty() || !priority.empty()) {
                TaskTimingOfText(cboTypes.Text, single, interval);
                if (!OBNumberFits(ob, Fill_OBNumber_Sheet(priority, single, interval, false))) {
                    MessageDlg("There is a trouble with the parameters\n\rOB-Number:  " + ob +
                                   "\n\rPRIORITY :  " + priority + "\n\rVariable :  " + single +
                                   "\n\rINTERVAL :  " + interval +
                                   "\n\rDelete either the OB-Number or the other values.",
                               mtError, mbOKOnly(), 225);
                    return;
                }
            }
            std::string obPriority = priority;
            std::string obInterval;
            Fill_Priority_Interval(ob, obPriority, obInterval);
            cboTASKS.Text = obPriority;
            cboTASKS.ItemIndex = cboTASKS.IndexOf(obPriority);
            if (obInterval.size() >= 2 && obInterval[1] == '#')
                cboTypes.Text = obInterval;
        } else {
            const std::string& text = cboTypes.Text;
            if (text.rfind("T#", 0) == 0)
                interval = ConvertTime(text, "INTERVAL");
            else if (text != " ")
                single = text;
            if (!priority.empty()) {
                edOBNumber.Text = Fill_OBNumber_Sheet(priority, single, interval, true);
                WriteS7Key(ldOBNumber, edOBNumber.Text);
            }
        }
    } catch (const EConvertError& e) {
        // The page change is never refused: a priority that is no number is
        // only reported.
        MessageDlg(e.Message(), mtError, mbOKOnly());
    }
}

void TMemberDialog::DeriveOBNumber() {
    const std::string section = LanguageShortCut(Globals().ProjectLanguage);
    const std::string priority = LanguageDefinitions->ReadString(section, ldPriority, "");
    std::int32_t value = 0;
    if (!TryStrToInt(priority, value))
        return;
    const std::string single = LanguageDefinitions->ReadString(section, ldSingle, "");
    const std::string intervalKey = LanguageDefinitions->ReadString(section, ldInterval, "");
    const std::string interval =
        intervalKey.empty() ? std::string() : ConvertTime(intervalKey, MemberField("MEMBER"));
    const std::string ob = Fill_OBNumber_Sheet(priority, single, interval, false);
    if (ob == "-1" || ob.empty())
        return;
    // The language page shows the key: it carries the derived number until
    // OK stores it.
    edOBNumber.Text = ob;
    LanguageDefinitions->WriteString(S7Section, ldOBNumber, ob);
}

// --- Write-back ----------------------------------------------------------------------------

TMemberFields TMemberDialog::WriteBackFields() {
    TMemberFields f;
    f.Kind = MemberKind;
    f.Language = ResourceLanguage;
    f.MemberID = MemberID;
    f.ResourceID = ResourceID;
    f.ParentKey = ParentKey;
    f.ConfigurationKey = ConfigurationKey;
    f.GlobalResourceKey = GlobalResourceKey;
    f.Identification = DBIdentification.Text;
    f.Description = DBDescription.Text;
    f.TypeField = DBmemberType.Text;
    f.TypeText = cboTypes.Text;
    f.TypeKey = cboTypes.Key();
    f.TypesEnabled = cboTypes.Enabled;
    f.TaskText = cboTASKS.Text;
    f.TaskKey = cboTASKS.Key();
    f.TasksEnabled = cboTASKS.Enabled;
    f.Numbers = {edFBNumber.Text, edSFCNumber.Text, edOBNumber.Text, edDBNumber.Text,
                 edUDTNumber.Text, edFCNumber.Text, SubRoutNo.Text};
    f.FB_FC = FB_FC;
    f.CheckedSystemBlock = CheckedSystemBlock;
    f.GridRows = MSRGridRows();
    return f;
}

void TMemberDialog::RunWriteBack(bool descriptionOnly) {
    TChange change(*this);
    TMemberWriteBack service(GetDataModule(), *LanguageDefinitions, WriteBackFields());
    service.OnFindings = [this](const TCheckFindings& findings) { return ApplyFindings(findings); };
    service.OnStatusInformation = OnStatusInformation;
    service.OnUpDateAllStructInstanceVariable = [this] { UpDateAllStructInstanceVariable(); };
    service.DescriptionWarned = !DescriptionCheck;
    service.SingleText = SingleText;
    service.IntervalText = IntervalText;
    const auto takeBack = [&] {
        const TMemberFields& f = service.Fields();
        DBIdentification.Text = f.Identification;
        edOBNumber.Text = f.Numbers.edOBNumber;
        ResourceLanguage = f.Language;
        if (MemberKind == etResource || MemberKind == etTypeStructure)
            DBmemberType.Text = f.TypeField;
        if (MemberKind == etTypeStructure)
            cboTypes.Text = f.TypeText;
        SingleText = service.SingleText;
        IntervalText = service.IntervalText;
        DescriptionCheck = !service.DescriptionWarned;
        // The component's events are the dialog's again.
        SetDataModule(FDataModule);
    };
    try {
        if (descriptionOnly)
            service.ExecuteDescription();
        else
            service.Execute();
    } catch (...) {
        takeBack();
        throw;
    }
    takeBack();
}

void TMemberDialog::WriteBack() { RunWriteBack(false); }
void TMemberDialog::UpDateDescription() { RunWriteBack(true); }


}  // namespace zelk
