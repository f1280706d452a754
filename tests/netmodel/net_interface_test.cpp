/*
 * Tests TNetInterface, a component that puts a gate between a host and the TNetDataFieldGraph it
 * owns. A request goes to DoDataChange, which answers from the gate state, the enabled and
 * designing flags and, for some pairs of states, the host's OnDataChange. Insert, Delete, Edit and
 * BuildInterfaceField work through that gate and leave it at piInactive in the cases tested here.
 * The gate state and the model's state are separate: setting the model's state moves the gate,
 * while DoStateChange moves the gate alone. Host records the events so that the tests can check
 * their order.
 */
#include "netmodel/net_interface.h"

#include "netmodel/net_data_field_graph.h"
#include "script_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using fixtures::DataFile;
using fixtures::Message;

// A component with its events recorded; the host answers with *answer*.
struct Host {
    // Declared first, so it is destroyed last, after the vectors its handlers write to. This
    // relies on the destructor raising no events; the last test checks that for OnStateChange.
    TNetInterface net;
    std::vector<TNetInterfaceState> stateEvents;  // gate state at each OnStateChange
    std::vector<TNetInterfaceState> asked;        // requested states put to OnDataChange
    std::vector<Message> messages;
    bool answer = true;

    explicit Host(bool withDataHandler = true) {
        // The handlers capture this, so a Host has to stay where it was built; those of a copy
        // would still report to the first object.
        net.OnStateChange = [this](void* sender) {
            EXPECT_EQ(sender, &net);
            // The gate already holds its new state when this event comes, so the recorded values
            // are the states entered, in order.
            stateEvents.push_back(net.State());
        };
        // No handler is not the same as a handler that refuses: a deleting gate accepts piDelete
        // when there is nobody to ask, but not when the host says no.
        if (withDataHandler)
            net.OnDataChange = [this](TNetInterfaceState s, TInterField*, bool& accept) {
                asked.push_back(s);
                accept = answer;
            };
        net.OnStatusInformation = [this](TGraphFlags k, const std::string& t) {
            messages.push_back({k, t});
        };
    }
    bool Said(TGraphFlags kind, const std::string& text) const {
        // Kind and text must both match exactly, so the tests fix the full wording of a message.
        for (const auto& m : messages)
            if (m.kind == kind && m.text == text) return true;
        return false;
    }
};

TEST(NetInterface, StartsEnabledAutoEditingInactiveWithAnEmptyModel) {
    TNetInterface net;
    EXPECT_TRUE(net.Enabled());
    EXPECT_TRUE(net.AutoEdit);
    EXPECT_FALSE(net.Designing());
    EXPECT_EQ(net.State(), piInactive);
    // The component creates its model itself, so a caller can load into it straight after
    // construction.
    ASSERT_NE(net.DataFieldGraph(), nullptr);
    EXPECT_EQ(net.DataFieldGraph()->Count(), 0);
    EXPECT_EQ(net.DataFieldGraph()->GetNrofModuls(), 0);
    EXPECT_FALSE(net.OnStateChange || net.OnDataChange || net.OnUpdateData ||
                 net.OnStatusInformation || net.OnGetBaseFlagname);
}

// One row of the gate: gate state g, requested state r; whether the host is
// asked; the answer and the gate state afterwards without a host; the gate
// state afterwards when the host accepts.
struct GateCase {
    TNetInterfaceState g, r;
    bool asks;
    bool acceptAlone;
    TNetInterfaceState afterAlone;
    TNetInterfaceState afterAccepted;
};

