/*
 * Drives the member dialog without a window, by calling its handlers in the order a user would
 * cause them: create, FormShow, edits, OKBtnClick, FormCloseQuery, FormClose, and then
 * destruction. Rows are written to a real database before Open logs the component in, because from
 * its creation on the dialog holds the component in a transaction of its own. That hold ends when
 * the object is destroyed, not in FormClose, so tests that look at the lock or at stored rows
 * reset the dialog first. Results are read from the dialog's fields, the recorded messages, the
 * scripted boxes and a second view of the database.
 */
#include "projectui/member/member_dialog.h"

#include "projectui/access/access_table.h"
#include "projectui/language_definitions.h"
#include "projectui/member_dialog_fixture.h"
#include "shared/exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::TMessageLine;
using test::TRecordingDialog;

// The dialog without its window, over a plain access table frame.
class MemberDialogLogicTest : public test::MemberDialogTest {
protected:
    // The order of the keys differs from that of the parameters: CreateMemberDialog takes the
    // parent before the configuration. The closing false says that the member is not a new one,
    // and a refused member makes this throw instead of returning a dialog.
    std::unique_ptr<TRecordingDialog> Make(std::int32_t member, const TResourceKeys& resource,
                                           std::int32_t parent = -1) {
        return CreateMemberDialog<TRecordingDialog>(Frame, &Data, member, resource.Resource,
                                                    parent, resource.Configuration, false);
    }

    // A member of the fixture, so it outlives the dialogs, which are local to the tests and work
    // on it.
    TAccessTable Frame;
};

// With member, resource and parent all -1, the configuration key alone decides. Key 0 matches no
// row but still opens the dialog, with an empty identification; only -1 leaves it closed.
TEST_F(MemberDialogLogicTest, AConfigurationWithoutMemberAndResourceKeys) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text);
    Open();
    struct TCase {
        std::int32_t ConfigurationKey;
        bool Closed;
        std::string Identification;
    };
    const TCase cases[] = {
        {res.Configuration, false, "Conf"},
        {0, false, ""},  // a key of 0 or more names a configuration
        {-1, true, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ConfigurationKey);
        auto dialog =
            CreateMemberDialog<TRecordingDialog>(Frame, &Data, -1, -1, -1, c.ConfigurationKey, false);
        EXPECT_EQ(dialog->Closed, c.Closed);
        // A dialog that closed itself still holds the component, so the lock is the same in all
        // three cases until the object is gone.
        EXPECT_EQ(Data.GetLockMode(), lmUser);
        if (!c.Closed) {
            EXPECT_EQ(dialog->MemberKind, etconfiguration);
            EXPECT_EQ(dialog->GroupCaption, "Selected: Configuration");
            EXPECT_EQ(dialog->DBIdentification.Text, c.Identification);
            EXPECT_FALSE(dialog->cboTypes.Enabled);
            EXPECT_EQ(dialog->GridMenu, gmTypesMenue);
        }
        // Closing itself is silent: nothing to refuse.
        EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
        // Destroying the dialog gives the component back. It is done by hand so that the next line
        // can see the result before the pass ends.
        dialog.reset();
        EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
    }
}

