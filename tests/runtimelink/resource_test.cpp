// The online resource model: instances read from the online data file, their
// providers, the bit buffer laid out over them and the initial values.

#include "runtimelink/resource.h"

#include "runtimelink/online_fixture.h"
#include "shared/exception.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

namespace zelk {
namespace {

using namespace fixtures;

// A resource with its own window, two instances of one program and two of
// one function block below the first program.
TOnlSpec PlantSpec() {
    TOnlSpec spec;
    spec.FormalActual = "Start=CCTRUE\r\nStop=CCFALSE\r\n";
    // None of these initial values is zero, so a value that was never written into the buffer
    // shows up; 70000 also needs more than 16 bits, which a DINT cut to a word would lose.
    spec.ResourceVariables =
        VarText({Var(ioAddrIn, "BOOL", "rIn", 1, "TRUE"), Var(ioAddrOut, "INT", "rOut", 2, "-5"),
                 Var(ioLocalStatic, "DINT", "rMem", 3, "70000")});
    // Both instances hang below key 10, the resource's own key. The variable text is left empty
    // here and filled in once its lines are built.
    TTypeSpec program{100, "Prog", "", {{"P1", 10}, {"P2", 10}}};
    TStringList vars;
    // The count line has to agree with the lines after it: 12 BOOLs from the loop plus the INT m
    // make 13. Change both together.
    vars.Add("variables count: 13");
    // Twelve single bits end in the middle of a byte, which is what makes the rounding of the
    // input part visible in the layout tests.
    for (int i = 0; i < 12; ++i) vars.Add(Var(ioAddrIn, "BOOL", "b" + IntToStr(i), 10 + i));
    vars.Add(Var(ioAddrMem, "INT", "m", 30, "12"));
    program.Variables = vars.Text();
    spec.Programs.push_back(program);
    // Parent key 100 is the key of P1 and P2 alike, so the key alone does not tell which program a
    // block belongs to.
    spec.Blocks.push_back(
        {200,
         "Valve",
         VarText({Var(ioIn, "BOOL", "x", 1), Var(ioLocalStatic, "INT", "y", 2, "3"),
                  Var(ioLocalStatic, "TIME", "t", 3, "T#1s")}),
         {{"F1", 100}, {"F2", 100}}});
    return spec;
}

// Throws on an unknown name instead of handing back null, so a misspelt variable fails the test
// with its name rather than with a crash at the dereference.
TOnlineVariable& VarOf(TResource& r, std::int32_t instance, const std::string& name) {
    TOnlineVariable* v = r.Instances.GetInstances(instance)->GetVarByName(name);
    if (!v) throw Exception("no variable " + name);
    return *v;
}

TEST(ResourceTest, ReadsInstancesInFileOrderWithTheirKeysAndLists) {
    TOnlFixture fx;
    auto r = CreateResource<TTestResource>(fx.Write(PlantSpec()));
    ASSERT_EQ(r->Instances.Count(), 5);
    // The row number is the instance index: the resource, then the programs, then the function
    // blocks. Instances of one type share their key, so only the name tells P1 from P2.
    const struct {
        const char* Name;
        TContainerType Area;
        TMemberType Type;
        std::int32_t ParentKey, Key, Variables;
    } expected[] = {{"Res", cntResource, etResource, 1, 10, 3},
                    {"P1", cntProgInstance, etTypeProgram, 10, 100, 13},
                    {"P2", cntProgInstance, etTypeProgram, 10, 100, 13},
                    {"F1", cntFBInstance, etTypePrapFB, 100, 200, 3},
                    {"F2", cntFBInstance, etTypePrapFB, 100, 200, 3}};
    for (std::int32_t i = 0; i < 5; ++i) {
        const TInstance& inst = *r->Instances.GetInstances(i);
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(inst.MemberName, expected[i].Name);
        EXPECT_EQ(inst.ContainerType, expected[i].Area);
        EXPECT_EQ(inst.MemberType, expected[i].Type);
        EXPECT_EQ(inst.ParentKey, expected[i].ParentKey);
        EXPECT_EQ(inst.Key, expected[i].Key);
        EXPECT_EQ(inst.Count(), expected[i].Variables);
    }
    // Only the function block instances carry a structure text; for a program the list stays
    // empty.
    EXPECT_EQ(r->Instances.GetInstances(3)->fStructureList.Text(), "script of Valve\r\n");
    EXPECT_TRUE(r->Instances.GetInstances(1)->fStructureList.Empty());
    EXPECT_EQ(r->FormalActualVarList.Text(), "Start=CCTRUE\r\nStop=CCFALSE\r\n");
    EXPECT_EQ(r->VariableList[0], "variables count: 3");
    EXPECT_EQ(r->VariableList.Count(), 4);
    EXPECT_EQ(r->GetName(), "Res");
    EXPECT_EQ(r->GetResKey(), 10);
    EXPECT_EQ(r->GetConfigKey(), 1);

    // The start index is passed in and out: a match leaves it one past the found instance, so
    // repeated calls walk all children. F1 at index 3 leaves 4, F2 at index 4 leaves 5, and a
    // search without a match leaves it at 5, the instance count.
    std::int32_t start = 0;
    EXPECT_EQ(r->Instances.FindNextByParentKey(start, 100)->MemberName, "F1");
    EXPECT_EQ(start, 4);
    EXPECT_EQ(r->Instances.FindNextByParentKey(start, 100)->MemberName, "F2");
    EXPECT_EQ(r->Instances.FindNextByParentKey(start, 100), nullptr);
    EXPECT_EQ(start, 5);
    // Here the argument is compared with an instance's own key, not with its parent key: 200 is
    // the key of F1 and F2, and the first of them is returned.
    EXPECT_EQ(r->Instances.GetParentByParentKey(200)->MemberName, "F1");
    EXPECT_EQ(r->Instances.GetParentByParentKey(7), nullptr);
}

TEST(ResourceTest, LaysTheWindowsThenTheLocalBlocksIntoOneBuffer) {
    TOnlFixture fx;
    auto r = CreateResource<TTestResource>(fx.Write(PlantSpec()));
    // Windows: the resource 8 + 16 + 32 bits from 0, each program 16 + 16
    // bits (12 input bits take two bytes) from 56 and 88; the local block of
    // both function blocks (56 bits each) from 120.
    const struct {
        std::int32_t Instance;
        const char* Name;
        std::int32_t Buffer;
    } places[] = {{0, "rIn", 0},  {0, "rOut", 8}, {0, "rMem", 24}, {1, "b0", 56},
                  {1, "b11", 67}, {1, "m", 72},   {2, "b0", 88},   {2, "m", 104},
                  {3, "x", 120},  {3, "y", 128},  {4, "x", 176},   {4, "t", 200}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.Name);
        EXPECT_EQ(VarOf(*r, p.Instance, p.Name).BufferStartBit(), p.Buffer);
    }
    // The windows end at bit 120 and the two local blocks add 2 * 56 bits, giving 232 bits or 29
    // bytes. Both records are sized to that buffer.
    EXPECT_EQ(r->DataSizeInBit, 232);
    EXPECT_EQ(r->LoggingRecord.Data.size(), 29u);
    EXPECT_EQ(r->DisplayRecord.Data.size(), 29u);
    // Bit 67 of the buffer is bit 3 of byte 8 (67 = 8 * 8 + 3), so the mask is 1 << 3 = 8.
    EXPECT_EQ(VarOf(*r, 1, "b11").BitMask(), 8);
    // Hardware places count within the provider's block, not within the buffer. F2 starts 56 bits
    // into the local block and t lies 24 bits into F2, so 56 + 24 = 80; adding the block's buffer
    // start of 120 gives the 200 checked above.
    EXPECT_EQ(VarOf(*r, 4, "t").HWStartBit(), 80);
    EXPECT_EQ(r->Instances.GetInstances(4)->LocalStartBit, 56);