// Six gate states times six requests make 36 rows. The test runs just the rows listed, so a new
// state needs its row for each pairing. As an example, piChange asked of an inactive gate is
// refused without a host, but with an accepting one the gate moves to piChange; asked of a
// deleting gate it is accepted, and the gate stays at piDelete.
constexpr GateCase GateTable[] = {
    // Inactive: the host decides; without one every change is refused.
    {piInactive, piInactive, true, false, piInactive, piInactive},
    {piInactive, piChange, true, false, piInactive, piChange},
    {piInactive, piUpDate, true, false, piInactive, piUpDate},
    {piInactive, piDelete, true, false, piInactive, piDelete},
    {piInactive, piInsert, true, false, piInactive, piInsert},
    {piInactive, piOnline, true, false, piInactive, piOnline},
    // Changing and updating: each other's requests pass, piInactive resets.
    {piChange, piInactive, false, false, piInactive, piInactive},
    {piChange, piChange, false, true, piChange, piChange},
    {piChange, piUpDate, false, true, piChange, piChange},
    {piChange, piDelete, false, false, piChange, piChange},
    {piChange, piInsert, false, false, piChange, piChange},
    {piChange, piOnline, false, false, piChange, piChange},
    {piUpDate, piInactive, false, false, piInactive, piInactive},
    {piUpDate, piChange, false, true, piUpDate, piUpDate},
    {piUpDate, piUpDate, false, true, piUpDate, piUpDate},
    {piUpDate, piDelete, false, false, piUpDate, piUpDate},
    {piUpDate, piInsert, false, false, piUpDate, piUpDate},
    {piUpDate, piOnline, false, false, piUpDate, piUpDate},
    // Deleting: its own request and piChange go to the host, accepted without one.
    {piDelete, piInactive, false, false, piInactive, piInactive},
    {piDelete, piChange, true, true, piDelete, piDelete},
    {piDelete, piUpDate, false, false, piDelete, piDelete},
    {piDelete, piDelete, true, true, piDelete, piDelete},
    {piDelete, piInsert, false, false, piDelete, piDelete},
    {piDelete, piOnline, false, false, piDelete, piDelete},
    // Inserting: likewise with piInsert.
    {piInsert, piInactive, false, false, piInactive, piInactive},
    {piInsert, piChange, true, true, piInsert, piInsert},
    {piInsert, piUpDate, false, false, piInsert, piInsert},
    {piInsert, piDelete, false, false, piInsert, piInsert},
    {piInsert, piInsert, true, true, piInsert, piInsert},
    {piInsert, piOnline, false, false, piInsert, piInsert},
    // Online: nothing changes.
    {piOnline, piInactive, false, false, piOnline, piOnline},
    {piOnline, piChange, false, false, piOnline, piOnline},
    {piOnline, piUpDate, false, false, piOnline, piOnline},
    {piOnline, piDelete, false, false, piOnline, piOnline},
    {piOnline, piInsert, false, false, piOnline, piOnline},
    {piOnline, piOnline, false, false, piOnline, piOnline},
};

enum class HostKind { None, Accepting, Refusing };

TEST(NetInterface, StateGateOverEveryGateAndRequestedState) {
    for (const GateCase& c : GateTable) {
        for (HostKind kind : {HostKind::None, HostKind::Accepting, HostKind::Refusing}) {
            SCOPED_TRACE(::testing::Message() << "g=" << int(c.g) << " r=" << int(c.r)
                                              << " host=" << int(kind));
            // A fresh component for each of the 36 times 3 runs, so that the gate starts inactive
            // and no recorded request is left over from the run before.
            Host host(kind != HostKind::None);
            host.answer = kind == HostKind::Accepting;
            // This puts the gate into its state directly, without asking the host, so even a
            // refusing host cannot prevent the setup and the record of requests is still empty.
            host.net.DoStateChange(c.g);
            ASSERT_EQ(host.net.State(), c.g);
            TInterField field;
            bool accept = !c.acceptAlone;  // the gate must set the answer itself
            host.net.DoDataChange(c.r, &field, accept);

            // The answer without a host is the starting point. A host changes it just where it is
            // asked: accepting turns it to true, refusing to false. For piChange on a deleting
            // gate this gives true, true and false for the three kinds of host, with the gate at
            // piDelete each time.
            bool expected = c.acceptAlone;
            TNetInterfaceState after = c.afterAlone;
            if (kind == HostKind::Accepting) {
                if (c.asks) expected = true;
                // Holds for rows that do not ask as well; there both state columns are equal.
                after = c.afterAccepted;
            } else if (kind == HostKind::Refusing && c.asks) {
                expected = false;
            }
            EXPECT_EQ(accept, expected);
            EXPECT_EQ(host.net.State(), after);
            if (kind != HostKind::None) {
                // Comparing the whole vector also shows that the host is asked once, and with the
                // requested state, not the gate state.
                EXPECT_EQ(host.asked, (c.asks ? std::vector{c.r} : std::vector<TNetInterfaceState>{}));
            }
        }
    }
}