// The kind of the parent decides, not that of the instance: an FB instance is locked inside a
// function or an FB type but can be edited inside a program type.
TEST_F(MemberDialogLogicTest, AnInstanceInsideATypeOrFunctionOnlyShowsItsVariables) {
    const TResourceKeys res = AddResource("Res", Lng_S7_300);
    struct TCase {
        TMemberType Parent;
        TMemberType Kind;
        bool ReadOnly;
    };
    const TCase cases[] = {
        {etFunction, etInstanceFB, true},     {etTypePrapFB, etInstanceFB, true},
        {etTypeForeignFB, etInstanceFB, true}, {etTypeSystemFB, etCallFunction, true},
        {etTypeProgram, etInstanceFB, false},
    };
    // Both lists run parallel to the cases and are read by the same index below.
    std::vector<std::int32_t> nodes, parents;
    for (const TCase& c : cases) {
        parents.push_back(AddMember(std::string("P") + strMemberType[c.Parent], res, c.Parent, res.Member));
        // The count so far makes the names differ (I0, I1 and so on), and parents.back() is the
        // parent added just before, so the two statements must keep their order.
        nodes.push_back(AddMember("I" + std::to_string(nodes.size()), res, c.Kind, parents.back()));
    }
    Open();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(strMemberType[c.Parent]);
        auto dialog = Make(nodes[i], res, parents[i]);
        // Anything sent during creation is dropped, so that the list below holds only what
        // FormShow sends.
        Sent.clear();
        Senders.clear();
        dialog->FormShow();
        EXPECT_EQ(dialog->cboTypes.Enabled, !c.ReadOnly);
        EXPECT_EQ(dialog->DBIdentification.Enabled, !c.ReadOnly);
        EXPECT_EQ(dialog->DBDescription.Enabled, !c.ReadOnly);
        const std::vector<TMessageLine> hint{{flInfo, ReadOnlyInstanceHint}};
        EXPECT_EQ(Sent, c.ReadOnly ? hint : std::vector<TMessageLine>());
        if (c.ReadOnly) {
            EXPECT_EQ(Senders.front(), static_cast<void*>(dialog.get()));
        }
        dialog->HelpBtnClick();
        // The help page follows the kind of the instance: 194 for an FB instance, 200 for a called
        // function.
        EXPECT_EQ(Ui.HelpShown().back(), c.Kind == etInstanceFB ? 194 : 200);
    }
}

// Opening already writes to the database, so the test follows the placeholder through three
// stages: set in the dialog, unseen from outside, and committed when the dialog is destroyed.
TEST_F(MemberDialogLogicTest, AResourceWithoutDefinitionsGetsItsProcessorPlaceholderWhenOpened) {
    const TResourceKeys press = AddResource("Press", Lng_S7_300);
    const TResourceKeys loose = AddResource("Loose", spr_none_Language);
    Open();
    auto dialog = Make(press.Member, press);
    EXPECT_EQ(dialog->GroupCaption, "Selected: Resource");
    EXPECT_EQ(dialog->Label2, "PROCESSOR");
    EXPECT_EQ(dialog->DBIdentification.Text, "Press");
    // The field shows the entry as stored.
    EXPECT_EQ(dialog->DBmemberType.Text, "PROCESSRORzero");
    EXPECT_TRUE(dialog->DBmemberType.Enabled);
    EXPECT_EQ(dialog->GetMappedIniFile().ReadString("S7", "Processor", ""), "PROCESSRORzero");
    // The placeholder does not count as a change by the user. If it did, OK would start a
    // write-back for a resource that was only looked at.
    EXPECT_FALSE(dialog->Dirty);
    // Stored at once, but in the dialog's transaction: nobody else sees it yet.
    EXPECT_EQ(Data.GetLockMode(), lmUser);
    EXPECT_EQ(DefinitionsSeenOutside(press.Member), "<null>");
    dialog->FormShow();
    dialog->OKBtnClick();
    EXPECT_TRUE(dialog->FormCloseQuery());
    EXPECT_EQ(dialog->WriteBacks, 0);  // nothing changed
    dialog->FormClose();
    // FormClose alone does not commit. The text appears outside only after the reset below, which
    // also ends the lock.
    EXPECT_EQ(DefinitionsSeenOutside(press.Member), "<null>");
    dialog.reset();
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
    EXPECT_EQ(DefinitionsSeenOutside(press.Member), "[S7]\r\nProcessor=PROCESSRORzero\r\n\r\n");

    // Without a language there is no section to store it in: the box asks
    // for one, the field shows the placeholder, nothing is stored.
    Ui.ClearShown();
    // The earlier dialog was reset before this one is made, so the lock was free and the first
    // resource is already stored.
    dialog = Make(loose.Member, loose);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Kind, mtError);
    EXPECT_EQ(Ui.Shown()[0].HelpContext, NoLanguageHelpContext);
    EXPECT_NE(Ui.LastText().find("No language selected!"), std::string::npos);
    EXPECT_EQ(dialog->DBmemberType.Text, NewResourceProcessor);
    dialog.reset();
    // Checked after the reset, since an uncommitted entry would not be visible from outside in any
    // case.
    EXPECT_EQ(DefinitionsSeenOutside(loose.Member), "<null>");
}