    // The local block ends at its last bit, which is found too.
    const TProvider& local = *r->LocalProvider;
    // Both function blocks share one data block, since the local block of F2 joins directly onto
    // that of F1. Its 112 bits run from 0 to 111, and bit 112 is already outside, which is
    // answered with -1.
    ASSERT_EQ(local.DataBlocks.Count(), 1);
    EXPECT_EQ(local.DataBlocks.GetDataBlock(0)->HWLastBit(), 111);
    EXPECT_EQ(local.HW2BufferStartBit(111), 231);
    EXPECT_EQ(local.HW2BufferStartBit(0), 120);
    EXPECT_EQ(local.HW2BufferStartBit(112), -1);
    // The providers' data size covers the local block alone; the 120 bits of the windows are not
    // in it.
    EXPECT_EQ(r->Providers.GetDataSize(), 112);
}

// The member type decides which slots are filled: the resource and the programs get the input and
// counter providers among others but no local one, and function blocks the reverse. That gives the
// input provider three instances and the local one two.
TEST(ResourceTest, ProvidersByMemberTypeAndAnOccupiedSlotStays) {
    TOnlFixture fx;
    auto r = CreateResource<TTestResource>(fx.Write(PlantSpec()));
    const TInstance& res = *r->Instances.GetInstances(0);
    EXPECT_EQ(res.GetProvider(provIn), r->InProvider.get());
    EXPECT_EQ(res.GetProvider(provCounter), r->CounterProvider.get());
    EXPECT_EQ(res.GetProvider(provLocal), nullptr);
    TInstance& fb = *r->Instances.GetInstances(3);
    EXPECT_EQ(fb.GetProvider(provLocal), r->LocalProvider);
    EXPECT_EQ(fb.GetProvider(provIn), nullptr);
    EXPECT_EQ(r->InProvider->Instances.size(), 3u);
    EXPECT_EQ(r->LocalProvider->Instances.size(), 2u);

    // Offering a second provider for a filled slot must change neither side: the slot keeps the
    // first one, and the refused one registers no instance and no data block. It is also destroyed
    // before the resource, so a kept pointer to it would dangle.
    TTestProvider other(provLocal, r.get());
    fb.SetProvider(provLocal, &other);
    EXPECT_EQ(fb.GetProvider(provLocal), r->LocalProvider);
    EXPECT_TRUE(other.Instances.empty());
    EXPECT_TRUE(other.DataBlocks.Empty());
    EXPECT_EQ(r->LocalProvider->Instances.size(), 2u);
    EXPECT_EQ(VarOf(*r, 3, "x").Provider(), r->LocalProvider);
}

// The first variable starts at buffer bit 0, a valid place that must not be taken for "no place";
// rIn would otherwise stay FALSE.
TEST(ResourceTest, WithoutRecordsTheInitialValuesAreWrittenAlsoAtBitZero) {
    TOnlFixture fx;
    auto r = CreateResource<TTestResource>(fx.Write(PlantSpec()));
    EXPECT_EQ(VarOf(*r, 0, "rIn").BufferStartBit(), 0);
    EXPECT_TRUE(VarOf(*r, 0, "rIn").GetBOOL());
    EXPECT_EQ(VarOf(*r, 0, "rOut").GetINT(), -5);
    EXPECT_EQ(VarOf(*r, 0, "rMem").GetDINT(), 70000);
    EXPECT_EQ(VarOf(*r, 2, "m").GetINT(), 12);
    EXPECT_EQ(VarOf(*r, 4, "y").GetINT(), 3);
    EXPECT_EQ(VarOf(*r, 4, "t").GetAsTIME(), 1000);
    // Only the display record holds them.
    EXPECT_EQ(r->LoggingRecord.Data, TData(29, 0));
}

// A recorded cycle takes precedence over the initial values: rOut must come back as 99, not as -5.
// The inner block closes the first resource before the file is opened again.
TEST(ResourceTest, WithRecordsTheFirstRecordIsShownAndNoInitialValueWritten) {
    TOnlFixture fx;
    const std::string path = fx.Write(PlantSpec());
    {
        auto r = CreateResource<TTestResource>(path);
        VarOf(*r, 0, "rOut").SetINT(99);
        VarOf(*r, 3, "y").SetINT(-7);
        VarOf(*r, 0, "rIn").SetBool(false);
        // The record is a copy of the whole display buffer, so it also carries the values that
        // were not changed here, such as the initial 3 of y in F2.
        TDataContainer record = r->DisplayRecord;
        r->OnlineFile->AddDataContainer(record);
    }
    auto r = CreateResource<TTestResource>(path);
    EXPECT_EQ(r->OnlineFile->GetCount(cntData), 1);
    EXPECT_EQ(VarOf(*r, 0, "rOut").GetINT(), 99);
    EXPECT_EQ(VarOf(*r, 3, "y").GetINT(), -7);
    EXPECT_FALSE(VarOf(*r, 0, "rIn").GetBOOL());
    EXPECT_EQ(VarOf(*r, 4, "y").GetINT(), 3);
    // With a record in the file both buffers start from it, whereas without one the logging record
    // stays zero.
    EXPECT_EQ(r->LoggingRecord.Data, r->DisplayRecord.Data);
}

// With empty windows nothing precedes the local blocks, so buffer and hardware places coincide: t
// of F2 lies at 56 + 24 = 80 in both.
TEST(ResourceTest, WithoutInputOutputOrMemoryTheLocalBlocksStartAtBitZero) {
    TOnlFixture fx;
    TOnlSpec spec = PlantSpec();
    spec.ResourceVariables.clear();
    spec.Programs[0].Variables = VarText({});
    auto r = CreateResource<TTestResource>(fx.Write(spec));
    EXPECT_EQ(VarOf(*r, 3, "x").BufferStartBit(), 0);
    EXPECT_EQ(VarOf(*r, 4, "t").BufferStartBit(), 80);
    EXPECT_EQ(r->DataSizeInBit, 112);
}

TEST(ResourceTest, TheMemoryPartFollowsTheInputPartRoundedToBytes) {
    TOnlFixture fx;
    auto r = CreateResource<TTestResource>(fx.Write(PlantSpec()));
    const TInstance& p2 = *r->Instances.GetInstances(2);
    // The size itself stays at the exact 12 bits; rounding to 16 happens only when the next part
    // is placed behind it.
    EXPECT_EQ(p2.InSizeInBit, 12);
    EXPECT_EQ(p2.OutSizeInBit, 0);
    // P2's window starts at 88: its memory part 16 bits later.
    EXPECT_EQ(VarOf(*r, 2, "b0").BufferStartBit(), 88);
    EXPECT_EQ(VarOf(*r, 2, "m").BufferStartBit(), 88 + 16);
}

TEST(ResourceTest, WithoutTheMarkerTheResourceIsRefused) {
    TOnlFixture fx;
    TOnlSpec spec = PlantSpec();
    spec.WithMarker = false;
    const std::string path = fx.Write(spec);
    try {
        CreateResource<TTestResource>(path);
        FAIL() << "opened";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(),
                     "Variables in Resource are not correct, please ask the ZeLk-Administrator");
    }
}