TEST(NetInterface, HostSeesTheFieldAndTheDefaultAnswerOfTheGateState) {
    struct Case {
        TNetInterfaceState g;
        bool seen;
    };
    for (Case c : {Case{piInactive, false}, Case{piDelete, true}, Case{piInsert, true}}) {
        TNetInterface net;
        TInterField field;
        TInterField* got = nullptr;
        // Starts as the opposite of the expected value, so the check fails if the handler is never
        // called.
        bool seen = !c.seen;
        net.OnDataChange = [&](TNetInterfaceState, TInterField* f, bool& accept) {
            got = f;
            // The handler reads the flag and leaves it alone. It sees the answer the gate has put
            // there beforehand: false when inactive, true when deleting or inserting. The flag
            // passed in is false in all three cases.
            seen = accept;
        };
        net.DoStateChange(c.g);
        bool accept = false;
        // Each gate state needs a request that reaches the host. Deleting and inserting pass on
        // their own state; the inactive gate gets piChange.
        net.DoDataChange(c.g == piInactive ? piChange : c.g, &field, accept);
        EXPECT_EQ(got, &field);
        EXPECT_EQ(seen, c.seen) << int(c.g);
        // A host that does not write the flag thereby agrees to the default.
        EXPECT_EQ(accept, c.seen);
    }
}

TEST(NetInterface, DisabledRefusesEveryRequestWithoutAskingTheHost) {
    for (TNetInterfaceState g : {piInactive, piChange, piDelete, piInsert}) {
        Host host;
        host.net.DoStateChange(g);
        // Disabling takes the gate to piInactive from wherever it was.
        host.net.SetEnabled(false);
        EXPECT_EQ(host.net.State(), piInactive);
        for (TNetInterfaceState r : {piInactive, piChange, piUpDate, piDelete, piInsert}) {
            // Preset to true, so the refusal has to be written by the gate.
            bool accept = true;
            host.net.DoDataChange(r, nullptr, accept);
            EXPECT_FALSE(accept);
        }
        EXPECT_TRUE(host.asked.empty());
        EXPECT_EQ(host.net.State(), piInactive);
    }
}

TEST(NetInterface, DesigningAcceptsEverythingAndRaisesNoEvents) {
    Host host;
    host.answer = false;
    // Designing outranks the two things that would refuse here, the disabled component and a host
    // answering no. It is set before SetEnabled, so the check for no events covers that call too.
    host.net.SetDesigning(true);
    host.net.SetEnabled(false);
    bool accept = false;
    host.net.DoDataChange(piDelete, nullptr, accept);
    EXPECT_TRUE(accept);
    host.net.DoStateChange(piInsert);
    // While designing, even a direct state change leaves the gate at piInactive.
    EXPECT_EQ(host.net.State(), piInactive);
    EXPECT_TRUE(host.asked.empty());
    EXPECT_TRUE(host.stateEvents.empty());
}

TEST(NetInterface, StateChangeFiresOnlyWhenTheGateStateDiffers) {
    Host host;
    host.net.DoStateChange(piInactive);
    host.net.DoStateChange(piInsert);
    host.net.DoStateChange(piInsert);
    host.net.DoStateChange(piInactive);
    // Four calls, two events: the first call asks for the state the gate starts in, and the third
    // repeats the second.
    EXPECT_EQ(host.stateEvents, (std::vector<TNetInterfaceState>{piInsert, piInactive}));
}

TEST(NetInterface, SetEnabledReportsTheResultingStateEvenWhenUnchanged) {
    Host host;
    host.net.DoStateChange(piInsert);  // gate moved, the model still inactive
    host.stateEvents.clear();
    host.net.SetEnabled(true);  // same value: the model's state is reported
    // The gate takes over the state of the model, so piInsert, which the model never had, is
    // dropped. That is one event; the same call again finds both states equal and raises none.
    EXPECT_EQ(host.net.State(), piInactive);
    EXPECT_EQ(host.stateEvents, std::vector<TNetInterfaceState>{piInactive});
    host.net.SetEnabled(true);
    EXPECT_EQ(host.stateEvents.size(), 1u);

    host.net.DataFieldGraph()->SetState(piChange);  // the model's state moves the gate
    EXPECT_EQ(host.net.State(), piChange);
    // Disabling covers up the model's state without clearing it: the gate shows piInactive while
    // the model keeps piChange, and enabling brings piChange back. A state left behind in the
    // model would return the same way.
    host.net.SetEnabled(false);
    EXPECT_EQ(host.net.State(), piInactive);
    host.net.SetEnabled(true);
    EXPECT_EQ(host.net.State(), piChange);
    EXPECT_EQ(host.stateEvents,
              (std::vector<TNetInterfaceState>{piInactive, piChange, piInactive, piChange}));
}