// A refusal shows one box, throws, and leaves neither a lock nor the dialog's handlers behind. The
// host's handlers are replaced while a dialog is open, so each way out has to restore them.
TEST_F(MemberDialogLogicTest, ARefusedMemberFailsBeforeAnyWindowAndGivesTheComponentBack) {
    const TResourceKeys loose = AddResource("Loose", spr_none_Language);
    const std::int32_t member = AddMember("Conveyor", loose, etTypePrapFB, loose.Member);
    const TResourceKeys st = AddResource("Res", Lng_Structured_Text);
    const std::int32_t type = AddMember("Mixer", st, etTypePrapFB, st.Member);
    Open();
    int scrolls = 0, proposals = 0;
    Data.OnScrollAccessTable = [&](void*) { ++scrolls; };
    Data.OnNewAccessRecord = [&](TNewAccessRecord&) { ++proposals; };
    // Finds out whose handlers are installed by calling both and looking at the host's counters.
    // They are set to zero first, so each must come out as exactly 1; while a dialog listens, the
    // host's counters do not both rise.
    const auto handlersAreTheHosts = [&] {
        TNewAccessRecord record;
        scrolls = proposals = 0;
        Data.OnScrollAccessTable(&Data);
        Data.OnNewAccessRecord(record);
        return scrolls == 1 && proposals == 1;
    };

    try {
        // The exception leaves Make before a dialog is returned, so no object remains that could
        // release the component; the lock is tested for that reason.
        Make(member, loose);
        ADD_FAILURE() << "not refused";
    } catch (const EMemberDialogRefused& e) {
        // The exception and the box carry different texts: the hint is for the caller, the longer
        // message for the user.
        EXPECT_EQ(e.Message(), NoLanguageHint);
    }
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Kind, mtError);
    EXPECT_EQ(Ui.Shown()[0].HelpContext, NoLanguageHelpContext);
    EXPECT_EQ(Ui.LastText(), "There is no language selected!\n\rThat selection must be done "
                             "because declarations\n\rdepending on the language cannot be stored.");
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
    EXPECT_TRUE(handlersAreTheHosts());

    // Without a component nothing is touched.
    TAccessTable frame;
    TMemberDialog none(frame);
    // EXPECT_THROW looks at the type only. The inner try therefore compares the message and throws
    // the exception on, as swallowing it would make the outer check fail.
    EXPECT_THROW(
        {
            try {
                // The keys belong to a resource that has a language, so the missing component is
                // the only reason to fail.
                none.Create(nullptr, type, st.Resource, -1, st.Configuration, false);
            } catch (const EAccessViolation& e) {
                EXPECT_EQ(e.Message(), MemberDataModuleMissing);
                throw;
            }
        },
        EAccessViolation);

    // An open dialog hears the component; once gone, the host hears it again.
    auto dialog = Make(type, st, st.Member);
    // The open dialog has put its own handlers in place, so the host's counters stay behind.
    EXPECT_FALSE(handlersAreTheHosts());
    dialog->FormShow();
    dialog->FormClose();
    dialog.reset();
    EXPECT_TRUE(handlersAreTheHosts());
}