// A link whose layout gives the resource's window 12 bits.
class TOddResource : public TTestResource {
public:
    using TTestResource::TTestResource;
    // Lets the base class build the instance, then overrides its size. The returned index must be
    // passed on unchanged, as it is the one that finds the instance in the list. The specification
    // below holds nothing but the resource, so the whole buffer comes to 12 bits, which is one and
    // a half bytes.
    std::int32_t CreateInstance(const std::string& name, TContainerType containerType,
                                std::int32_t index, std::int32_t parentKey, std::int32_t key,
                                const TStringList& instanceText, const TStringList& structureText,
                                const TStringList& variableText, TMemberType memberType) override {
        const std::int32_t at =
            TTestResource::CreateInstance(name, containerType, index, parentKey, key, instanceText,
                                          structureText, variableText, memberType);
        Instances.GetInstances(at)->SetSizeInBit(12);
        return at;
    }
};

TEST(ResourceTest, ABufferOfNoWholeNumberOfBytesIsRefused) {
    TOnlFixture fx;
    TOnlSpec spec;
    spec.ResourceVariables = VarText({Var(ioAddrIn, "BOOL", "go", 1)});
    try {
        CreateResource<TOddResource>(fx.Write(spec));
        FAIL() << "opened";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Internal error in \"TResource.AfterConstruction\": datasize is "
                               "not equal to byte");
    }
}

