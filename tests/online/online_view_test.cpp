// The live display's main window without widgets, over real online data
// files: opening (caption, tree, the class chosen, the questions on the
// address place holder, "EnableOnline"), the connection with a link of the
// test's own, the resource's messages, the buttons after a link data error,
// the right click texts and help.

#include "online/online_view.h"
#include "online_view_fixture.h"

#include "neteditor/net_panel.h"
#include "online/online_texts.h"
#include "runtimelink/cpp_datagrams.h"
#include "runtimelink/online_fixture.h"
#include "shared/global_settings.h"
#include "shared/controller/inter_field.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "onlinefile/online_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

using namespace fixtures;

// Drives the main window's view through its click handlers and reads the result back from its
// controls, tree and message lines. Each test gets a new view over a recording window, a panel and
// a factory for links without a socket. Open must run before a test touches the resource, since it
// writes a data file and has the view load it. Work the view defers collects in the window until
// the test runs it, and questions to the user end up in the scripted interaction. The global
// settings outlive a test, so the destructor puts back those that openings change.
class OnlineViewTest : public ::testing::Test {
protected:
    // Reads the global before any test body runs, so the value kept is the one from before the
    // first Open.
    OnlineViewTest() : FSavedPlaceHolder(Globals().AddressPlaceHolder) {
        View = std::make_unique<TOnlineView>(Window, Panel, TOnlineLinks{LinkFactory(), {}, {}});
    }
    ~OnlineViewTest() override {
        // The view goes first, while the window, the panel and the counter its link factory writes
        // to still exist.
        View.reset();
        Globals().AddressPlaceHolder = FSavedPlaceHolder;
        // Reset to zero rather than to a saved value, so a code set by one test cannot choose the
        // resource class in the next.
        Globals().S7.SoftwareConfig = 0;
    }

    TLinkFactory LinkFactory() {
        // The factory holds the fixture's address, not a copy, so every link made counts in the
        // same LinksMade, whichever view asked for it.
        return [this] {
            auto link = std::make_unique<TTestLink>();
            ++LinksMade;
            return link;
        };
    }
    // Writes the file (its header's place holder as given) and opens it.
    void Open(const TOnlSpec& spec, bool placeHolder = false) {
        // Has to be set before the opening, because the language and this setting together decide
        // whether the user is asked a question.
        Globals().AddressPlaceHolder = placeHolder;
        // The number goes up before it is used, giving res1.onl, res2.onl and so on. A second Open
        // in one test thus never writes over the file the view still holds.
        const std::string file = Fx.Write(spec, "res" + std::to_string(++Files) + ".onl");
        View->OpenFile(file);
    }
    // Needs an open resource, since the pointer is dereferenced unchecked. A resource of another
    // class raises std::bad_cast instead of giving a wrong reference.
    TCppResource& Cpp() { return dynamic_cast<TCppResource&>(*View->OnlineResource()); }
    // Copies the pane from top to bottom. New lines go in at the top, so index 0 is the newest and
    // expected lists read backwards in time.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < View->Messages().Count(); ++i) lines.push_back(View->Messages()[i]);
        return lines;
    }
    // Replaces the whole options text of the standard spec, so a test must name each option it
    // relies on.
    static TOnlSpec WithOptions(const std::string& options) {
        TOnlSpec spec = CppSpec();
        spec.Options = options;
        return spec;
    }

    // Not handed to the view, yet the questions, warnings and help calls of the view arrive here.
    TScriptedUserInteraction UI;
    TOnlFixture Fx;
    TRecordingWindow Window;
    TNetPanel Panel;
    std::unique_ptr<TOnlineView> View;
    // Compared before and after a reconnect to prove that the link was built anew.
    int LinksMade = 0;
    int Files = 0;

private:
    bool FSavedPlaceHolder;
};