// Each case opens its own dialog, edits it, presses OK and compares every effect at once: closing,
// write-back, description update, messages and boxes.
TEST_F(MemberDialogLogicTest, WhatOKDoes) {
    const TResourceKeys res = AddResource("Res", Lng_Structured_Text, "[ST]\r\nProcessor=PC\r\n");
    const std::int32_t type = AddMember("Mixer", res, etTypePrapFB, res.Member);
    const std::int32_t program = AddMember("Line", res, etTypeProgram, res.Member);
    const std::int32_t function = AddMember("Scale", res, etFunction, res.Member);
    // Neither M1 nor M2 is given a type. Under the program the user could choose one, so OK is
    // refused; under the function the choice is locked, so OK closes and updates the description
    // only.
    const std::int32_t instance = AddMember("M1", res, etInstanceFB, program);
    const std::int32_t inFunction = AddMember("M2", res, etInstanceFB, function);
    Open();
    struct TCase {
        const char* Name;
        std::int32_t Member, Parent;
        // Edit runs between FormShow and OK, WriteBack inside the recorded write-back. An empty
        // function means no edit, or a write-back that succeeds.
        std::function<void(TRecordingDialog&)> Edit, WriteBack;
        bool Closes;
        int WriteBacks, DescriptionUpdates;
        std::vector<TMessageLine> Sent;
        std::string Box;  // the error box shown; empty: none
    };
    const auto describe = [](TRecordingDialog& d) { d.DBDescriptionChange("new"); };
    // The generic parameter keeps the exact type of the error, and the lambda throws a copy of it.
    // Holding it as a base class would cut it down and the dialog's separate handling by type
    // would not be reached.
    const auto raise = [](auto error) { return [error](TRecordingDialog&) { throw error; }; };
    const TCase cases[] = {
        {"unchanged", type, res.Member, {}, {}, true, 0, 0, {}, ""},
        {"changed", type, res.Member, describe, {}, true, 1, 0, {}, ""},
        {"no name", type, res.Member, [](TRecordingDialog& d) { d.DBIdentificationChange(""); },
         {}, false, 0, 0, {{flError, NoIdentifierText}}, ""},
        {"no type", instance, program, {}, {}, false, 0, 0, {{flError, NoTypeText}}, ""},
        // A type the user cannot choose: name and description are stored.
        {"fixed type", inFunction, function, {}, {}, true, 0, 1, {}, ""},
        {"refused by a check", type, res.Member, describe,
         [](TRecordingDialog& d) { d.CanCloseDialog = false; }, false, 1, 0, {}, ""},
        // A check that raises has shown its own message.
        {"raised by a check", type, res.Member, describe, raise(EAccessViolation("refused")),
         false, 1, 0, {}, ""},
        {"database error", type, res.Member, describe, raise(EDatabaseError("lock conflict")),
         false, 1, 0, {}, "lock conflict"},
        {"unexpected error", type, res.Member, describe, raise(std::runtime_error("broken")),
         false, 1, 0, {}, "broken"},
    };
    // Visible is expected to be false only where the dialog closes after a write-back. The
    // unchanged case closes without one and was never hidden; a write-back that fails brings the
    // dialog back, and it stays open.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto dialog = Make(c.Member, res, c.Parent);
        dialog->FormShow();
        if (c.Edit)
            c.Edit(*dialog);
        dialog->OnWriteBack = c.WriteBack;
        // Creation, FormShow and the edit may have left messages or boxes; clearing both here
        // limits the comparison to what OK causes.
        Sent.clear();
        Ui.ClearShown();
        dialog->OKBtnClick();
        EXPECT_EQ(dialog->FormCloseQuery(), c.Closes);
        // Hidden while it wrote back, shown again when it stays open.
        EXPECT_EQ(dialog->Visible, !c.Closes || c.WriteBacks == 0);
        EXPECT_EQ(dialog->WriteBacks, c.WriteBacks);
        EXPECT_EQ(dialog->DescriptionUpdates, c.DescriptionUpdates);
        EXPECT_EQ(Sent, c.Sent);
        if (c.Box.empty()) {
            EXPECT_TRUE(Ui.Shown().empty()) << Ui.LastText();
        } else {
            ASSERT_EQ(Ui.Shown().size(), 1u);
            EXPECT_EQ(Ui.LastText(), c.Box);
            EXPECT_EQ(Ui.Shown()[0].Kind, mtError);
        }
        dialog->FormClose();
    }
}