TEST(ResourceTest, OnS7ThePeripheralLinesOfFunctionBlockTypesGo) {
    TOnlFixture fx;
    TOnlSpec spec;
    spec.Language = Lng_S7_300;
    spec.Blocks.push_back(
        {200,
         "Drive",
         VarText({Var(ioIn, "BOOL", "run", 1), Var(ioAddrIn, "INT", "pew1", 2, "", "PEW256"),
                  Var(ioAddrIn, "INT", "pew2", 3, "", "PEW258"),
                  Var(ioAddrIn, "INT", "pewx", 4, "", "PEWx"),
                  Var(ioAddrOut, "INT", "pew3", 5, "", "PEW7"),
                  Var(ioLocalStatic, "INT", "speed", 6)}),
         {{"D1", 10}}});
    auto r = CreateResource<TTestResource>(fx.Write(spec));
    const TInstance& drive = *r->Instances.GetInstances(1);
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < drive.Count(); ++i) names.push_back(drive.GetMsr(i)->Name);
    // Lines with PEW256, PEW258 and PEW7 are gone, while PEWx has no digit and stays. The order is
    // not that of declaration: pewx is declared before speed but listed after it.
    EXPECT_EQ(names, (std::vector<std::string>{"run", "speed", "pewx"}));

    // Any other language keeps them.
    spec.Language = Lng_Cpp;
    spec.Blocks[0].Variables =
        VarText({Var(ioIn, "BOOL", "run", 1), Var(ioIn, "INT", "pew1", 2, "", "PEW256")});
    // The new resource is created while r still holds the old one, so it gets a file name of its
    // own.
    r = CreateResource<TTestResource>(fx.Write(spec, "cpp.onl"));
    EXPECT_EQ(r->Instances.GetInstances(1)->Count(), 2);
}

