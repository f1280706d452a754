// Connecting the current access variable to the host's member: the usage and
// section by the member's kind, the usage test of address and initial value,
// the initial value by data type, and the renaming of a function through its
// result variable.

#include "projectui/access/access_table.h"

#include "projectdb/records/access_record.h"
#include "projectdb/records/formula_record.h"
#include "projectdb/records/member_record.h"

#include "shared/box_text.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/language_facts.h"
#include "shared/tools.h"

namespace zelk {

namespace {

const char* StorageText(TStorageType usage) {
    return usage <= ioExternal ? strStorageType[usage] : "";
}

// An integer literal as the integer test reads it: a sign, then decimal
// digits, "_" between them.
bool IsIntegerLiteral(const std::string& value) {
    std::string digits;
    for (const char c : value)
        if (c != '_')
            digits += c;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-'))
        digits.erase(0, 1);
    return StringDigitTest(digits, false);
}

void ShowNumericInitialMessage() {
    MessageDlg(NumericInitialText, mtError, {mbOK, mbHelp}, NumericInitialHelpContext);
}

}  // namespace

// --- Connecting ------------------------------------------------------------------------

void TAccessTable::frmbtnOnSingleResultClick(void* /*sender*/) {
    TChange change(*this);
    if (!RowBound())
        return;
    TDBZelkData& data = GetDataModule();
    TProjectDataSet& access = data.Q_ACCESS();

    // 1. What is typed into the row is stored first; the name and the point
    // of automation as typed are kept for the structures. A STRING's initial
    // value is checked as typed: what its column cannot hold is cut off
    // after the check has said so (step 6).
    std::string typedName;
    std::string typedMeasurement;
    const TAccessRecord typed = ReadAccessRecord(access);
    std::string initial = typed.Initial;
    if (access.State() == dsEdit || access.State() == dsInsert) {
        typedName = typed.VarName;
        typedMeasurement = typed.Measurement;
        if (typed.DataType() == dtString && initial.size() > MaxStringInitial)
            SetAccessInitial(access, initial.substr(0, MaxStringInitial));
        access.Post();
    }

    // 2. The member: the one chosen in the member filter, else the current
    // member row.
    TStorageParams params;
    TProjectDataSet& members = data.Q_MEMBER();
    if (!members.Active())
        members.Open();
    TMemberType memberType = etNotSpecified;
    std::string memberName;
    if (FilterMembers.ItemIndex >= 0) {
        if (const std::optional<TMemberRecord> member =
                data.Members().GetMembersByIndex(FilterMembers.Key())) {
            memberType = member->Type();
            memberName = member->Name;
        }
    } else if (members.RecNo() >= 0 || members.State() == dsInsert) {
        const TMemberRecord member = ReadMemberRow(members);
        memberType = member.Type();
        memberName = member.Name;
    }

    // 3. The usage by the member's kind.
    const TStorageType chosen = ChosenStorageType();
    const bool assigned = SectionText != NotAssigned;
    switch (memberType) {
    case etTypeForeignFB:
    case etTypePrapFB:
    case etTypeSystemFB:
        params.StorageType = chosen;
        break;
    case etTypeStructure:
        params.StorageType = LanguageFacts(Globals().ProjectLanguage).StepSeven() ? ioAddrMem : chosen;
        params.Text2 = typedName;
        break;
    case etInstanceStructure:
        params.StorageType = chosen;
        if (typedMeasurement != ReadAccessRecord(access).Measurement)
            params.Text3 = typedMeasurement;
        break;
    case etFunction:
        params.StorageType = chosen;
        if (assigned && LastVarName == SectionText)
            FunctionRenamed = ChangeFunctionName();
        break;
    default:
        if (!assigned) {
            params.StorageType = ioNotSpecified;
        } else {
            params.StorageType = chosen;
            if (LastVarName == SectionText)
                FunctionRenamed = ChangeFunctionName();
        }
        break;
    }

    // 4. The section: the member itself when the variable is not used yet.
    const TAccessRecord stored = ReadAccessRecord(access);
    const std::string& varName = stored.VarName;
    if (SectionText == NotAssigned) {
        params.Section = memberName;
        SectionText = memberName;
        params.Text2 = varName;
    } else {
        params.Section = SectionText;
    }

    // 5. The usage chosen wins; its test only informs.
    if (StorageTypes.Enabled) {
        if (StorageTypes.ItemIndex >= 0 && chosen != params.StorageType)
            params.StorageType = chosen;
        UsageTest(varName, stored.Address, "", params);
    }

    // 6. The initial value.
    if (!initial.empty()) {
        if (params.StorageType == ioInAndOut)
            MessageDlg(BoxLines({"In general Input/Output does not allow an initial value.",
                                 "Correct immediately: Variable " + varName,
                                 "                     Member " + params.Section}),
                       mtError, mbOKOnly());
        else if (!InitialValueAccepted(initial, varName, memberName, memberType, params))
            return;
    }

    // 7. Connect.
    DoOnSingleResult(CurrentAccessKey(), params);
}

bool TAccessTable::InitialValueAccepted(const std::string& value, const std::string& varName,
                                        const std::string& memberName, TMemberType memberType,
                                        const TStorageParams& /*params*/) {
    const TDataType dataType = ReadAccessRecord(GetDataModule().Q_ACCESS()).DataType();
    switch (dataType) {
    case dtANY:
        return true;
    case dtBOOL:
        return !BoolTest(value, varName, strMemberType[memberType]).empty();
    case dtSINT:
    case dtINT:
    case dtDINT:
    case dtLINT:
    case dtUSINT:
    case dtUINT:
    case dtUDINT:
    case dtULINT:
        // A value the integer test cannot read is not connected.
        if (!IsIntegerLiteral(value)) {
            ShowNumericInitialMessage();
            return false;
        }
        try {
            IntegerTest(dataType, value, varName, memberName);
        } catch (const EConvertError&) {
            return false;  // shown by the test
        }
        return true;
    case dtREAL:
    case dtLREAL:
        try {
            RealTest(value, varName, memberName);
        } catch (const EConvertError&) {
            // Shown by the test; the value only informs.
        }
        return true;
    case dtTIME:
        ConvertTime(value, varName);
        return true;
    case dtString:
        if (value.size() > MaxStringInitial)
            MessageDlg(BoxLines({"The String " + value,
                                 "is to long with " + IntToStr(static_cast<long long>(value.size())) +
                                     " Characters.",
                                 "Please shorten it until 127."}),
                       mtError, mbOKOnly());
        return true;
    default:
        break;
    }
    // Digits only; a data block address may hold other characters, and in
    // STEP 7 its width must be the data type's.
    const std::string upper = UpperCase(value);
    const bool blockAddress = StartsWith(upper, "DB");
    if (!blockAddress && !StringDigitTest(value, false)) {
        ShowNumericInitialMessage();
        return false;
    }
    if (blockAddress && LanguageFacts(Globals().ProjectLanguage).StepSeven()) {
        const bool matching = (Contains(upper, "DBD") && dataType == dtDWORD) ||
                              (Contains(upper, "DBW") && dataType == dtWORD) ||
                              (Contains(upper, "DBB") && dataType == dtBYTE);
        if (!matching) {
            MessageDlg(BoxLines({"An exception for STEP 7:",
                                 "Initial values as an address by DBn.DBXm, .DBBm, .DBWm or DBDm",
                                 "must have the matching data type."}),
                       mtError, mbOKOnly());
            return false;
        }
    }
    return true;
}

void TAccessTable::UsageTest(const std::string& varName, const std::string& address,
                             const std::string& initial2, TStorageParams& params) {
    if (varName.empty())
        return;
    const std::string usage = StorageText(params.StorageType);
    if (!address.empty()) {
        if (params.StorageType < ioAddrIn)
            MessageDlg(BoxLines({"The variable \"" + varName + "\" with address \"" + address +
                                     "\" is not allowed for usage \"" + usage + "\"!",
                                 "Choose one of the \"Address ...\" possibilities."}),
                       mtError, {mbOK, mbHelp}, AddressUsageHelpContext);
        return;
    }
    switch (params.StorageType) {
    case ioNotSpecified:
        MessageDlg("Please choose a correct USAGE now!", mtError, mbOKOnly());
        break;
    case ioConstant: {
        // The frame's own row gives the initial value and the data type.
        std::string initial;
        std::string dataType;
        if (RowBound()) {
            const TAccessRecord access = ReadAccessRecord(GetDataModule().Q_ACCESS());
            initial = access.Initial;
            dataType = access.DataTypeText;
        }
        if (initial.empty() && initial2.empty() && Str2DataType(dataType) != dtString)
            MessageDlg("The variable \"" + varName + "\" without any initial value " +
                           "is not allowed for usage \"" + usage + "\"!",
                       mtError, mbOKOnly());
        break;
    }
    case ioAddrIn:
    case ioAddrOut:
    case ioAddrMem:
        if (!Globals().AddressPlaceHolder)
            MessageDlg(BoxLines({"The variable \"" + varName + "\" without any address " +
                                     "is not allowed for usage \"" + usage + "\"!",
                                 "(Did you forget to set the address place holder?)"}),
                       mtError, {mbOK, mbHelp}, AddressUsageHelpContext);
        break;
    default:
        break;
    }
}

void TAccessTable::DoOnSingleResult(std::int32_t accessKey, TStorageParams& params) {
    TChange change(*this);
    TBusyCursor busy;
    if (!OnSingleResult)
        return;
    OnSingleResult(FSender, accessKey, params);
    DoOnSetVariableUsage(FSender, accessKey, params);
}

// --- Renaming a function ---------------------------------------------------------------

bool TAccessTable::ChangeFunctionName() {
    TChange change(*this);
    TDBZelkData& data = GetDataModule();
    const std::int32_t memberKey = data.Sets().VarFilters.MemberKey;
    const std::optional<TMemberRecord> member = data.Members().GetMembersByIndex(memberKey);
    FunctionFormulaKey = data.Formulas().GetFunctionByMember(memberKey);
    // The formula's text as stored, its lines kept.
    std::string formula;
    bool hasFormula = false;
    if (FunctionFormulaKey > 1) {
        data.Formulas().GetFormulaAsString(FunctionFormulaKey);
        const std::optional<TFormulaRecord> stored = CurrentFormula(data.Q_FCOMPARTMENT());
        hasFormula = stored.has_value();
        if (hasFormula)
            formula = stored->Formula;
    }
    if (!member || member->Type() != etFunction ||
        ChosenStorageType() != ioOut || !hasFormula)
        return false;
    if (!ContainsIdentifier(formula, LastVarName, ":="))
        return false;
    const std::string newName = ReadAccessRecord(data.Q_ACCESS()).VarName;
    data.Formulas().SetFormulaAsString(FunctionFormulaKey,
                                       ReplaceIdentifier(formula, SectionText, newName));
    SectionText = newName;
    data.Sets().GetMemberSelectSQL(memberKey);
    TProjectDataSet& members = data.Q_MEMBER();
    members.Edit();
    SetMemberName(members, newName);
    members.Post();
    return true;
}

}  // namespace zelk