// For a task the type box holds the timing and the task box the priority. Two tasks are compared:
// a cyclic one with an OB number, and an event in a C resource that has neither interval nor
// priority.
TEST_F(MemberDialogLogicTest, ATaskShowsItsTimingAndPriorities) {
    const TResourceKeys s7 = AddResource("Press", Lng_S7_300, "[S7]\r\nProcessor=CPU314\r\n");
    const std::int32_t cyclic = AddMember(
        "Cyclic", s7, etTask, s7.Member,
        "[S7]\r\nPRIORITY=5\r\nINTERVAL=T#100ms\r\nOBNumber=35\r\n");
    const TResourceKeys c = AddResource("Pc", Lng_C, "[C]\r\nProcessor=PC\r\n");
    const std::int32_t event = AddMember("Event", c, etTask, c.Member, "[C]\r\nSINGLE=Start\r\n");
    Open();

    auto dialog = Make(cyclic, s7, s7.Member);
    dialog->FormShow();
    EXPECT_EQ(dialog->GroupCaption, "Selected: TASK");
    EXPECT_EQ(dialog->Label4, "SINGLE/INTERVAL");
    EXPECT_EQ(dialog->Label6, "PRIORITY");
    // The priorities run from 0 to 31, which makes 32 entries.
    ASSERT_EQ(dialog->cboTASKS.Items.size(), 32u);
    EXPECT_EQ(dialog->cboTASKS.Items.front().Name, "0");
    EXPECT_EQ(dialog->cboTASKS.Items.back().Name, "31");
    EXPECT_EQ(dialog->cboTASKS.Text, "5");
    std::vector<std::string> items;
    // The list offers two templates, then the stored interval, then a blank entry; the order is
    // part of the comparison.
    for (const TKeyedName& item : dialog->cboTypes.Items)
        items.push_back(item.Name);
    EXPECT_EQ(items, (std::vector<std::string>{"Insert variable name", "T#<Insert time>",
                                               "T#100ms", " "}));
    EXPECT_EQ(dialog->cboTypes.Text, "T#100ms");
    EXPECT_EQ(dialog->LanguagePages().VisiblePages(), (std::vector<std::string>{"Globals", "OB Settings"}));
    EXPECT_EQ(dialog->edOBNumber.Text, "35");
    EXPECT_EQ(dialog->HelpContexts["cboTASKS"], 225);
    EXPECT_EQ(dialog->HelpContexts["DBIdentification"], 202);
    dialog->LanguagePages().edOBNumberChange("36");
    // An edit goes straight into the definitions held by the dialog and marks it as changed. OK is
    // not pressed, so no write-back follows.
    EXPECT_EQ(dialog->GetMappedIniFile().ReadString("S7", "OBNumber", ""), "36");
    EXPECT_TRUE(dialog->Dirty);
    dialog->FormClose();

    // The new dialog is built before the assignment destroys the old one, so for a moment both
    // exist on the same frame and component. The FormClose above must come first.
    dialog = Make(event, c, c.Member);
    dialog->FormShow();
    EXPECT_EQ(dialog->cboTypes.Text, "Start");
    EXPECT_EQ(dialog->cboTASKS.Text, "");
    // The OB page belongs to S7; in C only the global variables remain.
    EXPECT_EQ(dialog->LanguagePages().VisiblePages(), std::vector<std::string>{"Globals"});
    EXPECT_EQ(dialog->HelpContexts["cboTypes"], 85);
    EXPECT_FALSE(dialog->Dirty);
    dialog->FormClose();
}