TEST_F(OnlineViewTest, OpeningShowsTheCaptionAndTheInstanceTree) {
    TOnlSpec spec = CppSpec();
    spec.Name = "HeaderName";
    spec.ContainerName = "ContainerName";
    // An instance is placed by its parent key: 999 leads to no shown node, while the resource's
    // own key puts Top directly under the root.
    spec.Blocks.front().Instances.push_back({"Orphan", 999});
    spec.Blocks.front().Instances.push_back({"Top", spec.ResKey});
    Open(spec);

    // The header name goes into the caption, the container name into the display name and the root
    // node. The two differ here so that a mix-up would show.
    EXPECT_EQ(View->Controls().Caption,
              "Project Check and Online Presentation: HeaderName");
    ASSERT_NE(View->OnlineResource(), nullptr);
    EXPECT_EQ(View->OnlineResource()->DisplayName, "ContainerName");
    EXPECT_TRUE(View->Controls().ControlBarEnabled);
    EXPECT_FALSE(View->Controls().CycleTimeEnabled);
    EXPECT_EQ(View->Controls().CycleTimeText, "00000");
    EXPECT_EQ(View->OnlineResource()->GetCycleTime(), 0u);

    // Children under their ParentKey, depth first; the orphan is not shown.
    std::vector<std::pair<std::string, std::string>> tree;
    // Parent is an index into the same list and negative for the root, so it must be tested before
    // use. FI, for example, becomes the pair FI and PI because its index leads to the PI node.
    for (const TInstanceNode& node : View->Tree())
        tree.emplace_back(node.Text, node.Parent < 0 ? "" : View->Tree()[node.Parent].Text);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ContainerName", ""}, {"PI", "ContainerName"}, {"FI", "PI"}, {"Top", "ContainerName"}};
    EXPECT_EQ(tree, expected);
    // The root stands for the resource itself and so carries no instance; the index -1 below means
    // that none has been chosen yet.
    EXPECT_EQ(View->Tree().front().Instance, nullptr);
    EXPECT_EQ(View->ShownInstanceIndex, -1);

    View->Close1Click();
    EXPECT_TRUE(View->Tree().empty());
    EXPECT_EQ(View->OnlineResource(), nullptr);
    EXPECT_FALSE(View->Controls().ControlBarEnabled);
}

TEST_F(OnlineViewTest, ALanguageOutsideTheTableOpensNoResource) {
    // The place holder is on here, a setting that makes other languages ask. No answer is queued,
    // because the refusal has to come before any question.
    for (TLanguage language : {Lng_Instruction_List, Lng_Concept, Lng_ST_BuR}) {
        TOnlSpec spec = CppSpec();
        spec.Language = language;
        Open(spec, true);
        EXPECT_EQ(View->OnlineResource(), nullptr) << strLanguage[language];
        EXPECT_FALSE(View->Controls().ControlBarEnabled);
        EXPECT_TRUE(View->Tree().empty());
        EXPECT_TRUE(UI.Shown().empty()) << "no question";
    }
}