TEST(NetInterface, NetKindText) {
    // These words also follow "NETKIND = " in the list tests, where they decide how many lines of
    // a field are written.
    const std::pair<TKindOfNet, const char*> cases[] = {
        {knPetri, "PETRI-NET"}, {knPRAP, "ZUVI-ZEZ"}, {knNotSpecified, ""}};
    for (const auto& [kind, text] : cases) {
        TNetInterface net;
        net.DataFieldGraph()->SetKindOfNet(kind);
        EXPECT_EQ(net.GetKindOfNetAsString(), text);
        // The model gets the text through a handler the component has already connected, so both
        // must agree after the kind changes.
        EXPECT_EQ(net.DataFieldGraph()->OnGetKindOfNet(), text);
    }
}

TEST(NetInterface, ModelHandlersLeadToTheComponentEvents) {
    TNetInterface net;
    std::vector<Message> said;
    int updates = 0;
    TInterField field;
    net.OnStatusInformation = [&](TGraphFlags k, const std::string& t) { said.push_back({k, t}); };
    net.OnUpdateData = [&](void* sender) {
        EXPECT_EQ(sender, &net);
        ++updates;
    };
    TNetDataFieldGraph& model = *net.DataFieldGraph();
    // With no host event set, the answer is an empty text rather than a failed call.
    EXPECT_EQ(model.OnGetBaseIDName(&field), "");
    // Set after the model's handler was first used and still effective, so the event is looked up
    // at each call. The comparison shows that the same field pointer arrives.
    net.OnGetBaseFlagname = [&](TInterField* f) { return f == &field ? "Base" : "?"; };
    EXPECT_EQ(model.OnGetBaseIDName(&field), "Base");

    model.DoOnStatusInformation(flWarning, "[WARNING] x");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].kind, flWarning);
    EXPECT_EQ(said[0].text, "[WARNING] x");
    // The model passes itself as the sender, but the host has to see the component; the handler
    // above checks this.
    model.OnUpDateData(&model);
    EXPECT_EQ(updates, 1);
}

TEST(NetInterface, InsertPassesTheGateInOrderAndEndsInactive) {
    Host host;
    host.net.DataFieldGraph()->LoadFromFile(DataFile("prap_example.mtx"));
    // A new condition for module 0, built while the host accepts.
    auto field = host.net.BuildInterfaceField(9, "PV Nr. 9", ft_Condition, -1, false, nsoNothing);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->ID(), 9);
    EXPECT_EQ(field->Name(), "PV Nr. 9");
    // Building the field passes the gate as well, so its requests and events are cleared before
    // Insert is measured.
    host.asked.clear();
    host.stateEvents.clear();

    EXPECT_TRUE(host.net.Insert(gntCondition, 0, *field));
    EXPECT_EQ(host.net.State(), piInactive);
    EXPECT_EQ(host.stateEvents, (std::vector<TNetInterfaceState>{piInsert, piInactive}));
    // Just the first request is fixed. The insertion may put further ones to the host without
    // failing this test.
    ASSERT_FALSE(host.asked.empty());
    EXPECT_EQ(host.asked.front(), piInsert);
    // Looks for the whole line in the script, which shows that the text itself was changed and not
    // just an object in memory.
    EXPECT_NE(host.net.DataFieldGraph()->LineOfSection("ID = 9"), -1);
    auto read = host.net.GetField(9);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Name(), "PV Nr. 9");
}

TEST(NetInterface, InsertWithSectionTextAndARefusingHost) {
    Host host;
    host.net.DataFieldGraph()->LoadFromFile(DataFile("prap_example.mtx"));
    const std::string before = host.net.DataFieldGraph()->Text();
    TInterField field;
    field.SetID(9);
    field.SetName("PV Nr. 9");
    host.answer = false;
    EXPECT_FALSE(host.net.Insert("[CONDITIONS]", 0, field));
    EXPECT_EQ(host.net.State(), piInactive);
    // Comparing the full text rules out a half-written block after the refusal.
    EXPECT_EQ(host.net.DataFieldGraph()->Text(), before);
    // The model has its own state, which has to be reset too; otherwise the next SetEnabled(true)
    // would bring it back into the gate.
    EXPECT_EQ(host.net.DataFieldGraph()->State(), piInactive);
}