TEST_F(MemberDialogLogicTest, TheTaskChecksWhileEditing) {
    const TResourceKeys s7 = AddResource("Press", Lng_S7_300, "[S7]\r\nProcessor=CPU314\r\n");
    const std::int32_t main = AddMember("Main", s7, etTask, s7.Member, "[S7]\r\nPRIORITY=1\r\n");
    const TResourceKeys pc = AddResource("Plc", Lng_ST_Phoenix, "[ST-Phoenix]\r\nProcessor=ILC150\r\n");
    const std::int32_t fast = AddMember("Fast", pc, etTask, pc.Member, "");
    Open();

    // Without an OB number the one that fits is derived when opened.
    auto dialog = Make(main, s7, s7.Member);
    dialog->FormShow();
    // Priority 1 without an interval leads to OB 1.
    EXPECT_EQ(dialog->edOBNumber.Text, "1");
    // An OB number that does not fit: the page change shows why and fills nothing.
    dialog->LanguagePages().edOBNumberChange("35");
    // Setting Text directly changes the field without calling a change handler, so the check has
    // to come from the page change in the next line.
    dialog->cboTypes.Text = " ";
    dialog->LanguagePages().ChangePage(3);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].HelpContext, 225);
    // The priority is still the stored 1: the refused OB number is reported, but no other field is
    // adjusted to it.
    EXPECT_EQ(dialog->cboTASKS.Text, "1");
    dialog->FormClose();

    dialog = Make(fast, pc, pc.Member);
    dialog->FormShow();
    // Boxes from the first half are still in the list, so the count is taken as a base and only
    // its growth is tested.
    const std::size_t before = Ui.Shown().size();
    dialog->cboTASKSChange("31");
    EXPECT_EQ(Ui.Shown().size(), before);
    dialog->cboTASKSChange("32");
    ASSERT_EQ(Ui.Shown().size(), before + 1);
    EXPECT_NE(Ui.Shown().back().Text.find("The maximum priority 31 for tasks is exceeded!"),
              std::string::npos);
    dialog->FormClose();
}

// The number fields share their edit box between several keys: FB or FC on one page, the system
// blocks on the other. The tests make sure that an edit reaches the key of the chosen button.
TEST_F(MemberDialogLogicTest, TheBlockNumberPagesShowAndWriteTheirKeys) {
    const TResourceKeys res = AddResource("Press", Lng_S7_300, "[S7]\r\nProcessor=CPU314\r\n");
    const std::int32_t program = AddMember("Line", res, etTypeProgram, res.Member,
                                           "[S7]\r\nFBNumber=3\r\nFCNumber=4\r\n");
    const std::int32_t system = AddMember("Blink", res, etTypeSystemFB, res.Member,
                                          "[S7]\r\nFCSyNumber=11\r\nFBSyNumber=12\r\n");
    Open();

    auto dialog = Make(program, res, res.Member);
    dialog->FormShow();
    EXPECT_EQ(dialog->GlobalResourceKey, res.Member);
    // 0 stands for FB and 1 for FC, as the click further down shows. Both numbers are stored, 3
    // and 4, and the field shows the 3.
    EXPECT_EQ(dialog->FB_FC, 0);  // FB wins over FC
    EXPECT_EQ(dialog->lblFBName, "FB Number");
    EXPECT_EQ(dialog->edFBNumber.Text, "3");
    EXPECT_FALSE(dialog->Dirty);
    dialog->LanguagePages().edFBNumberChange("7");
    EXPECT_EQ(dialog->GetMappedIniFile().ReadString("S7", "FBNumber", ""), "7");
    EXPECT_TRUE(dialog->Dirty);
    dialog->LanguagePages().FB_FCClick(1);
    EXPECT_EQ(dialog->lblFBName, "FC Number");
    dialog->FormClose();

    dialog = Make(system, res, res.Member);
    dialog->FormShow();
    EXPECT_EQ(dialog->CheckedSystemBlock, "ifSystFB");  // the later key wins
    EXPECT_EQ(dialog->LanguagePages().Page("tbs_S7_SFC").Caption, "SystFB");
    EXPECT_EQ(dialog->edSFCNumber.Text, "12");
    EXPECT_FALSE(dialog->Dirty);
    // Another radio button, and the page is entered: its number shows.
    dialog->LanguagePages().SystemBlockClick("ifSystFC");
    // Choosing another block kind counts as a change by itself, before any number is typed.
    EXPECT_TRUE(dialog->Dirty);
    // The field follows the chosen button when the page is entered: it changes from 12, the
    // FBSyNumber, to 11, the FCSyNumber.
    dialog->LanguagePages().ChangePage(6);
    EXPECT_EQ(dialog->edSFCNumber.Text, "11");
    dialog->LanguagePages().edSFCNumberChange("13");
    dialog->LanguagePages().ChangePage(0);
    EXPECT_EQ(dialog->GetMappedIniFile().ReadString("S7", "FCSyNumber", ""), "13");
    // The number of the button no longer chosen stays as it was; the 13 went to FCSyNumber only.
    EXPECT_EQ(dialog->GetMappedIniFile().ReadString("S7", "FBSyNumber", ""), "12");
    dialog->FormClose();
}