TEST_F(OnlineViewTest, TableOfOpeningCases) {
    const struct {
        const char* Case;
        TLanguage Language;
        bool PlaceHolder;
        std::string Options;
        // Given in the order in which the questions will take them; an empty list means that none
        // may be asked.
        std::vector<TModalResult> Answers;
        // Expected: the question asked (empty: none), the place holder after.
        std::string Question;
        // The answer decides the change: for ST Phoenix OK turns false into true and No leaves it
        // false, for C Yes turns true into false, and for S7-400 OK leaves it true.
        bool PlaceHolderAfter;
        // Expected for both the connect and the live display button. The row with "false" has them
        // off and the row with "False" on, so the option's value is compared with regard to case.
        bool Online;
        TOnlineResourceClass Class;
    } cases[] = {
        {"EnableOnline false", Lng_Cpp, false, "[Cpp]\r\nEnableOnline=false\r\n", {}, "", false,
         false, rcCpp},
        {"EnableOnline False", Lng_Cpp, false, "[Cpp]\r\nEnableOnline=False\r\n", {}, "", false,
         true, rcCpp},
        {"ST Phoenix, OK", Lng_ST_Phoenix, false, "", {mrOk},
         PlaceHolderOffQuestion(Lng_ST_Phoenix), true, true, rcCpp},
        {"ST Phoenix, No", Lng_ST_Phoenix, false, "", {mrNo},
         PlaceHolderOffQuestion(Lng_ST_Phoenix), false, true, rcCpp},
        {"ST Phoenix with place holder", Lng_ST_Phoenix, true, "", {}, "", true, true, rcCpp},
        {"S7-400, OK", Lng_S7_400, true, "", {mrOk}, PlaceHolderOnQuestion(Lng_S7_400), true,
         true, rcCpp},
        {"C, Yes", Lng_C, true, "", {mrYes}, PlaceHolderOnQuestion(Lng_C), false, true, rcCpp},
        {"S7-300 without DP, CP or PN", Lng_S7_300, false,
         "[S7]\r\nProcessor=CPU 314 6ES7 314-1AG14-0AB0\r\n", {}, "", false, true, rcCpp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // One interaction serves all rows, so what the row before showed must go or the count of
        // questions would be wrong.
        UI.ClearShown();
        // Queued ahead of the opening, because the question is asked and answered inside that
        // call.
        for (TModalResult answer : c.Answers) UI.Answer(answer);
        TOnlSpec spec = WithOptions(c.Options);
        spec.Language = c.Language;
        Open(spec, c.PlaceHolder);
        if (c.Question.empty()) {
            EXPECT_TRUE(UI.Shown().empty());
        } else {
            // Stops the test on a wrong count, since the lines below read the first entry.
            ASSERT_EQ(UI.Shown().size(), 1u);
            EXPECT_EQ(UI.Shown()[0].Text, c.Question);
            EXPECT_EQ(UI.Shown()[0].Kind, mtConfirmation);
        }
        EXPECT_EQ(Globals().AddressPlaceHolder, c.PlaceHolderAfter);
        EXPECT_EQ(View->Controls().ConnectEnabled, c.Online);
        EXPECT_EQ(View->Controls().VisuOnlineEnabled, c.Online);
        ASSERT_NE(View->OnlineResource(), nullptr);
        EXPECT_NE(dynamic_cast<TCppResource*>(View->OnlineResource()), nullptr);
        // The cycle time field depends on the language and not on the resource class: all rows
        // give a TCppResource, but the field is enabled only for S7-300 and S7-400.
        EXPECT_EQ(View->Controls().CycleTimeEnabled,
                  c.Language == Lng_S7_300 || c.Language == Lng_S7_400);
    }
    EXPECT_EQ(Globals().S7.SoftwareConfig, 0);
}

// Needs no view or file, as the class follows from the two arguments alone.
TEST(OnlineResourceClassTest, TheClassByLanguageAndSoftwareConfiguration) {
    EXPECT_EQ(ResourceClassFor(Lng_S7_200, 0), rcCpp);
    EXPECT_EQ(ResourceClassFor(Lng_Structured_Text, 0), rcCpp);
    for (std::int32_t code : {0, 20, 21, 22, 23, 24}) EXPECT_EQ(ResourceClassFor(Lng_S7_300, code), rcCpp);
    for (std::int32_t code : {10, 11}) EXPECT_EQ(ResourceClassFor(Lng_S7_400, code), rcS7);
    // These codes lie just beside accepted ones: 1 after 0, 12 after 11 and 25 after 24. A range
    // drawn one too wide would be caught here.
    for (std::int32_t code : {1, 12, 25}) EXPECT_EQ(ResourceClassFor(Lng_S7_300, code), rcNone);
    EXPECT_EQ(ResourceClassFor(Lng_S5_135U_155U, 0), rcNone);
}

TEST_F(OnlineViewTest, ConnectShowsTheConnectionAndEveryConnectAfterADisconnectConfigures) {
    Open(WithOptions("[Cpp]\r\nPortLabel=5000\r\nIP=127.0.0.1\r\n"));
    View->btnConnectToHardwareClick(true);
    EXPECT_TRUE(View->Controls().ConnectDown);
    EXPECT_TRUE(View->HardwareConnected());
    EXPECT_EQ(Lines(), std::vector<std::string>{"Connection Data...IP: 127.0.0.1   Port: 5000"});
    // The PortLabel option has reached the link as a number, not just the message line as text.
    EXPECT_EQ(Cpp().PlcLink->DefaultPort, 5000);

    // A datagram runs a cycle; with the live display on it refreshes.
    View->btnVisuOnlineClick(true);
    EXPECT_EQ(Lines().front(), VisuOnlineLine);
    EXPECT_FALSE(View->Controls().ToggleValueEnabled);
    int refreshes = 0;
    // Attached only after the live display is on, because switching it on refreshes by itself and
    // would be counted too.
    View->OnRefresh = [&] { ++refreshes; };
    const auto datagram = CppDatagram(true);
    // Hands the bytes straight to the link, which stands in for a packet from the network.
    Cpp().PlcLink->PacketRead(datagram.data(), datagram.size());
    // Right after the refresh of switching on, it waits for the window's timer.
    if (View->LiveRefreshPending()) Window.RunPosted();
    // One datagram gives one refresh, whether it ran at once or had to wait for the posted action.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(View->Controls().VisuSequenceText,
              std::to_string(View->OnlineResource()->GetVisuSequence()));
    EXPECT_TRUE(View->Controls().TimeStamp.has_value());

    // Disconnecting empties the pane but leaves the live display on, which is why its line comes
    // back with the next connect.
    View->btnConnectToHardwareClick(false);
    EXPECT_FALSE(View->Controls().ConnectDown);
    EXPECT_TRUE(Lines().empty());
    // Taken after the disconnect, so that only links made by the connect that follows can raise
    // the count.
    const int links = LinksMade;
    View->btnConnectToHardwareClick(true);
    EXPECT_GT(LinksMade, links) << "configured again";
    EXPECT_EQ(Lines(), (std::vector<std::string>{VisuOnlineLine,
                                                 "Connection Data...IP: 127.0.0.1   Port: 5000"}));

    // Live display off: the connection line again, the lines before kept.
    View->btnVisuOnlineClick(false);
    // The new connection line is not folded into the old one, because the live display line stands
    // between them and only the top line is compared.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Connection Data...IP: 127.0.0.1   Port: 5000",
                                                 VisuOnlineLine,
                                                 "Connection Data...IP: 127.0.0.1   Port: 5000"}));
    EXPECT_TRUE(View->Controls().ToggleValueEnabled);
}