TEST(NetInterface, DisabledInsertSaysAccessPermitedAndDeleteRefuses) {
    Host host;
    host.net.DataFieldGraph()->LoadFromFile(DataFile("prap_example.mtx"));
    const std::string before = host.net.DataFieldGraph()->Text();
    host.net.SetEnabled(false);
    TInterField field;
    field.SetID(9);
    EXPECT_FALSE(host.net.Insert(gntCondition, 0, field));
    // The host learns of this refusal through a status line of kind flInfo, while OnDataChange is
    // not called at all.
    EXPECT_TRUE(host.Said(flInfo, "[Info] Access permited!"));
    EXPECT_FALSE(host.net.Insert("[CONDITIONS]", 0, field));
    EXPECT_FALSE(host.net.Delete(field, gntCondition));
    EXPECT_FALSE(host.net.Edit(field));
    EXPECT_TRUE(host.asked.empty());
    EXPECT_EQ(host.net.State(), piInactive);
    EXPECT_EQ(host.net.DataFieldGraph()->Text(), before);
}

TEST(NetInterface, DeleteRunsUnderTheDeleteStateAndEndsInactive) {
    for (bool accepted : {true, false}) {
        Host host;
        host.answer = accepted;
        host.net.DataFieldGraph()->LoadFromFile(DataFile("prap_example.mtx"));
        auto field = host.net.GetField(2);  // condition "PV Nr. 2"
        ASSERT_NE(field, nullptr);
        // Module 0 is the only module of this script. The field is given its module here, before
        // Delete receives it.
        field->SetModulNrStr("0");
        host.stateEvents.clear();
        host.asked.clear();
        host.net.Delete(*field, gntCondition);
        // The events are the same whether or not the host agrees: the gate enters piDelete first
        // and asks afterwards, then always returns to piInactive.
        EXPECT_EQ(host.stateEvents, (std::vector<TNetInterfaceState>{piDelete, piInactive}));
        ASSERT_FALSE(host.asked.empty());
        EXPECT_EQ(host.asked.front(), piDelete);
        EXPECT_EQ(host.net.State(), piInactive);
        EXPECT_EQ(host.net.DataFieldGraph()->State(), piInactive);
        // One check for both runs: the field is gone after a yes and still found after a no.
        EXPECT_EQ(host.net.GetField(2) == nullptr, accepted);
    }
}

TEST(NetInterface, EditFollowsAutoEdit) {
    Host host;
    host.net.DataFieldGraph()->LoadFromFile(DataFile("prap_example.mtx"));
    // The script has ID 1 twice, on this condition and on operation "Op Nr. 10001". The lookup by
    // number gives the condition, as the messages below show.
    auto field = host.net.GetField(1);
    ASSERT_NE(field, nullptr);
    // Inactive: auto-editing answers with an info line, a manual edit with an error.
    EXPECT_FALSE(host.net.Edit(*field));
    EXPECT_TRUE(host.Said(flInfo, "Update: PV Nr. 1 not allowed!"));
    host.net.AutoEdit = false;
    EXPECT_FALSE(host.net.Edit(*field));
    // Over both calls the host is asked once, with piInactive. It answers yes here, and Edit still
    // returns false.
    EXPECT_EQ(host.asked, std::vector<TNetInterfaceState>{piInactive});
    EXPECT_TRUE(host.Said(flError, "Changing: PV Nr. 1 not allowed!"));
}

TEST(NetInterface, BuildInterfaceFieldWithoutHostPassesThroughTheInsertState) {
    TNetInterface net;  // no OnDataChange: the insert state lets the setters through
    // An inactive gate without a host refuses every request, but an inserting one accepts piChange
    // and piInsert. That is why the values below arrive in the field.
    auto field = net.BuildInterfaceField(4, "Op", ft_Operation, 2, true, nsoNothing);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->ID(), 4);
    EXPECT_EQ(field->Name(), "Op");
    EXPECT_EQ(field->FieldType(), ft_Operation);
    EXPECT_EQ(field->CondID(), 2);
    EXPECT_TRUE(field->CondState());
    EXPECT_EQ(field->SOURCE(), nsoNothing);
    EXPECT_EQ(net.State(), piInactive);

    Host refusing;
    refusing.answer = false;
    // A refusal gives null, not a partly filled field, so callers have to test the result. The
    // gate must be back at piInactive in this case too.
    EXPECT_EQ(refusing.net.BuildInterfaceField(4, "Op", ft_Operation, 2, true, nsoNothing),
              nullptr);
    EXPECT_EQ(refusing.net.State(), piInactive);
}