// A dialog whose parameter grid finds no elementary variable and inserts
// the FirstRun variable.
class TFirstRunDialog : public TRecordingDialog {
public:
    using TRecordingDialog::TRecordingDialog;
    // Reporting no variables brings out the hint that the test below expects at creation.
    bool CheckGlobalVariables(bool) override { return false; }
    // Sets the flag without inserting anything, so that FormShow reports an insertion.
    void SetFirstRun() override { FirstRunInserted = true; }
};

// Messages take two ways: the hint about missing variables goes through the component when the
// dialog is created, the FirstRun note goes to the status callback when it is shown.
TEST_F(MemberDialogLogicTest, OpeningSetsTheLanguageSettingsAndReportsTheGridsFindings) {
    const TResourceKeys res = AddResource("Plant", Lng_S7_200, "[S7_2]\r\nProcessor=CPU 224\r\n");
    // The placeholder option is read from the PROJECT text of the resource, not from the
    // definitions of its member row, so it has to be written separately.
    Run("UPDATE RESOURCE SET PROJECT = ? WHERE SERIALNO = ?",
        {std::string("[Debugger]\r\nAddress Place Holder=on\r\n"), std::int64_t{res.Resource}});
    const std::int32_t type = AddMember("Mixer", res, etTypePrapFB, res.Member);
    Open();
    std::vector<TMessageLine> status;
    // The true before the callback marks the member as new, which NewMember confirms below; the
    // other tests pass false.
    auto dialog = CreateMemberDialog<TFirstRunDialog>(
        Frame, &Data, type, res.Resource, res.Member, res.Configuration, true,
        [&](TProjectMsgFlags kind, const std::string& text) { status.push_back({kind, text}); });
    EXPECT_EQ(Globals().ProjectLanguage, Lng_S7_200);
    // The processor is stored as "CPU 224" and arrives in the settings without its blank.
    EXPECT_EQ(Globals().ProcessorType, "CPU224");
    EXPECT_TRUE(Globals().AddressPlaceHolder);
    EXPECT_TRUE(dialog->NewMember);
    EXPECT_EQ(Sent, (std::vector<TMessageLine>{
                        {flInfo, "[HINT]  No global variables entered in Member \"Mixer\", "
                                 "Member Type \"Prap FB (Type)\"."}}));
    // Nothing has reached the callback yet, so the note tested below must come from FormShow.
    EXPECT_TRUE(status.empty());
    dialog->FormShow();
    EXPECT_EQ(status, (std::vector<TMessageLine>{
                          {flHint, "'FirstRun' automatically inserted into 'Mixer'"}}));
    dialog->HelpBtnClick();
    EXPECT_EQ(Ui.HelpShown(), std::vector<std::int32_t>{195});
    dialog->FormClose();
}

}  // namespace
}  // namespace zelk