// A foreign sender may flood the pane with errors: it keeps a bounded number
// of lines, folds a line repeated on top into one, and switching the live
// display off keeps what it shows.
TEST_F(OnlineViewTest, TheMessagePaneIsBoundedAndFoldsRepeats) {
    const std::int32_t bound = TOnlineView::MaxMessageLines;
    const struct {
        const char* What;
        std::vector<std::string> Sent;
        // Lines left after folding. In the last row a, a, b, a, a becomes three: a with one
        // repeat, b, and a with one repeat, since the b ends the first run.
        std::size_t Lines;
        // First is the top line and so the newest, Last the oldest one still kept. The repeat
        // count leaves out the first arrival, so 4800 equal lines read as 4799 repeats.
        std::string First;
        std::string Last;
    } cases[] = {
        {"distinct lines beyond the bound",
         [] {
             std::vector<std::string> lines;
             for (int i = 0; i < 1500; ++i) lines.push_back("bad " + std::to_string(i));
             return lines;
         }(),
         static_cast<std::size_t>(bound), "errormsg: bad 1499", "errormsg: bad 500"},
        {"one line 4800 times", std::vector<std::string>(4800, "bad"), 1,
         "errormsg: bad ... repeated 4799 times", "errormsg: bad ... repeated 4799 times"},
        {"two lines by turns", {"a", "b", "a", "b"}, 4, "errormsg: b", "errormsg: a"},
        {"a repeat after another line", {"a", "a", "b", "a", "a"}, 3,
         "errormsg: a ... repeated 1 times", "errormsg: a ... repeated 1 times"},
    };
    Open(CppSpec());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Without this the top line of the row before could fold with the first one sent here, and
        // the counts would add up across rows.
        View->ClearMessages();
        for (const std::string& text : c.Sent) View->OnlineResource()->DoOnMessages(flError, text);
        ASSERT_EQ(Lines().size(), c.Lines);
        EXPECT_EQ(Lines().front(), c.First);
        EXPECT_EQ(Lines().back(), c.Last);
    }
    // The live display on and off again: the history stays below its lines.
    View->btnVisuOnlineClick(true);
    View->btnVisuOnlineClick(false);
    // Three lines are left from the last row and one is added by the live display. No connection
    // line appears, as this view was never connected.
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_EQ(Lines()[0], VisuOnlineLine);
    EXPECT_EQ(Lines()[1], "errormsg: a ... repeated 1 times");
}

