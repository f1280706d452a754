// The member dialog without its window: what it decides per kind, how it
// is made, the set-up of the "Globals" page per kind, the form's events and
// the user's edits on that page. Its checks and write-back are in
// member_dialog_pending.cpp; the state it holds in member_dialog_state.cpp;
// its parts in member_pages.cpp, member_variables.cpp and
// instance_parameters.cpp.

#include "projectui/member/member_dialog.h"

#include "projectdb/records/configuration_record.h"
#include "projectdb/records/resource_record.h"
#include "projectui/access/access_table.h"
#include "shared/box_text.h"
#include "projectui/language_definitions.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>

namespace zelk {

namespace {

// FormShow shows the local variables button for these kinds whatever cboTypes holds. Kinds outside
// this set, apart from resource, configuration and function, get it only when cboTypes shows the
// structure keyword.
const TMemberTypes TypeKinds{etTypeForeignFB, etTypePrapFB, etTypeSystemFB, etTypeProgram};
// The kinds that need no type name on OK.
const TMemberTypes KindsWithoutType{etTypeForeignFB, etTypePrapFB,   etTypeSystemFB,
                                    etTypeProgram,   etTask,         etResource,
                                    etconfiguration, etTypeStructure, etFunction};
// Read by InitOtherMember, before the set-up of the kind runs. A task is in neither this set nor
// the next one because InitTask enables both combo boxes itself, after giving them another use.
const TMemberTypes TypesEnabledKinds{etInstanceFB,    etInstanceProgram,   etResource,
                                     etTypeStructure, etInstanceStructure, etCallFunction};
const TMemberTypes TasksEnabledKinds{etInstanceFB, etInstanceProgram, etResource,
                                     etInstanceStructure};
// Parents in which an instance or call only shows its variables.
const TMemberTypes ReadOnlyParents{etTypeForeignFB, etTypePrapFB, etTypeSystemFB, etFunction};

// The four keys that hold a derived data type's definition, in the order
// they are looked at.
constexpr TDataType DefinitionKeys[] = {dtArray, dtString, dtStruct, dtEnum};

// InitResource shows this and carries on, so that the processor can be entered in the open dialog.
// The text for other members below is followed by an exception that ends their set-up.
constexpr char NoLanguageResourceText[] =
    "No language selected!  That selection must be done\n\rbecause declarations depending on "
    "the language cannot be stored.\n\rEnter a processor name as \"CPU nnnn\" or click HELP.";
constexpr char NoLanguageMemberText[] =
    "There is no language selected!\n\rThat selection must be done because declarations\n\r"
    "depending on the language cannot be stored.";
// The first place takes the name of the member, the second its stored kind text.
constexpr char NoGlobalVariablesFormat[] =
    "[HINT]  No global variables entered in Member \"%s\", Member Type \"%s\".";
constexpr char FirstRunInsertedFormat[] = "'%s' automatically inserted into '%s'";

// The member's kind as stored; empty without the member.
std::string MemberTypeText(const std::optional<TMemberRecord>& member) {
    return member ? member->MemberType : std::string();
}

}  // namespace

// --- Decisions -----------------------------------------------------------------------

TDerivedTypeChoice DerivedTypeChoices(TLanguage language) {
    // Without a language there are neither items nor a warning, so FillTypeChoices leaves the list
    // empty without a box. The early return also keeps the facts from being asked for a language
    // that is not set.
    if (language == spr_none_Language) return {};
    switch (LanguageFacts(language).DerivedTypes()) {
        case TDerivedTypes::WithoutEnum:
            return {{strDataType[dtStruct], strDataType[dtArray], strDataType[dtString]}, ""};
        case TDerivedTypes::WithEnum:
            return {{strDataType[dtStruct], strDataType[dtArray], strDataType[dtEnum],
                     strDataType[dtString]},
                    ""};
        // Leaves the switch for the return below, which gives no items and a warning that ends
        // with the name of the language. In the other cases the warning is empty, and
        // FillTypeChoices takes that as nothing to show.
        case TDerivedTypes::None: break;
    }
    return {{}, DerivedTypesMissingText + std::string(strLanguage[language])};
}

// Offered for the kinds that are not a derived data type. InitTask clears these items again,
// because a task uses the same combo box for its timing.
std::vector<std::string> MemberTypeChoices() {
    return {strMemberType[etTypeForeignFB], strMemberType[etTypePrapFB],
            strMemberType[etFunction], strMemberType[etTypeSystemFB]};
}

// The definitions of a member are stored under a section of its language, so a language without
// one cannot be edited here. InitOtherMember refuses such a member.
bool AcceptedMemberLanguage(TLanguage language) { return LanguageFacts(language).HasSection(); }

// Tells OKBtnClick whether an empty cboTypes counts as a missing type. A kind not listed in
// KindsWithoutType needs a type name, so a newly added kind does too until it is listed there.
bool NeedsTypeName(TMemberType kind) { return !KindsWithoutType.Contains(kind); }

std::int32_t MemberHelpContext(TMemberType kind) {
    // Indexed directly by the value of the kind, so the order has to follow TMemberType and
    // etCallFunction has to stay its last value. A kind placed after it would read past the end,
    // and a kind inserted before it without a number here would shift the contexts that follow.
    static constexpr std::array<std::int32_t, etCallFunction + 1> contexts = {
        251, 140, 195, 228, 196, 199, 194, 197, 198, 191, 94, 235, 236, 193, 200};
    return contexts[kind];
}

// Pure data: nothing in the dialog changes until ApplyKindSetUp reads the result. Fields not named
// keep the defaults of the struct, and the designated names must stay in the order in which the
// struct declares them.
TMemberKindSetUp MemberKindSetUp(TMemberType kind) {
    switch (kind) {
        case etTypeForeignFB:
            return {.Caption = "Selected: Foreign Function Block",
                    .Menu = gmTypesMenue,
                    .Parameters = pgUnordered,
                    .SetsShowParameter = true,
                    .SetsOrderByName = true};
        // pgByFlag lets OrderByVarName decide the order of the parameters, whereas pgUnordered of
        // the foreign and system blocks ignores that flag. This is why the choice of order is
        // enabled here.
        case etTypePrapFB:
            return {.Caption = "Selected: PRAP Type",
                    .DescriptionHelp = 201,
                    .IdentificationHelp = 202,
                    .GridHelp = 203,
                    .Menu = gmTypesMenue,
                    .Parameters = pgByFlag,
                    .SetsShowParameter = true,
                    .SetsOrderByName = true,
                    .OrderByNameEnabled = true,
                    .GreyCombos = true};
        case etTypeSystemFB:
            return {.Caption = "Selected: SYSTEM FC or FB",
                    .Menu = gmTypesMenue,
                    .Parameters = pgUnordered,
                    .SetsShowParameter = true,
                    .SetsOrderByName = true};
        // Neither Parameters nor SetsShowParameter is named here, unlike for the other block
        // types, so these two keep their defaults.
        case etTypeProgram:
            return {.Caption = "Selected: PROGRAM Type",
                    .DescriptionHelp = 188,
                    .IdentificationHelp = 189,
                    .GridHelp = 190,
                    .Menu = gmTypesMenue,
                    .SetsOrderByName = true,
                    .OrderByNameEnabled = true,
                    .GreyCombos = true};
        case etTask: return {.Caption = "Selected: TASK"};
        case etInstanceFB:
            return {.Caption = "Selected: FB INSTANCE",
                    .DescriptionHelp = 127,
                    .IdentificationHelp = 128,
                    .TypesHelp = 130,
                    .TasksHelp = 130,
                    .GridHelp = 129};
        case etInstanceProgram:
            return {.Caption = "Selected: PROGRAM INSTANCE",
                    .DescriptionHelp = 185,
                    .IdentificationHelp = 186,
                    .TypesHelp = 187,
                    .TasksHelp = 187};
        case etTypeStructure:
            return {.Caption = "Selected: Derived Data Type",
                    .DescriptionHelp = 201,
                    .IdentificationHelp = 202};
        case etInstanceStructure: return {.Caption = "Selected: Instance of DDT"};
        case etFunction:
            return {.Caption = "Selected: Function",
                    .DescriptionHelp = 134,
                    .IdentificationHelp = 202,
                    .GridHelp = 136,
                    .Menu = gmTypesMenue,
                    .Parameters = pgByFlag,
                    .SetsShowParameter = true};
        case etCallFunction:
            return {.Caption = "Selected: FC Call",
                    .DescriptionHelp = 132,
                    .IdentificationHelp = 133,
                    .TypesHelp = 138,
                    .TasksHelp = 138,
                    .GridHelp = 137};
        // Reached by a resource, a configuration and the project root among others; the first two
        // are set up by their own Init methods without this table.
        default: return {};
    }
}

// --- Making and freeing --------------------------------------------------------------

TMemberDialog::TMemberDialog(TAccessTable& accessFrame) : TMemberDialogState(accessFrame) {}

// The order matters. The view callback goes first, so that clearing the parameters cannot call a
// window that may be going away. The hooks go before the unlock, so that events raised by the
// commit no longer enter this half-destroyed object. FDataModule itself stays set because the
// unlock needs it.
TMemberDialog::~TMemberDialog() {
    OnUpdateView = nullptr;
    ClearAllParams();
    LanguageDefinitions.reset();
    Unhook();
    if (!FDataModule)
        return;
    // An exception that leaves a destructor ends the program, so a failed commit is only reported
    // as a message.
    try {
        // Unlocking commits what the dialog left in the transaction.
        FDataModule->SetLockMode(lmUnlocked);
    } catch (const std::exception& e) {
        // Goes to FDataModule directly instead of through Message, because GetDataModule would
        // hook the scroll event again with a handler that points to this dying dialog.
        FDataModule->DoOnMessages(flError, "[Error] " + std::string(e.what()), this);
    }
}

// Opens the dialog for one node: hooks first, then the keys, then a fresh read of the row under
// the user lock, and last the page for its kind. A missing database raises an exception before any
// key is taken over, and a language refused by InitOtherMember also leaves through an exception.
void TMemberDialog::Create(TDBZelkData* database, std::int32_t memberID, std::int32_t resourceID,
                           std::int32_t parentKey, std::int32_t configurationKey,
                           bool newMember) {
    TChange change(*this);
    FormCreate();
    if (!database)
        throw EAccessViolation(MemberDataModuleMissing);
    SetDataModule(database);
    ResourceID = resourceID;
    MemberID = memberID;
    ParentKey = parentKey;
    ConfigurationKey = configurationKey;
    CanCloseDialog = true;
    Dirty = false;
    NewMember = newMember;

    TDBZelkData& data = GetDataModule();
    // The member as the other users stored it.
    data.RefreshSnapshot();
    // Selects the row that MemberRow reads two lines further on, so it has to follow the refresh
    // of the snapshot and precede the reading of the kind.
    data.Sets().GetMemberSelectSQL(MemberID);
    data.SetLockMode(lmUser);
    MemberKind = MemberRow().Type();
    // A configuration has no MEMBER row of its own, so it is recognised by what is absent. Keys of
    // -1 for member and resource with a configuration key of 4 open configuration 4; with a
    // configuration key of -1 there is nothing to open. A key of 0 counts as a configuration.
    if (MemberID == -1 && ResourceID == -1 && MemberKind == etNotSpecified) {
        if (ConfigurationKey < 0) {
            // Nothing to edit: the dialog closes without a word.
            Closed = true;
            // The user lock has been taken by now and stays until the destructor releases it.
            return;
        }
        MemberKind = etconfiguration;
    }

    FPages.InitializeLanguage();
    // Offered in the language of the node's resource, which InitializeLanguage
    // has just made the project language.
    FillTypeChoices();
    FPages.PrepareLanguageSheets();
    // Each branch fills the same edits and combo boxes, so exactly one may run. The project root
    // has nothing to fill in and only loses its variables button.
    switch (MemberKind) {
        case etResource: InitResource(); break;
        case etconfiguration: InitConfiguration(); break;
        case etProjectRoot: btnlocalVariables.Enabled = false; break;
        default: InitOtherMember(); break;
    }
    // Comes last because it needs the set-up finished. A false result only leads to a hint among
    // the messages; the dialog opens all the same.
    if (!CheckGlobalVariables(OrderByVarName))
        Message(flInfo, Format(NoGlobalVariablesFormat, MemberRow().Name,
                               MemberRow().MemberType));
}

// Has to run before InitOtherMember, since ShowStructureDefinition selects from the items added
// here. They are added without a key, so TComboState::Key gives 0 for them.
void TMemberDialog::FillTypeChoices() {
    cboTypes.Clear();
    if (MemberKind == etTypeStructure) {
        const TDerivedTypeChoice choice = DerivedTypeChoices(Globals().ProjectLanguage);
        if (!choice.Warning.empty())
            MessageDlg(choice.Warning, mtWarning, mbOKOnly());
        for (const std::string& item : choice.Items)
            cboTypes.Add(item);
        // A derived data type is offered only its data type keywords, not the block kinds below.
        return;
    }
    for (const std::string& item : MemberTypeChoices())
        cboTypes.Add(item);
}

// --- The component --------------------------------------------------------------------

TDBZelkData& TMemberDialog::GetDataModule() {
    if (!FDataModule)
        throw EAccessViolation(MemberDataModuleMissing);
    // The handler found at first is kept once. Without the flag a second call would take the
    // dialog's own handler for the previous one, and Unhook could never put the original back.
    if (!FScrollHooked) {
        FPreviousScroll = FDataModule->OnScrollAccessTable;
        FScrollHooked = true;
    }
    // Set again on each call, so the scroll event comes back to this dialog after another owner
    // has taken it. A call after Unhook hooks anew as well, and for that reason the code that
    // tears down uses FDataModule directly.
    FDataModule->OnScrollAccessTable = [this](void* sender) {
        FVariables.DoOnScrollAccessTable(sender);
    };
    return *FDataModule;
}

void TMemberDialog::SetDataModule(TDBZelkData* database) {
    // The handlers of the old database must be given back while FDataModule still points to it.
    // Setting the same database again skips this and only renews the handlers.
    if (FDataModule && FDataModule != database)
        Unhook();
    FDataModule = database;
    AccessTblFrame1.SetDataModule(database);
    AccessTblFrame1.OnSingleResult = [this](void* sender, std::int32_t key, TStorageParams& p) {
        FVariables.DoOnSingleResult(sender, key, p);
    };
    AccessTblFrame1.OnSetVariableUsage = [this](void* sender, std::int32_t key,
                                                TStorageParams& p) {
        FVariables.DoOnSetVariableUsage(sender, key, p);
    };
    // Null detaches the dialog: from then on GetDataModule raises EAccessViolation.
    if (!database)
        return;
    // As with the scroll event, the original handlers are saved only the first time, so that a
    // repeated call does not save the dialog's own.
    if (!FRecordsHooked) {
        FPreviousNewAccess = database->OnNewAccessRecord;
        FPreviousNewVariables = database->OnNewVariablesRecord;
        FRecordsHooked = true;
    }
    // These handlers capture the dialog by address, so they must not outlive it; the destructor
    // removes them through Unhook.
    database->OnNewAccessRecord = [this](TNewAccessRecord& r) {
        FVariables.DoOnNewAccessRecord(r);
    };
    database->OnNewVariablesRecord = [this](TNewVariablesRecord& r) {
        FVariables.DoOnNewVariablesRecord(r);
    };
}

// May run more than once, as FormClose and the destructor both call it: the flags are cleared at
// the end, so a second run does not put back handlers that have already been moved away. It
// restores what was found when hooking, so two dialogs on one database have to let go in the
// reverse order.
void TMemberDialog::Unhook() {
    AccessTblFrame1.OnSingleResult = nullptr;
    AccessTblFrame1.OnSetVariableUsage = nullptr;
    AccessTblFrame1.OnDeleteAccessID = nullptr;
    if (!FDataModule)
        return;
    if (FScrollHooked)
        FDataModule->OnScrollAccessTable = std::move(FPreviousScroll);
    if (FRecordsHooked) {
        FDataModule->OnNewAccessRecord = std::move(FPreviousNewAccess);
        FDataModule->OnNewVariablesRecord = std::move(FPreviousNewVariables);
    }
    FScrollHooked = FRecordsHooked = false;
}

// Adds to the messages of the project and does not stop the user, unlike MessageDlg, which shows a
// box.
void TMemberDialog::Message(TProjectMsgFlags kind, const std::string& text) {
    GetDataModule().DoOnMessages(kind, text, this);
}

// Brings the member's row into edit state and keeps an edit that is already open, because a new
// select would lose its values. Without a row (RecNo below 0) the state stays as it is, so callers
// have to test for dsEdit before they set a field.
void TMemberDialog::EditMemberRow() {
    TDBZelkData& data = GetDataModule();
    TProjectDataSet& member = data.Q_MEMBER();
    if (member.State() != dsEdit)
        data.Sets().GetMemberSelectSQL(MemberID);
    if (member.State() == dsBrowse && member.RecNo() >= 0)
        member.Edit();
}

// --- Initialisation -----------------------------------------------------------------








void TMemberDialog::InitConfiguration() {
    // The name comes from the CONFIGURATION row, but the description from the MEMBER row. Types
    // and tasks do not apply, so both combo boxes are switched off.
    TDBZelkData& data = GetDataModule();
    btnlocalVariables.Enabled = true;
    data.Sets().GetConfigurationSelectSQL(ConfigurationKey);
    DBIdentification.Text = TrimRight(CurrentRow(data.Q_CONFIGURATION(), ReadConfigurationRow).Name);
    HelpContexts["DBIdentification"] = 105;
    DBmemberType.Text.clear();
    DBDescription.Text = TrimRight(MemberRow().Description);
    cboTypes.Enabled = cboTASKS.Enabled = false;
    GroupCaption = "Selected: Configuration";
    HelpContexts["cbParams1"] = 106;
    GridMenu = gmTypesMenue;
}

// The member type field serves as the processor entry here, hence the changed label. Language and
// definitions have to be settled before that field is filled, because its text is taken from them.
void TMemberDialog::InitResource() {
    TDBZelkData& data = GetDataModule();
    Label2 = "PROCESSOR";
    btnlocalVariables.Enabled = true;
    data.Sets().GetResourceSelectSQL(ResourceID);
    const TResourceRow resource = CurrentRow(data.Q_RESOURCE(), ReadResourceRow);
    DBIdentification.Text = TrimRight(resource.Name);
    DBDescription.Text = TrimRight(MemberRow().Description);
    ResourceLanguage = Str2Language(resource.Language);
    if (ResourceLanguage == spr_none_Language) {
        MessageDlg(NoLanguageResourceText, mtError, mbOKOnly(), NoLanguageHelpContext);
    } else if (InitResourceDefinitions(*LanguageDefinitions, ResourceLanguage)) {
        // Stored at once, in the dialog's transaction. Without a language
        // there is no section to store it in.
        TProjectDataSet& member = data.Q_MEMBER();
        // No row, nothing to store. Edit is called only from browse state, since a row already
        // being edited can take the definitions and be posted as it is. A later Cancel rolls this
        // post back together with the other changes.
        if (member.RecNo() >= 0) {
            if (member.State() == dsBrowse)
                member.Edit();
            SetMemberLanguageDefinitions(member, LanguageDefinitionsText(*LanguageDefinitions));
            member.Post();
        }
    }
    // Read after the branch above, so definitions that InitResourceDefinitions has just added are
    // already taken into account.
    DBmemberType.Text = ResourceProcessorField(*LanguageDefinitions, ResourceLanguage);
    cboTypes.Enabled = cboTASKS.Enabled = false;
    cboTypes.Color = cboTASKS.Color = clSilver;
    GroupCaption = "Selected: Resource";
    DBmemberType.Enabled = true;
    HelpContexts["DBDescription"] = 214;
    HelpContexts["DBIdentification"] = 215;
    HelpContexts["DBmemberType"] = 218;
    HelpContexts["cbParams1"] = 217;
    GridMenu = gmTypesMenue;
}

// Shows the first of the four definition keys that holds a text. With texts under both the array
// and the structure key, the array is shown, because it is looked at first.
void TMemberDialog::ShowStructureDefinition() {
    const std::string section = LanguageShortCut(ResourceLanguage);
    for (const TDataType key : DefinitionKeys) {
        const std::string value = LanguageDefinitions->ReadString(section, strDataType[key], "");
        if (value.empty())
            continue;
        // The language may not offer the stored kind, for example an enumeration. IndexOf then
        // gives -1, Select chooses nothing, and the next line still shows the keyword as text.
        cboTypes.Select(cboTypes.IndexOf(strDataType[key]));
        cboTypes.Text = strDataType[key];
        DBmemberType.Text = value;
        return;
    }
    // No key held a text. The prompt to choose a type appears only while the definition field is
    // empty too.
    if (DBmemberType.Text.empty())
        cboTypes.Text = ChooseTypeText;
}

// The shared part for members other than resource, configuration and project root: fields first,
// then the language test, then the kind's own set-up, and last the keys that need the filled
// lists.
void TMemberDialog::InitOtherMember() {
    btnlocalVariables.Enabled = MemberKind == etTypeSystemFB || MemberKind == etTypeProgram;
    const TMemberRecord member = MemberRow();
    DBIdentification.Text = member.Name;
    if (MemberKind == etTypeStructure)
        ShowStructureDefinition();
    else
        DBmemberType.Text = member.MemberType;
    DBDescription.Text = member.Description;
    // Both Enabled flags must be set before the kind's set-up, because ApplyKindSetUp greys only
    // the combo boxes that are disabled.
    cboTypes.Enabled = TypesEnabledKinds.Contains(MemberKind);
    cboTASKS.Enabled = TasksEnabledKinds.Contains(MemberKind);
    ClearAllParams();

    // Tested after the fields are filled but before any set-up that reads the language's section.
    // The box tells the user and the exception then stops Create.
    if (!AcceptedMemberLanguage(ResourceLanguage)) {
        MessageDlg(NoLanguageMemberText, mtError, mbOKOnly(), NoLanguageHelpContext);
        throw EMemberDialogRefused(NoLanguageHint);
    }

    switch (MemberKind) {
        case etTypeForeignFB: InitTypeForeignFB(); break;
        case etTypePrapFB: InitTypePrapFB(); break;
        case etTypeSystemFB: InitSystemFC(); break;
        case etTypeProgram: InitTypeProgram(); break;
        case etTask: InitTask(); break;
        case etInstanceFB:
            ApplyKindSetUp(MemberKind);
            FInstances.InitInstanceFB();
            break;
        case etInstanceProgram:
            ApplyKindSetUp(MemberKind);
            FInstances.InitInstanceProgram();
            break;
        case etTypeStructure:
            ApplyKindSetUp(MemberKind);
            FInstances.InitTypeStructure();
            break;
        case etInstanceStructure:
            ApplyKindSetUp(MemberKind);
            FInstances.InitInstanceStructure();
            break;
        case etFunction: InitFunction(); break;
        case etCallFunction:
            ApplyKindSetUp(MemberKind);
            FInstances.InitCallFunction();
            break;
        // Kinds without a set-up of their own get a plain grid with no pop-up menu and no
        // parameter button.
        default:
            btnShowParameter.Enabled = false;
            GridEnabled = true;
            lbVariables = "IDENTIFIER VARIABLES";
            GridMenu = gmNone;
            break;
    }
    // Must follow the switch: InitTask empties both lists, and a type or task chosen earlier would
    // be lost with them.
    InitializeKeys();
    InitializeGlobalResource();
}

// Applies the table entry by changing only what the entry names. A help context of 0, gmNone and a
// false Sets flag leave the control as it was, so earlier settings survive.
void TMemberDialog::ApplyKindSetUp(TMemberType kind) {
    const TMemberKindSetUp setUp = MemberKindSetUp(kind);
    GroupCaption = setUp.Caption;
    const std::pair<const char*, std::int32_t> contexts[] = {
        {"DBDescription", setUp.DescriptionHelp}, {"DBIdentification", setUp.IdentificationHelp},
        {"cboTypes", setUp.TypesHelp},           {"cboTASKS", setUp.TasksHelp},
        {"cbParams1", setUp.GridHelp}};
    for (const auto& [control, context] : contexts)
        if (context != 0)
            HelpContexts[control] = context;
    if (setUp.Menu != gmNone)
        GridMenu = setUp.Menu;
    if (setUp.SetsShowParameter)
        btnShowParameter.Enabled = true;
    // Takes over the value itself, so a kind can switch the choice of order off as well as on.
    if (setUp.SetsOrderByName)
        OrderByNameEnabled = setUp.OrderByNameEnabled;
    // For the two kinds that ask for it, PRAP type and program type, InitOtherMember has disabled
    // both combo boxes, so both turn grey.
    if (setUp.GreyCombos) {
        for (TComboState* combo : {&cboTypes, &cboTASKS})
            if (!combo->Enabled)
                combo->Color = clGrey;
    }
    // The flag passed is true only when the kind orders by flag and OrderByVarName is set; an
    // unordered kind always passes false.
    if (setUp.Parameters != pgNone)
        FVariables.ShowPrapTypeParameters(setUp.Parameters == pgByFlag && OrderByVarName);
}

void TMemberDialog::InitTypeForeignFB() { ApplyKindSetUp(etTypeForeignFB); }

// SetFirstRun has to come first: ApplyKindSetUp builds the parameter list, which should already
// contain what the first step changed.
void TMemberDialog::InitTypePrapFB() {
    SetFirstRun();
    ApplyKindSetUp(etTypePrapFB);
}

void TMemberDialog::InitSystemFC() {
    ApplyKindSetUp(etTypeSystemFB);
    // Overrides InitOtherMember, which enables the button for this kind; ApplyKindSetUp does not
    // touch it.
    btnlocalVariables.Enabled = false;
}

void TMemberDialog::InitTypeProgram() { ApplyKindSetUp(etTypeProgram); }

void TMemberDialog::InitFunction() { ApplyKindSetUp(etFunction); }

// A task reuses both combo boxes: cboTypes holds the single event or the interval, cboTASKS the
// priority. The block kinds that FillTypeChoices added are therefore cleared.
void TMemberDialog::InitTask() {
    ApplyKindSetUp(etTask);
    Label4 = "SINGLE/INTERVAL";
    Label6 = "PRIORITY";
    cboTypes.Clear();
    cboTASKS.Clear();
    cboTypes.Enabled = cboTASKS.Enabled = true;
    // Item index and priority are the same number, from 0 to 31.
    for (int priority = 0; priority <= 31; ++priority)
        cboTASKS.Add(IntToStr(priority));
    const std::string section = LanguageShortCut(ResourceLanguage);
    const std::string single = LanguageDefinitions->ReadString(section, ldSingle, "");
    const std::string interval = LanguageDefinitions->ReadString(section, ldInterval, "");
    // These two patterns must stay at index 0 and 1, because the selection below counts on the
    // first stored value being at index 2.
    cboTypes.Add("Insert variable name");
    cboTypes.Add("T#<Insert time>");
    if (!single.empty())
        cboTypes.Add(single);
    if (!interval.empty())
        cboTypes.Add(interval);
    cboTypes.Add(" ");
    // Index 2 is the single event if there is one, otherwise the interval. With no single event
    // and the interval "T#100ms" the items are the two patterns, "T#100ms" and " ", so "T#100ms"
    // is chosen. With neither stored, index 2 would be the blank entry, so nothing is selected.
    if (!single.empty() || !interval.empty())
        cboTypes.Select(2);
    const std::string priority = LanguageDefinitions->ReadString(
        LanguageShortCut(Globals().ProjectLanguage), ldPriority, "");
    TStringList sections;
    LanguageDefinitions->ReadSections(sections);
    // Definitions without any section hold no priority yet, so the combo box is left without a
    // choice.
    if (!sections.Empty()) {
        // For STEP 7 an empty number or "-1" means that no OB has been chosen, and one is derived
        // instead of showing the stored priority.
        if (LanguageFacts(ResourceLanguage).StepSeven() &&
            (edOBNumber.Text.empty() || edOBNumber.Text == "-1")) {
            FPages.DeriveOBNumber();
        } else {
            // A stored priority outside the list, such as "40", selects no item but is still shown
            // through the text set next.
            cboTASKS.Select(cboTASKS.IndexOf(priority));
            cboTASKS.Text = priority;
        }
    }
    HelpContexts["DBDescription"] = 201;
    HelpContexts["DBIdentification"] = 202;
    if (LanguageFacts(ResourceLanguage).StepSeven())
        HelpContexts["cboTypes"] = HelpContexts["cboTASKS"] = 225;
    else if (LanguageFacts(ResourceLanguage).CCode())
        HelpContexts["cboTypes"] = HelpContexts["cboTASKS"] = 85;
}

// The task and type the node's row names, chosen in their lists.
void TMemberDialog::InitializeKeys() {
    const TProjectDataSet& member = GetDataModule().Q_MEMBER();
    // The data set may stand on no row or on that of another member; the keys of a foreign row
    // must not be shown here.
    if (member.RecNo() < 0)
        return;
    const TMemberRecord row = ReadMemberRow(member);
    if (row.Key != MemberID)
        return;
    // A function call has no task, and -1 fails the test for a positive key below.
    const std::int32_t taskKey = MemberKind == etCallFunction ? -1 : row.Task;
    const std::int32_t typeKey = row.TypeKey;
    // The name of the one MEMBER row of the key; nothing for none or several.
    const auto nameOf = [this](std::int32_t key, std::string& name) {
        const std::optional<TMemberRecord> member = GetDataModule().Members().GetMembersByIndex(key);
        if (!member)
            return false;
        name = member->Name;
        return true;
    };
    // Adds the name with its key when the list lacks it, so that an item can be selected in any
    // case. A name already listed keeps the key it was added with.
    const auto choose = [](TComboState& combo, const std::string& name, std::int32_t key) {
        int index = combo.IndexOf(name);
        if (index < 0)
            index = combo.Add(name, key);
        combo.Select(index);
    };
    std::string name;
    // A task is left out because its cboTASKS lists priorities, not task names. The change event
    // is called as if the user had typed the name, so the priority test runs; it also sets Dirty
    // while the dialog is still being opened.
    if (taskKey > 0 && MemberKind != etTask && nameOf(taskKey, name)) {
        choose(cboTASKS, name, taskKey);
        cboTASKSChange(name);
    }
    // A key that points to the member itself is no type to show. For a real one, the change event
    // also loads the matching parameter list.
    if (typeKey > 0 && typeKey != MemberID && nameOf(typeKey, name)) {
        choose(cboTypes, name, typeKey);
        cboTYPESChange(name);
    }
}

void TMemberDialog::InitializeGlobalResource() {
    const std::vector<TMemberRecord> resources =
        GetDataModule().Members().GetMembersByResourcKeyAndType(ResourceID, etResource);
    // The first match counts; -1 stands for a resource without such a member.
    GlobalResourceKey = resources.empty() ? -1 : resources[0].Key;
}

// --- The form's events -----------------------------------------------------------------

void TMemberDialog::FormCreate() {
    // Set apart from the other two frame handlers, which SetDataModule installs; Unhook clears all
    // three.
    AccessTblFrame1.OnDeleteAccessID = [this](void* sender, std::int32_t key, TStorageParams& p) {
        FVariables.DoOnDeleteAccessID(sender, key, p);
    };
}

void TMemberDialog::FormShow() {
    TChange change(*this);
    TDBZelkData& data = GetDataModule();
    AccessTblFrame1.SetDataModule(&data);
    AccessTblFrame1.TypeParentKey = ParentKey;
    FPages.PrepareLanguageSheets();
    // An instance or call inside a foreign, PRAP or system block or a function belongs to that
    // parent's definition, so type, name and description are locked. A ParentKey of 0 or less
    // means that there is no parent to ask.
    if ((MemberKind == etInstanceFB || MemberKind == etCallFunction) && ParentKey > 0) {
        const TMemberType parent =
            Str2MemberType(MemberTypeText(data.Members().GetMembersByIndex(ParentKey)));
        if (ReadOnlyParents.Contains(parent)) {
            cboTypes.Enabled = DBIdentification.Enabled = DBDescription.Enabled = false;
            Message(flInfo, ReadOnlyInstanceHint);
        }
    }
    AccessTblFrame1.FormShow(AccessTblFrame1.Sender());
    // Decided anew at each showing, as the chosen type may have changed. The text is put in upper
    // case first, so an entry typed in small letters is compared alike.
    btnlocalVariables.Visible =
        UpperCase(cboTypes.Text) == strDataType[dtStruct] || TypeKinds.Contains(MemberKind) ||
        MemberKind == etResource || MemberKind == etconfiguration || MemberKind == etFunction;
    AccessFrameVisible = false;
    if (MemberKind == etCallFunction)
        Label4 = "FUNCTIONS";
    if (FirstRunInserted)
        Status(flHint, Format(FirstRunInsertedFormat, strFirstrun, MemberRow().Name));
    Visible = true;
}

// Refuses to close after an OK that failed, and brings back the window that OKBtnClick may have
// hidden.
bool TMemberDialog::FormCloseQuery() {
    if (!CanCloseDialog) {
        TChange change(*this);
        Visible = true;
    }
    return CanCloseDialog;
}

// The frame is unchecked before Unhook, while its handlers still reach this dialog. Without a
// database that step is skipped.
void TMemberDialog::FormClose() {
    TChange change(*this);
    if (FDataModule)
        AccessTblFrame1.SetUnchecked();
    Unhook();
    Visible = false;
}

// Closes an open table first, then tests name and type, then writes back if something changed.
// CanCloseDialog starts as true and any refusal sets it to false, which FormCloseQuery reads
// later.
void TMemberDialog::OKBtnClick() {
    TChange change(*this);
    try {
        // The button text is the only record used here of which table is open. Calling the click
        // method closes the table the same way the user would.
        if (btnlocalVariables.Text == CloseTableText)
            FVariables.btnlocalVariablesClick();
        else if (btnShowParameter.Text == CloseTableText)
            FVariables.btnShowParameterClick();
        CanCloseDialog = true;
        DescriptionCheck = true;
        const bool typeMissing = NeedsTypeName(MemberKind) && cboTypes.Text.empty();
        if (typeMissing || DBIdentification.Text.empty()) {
            CanCloseDialog = false;
            Dirty = true;
            // A missing name is reported before a missing type, so the user sees one message at a
            // time. Dirty was set above so that the next OK writes the node.
            if (DBIdentification.Text.empty()) {
                Message(flError, NoIdentifierText);
            } else if (cboTypes.Enabled) {
                Message(flError, NoTypeText);
            } else {
                // A type the user cannot choose here: name and description
                // are stored.
                CanCloseDialog = true;
                DescriptionCheck = true;
                UpDateDescription();
            }
        } else if (Dirty) {
            // Hidden while the checks and the write-back run; the last lines show the window again
            // if one of them refuses. Without changes this branch is skipped and the dialog may
            // close with nothing written.
            Visible = false;
            WriteBack();
        }
    } catch (const EAccessViolation&) {
        // A check refused and has shown why.
        CanCloseDialog = false;
    } catch (const EAbort&) {
        // An abort is silent by convention: the dialog stays open with no box. The general handler
        // below has to stay last, or it would catch this one too.
        CanCloseDialog = false;
    } catch (const std::exception& e) {
        CanCloseDialog = false;
        MessageDlg(e.what(), mtError, mbOKOnly());
    }
    if (!CanCloseDialog)
        Visible = true;
}

// Takes back the whole transaction of the dialog, including the definitions that InitResource
// stores on opening. Open row edits are cancelled before the rollback.
void TMemberDialog::CancelBtnClick() {
    TChange change(*this);
    TDBZelkData& data = GetDataModule();
    if (data.InTransaction()) {
        // No pending edit may be posted into the next transaction.
        for (TProjectDataSet* rows :
             {&data.Q_MEMBER(), &data.Q_RESOURCE(), &data.Q_CONFIGURATION()})
            if (rows->State() == dsEdit || rows->State() == dsInsert)
                rows->Cancel();
        data.Transaction().Rollback();
        data.Transaction();
    }
    // Cleared so that an OK after this has nothing to write.
    Dirty = false;
    CanCloseDialog = true;
}

void TMemberDialog::HelpBtnClick() { UserInteraction().ShowHelp(MemberHelpContext(MemberKind)); }

void TMemberDialog::HelpButtonClick() { UserInteraction().ShowHelp(67); }

void TMemberDialog::Help1Click() { UserInteraction().ShowHelp(69); }

// --- Pages ------------------------------------------------------------------------------




// --- The user's edits -------------------------------------------------------------------

void TMemberDialog::DBIdentificationChange(const std::string& text) {
    // Typing changes only the state of the dialog; the row is written on OK, and only because
    // Dirty is set here.
    TChange change(*this);
    DBIdentification.Text = text;
    Dirty = true;
}

void TMemberDialog::DBDescriptionChange(const std::string& text) {
    TChange change(*this);
    DBDescription.Text = text;
    Dirty = true;
}

// Depending on the kind, this field holds the kind text, the processor entry of a resource or the
// definition text of a structure type.
void TMemberDialog::DBmemberTypeChange(const std::string& text) {
    TChange change(*this);
    DBmemberType.Text = text;
    Dirty = true;
}

void TMemberDialog::cboTYPESClick(int index) {
    TChange change(*this);
    cboTypes.Select(index);
    EditMemberRow();
    // A call bears the name of the function it calls, so choosing the function also sets the
    // identification.
    if (MemberKind == etCallFunction) {
        DBIdentification.Text = cboTypes.Text;
    } else if (MemberKind == etTypeStructure) {
        // The chosen keyword replaces the definition text and serves as its beginning. The name
        // goes into the row only if EditMemberRow could open it for editing.
        DBmemberType.Text = cboTypes.Text;
        TProjectDataSet& member = GetDataModule().Q_MEMBER();
        if (member.State() == dsEdit)
            SetMemberName(member, DBIdentification.Text);
    }
}

void TMemberDialog::cboTYPESChange(const std::string& text) {
    TChange change(*this);
    cboTypes.Text = text;
    // Text that matches no item gives index -1, and Key then returns 0, so a stale key of the item
    // chosen before cannot remain. The parameter list is changed last, when text and index agree.
    cboTypes.ItemIndex = cboTypes.IndexOf(text);
    Dirty = true;
    FInstances.ChangeParameterList();
}

// Unlike typing, a click also opens the row for editing, and it does not run the priority test.
void TMemberDialog::cboTASKSClick(int index) {
    TChange change(*this);
    cboTASKS.Select(index);
    EditMemberRow();
    Dirty = true;
}

void TMemberDialog::cboTASKSChange(const std::string& text) {
    TChange change(*this);
    cboTASKS.Text = text;
    cboTASKS.ItemIndex = cboTASKS.IndexOf(text);
    Dirty = true;
    // Runs after text and index are set, so the test meets the new entry and not the previous one.
    TaskPriorityTest();
}











}  // namespace zelk