TEST(ResourceTest, PeripheralLinesAreThoseWithATokenAndADigit) {
    const std::string text =
        "variables count: 5\r\na,PEB0\r\nb,PEWx,PAW\r\nc,PAB12,y\r\nd\r\ne,PAW9";
    // A token counts only with a digit right after it, in whichever field it stands: lines a, c
    // and e go, while b has PEWx and a bare PAW and stays. The count line is not adjusted and
    // still says 5 with two lines left.
    EXPECT_EQ(RemovePeripheralLines(text), "variables count: 5\r\nb,PEWx,PAW\r\nd\r\n");
}

TEST(ResourceTest, FindingAMissingOperationVariableTellsTheUserAndStops) {
    TOnlFixture fx;
    TOnlSpec spec;
    // The line is put together field by field because the lookup depends on its last two fields,
    // the list type and the number within that list.
    spec.ResourceVariables =
        VarText({TStringList{strStorageType[ioLocalStatic], "BOOL", "op_1_Fill", "", "", "", "",
                             "40", strListType[ltOVar], "1"}
                     .CommaText()});
    auto r = CreateResource<TTestResource>(fx.Write(spec));
    const TInstance& res = *r->Instances.GetInstances(0);
    ASSERT_NE(res.FindPVarOpVar(ltOVar, 1), nullptr);
    EXPECT_EQ(res.FindPVarOpVar(ltOVar, 1)->Name, "op_1_Fill");

    // Has to exist before the failing lookup, so that the message box lands in its list.
    TScriptedUserInteraction ui;
    try {
        res.FindPVarOpVar(ltPVar, 3);
        FAIL() << "found";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "The debugging process will be breaked.");
    }
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].Text,
              "The variable type of \"Process Variable\"\n\rwith number 3 not found.\n\r"
              "May be it is \"Local Temporary\" declared.");
    EXPECT_EQ(ui.Shown()[0].Kind, mtError);
}

TEST(ResourceTest, CurrentValuesOneLinePerVariable) {
    TOnlFixture fx;
    TOnlSpec spec;
    spec.ResourceVariables = VarText(
        {Var(ioConstant, "INT", "limit", 1, "10"), Var(ioAddrOut, "INT", "level", 2, "42")});
    auto r = CreateResource<TTestResource>(fx.Write(spec));
    TStringList lines;
    r->Instances.GetInstances(0)->GetCurrentValues(lines);
    ASSERT_EQ(lines.Count(), 2);
    // A constant is listed with name and value only; any place in the buffer is printed just for
    // the other variable. Although declared second, level still lies at bit 0.
    EXPECT_EQ(lines[0], "               limit =    10");
    EXPECT_EQ(lines[1],
              "               level =    42  StorageType = Address Output  DataTyp =   INT "
              "HWStartBit =     0 BufferStartBit =     0 ");
}

TEST(ResourceTest, CycleTimeAndProviderByName) {
    TOnlFixture fx;
    const std::string path = fx.Write(PlantSpec());
    {
        auto r = CreateResource<TTestResource>(path);
        // The cycle time is kept in the online data file, so the resource opened from the same
        // path at the end reads 250 again.
        r->SetCycleTime(250);
        EXPECT_EQ(r->GetCycleTime(), 250u);
        // The lookup uses the name a provider has at the time of the call: nothing is found until
        // the name is assigned.
        EXPECT_EQ(r->GetProvider("local"), nullptr);
        r->LocalProvider->Name = "local";
        EXPECT_EQ(r->GetProvider("local"), r->LocalProvider);
        EXPECT_FALSE(r->GetConnectionActive());
    }
    EXPECT_EQ(CreateResource<TTestResource>(path)->GetCycleTime(), 250u);
}

}  // namespace
}  // namespace zelk