TEST_F(OnlineViewTest, APortLabelThatIsNoPortGivesAnErrorLineAndNoConnection) {
    // One label with a letter in it, one below the range and one above 65535 are among those
    // refused.
    for (const char* port : {"50x0", "0", "70000", ""}) {
        SCOPED_TRACE(port);
        Open(WithOptions(std::string("[Cpp]\r\nPortLabel=") + port + "\r\nIP=127.0.0.1\r\n"));
        // Removes what the opening may have written, so that the single line counted below comes
        // from the connect.
        View->ClearMessages();
        View->btnConnectToHardwareClick(true);
        // The click asked for a connection, but the button has to show the state reached and so
        // comes up again.
        EXPECT_FALSE(View->Controls().ConnectDown);
        EXPECT_FALSE(View->HardwareConnected());
        EXPECT_FALSE(Cpp().GetConnectionActive());
        ASSERT_EQ(Lines().size(), 1u);
        EXPECT_EQ(Lines()[0],
                  std::string("errormsg: The port \"") + port +
                      "\" of the online data is no number from 1 to 65535.");
    }
}

TEST_F(OnlineViewTest, ResourceMessagesShowHintsAndErrorsOnly) {
    Open(CppSpec());
    View->OnlineResource()->DoOnMessages(flInfo, "disabel hardwarelink");
    View->OnlineResource()->DoOnMessages(flWarning, "warned");
    EXPECT_TRUE(Lines().empty());
    View->OnlineResource()->DoOnMessages(flHint, "look");
    View->OnlineResource()->DoOnMessages(flError, "link lost");
    // The error was sent last and therefore stands above the hint. The prefix of each line comes
    // from the kind of message.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"errormsg: link lost", "HINT: look"}));
}

TEST_F(OnlineViewTest, AfterALinkDataErrorTheButtonsShowTheResourceFlagsAtOnce) {
    Open(CppSpec());
    View->btnLoggingClick(true);
    View->btnVisuOnlineClick(true);
    // Both buttons must be down beforehand, or finding them up at the end would prove nothing.
    ASSERT_TRUE(View->Controls().LoggingDown);
    ASSERT_TRUE(View->Controls().VisuOnlineDown);
    // The read cycle's steps on a data error: its lines, then both flags
    // off, within one event.
    TResource& resource = *View->OnlineResource();
    resource.DoOnMessages(flError, "area unreadable");
    resource.DoOnMessages(flInfo, "disabel hardwarelink");
    resource.SetLogging(false);
    resource.SetVisuOnline(false);
    // Two flags change but only one action is posted: it brings all the buttons up to date when it
    // runs, so a second would be wasted.
    ASSERT_EQ(Window.Posted.size(), 1u);
    // The list is moved away before its actions run, so anything they post waits for the next call
    // instead of changing the list being walked.
    Window.RunPosted();
    EXPECT_FALSE(View->Controls().LoggingDown);
    EXPECT_FALSE(View->Controls().VisuOnlineDown);
    EXPECT_TRUE(View->Controls().ToggleValueEnabled);
}

TEST_F(OnlineViewTest, ARefreshArrivingDuringARefreshIsDropped) {
    Open(CppSpec());
    int refreshes = 0;
    // The callback calls back into the view. Without the guard in the view this would recurse
    // without end; with it the inner call returns and the count stays at 1.
    View->OnRefresh = [&] {
        ++refreshes;
        View->OnNewVisuSequence();  // as from a modal box the refresh opened
    };
    View->OnNewVisuSequence();
    EXPECT_EQ(refreshes, 1);
    // A refresh that fails switches the live display off.
    View->btnVisuOnlineClick(true);
    // Set only after the live display is on, so that the refresh of switching on does not already
    // throw.
    View->OnRefresh = [] { throw Exception("No operation 3 found. Please open an instance."); };
    // The exception still reaches the caller, but by then the flag and the button are off, so the
    // next datagram does not run into the same failure.
    EXPECT_THROW(View->OnNewVisuSequence(), Exception);
    EXPECT_FALSE(View->OnlineResource()->VisuOnline());
    EXPECT_FALSE(View->Controls().VisuOnlineDown);
}

