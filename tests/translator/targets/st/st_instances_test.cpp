// The body of a Structured Text program: the calls of its instances with
// their actual parameters in both output modes, the running offset of the
// online presentation, and the VAR_EXTERNAL section cut down to what the
// calls use.

#include "translator/targets/st/st_program_entry.h"

#include "shared/clock.h"
#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "statemachine/operand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace zelk;

namespace {

using Lines = std::vector<std::string>;

// A program entry that keeps where its attachment would go instead of
// writing it.
class TProgramCalls : public TProgramEntry_ST1131 {
public:
    using TProgramEntry_ST1131::TProgramEntry_ST1131;
    void WriteAttachmentOnlPres(std::int32_t firstCallLine) override {
        FirstCallLine = firstCallLine;
    }
    std::int32_t FirstCallLine = -2;
};

struct TFormal {
    const char* Name;
    TDataType Type;
    TStorageType Usage;
    std::int32_t ActualKey;
    const char* Constant = "";
};

// The program Plant over the resource R: R.Run, R.Speed and R.Level live in
// the resource and are external to the program, Done and Result are its own.
class STInstancesTest : public ::testing::Test {
protected:
    enum : std::int32_t { kRun = 1, kSpeed, kLevel, kDone, kResult };

    void SetUp() override {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_Structured_Text;
        Globals().AusgangInParamList = 1;
        Msr.AddMsr("R.Run", "", "", "", "", ioLocalStatic, dtBOOL, "BOOL", kRun, etResource);
        Msr.AddMsr("R.Speed", "", "", "", "", ioLocalStatic, dtINT, "INT", kSpeed, etResource);
        Msr.AddMsr("R.Level", "", "", "", "", ioLocalStatic, dtINT, "INT", kLevel, etResource);
        Msr.AddMsr("Done", "", "", "", "", ioLocalStatic, dtBOOL, "BOOL", kDone, etNotSpecified);
        Msr.AddMsr("Result", "", "", "", "", ioLocalStatic, dtINT, "INT", kResult, etNotSpecified);
    }
    void TearDown() override { Globals().Reset(); }

    TInstanceEntry& Instance(const std::string& name, const std::string& type,
                             TMemberType memberType, const std::vector<TFormal>& formals) {
        const std::int32_t key = ++FKeys;
        auto entry = std::make_unique<TInstanceEntry>(name, type, "", "", 0, key, 0, memberType,
                                                      key, "the " + name, true, false, false);
        std::int32_t formalKey = 0;
        for (const TFormal& f : formals)
            entry->Add(std::make_unique<TFormalParam>(f.Name, ++formalKey, f.Type,
                                                      strDataType[f.Type], f.ActualKey, 0, f.Usage,
                                                      f.Constant));
        TInstanceEntry& added = *entry;
        Instances.Add(std::move(entry));
        return added;
    }

    // The motor M1 and the function Add2, as most tests call them.
    void MotorAndFunction() {
        Instance("M1", "Motor", etInstanceFB,
                 {{"Start", dtBOOL, ioIn, kRun},
                  {"Speed", dtINT, ioIn, kSpeed},
                  {"Limit", dtINT, ioIn, TFormalParam::ActualByName, "100"},
                  {"Missing", dtBOOL, ioIn, -1},
                  {"Q", dtBOOL, ioOut, kDone},
                  {"Gen", dtINT, ioInAndOut, 1000000001}});
        Instance("Add2", "Add2", etCallFunction,
                 {{"In1", dtINT, ioIn, kSpeed}, {"Add2", dtINT, ioOut, kResult}});
        Instance("P1", "Point", etInstanceStructure, {{"X", dtINT, ioIn, kSpeed}});
    }

    // The program translated; the lines from the body on.
    Lines Body(bool online = false) {
        Entry = std::make_unique<TProgramCalls>(etTypeProgram, &Msr, &Instances, "1.0", nullptr);
        Entry->TranslateTypeProgram(!online);
        const Lines& all = Entry->Implementation->Lines();
        const auto body = std::find(all.begin(), all.end(), std::string());
        return Lines(body + 1, all.end());
    }

