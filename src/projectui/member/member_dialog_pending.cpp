// What the member dialog's OK checks and stores: the findings of a check
// shown, the task priority checked, and the write-back over a snapshot of
// the dialog's fields.

#include "projectui/member/member_dialog.h"

#include "projectui/member/member_checks.h"
#include "shared/language_facts.h"

namespace zelk {

// --- Checks ------------------------------------------------------------------------------

bool TMemberDialog::ApplyFindings(const TCheckFindings& findings) {
    // The flag is only cleared here and not set again, so one blocking finding keeps the dialog
    // open even when later checks of the same OK pass.
    if (!ShowFindings(findings)) {
        CanCloseDialog = false;
        return false;
    }
    return true;
}


void TMemberDialog::TaskPriorityTest() {
    // The result of ShowFindings is dropped, so a finding about the priority is shown but leaves
    // CanCloseDialog as it was.
    if (LanguageFacts(ResourceLanguage).PhoenixTool())
        ShowFindings(CheckPhoenixTaskPriority(cboTASKS.Text));
}



// --- Write-back ----------------------------------------------------------------------------

TMemberFields TMemberDialog::WriteBackFields() {
    // The service works on this copy, so an edit it makes reaches the controls only if
    // RunWriteBack copies that field back.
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
    // The list is positional: its order must match the order in which the members of Numbers are
    // declared, and swapped entries would still compile.
    f.Numbers = {edFBNumber.Text, edSFCNumber.Text, edOBNumber.Text, edDBNumber.Text,
                 edUDTNumber.Text, edFCNumber.Text, SubRoutNo.Text};
    f.FB_FC = FB_FC;
    f.CheckedSystemBlock = CheckedSystemBlock;
    f.GridRows = MSRGridRows();
    return f;
}

void TMemberDialog::RunWriteBack(bool descriptionOnly) {
    // Declared first and so destroyed last: the view is updated after the fields are taken back,
    // also when an error passes through, and only if no outer operation is still running.
    TChange change(*this);
    TMemberWriteBack service(GetDataModule(), *LanguageDefinitions, WriteBackFields());
    service.OnFindings = [this](const TCheckFindings& findings) { return ApplyFindings(findings); };
    service.OnStatusInformation = OnStatusInformation;
    service.OnUpDateAllStructInstanceVariable = [this] {
        FInstances.UpDateAllStructInstanceVariable();
    };
    // The two flags have opposite senses: DescriptionCheck true goes in as DescriptionWarned
    // false, and once the service sets that to true, takeBack stores DescriptionCheck false, so a
    // second run does not warn again.
    service.DescriptionWarned = !DescriptionCheck;
    service.SingleText = SingleText;
    service.IntervalText = IntervalText;
    const auto takeBack = [&] {
        const TMemberFields& f = service.Fields();
        DBIdentification.Text = f.Identification;
        edOBNumber.Text = f.Numbers.edOBNumber;
        ResourceLanguage = f.Language;
        // For other kinds the service's type field is not copied, and the control keeps its text.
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
        // Runs before the rethrow so that the controls show what the service had already changed,
        // while the caller still receives the error.
        takeBack();
        throw;
    }
    takeBack();
}

std::vector<TMsrGridRow> TMemberDialog::MSRGridRows() { return cbParams1.MSRRows(); }

void TMemberDialog::WriteBack() { RunWriteBack(false); }
void TMemberDialog::UpDateDescription() { RunWriteBack(true); }


}  // namespace zelk