TEST(NetInterface, GetFieldByTextAndNumber) {
    TNetInterface net;
    net.DataFieldGraph()->LoadFromFile(DataFile("prap_example.mtx"));
    // The text is a whole line of the script. Number 1 could not be used for this operation,
    // because a condition with the same ID is found first.
    auto byText = net.GetField("NAME = Op Nr. 10001");
    ASSERT_NE(byText, nullptr);
    EXPECT_EQ(byText->ID(), 1);
    EXPECT_EQ(net.GetField(77), nullptr);
    EXPECT_EQ(net.GetField("no such line"), nullptr);
}

TEST(NetInterface, SetDataSetCopiesLinesOnlyAndEmptiesOtherwise) {
    TNetInterface net;
    TNetDataFieldGraph other(knPRAP);
    other.LoadFromFile(DataFile("prap_example.mtx"));
    // The source has to be read first, so that it holds a module that could wrongly be copied
    // along with the lines.
    ASSERT_TRUE(other.ReadDataFieldGraph(flRedraw));
    ASSERT_EQ(other.GetNrofModuls(), 1);

    net.SetDataSet(&other);
    EXPECT_EQ(net.DataFieldGraph()->Text(), other.Text());
    // The text arrives but no module does. The target has to run ReadDataFieldGraph itself before
    // its modules can be used, and the kind of net is set for that below.
    EXPECT_EQ(net.DataFieldGraph()->GetNrofModuls(), 0);

    net.DataFieldGraph()->SetKindOfNet(knPRAP);
    ASSERT_TRUE(net.DataFieldGraph()->ReadDataFieldGraph(flRedraw));
    EXPECT_EQ(net.DataFieldGraph()->GetNrofModuls(), 1);
    // Null empties the lines as well as the modules read from them.
    net.SetDataSet(nullptr);
    EXPECT_EQ(net.DataFieldGraph()->Count(), 0);
    EXPECT_EQ(net.DataFieldGraph()->GetNrofModuls(), 0);

    net.DataFieldGraph()->LoadFromFile(DataFile("prap_example.mtx"));
    // Passing its own model therefore counts as passing none, and the lines loaded just above are
    // lost. A caller must not use this to refresh the component.
    net.SetDataSet(net.DataFieldGraph());  // its own model is no other model
    EXPECT_EQ(net.DataFieldGraph()->Count(), 0);
}

TEST(NetInterface, ReadingAPrapScriptPassesTheGateWithoutHost) {
    TNetInterface net;
    std::vector<Message> said;
    net.OnStatusInformation = [&](TGraphFlags k, const std::string& t) { said.push_back({k, t}); };
    TNetDataFieldGraph& model = *net.DataFieldGraph();
    model.SetKindOfNet(knPRAP);
    model.LoadFromFile(DataFile("prap_example.mtx"));
    // The read succeeds with no OnDataChange set, and afterwards the gate is at piInactive again.
    EXPECT_TRUE(model.ReadDataFieldGraph(flRedraw));
    EXPECT_EQ(model.GetNrofModuls(), 1);
    EXPECT_EQ(net.State(), piInactive);

    // Disabled, the gate refuses the reading.
    net.SetEnabled(false);
    EXPECT_FALSE(model.ReadDataFieldGraph(flRedraw));
    EXPECT_EQ(net.State(), piInactive);
    bool reported = false;
    // The message may stand anywhere among those received, since both reads report to the same
    // handler.
    for (const auto& m : said) reported |= m.kind == flError && m.text == "[ERROR] None Model existing...";
    EXPECT_TRUE(reported);
}

TEST(NetInterface, DestructionRaisesNoStateChange) {
    // Declared outside the block, so the counter outlives the component and can still be written
    // to while that is being destroyed.
    int events = 0;
    {
        TNetInterface net;
        net.DataFieldGraph()->LoadFromFile(DataFile("prap_example.mtx"));
        // The gate is left in piChange on purpose: from piInactive a reset during destruction
        // would go unnoticed, because a change to the same state raises no event.
        net.DoStateChange(piChange);
        // Connected after the state change, so that change is not counted and the total shows the
        // destruction alone.
        net.OnStateChange = [&](void*) { ++events; };
    }
    EXPECT_EQ(events, 0);
}

}  // namespace
}  // namespace zelk