TEST_F(OnlineViewTest, RightClickLinesAndPopups) {
    std::vector<TOnlinePopup> shown;
    // Records the kind of menu only; the position is ignored.
    View->ShowPopup = [&](TOnlinePopup popup, TPoint) { shown.push_back(popup); };
    // Starts as true, so the false expected below must have been written by the handler.
    bool accept = true;
    // Without a file the click is ignored.
    View->NetPanel1RightButtonDown(nullptr, {1, 2}, TGraphicTypes{gntNotSpecified}, accept, false);
    EXPECT_FALSE(accept);
    EXPECT_TRUE(Lines().empty());

    Open(CppSpec());
    // The view keeps a bare pointer to the field it was clicked on, so the field has to live as
    // long as it is selected.
    TInterField field;
    field.SetID(7);
    field.SetName("Valve");
    field.SetFieldType(ft_step);
    View->NetPanel1RightButtonDown(&field, {1, 2}, TGraphicTypes{gntTransition}, accept, false);
    // Changes only the wording after the arrow: the click before says manually, the two after it
    // say automatically.
    View->AutoSituationChange = true;
    View->NetPanel1RightButtonDown(nullptr, {1, 2}, TGraphicTypes{gntNotSpecified}, accept, false);
    View->NetPanel1RightButtonDown(nullptr, {1, 2}, TGraphicTypes{gntEdge}, accept, false);
    // The second line repeats the first: the pane folds them.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  "[Hint] right Mouseclick: none Netobject! => Situation changes automatically "
                  "... repeated 1 times",
                  std::string("[Hint] right Mouseclick: Valve / 7 / ") +
                      StrFieldTypes[ft_step] +
                      " => Situation changes manually step by step"}));
    // A field that was hit decides the menu, whatever the graphic type says. Without a field the
    // type decides: gntEdge gives popKante and gntNotSpecified popHaupt.
    EXPECT_EQ(shown, (std::vector<TOnlinePopup>{popObject, popHaupt, popKante}));
    // The two later clicks hit no field, yet the selection stays, so a command from the menu still
    // has its object.
    EXPECT_EQ(View->SelectedField, &field);

    // The input box names the object anew.
    View->InputQuery = [](const std::string& caption, const std::string& prompt,
                          std::string& value) {
        EXPECT_EQ(caption, "Input Datafield-Name");
        EXPECT_EQ(prompt, "Prompt");
        // The box opens with the present name. The new one travels back through the same reference
        // and counts because the function returns true.
        EXPECT_EQ(value, "Valve");
        value = "Pump";
        return true;
    };
    View->GraphDataAccess1Execute();
    EXPECT_EQ(field.Name(), "Pump");
    View->Close1Click();
    // Closing must drop the pointer, since fields do not outlive the file they are shown for.
    EXPECT_EQ(View->SelectedField, nullptr);

    // With the live display on nothing happens.
    Open(CppSpec());
    View->btnVisuOnlineClick(true);
    // Switching on wrote its own line, which would hide whether the click adds one.
    View->ClearMessages();
    View->NetPanel1RightButtonDown(&field, {1, 2}, TGraphicTypes{gntTransition}, accept, false);
    EXPECT_TRUE(Lines().empty());
    // Still the three menus from before, so the click opened none.
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(OnlineViewTest, HelpAndAboutGoThroughTheUserInteraction) {
    View->actHelpExecute();
    View->Help3Click();
    View->Help2Click();
    // Topic numbers in the order of the calls: 1 for the action, 10 for Help3 and 11 for Help2.
    EXPECT_EQ(UI.HelpShown(), (std::vector<std::int32_t>{1, 10, 11}));
    // The about box calls this before it builds its text, so a fixed stamp makes the whole text
    // comparable.
    View->StampVersionDate = [] { Globals().VersionDate = "16.12.2026 10:00"; };
    View->actAboutExecute();
    EXPECT_EQ(UI.LastText(),
              "Offline Check and Online Presentation\n\rThe Tool belongs to the ZeLk Manager\n\r"
              "        16.12.2026 10:00");
}

