/*
 * Pins down how TInterField behaves: how it splits and rebuilds its "module:transition" position
 * text, how setters ask OnChange and report refusals through OnStatusInformation, what a copy
 * carries over, and how the static text conversions match. RecordStatus attaches a listener so
 * that a test can compare all reports with an exact list. GuardedCases supplies one table of
 * setters and readers, which the refusal test and the acceptance test both run, so each setter is
 * checked along both paths. The handlers capture test locals by reference, so those locals must
 * stay alive while the field can still call them.
 */
#include "shared/controller/inter_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zelk {
namespace {

using StatusLines = std::vector<std::pair<TGraphFlags, std::string>>;

// Replaces any status handler already set. The lambda keeps a reference to lines, so lines must
// stay alive for as long as the field may report.
void RecordStatus(TInterField& field, StatusLines& lines) {
    field.OnStatusInformation = [&lines](TGraphFlags f, const std::string& s) {
        lines.emplace_back(f, s);
    };
}

TEST(InterFieldTest, NewFieldHasNoPosition) {
    TInterField field;
    StatusLines status;
    RecordStatus(field, status);
    // An unset position is a lone colon between two empty parts, not an empty string.
    EXPECT_EQ(field.CurrentPos(), ":");
    EXPECT_EQ(field.GetModulNrStr(), "");
    // Reading the empty module part causes one report. Reading the empty transition part further
    // down adds none, so the count stays at 1 there.
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0], std::make_pair(flInfo, std::string("Modul :")));
    EXPECT_EQ(field.GetTransitionNrStr(), "");
    EXPECT_EQ(status.size(), 1u);
    EXPECT_EQ(field.GetModulIndx(), 0);
    EXPECT_EQ(status.size(), 3u);  // the module text is read twice
    EXPECT_EQ(field.ID(), -1);
    EXPECT_EQ(field.CondID(), -1);
    EXPECT_EQ(field.SOURCE(), nsoNotSpecified);
    EXPECT_EQ(field.FieldType(), ft_not_specified);
}