    TMsrList Msr{"Plant", "[ST]\r\nNumber=1\r\n", etTypeProgram, "", false, false, false};
    TInstancesDict Instances;
    std::unique_ptr<TProgramCalls> Entry;
    TScriptedUserInteraction UI;
    TFixedClock Clock{{2024, 3, 5, 7, 8, 9}};

private:
    std::int32_t FKeys = 0;
};

TEST_F(STInstancesTest, InstancesAreCalledWithTheirParameters) {
    MotorAndFunction();
    EXPECT_EQ(Body(), (Lines{"M1(", "Start := Run,", "Speed := Speed,", "Limit := INT#100,",
                             "Q => Done);", "Result := Add2(", "In1 := Speed);", "END_PROGRAM"}));
    // The parameter without actual is shown and left out.
    ASSERT_EQ(UI.Shown().size(), 1u);
    EXPECT_EQ(UI.Shown()[0].Text, "No VarKey:  the M1  /  Missing");

    Globals().AusgangInParamList = 2;
    EXPECT_EQ(Body(), (Lines{"M1(", "Start := Run,", "Speed := Speed,", "Limit := INT#100);",
                             "Done := M1.Q;", "Result := Add2(", "In1 := Speed);", "END_PROGRAM"}));
}

TEST_F(STInstancesTest, ExternalsTheCallsDoNotUseArePruned) {
    MotorAndFunction();
    Body();
    const Lines& all = Entry->Implementation->Lines();
    const auto section = std::find(all.begin(), all.end(), "VAR_EXTERNAL");
    ASSERT_NE(section, all.end());
    EXPECT_EQ(Lines(section, section + 4),
              (Lines{"VAR_EXTERNAL", "Run : BOOL; (**)", "Speed : INT; (**)", "END_VAR"}));

    // Calls that use no external leave no VAR_EXTERNAL section.
    Instances.Clear();
    Instance("M2", "Motor", etInstanceFB, {{"Q", dtBOOL, ioOut, kDone}});
    EXPECT_EQ(Body(), (Lines{"M2(", "Q => Done);", "END_PROGRAM"}));
    EXPECT_EQ(Entry->Implementation->IndexOf("VAR_EXTERNAL"), -1);
    EXPECT_EQ(Entry->Implementation->IndexOf("Level : INT; (**)"), -1);
}

TEST_F(STInstancesTest, OnlinePresentationHandsTheOffsetFromCallToCall) {
    MotorAndFunction();
    Instance("M3", "Motor", etInstanceFB, {{"Start", dtBOOL, ioIn, kRun}});
    const Lines body = Body(true);
    EXPECT_EQ(body, (Lines{"M1(", "Start := Run,", "Speed := Speed,", "Limit := INT#100,",
                           "Q => Done,", "OffSet := OffSetPgm);", "OffSetPgm := M1.OffSet;",
                           "Result := Add2(", "In1 := Speed);", "M3(", "Start := Run,",
                           "OffSet := OffSetPgm);", "OffSetPgm := M3.OffSet;", "END_PROGRAM"}));
    EXPECT_EQ(Entry->FirstCallLine, Entry->Implementation->IndexOf("M1("));
}

TEST_F(STInstancesTest, ProgramWithoutCallsDropsTheOnlinePresentationDeclarations) {
    Msr.LanguageDefinitions->WriteString("ST-Phoenix", "OnlPresCode", "YES");
    Body(true);
    const TStringList& lines = *Entry->Implementation;
    EXPECT_EQ(Entry->FirstCallLine, -1);
    EXPECT_EQ(lines.IndexOf("OffSetPgm:INT; (*automatically inserted*)"), -1);
    EXPECT_EQ(lines.IndexOf("ONLPRES_ARRAY:TONLPRES_ARRAY;(*automatically inserted*)"), -1);
    EXPECT_EQ(lines.IndexOf("VAR_EXTERNAL"), -1);
    // The working variables of the attachment stay.
    EXPECT_NE(lines.IndexOf("OnlPresRealREQ:BOOL; (*automatically inserted*)"), -1);
}

TEST_F(STInstancesTest, CallsAreRefusedOrCompleted) {
    // An instance without parameters is called without.
    Instance("M4", "Motor", etInstanceFB, {});
    EXPECT_EQ(Body(), (Lines{"M4();", "END_PROGRAM"}));
    EXPECT_TRUE(UI.Shown().empty());

    // Constants in the forms of Structured Text; one that is none is refused.
    Instances.Clear();
    Instance("M5", "Motor", etInstanceFB,
             {{"On", dtBOOL, ioIn, TFormalParam::ActualByName, "1"},
              {"Wait", dtTIME, ioIn, TFormalParam::ActualByName, "1500"},
              {"Name", dtString, ioIn, TFormalParam::ActualByName, "'it's'"}});
    EXPECT_EQ(Body(), (Lines{"M5(", "On := TRUE,", "Wait := T#01S500MS,", "Name := 'it$'s');",
                             "END_PROGRAM"}));
    Instances.Clear();
    Instance("M6", "Motor", etInstanceFB,
             {{"Color", dtEnum, ioIn, TFormalParam::ActualByName, "Red); x := (1"}});
    EXPECT_THROW(Body(), Exception);

    // A formal and an actual of different types.
    Instances.Clear();
    Instance("M7", "Motor", etInstanceFB, {{"Start", dtINT, ioIn, kRun}});
    try {
        Body();
        ADD_FAILURE() << "no mismatch reported";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "Mismatch of Data Types: FORMAL \"Start / INT\" | ACTUAL \"R.Run / BOOL\"");
    }
}

}  // namespace