// What opening a file that cannot be used as it is says: a damaged file
// names itself and its damage; a file another live display has open for
// writing is shown read-only, with a warning, logging and saving off.
TEST_F(OnlineViewTest, OpeningAFileThatCannotBeUsedAsItIs) {
    const std::string shared = Fx.Write(CppSpec(), "shared.onl");
    TRecordingWindow otherWindow;
    TNetPanel otherPanel;
    // Opened first and alive until the test ends, so it holds the shared file for writing while
    // the fixture's view tries the same file.
    TOnlineView other(otherWindow, otherPanel, TOnlineLinks{LinkFactory(), {}, {}});
    other.OpenFile(shared);
    // If the first display had no write access itself, the read-only row below would prove
    // nothing.
    ASSERT_FALSE(other.OnlineResource()->ReadOnly());

    const std::string damaged = Fx.Write(CppSpec(), "damaged.onl");
    {
        // The block's instance names a type the file does not hold.
        TOnlineFile file(damaged, omReadWrite, true);
        // The type key 999 has no record in the file, and it is the key the error message must
        // name.
        file.AddInstance(5000, 100, 999, cntFBInstance, "Lost", "");
        // Closed before the view opens it, so the fault met there is the missing type and not a
        // file in use.
        file.Close();
    }
    const struct {
        const char* What;
        std::string File;
        std::string Error;    // empty: it opens
        std::string Warning;  // empty: none
        bool ReadOnly;
    } cases[] = {
        {"a file of its own", Fx.Write(CppSpec(), "own.onl"), "", "", false},
        {"a file another live display has open", shared, "",
         "The online data file \"" + shared +
             "\" is open for writing in another live display: it is shown read-only here, "
             "without logging, saving or deleting records.",
         true},
        {"a file whose instance has no type", damaged,
         "Online data file \"" + damaged +
             "\" is damaged: the type of the function-block instance \"Lost\" is missing "
             "(Key: \"999\" not Found).",
         "", false},
    };
    // The same view opens one file after another, so each row also checks that nothing of the row
    // before remains.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        UI.ClearShown();
        std::string error;
        // The text is kept instead of using a throw check, so that rows which should open and rows
        // which should fail share one comparison.
        try {
            View->OpenFile(c.File);
        } catch (const Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, c.Error);
        if (!c.Error.empty()) {
            // The read-only resource of the row before must be gone too; a failed opening does not
            // fall back to it.
            EXPECT_EQ(View->OnlineResource(), nullptr);
            continue;
        }
        ASSERT_NE(View->OnlineResource(), nullptr);
        EXPECT_EQ(View->OnlineResource()->ReadOnly(), c.ReadOnly);
        EXPECT_EQ(View->Controls().LoggingEnabled, !c.ReadOnly);
        EXPECT_EQ(View->Controls().AddVisuDataEnabled, !c.ReadOnly);
        EXPECT_EQ(UI.LastText(), c.Warning);
        // Calls the handler directly, past the disabled button, to show that the handler itself
        // refuses to log when read-only.
        View->btnLoggingClick(true);
        EXPECT_EQ(View->Controls().LoggingDown, !c.ReadOnly);
        View->btnLoggingClick(false);
    }
    // The other display still logs.
    other.btnLoggingClick(true);
    // The second, read-only opening has not taken the write access from the first display.
    EXPECT_TRUE(other.OnlineResource()->Logging());
}

TEST_F(OnlineViewTest, ACycleTimeIsKeptAndAFileThatCannotBeReadRaises) {
    Open(WithOptions(""));
    View->edtCycleTimeExit("00250");
    // Leading zeros are only padding: the text is read as decimal 250, not as octal, which would
    // give 168.
    EXPECT_EQ(View->OnlineResource()->GetCycleTime(), 250u);
    EXPECT_THROW(View->edtCycleTimeExit(""), Exception);

    const std::string broken = Fx.Folder.File("broken.onl");
    {
        std::FILE* f = std::fopen(broken.c_str(), "wb");
        std::fputs("not an online data file", f);
        std::fclose(f);
    }
    // The wider std::exception is enough here, as the failure may come from reading the file and
    // not from the view.
    EXPECT_THROW(View->OpenFile(broken), std::exception);
    // The resource opened at the start of the test is gone as well, so the controls must not stay
    // enabled for it.
    EXPECT_EQ(View->OnlineResource(), nullptr);
    EXPECT_FALSE(View->Controls().ControlBarEnabled);
}

}  // namespace
}  // namespace zelk