TEST(InterFieldTest, PositionParts) {
    // Starts are one-based: in "12:345" part 1 starts at 1 with length 2 and part 2 at 4 with
    // length 3, while a text without a colon gives 0 and 0 for both. Lengths describe the raw
    // text, so "a:7" has length 1 for a part that reads as empty because it is no integer. The
    // first colon splits, so part 2 of "1:2:3" is "2:3", three characters and no integer either.
    const struct {
        const char* pos;
        const char* modul;
        const char* transition;
        bool reported;  // a missing module part is reported
        int start1, length1, start2, length2;
    } cases[] = {
        {"3:7", "3", "7", false, 1, 1, 3, 1},
        {"12:345", "12", "345", false, 1, 2, 4, 3},
        {"3:", "3", "", false, 1, 1, 3, 0},
        {"a:7", "", "7", false, 1, 1, 3, 1},
        {"3:x", "3", "", false, 1, 1, 3, 1},
        {":7", "", "7", true, 1, 0, 2, 1},
        {"37", "", "", true, 0, 0, 0, 0},
        {"", "", "", true, 0, 0, 0, 0},
        {"1:2:3", "1", "", false, 1, 1, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        TInterField field;
        StatusLines status;
        RecordStatus(field, status);
        field.SetCurrentPos(c.pos);
        int start, length;
        field.ChckCurrentPos(1, start, length);
        EXPECT_EQ(start, c.start1);
        EXPECT_EQ(length, c.length1);
        field.ChckCurrentPos(2, start, length);
        EXPECT_EQ(start, c.start2);
        EXPECT_EQ(length, c.length2);
        EXPECT_EQ(field.GetModulNrStr(), c.modul);
        EXPECT_EQ(field.GetTransitionNrStr(), c.transition);
        // The list covers all the calls above. Only reading a module part of length 0 reports, and
        // only once; a part that is present but not numeric, as in "a:7", stays silent.
        if (c.reported)
            EXPECT_EQ(status, (StatusLines{{flInfo, std::string("Modul ") + c.pos}}));
        else
            EXPECT_TRUE(status.empty());
    }
}

TEST(InterFieldTest, SettingPositionParts) {
    TInterField field;
    field.SetDirectCurrentPos(3, 7);
    EXPECT_EQ(field.CurrentPos(), "3:7");
    EXPECT_EQ(field.GetModulNrStr(), "3");
    EXPECT_EQ(field.GetTransitionNrStr(), "7");
    EXPECT_EQ(field.GetModulIndx(), 3);
    // Neither a text that is no integer nor an empty one changes the position, so a transition
    // cannot be cleared this way.
    field.SetTransitionNrStr("x");
    EXPECT_EQ(field.CurrentPos(), "3:7");
    field.SetTransitionNrStr("");
    EXPECT_EQ(field.CurrentPos(), "3:7");
    // Each part setter rebuilds the text around the other part: 12 replaces 3 and the 7 stays.
    field.SetModulNrStr("12");
    EXPECT_EQ(field.CurrentPos(), "12:7");
    field.SetTransitionNrStr("9");
    EXPECT_EQ(field.CurrentPos(), "12:9");
    // A malformed transition part is dropped when the module is set.
    field.SetCurrentPos("4:b");
    field.SetModulNrStr("5");
    EXPECT_EQ(field.CurrentPos(), "5:");
}

// One guarded setter: how to set the new value and how to read the value back.
struct GuardedCase {
    const char* name;
    std::function<void(TInterField&)> set;
    // Gives text for ids, flags and enums alike, so one string comparison serves all cases.
    std::function<std::string(const TInterField&)> read;
    // oldValue must equal what read gives on a new TInterField, since the tests never set it
    // first. status is the complete text expected on refusal.
    std::string oldValue, newValue, status;
    // Where this is false, the value is still old during OnChange, already new during the status
    // report and old again once the setter returns. A status handler that reads the field
    // therefore sees the refused value.
    bool keepsOldWhileReporting;  // SetID and SetName store nothing when refused
};

// An entry added here runs through both the refusal and the acceptance test. Its new value has to
// differ from the default of a new field, or a stored value could not be told from a refused one.
std::vector<GuardedCase> GuardedCases() {
    return {
        {"ID", [](TInterField& f) { f.SetID(12); },
         [](const TInterField& f) { return f.GetIDAsString(); }, "-1", "12",
         "ID = 12 : Assignment not allowed!", true},
        {"Name", [](TInterField& f) { f.SetName("Pump"); },
         [](const TInterField& f) { return f.Name(); }, "", "Pump",
         "NAME = Pump : Assignment not allowed!", true},
        {"SOURCE", [](TInterField& f) { f.SetSOURCE(nsoEquipmentParameter); },
         [](const TInterField& f) { return f.GetSOURCEAsStr(); }, "nsoNotSpecified",
         "nsoEquipmentParameter", "SOURCE = nsoEquipmentParameter : Assignment not allowed!",
         false},
        {"FieldType", [](TInterField& f) { f.SetFieldType(ft_Operation); },
         [](const TInterField& f) { return std::string(StrFieldTypes[f.FieldType()]); }, "",
         "OPERATION", "TYPE = OPERATION : Assignment not allowed!", false},
        {"CondID", [](TInterField& f) { f.SetCondID(5); },
         [](const TInterField& f) { return f.GetCondIdAsString(); }, "-1", "5",
         "CONDID = 5 : Assignment not allowed!", false},
        {"CondIdAsString", [](TInterField& f) { f.SetCondIdAsString("5"); },
         [](const TInterField& f) { return f.GetCondIdAsString(); }, "-1", "5",
         "CONDID = 5 : Assignment not allowed!", false},
        {"CondState", [](TInterField& f) { f.SetCondState(true); },
         [](const TInterField& f) { return f.GetCondStateAsString(); }, "FALSE", "TRUE",
         "CONDSTATE = TRUE : Assignment not allowed!", false},
    };
}

// Samples the field at three moments of a refused assignment: inside OnChange, inside the status
// report and after the setter has returned.
TEST(InterFieldTest, RefusedChangeIsReportedAndUndone) {
    for (const GuardedCase& c : GuardedCases()) {
        SCOPED_TRACE(c.name);
        TInterField field;
        std::vector<std::string> seenByChange, seenByStatus;
        StatusLines status;
        // accept arrives as true, so a handler refuses by setting it to false and agrees by
        // leaving it alone.
        field.OnChange = [&](TNetInterfaceState state, TInterField* sender, bool& accept) {
            EXPECT_EQ(state, piChange);
            EXPECT_EQ(sender, &field);
            EXPECT_TRUE(accept);
            seenByChange.push_back(c.read(*sender));
            accept = false;
        };
        field.OnStatusInformation = [&](TGraphFlags f, const std::string& s) {
            status.emplace_back(f, s);
            seenByStatus.push_back(c.read(field));
        };
        c.set(field);
        // The vector holds a single entry, which proves both that the handler was asked once and
        // that nothing had been stored by then.
        EXPECT_EQ(seenByChange, std::vector<std::string>{c.oldValue});
        EXPECT_EQ(status, (StatusLines{{flError, c.status}}));
        EXPECT_EQ(seenByStatus,
                  std::vector<std::string>{c.keepsOldWhileReporting ? c.oldValue : c.newValue});
        EXPECT_EQ(c.read(field), c.oldValue);
    }
}

// A missing handler counts as consent, and so does a handler that does not touch accept.
TEST(InterFieldTest, AcceptedOrUnhandledChangeIsStored) {
    for (const GuardedCase& c : GuardedCases()) {
        SCOPED_TRACE(c.name);
        TInterField unhandled;
        c.set(unhandled);
        EXPECT_EQ(c.read(unhandled), c.newValue);

        TInterField accepting;
        int asked = 0;
        accepting.OnChange = [&](TNetInterfaceState, TInterField*, bool&) { ++asked; };
        c.set(accepting);
        // Exactly one question per assignment. For SetCondIdAsString this also rules out being
        // asked once for the text and again for the number.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(c.read(accepting), c.newValue);
    }
}

TEST(InterFieldTest, UnguardedTextSetters) {
    TInterField field;
    int asked = 0;
    // Refuses everything, so a value that changes below proves that its setter did not ask.
    field.OnChange = [&](TNetInterfaceState, TInterField*, bool& accept) {
        ++asked;
        accept = false;
    };
    field.SetCondStateAsString("true");
    EXPECT_TRUE(field.CondState());
    field.SetSourceAsStr(" nsoTemplateComponent");
    EXPECT_EQ(field.SOURCE(), nsoTemplateComponent);
    field.SetSourceAsStr("  nsoNothing");  // only one blank is removed
    EXPECT_EQ(field.SOURCE(), nsoNotSpecified);
    field.SetCondIdAsString("x");  // no integer: not even offered
    // Covers all four text setter calls above, the ones that stored a value as well as the one
    // that did not.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(field.CondID(), -1);
}

TEST(InterFieldTest, SetNameDropsLeadingBlanksAndControlCharacters) {
    TInterField field;
    // The four leading characters (tab, blank, carriage return, blank) go, while the inner and the
    // trailing blank stay.
    field.SetName("\t \r Pump 1 ");
    EXPECT_EQ(field.Name(), "Pump 1 ");
}

TEST(InterFieldTest, CopyTakesValuesAndTwoHandlers) {
    TInterField source;
    source.SetID(4);
    source.SetName("Valve");
    source.SetFieldType(ft_Condition);
    source.SetCondID(9);
    source.SetCondState(true);
    source.SetSOURCE(nsoNothing);
    source.SetDirectCurrentPos(2, 5);
    source.SetNodeType(gntTransition);
    source.SetExtraValue(11);
    source.Numbers().Add(7);
    source.Numbers().Add(8);
    int changes = 0, statusLines = 0;
    // Attached only after the values are set, so filling source is not counted.
    source.OnChange = [&](TNetInterfaceState, TInterField*, bool&) { ++changes; };
    source.OnStatusInformation = [&](TGraphFlags, const std::string&) { ++statusLines; };
    source.OnGetBaseIDName = [](TInterField*) { return std::string("base"); };
    EXPECT_EQ(source.GetBaseFlagName(), "base");
    // Restarts the count so that the check after Copy sees only what Copy itself causes.
    changes = 0;

    TInterField target;
    // This 1 must disappear: Copy replaces the list, leaving 7 and 8, and does not append to it.
    target.Numbers().Add(1);
    target.Copy(source);
    // Copy assigns the values without asking for consent, so a refusing handler could not stop it
    // halfway.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(target.ID(), 4);
    EXPECT_EQ(target.Name(), "Valve");
    EXPECT_EQ(target.FieldType(), ft_Condition);
    EXPECT_EQ(target.CondID(), 9);
    EXPECT_TRUE(target.CondState());
    EXPECT_EQ(target.SOURCE(), nsoNothing);
    EXPECT_EQ(target.CurrentPos(), "2:5");
    EXPECT_EQ(target.NodeType(), gntTransition);
    EXPECT_EQ(target.ExtraValue(), 11);
    EXPECT_EQ(target.Numbers().Values(), (std::vector<std::int32_t>{7, 8}));
    // OnGetBaseIDName is the handler that is not copied, so target answers with an empty text
    // where source gives "base".
    EXPECT_EQ(target.GetBaseFlagName(), "");
    // The copied handlers still refer to this test's counters, so one guarded change and one
    // report on target raise each of them to 1.
    target.SetID(5);
    target.DoStatusInformation(flHint, "x");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(statusLines, 1);

    const TInterField copied(source);
    EXPECT_EQ(copied.Numbers().Values(), (std::vector<std::int32_t>{7, 8}));
    EXPECT_EQ(copied.Name(), "Valve");
    // Shows that the copy owns its numbers: source now holds three, the copy still two.
    source.Numbers().Add(9);
    EXPECT_EQ(copied.Numbers().Count(), 2);
}

TEST(InterFieldTest, StringToBoolean) {
    // Case is ignored but blanks are not trimmed, and "1" does not count as true.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {{"true", true}, {"TRUE", true}, {"True", true}, {"yes", false},
                 {"", false},    {" TRUE", false}, {"1", false}};
    for (const auto& c : cases) EXPECT_EQ(TInterField::StringToBoolean(c.text), c.expected) << c.text;
}

TEST(InterFieldTest, NetKindFromString) {
    // The kind is searched for inside the text, with case respected. PETRI-NET takes precedence
    // even when the other name stands first, as the third row shows.
    const struct {
        const char* text;
        TKindOfNet expected;
    } cases[] = {
        {"NETKIND = PETRI-NET", knPetri},
        {"NETKIND = ZUVI-ZEZ", knPRAP},
        {"ZUVI-ZEZ and PETRI-NET", knPetri},
        {"petri-net", knNotSpecified},
        {"", knNotSpecified},
    };
    for (const auto& c : cases) EXPECT_EQ(TInterField::NetKindFromString(c.text), c.expected) << c.text;
}

TEST(InterFieldTest, NodeSourceTexts) {
    // Steps through the enum by number, so it covers just the values from nsoNothing to
    // nsoNotSpecified and needs them to be contiguous.
    for (int i = nsoNothing; i <= nsoNotSpecified; ++i) {
        const auto source = static_cast<TNodeSource>(i);
        EXPECT_EQ(TInterField::StringToNodeSource(TInterField::SourceString(source)), source);
    }
    EXPECT_EQ(TInterField::SourceString(nsoEquipmentComponent), "nsoEquipmentComponent");
    // Case matters here, and an unknown text falls back to nsoNotSpecified instead of failing.
    EXPECT_EQ(TInterField::StringToNodeSource("nsonothing"), nsoNotSpecified);
    EXPECT_EQ(TInterField::StringToNodeSource(""), nsoNotSpecified);
}

TEST(InterFieldTest, FramefromIndex) {
    // The result is a format with its %u still unfilled. Node types that have no such frame give
    // an empty text.
    const struct {
        TGraphicNodeType type;
        const char* expected;
    } cases[] = {
        {gntModul, "[MODUL] %u"},         {gntTransition, "[TRANSITION] %u"},
        {gntPrePlace, "[PRE PLACES] %u"}, {gntPostPlace, "[POST PLACES] %u"},
        {gntStep, "[STEP] %u"},           {gntCondition, ""},
        {gntSource, ""},                  {gntNotSpecified, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TInterField::FramefromIndex(c.type), c.expected);
}

TEST(InterFieldTest, ChckCorrectNumber) {
    // The whole text must be an integer, so a leading blank or a trailing letter rejects it.
    // 99999999999 has only digits but exceeds the 32-bit maximum of 2147483647.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {{"12", true}, {"-3", true}, {"", false}, {"1a", false}, {" 1", false},
                 {"99999999999", false}};
    for (const auto& c : cases) EXPECT_EQ(TInterField::ChckCorrectNumber(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace zelk
