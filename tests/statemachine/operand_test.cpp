/*
 * Checks variables, function blocks and formal parameters as single objects, built directly
 * through their constructors. Small builders fill in the constructor arguments a test does not
 * care about, and several tests then walk a table of rows, with SCOPED_TRACE naming the row that
 * failed. Where the text of an exception matters it is caught by hand, so that the message can be
 * compared too. The size test depends on the global project language, so it sets that for each row
 * and resets the globals at its end.
 */
#include "statemachine/operand.h"

#include "shared/exception.h"
#include "shared/global_settings.h"
#include "statemachine/msr_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zelk;

namespace {

// An empty typeName is replaced by the data type's own text from strDataType. Passing another
// text, such as "Motor" with dtNotSpecified, gives a variable whose type is not an elementary one.
std::unique_ptr<TMsr> Var(const std::string& name, TDataType dataType,
                          const std::string& address = "", TMemberType memberType = etNotSpecified,
                          const std::string& typeName = "") {
    return std::make_unique<TMsr>(name, address, "", "", "", dataType,
                                  typeName.empty() ? strDataType[dataType] : typeName,
                                  ioLocalStatic, 7, memberType, -1, ltNotSpecified);
}

// The nullptr at the end means that no parameter list is handed over, so the block has to make its
// parameters from its data type alone.
std::unique_ptr<TMsrFunctionBlock> Block(const std::string& name, TDataType dataType,
                                         const std::string& address = "") {
    return std::make_unique<TMsrFunctionBlock>(name, address, "", dataType, strDataType[dataType],
                                               ioLocalStatic, 3, etNotSpecified, name, true,
                                               nullptr);
}

// The position of a row matters as well as its fields, because the expected key is computed from
// it.
struct ParamRow {
    const char* Name;
    TDataType DataType;
    TStorageType StorageType;
};

// The count is asserted first so that the loop does not ask for a parameter beyond the end. A
// failed ASSERT leaves only this helper; the calling test goes on with its next block.
void ExpectParams(const TMsrFunctionBlock& fb, const std::vector<ParamRow>& expected) {
    ASSERT_EQ(fb.Count(), static_cast<std::int32_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].Name);
        TMsrParam* p = fb.GetParams(static_cast<std::int32_t>(i));
        EXPECT_EQ(p->ParamName, expected[i].Name);
        EXPECT_EQ(p->Name, fb.Name + "." + expected[i].Name);
        EXPECT_EQ(p->DataType, expected[i].DataType);
        EXPECT_EQ(p->StorageType, expected[i].StorageType);
        // Keys follow the position: CU, the first parameter of a dtCTUD block, gets
        // FirstLocalVarKey + 1 and CV, the eighth, FirstLocalVarKey + 8.
        EXPECT_EQ(p->VarKey, TMsrList::FirstLocalVarKey + 1 + static_cast<std::int32_t>(i));
        // Every parameter carries the address of the block itself, without an offset for its
        // position.
        EXPECT_EQ(p->Address, fb.Address);
        EXPECT_EQ(p->Owner, &fb);
        EXPECT_EQ(p->TypeName, "");
        EXPECT_EQ(p->Number, -1);
        EXPECT_EQ(p->ListType, ltNotSpecified);
        EXPECT_FALSE(p->GetIsDerivedFB());
    }
}

TEST(TMsrFunctionBlock, StandardBlocksGetTheirParametersInOrderWithLocalKeys) {
    // The temporary block lives until the whole call has ended, so the reference and the Owner
    // comparison stay valid. The address is given here so that its hand-over to the parameters is
    // tested with a real text.
    ExpectParams(*Block("C1", dtCTUD, "DB3.DBW0"),
                 {{"CU", dtBOOL, ioIn},
                  {"CD", dtBOOL, ioIn},
                  {"R", dtBOOL, ioIn},
                  {"LD", dtBOOL, ioIn},
                  {"PV", dtINT, ioIn},
                  {"QU", dtBOOL, ioOut},
                  {"QD", dtBOOL, ioOut},
                  {"CV", dtINT, ioOut}});
    ExpectParams(*Block("T1", dtTON),
                 {{"IN", dtBOOL, ioIn}, {"PT", dtTIME, ioIn}, {"Q", dtBOOL, ioOut},
                  {"ET", dtTIME, ioOut}});
    for (TDataType trig : {dtR_Trig, dtF_Trig, dtRF_Trig})
        ExpectParams(*Block("E1", trig), {{"CLK", dtBOOL, ioIn}, {"Q", dtBOOL, ioOut}});
}

TEST(TMsrFunctionBlock, GetParamByNameIsCaseSensitiveAndNamesTheBlockWhenMissing) {
    auto fb = Block("T1", dtTON);
    // The search takes the short name, while the Name of the parameter found includes the block:
    // "Q" finds "T1.Q".
    EXPECT_EQ(fb->GetParamByName("Q")->Name, "T1.Q");
    try {
        fb->GetParamByName("q");
        // FAIL returns from the test without throwing, so the handler below cannot mistake it for
        // the expected exception.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Parameter \"q\" in functionblock \"T1\" not found!");
    }
}

TEST(TMsrFunctionBlock, TakesOverAGivenParameterListAndOwnsItsParameters) {
    auto params = std::make_unique<TMsrList>("Motor", "", etTypeSystemFB, "", false, false, true);
    // Made without an owner; the block's constructor has to enter itself when it takes the list
    // over.
    params->Add(std::make_unique<TMsrParam>(nullptr, "M1", "Start", "", dtBOOL, ioIn, 11));
    params->Add(Var("plain", dtINT));  // no parameter: left alone
    // The plain pointer is taken before the move, since params is null afterwards.
    TMsrList* given = params.get();
    TMsrFunctionBlock fb("M1", "", "", dtNotSpecified, "Motor", ioLocalStatic, 1, etTypePrapFB,
                         "", true, std::move(params));
    EXPECT_EQ(fb.Params.get(), given);
    EXPECT_EQ(fb.GetParamByName("Start")->Owner, &fb);
    // Index 1 is the plain variable. It keeps its place in the list, but GetParams refuses to hand
    // it out as a parameter.
    EXPECT_THROW(fb.GetParams(1), EInvalidCast);
    EXPECT_TRUE(fb.IsFB());
}

TEST(TMsr, DerivedBlockStandardBlockAndStructureInstanceAreTold) {
    struct Row {
        TDataType DataType;
        std::string TypeName;
        TMemberType MemberType;
        // A derived block needs both etTypePrapFB and a type text that differs from the data
        // type's own. The first and third rows differ only in the member type, so the text alone
        // is not enough.
        bool Derived, Standard, DDT;
    } rows[] = {
        {dtNotSpecified, "Motor", etTypePrapFB, true, false, false},
        {dtNotSpecified, "Motor", etInstanceStructure, false, false, true},
        {dtNotSpecified, "Motor", etNotSpecified, false, false, false},
        {dtINT, "INT", etTypePrapFB, false, false, false},  // same text: elementary
        {dtTON, "TON", etNotSpecified, false, true, false},
        {dtRF_Trig, "RF_TRIG", etNotSpecified, false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.TypeName + " " + strMemberType[r.MemberType]);
        auto v = Var("v", r.DataType, "", r.MemberType, r.TypeName);
        EXPECT_EQ(v->GetIsDerivedFB(), r.Derived);
        EXPECT_EQ(v->GetIsStandardFB(), r.Standard);
        EXPECT_EQ(v->GetIsDDT(), r.DDT);
        // A structure instance is no block: only the derived and the standard kind count.
        EXPECT_EQ(v->IsFB(), r.Derived || r.Standard);
    }
    // Enumerations never count as blocks, whatever their type text says.
    EXPECT_FALSE(TMsrEnum("Colour", "", "Colours", ioConstant, 1).IsFB());
    // The last two arguments differ so that a swap would show in EnumVarKey below.
    TMsrEnumMember red("Red", "the red one", 1, 2);
    EXPECT_FALSE(red.IsFB());
    EXPECT_EQ(red.StorageType, ioConstant);
    EXPECT_EQ(red.TypeName, "ENUMERATION");
    EXPECT_EQ(red.EnumVarKey, 1);
}

// A size of -1 means that none is known. For dtTON the answer depends on the language: 16 bits in
// the S7 rows, 32 in the Phoenix and Structured Text rows, -1 in the others.
TEST(TMsr, DataTypeSizeInBit) {
    struct Row {
        TDataType DataType;
        TLanguage Language;
        std::int32_t Bits;
    } rows[] = {
        {dtBOOL, Lng_C, 1},           {dtUSINT, Lng_C, 8},           {dtBCD, Lng_C, 16},
        {dtCTUD, Lng_C, 16},          {dtTIME, Lng_C, 32},           {dtREAL, Lng_C, 32},
        {dtLREAL, Lng_C, 64},         {dtString, Lng_S7_300, -1},    {dtEnum, Lng_C, -1},
        {dtTON, Lng_S7_200, 16},      {dtTON, Lng_S7_400, 16},       {dtTON, Lng_ST_Phoenix, 32},
        {dtTON, Lng_Structured_Text, 32}, {dtTON, Lng_C, -1},        {dtTON, Lng_ST_BuR, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(strDataType[r.DataType]) + " " + strLanguage[r.Language]);
        // DataTypeSizeInBit takes no language argument, so the global one must be set before the
        // call.
        Globals().ProjectLanguage = r.Language;
        EXPECT_EQ(Var("v", r.DataType)->DataTypeSizeInBit(), r.Bits);
    }
    Globals().Reset();
}

TEST(TMsr, DBAddressValues) {
    struct Row {
        const char* Address;
        std::int32_t Db, Byte, Bit;
        bool Result;
    } rows[] = {
        {"db5.dbw12", 5, 12, -1, true},   {"DB10.DBX2.3", 10, 2, -1, true},
        {"M10.0", -1, -1, -1, false},     {"DB7", 7, -1, -1, true},
        {"DB1.DBD4", 1, 4, -1, true},     {"", -1, -1, -1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Address);
        // Starting from 0 instead of -1 shows that the outputs are written even when the result is
        // false, as for "M10.0".
        std::int32_t db = 0, byte = 0, bit = 0;
        EXPECT_EQ(Var("v", dtWORD, r.Address)->DBAddressValues(db, byte, bit), r.Result);
        EXPECT_EQ(db, r.Db);
        EXPECT_EQ(byte, r.Byte);
        EXPECT_EQ(bit, r.Bit);
    }
}

// The text is passed by reference and loses its leading part together with the dot. Without a DB
// part the result is -1 and the text stays as it was.
TEST(TMsr, DBAddressPartCutsTheRestAndRejectsAPartWithoutNumber) {
    auto v = Var("Speed", dtWORD, "DBx.DBW2");
    std::string rest = "DB3.DBW4.1";
    EXPECT_EQ(v->DBAddressPart(rest), 3);
    EXPECT_EQ(rest, "DBW4.1");
    rest = "MW4";
    EXPECT_EQ(v->DBAddressPart(rest), -1);
    EXPECT_EQ(rest, "MW4");

    for (const char* bad : {"DBx.DBW2", "DB.DBW2", "DB5.DBWa"}) {
        SCOPED_TRACE(bad);
        // In the last row the first part is good and only "DBWa" fails, yet the message quotes the
        // whole address.
        v->Address = bad;
        std::int32_t db, byte, bit;
        try {
            v->DBAddressValues(db, byte, bit);
            FAIL() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), std::string("No or wrong DB Address-Part (") + bad +
                                       ") given for variable \"Speed\"");
        }
    }
}

TEST(TOperand, InitialValueIsSetOnlyOnce) {
    auto v = Var("Level", dtINT);
    v->SetInitialValue("5");
    EXPECT_EQ(v->InitialValue(), "5");
    try {
        // Setting the same value again is refused too, so callers cannot repeat the call
        // harmlessly.
        v->SetInitialValue("5");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "Error: Try to override the initial value of the variable \"Level\", \"5\" "
                  "with \"5\"");
    }
    EXPECT_EQ(v->InitialValue(), "5");
    EXPECT_EQ(v->GetDataTypeAsString(), "INT");
}

// Source and target differ in every constructor argument, so each check tells whether a field was
// copied or kept.
TEST(TMsr, CopyTakesOnlyTheDescriptiveFields) {
    TMsr target("a", "M0.0", "1", "c", "m", dtBOOL, "BOOL", ioIn, 5, etTypePrapFB, 3, ltOVar);
    TMsr source("b", "MW2", "7", "other", "+P1", dtINT, "INT", ioOut, 6, etNotSpecified, 9,
                ltPVar);
    target.Copy(source);
    EXPECT_EQ(target.Name, "b");
    EXPECT_EQ(target.Address, "MW2");
    EXPECT_EQ(target.Comment, "other");
    EXPECT_EQ(target.Measurement, "+P1");
    EXPECT_EQ(target.DataType, dtINT);
    EXPECT_EQ(target.StorageType, ioOut);
    EXPECT_EQ(target.VarKey, 5);
    EXPECT_EQ(target.Number, 3);
    EXPECT_EQ(target.ListType, ltOVar);
    EXPECT_EQ(target.MemberType, etTypePrapFB);
    EXPECT_EQ(target.TypeName, "BOOL");
    EXPECT_EQ(target.InitialValue(), "1");
}

TEST(TMsr, LineOfTheVariableListTextQuotesWhatNeedsIt) {
    // The comment holds a comma and quotes, so it is quoted as a whole and its inner quotes are
    // doubled. Texts with a blank, such as "Local Static", are quoted too.
    TMsr v("Valve", "A4.0", "", "opens, \"fast\"", "+V1", dtBOOL, "BOOL", ioLocalStatic, 42,
           etNotSpecified, -1, ltNotSpecified);
    EXPECT_EQ(v.GetCommaText(),
              "\"Local Static\",BOOL,Valve,A4.0,,\"opens, \"\"fast\"\"\",+V1,42,\"not specified\",-1");
    // This constructor takes no data type; the variable is BOOL by itself.
    TMsrPVarOpVar op("op_1_002", "", "", "", "", ioLocalStatic, ltOVar, 2, 1000000003);
    EXPECT_EQ(op.DataType, dtBOOL);
    EXPECT_EQ(op.TypeName, "BOOL");
    EXPECT_EQ(op.GetCommaText(),
              "\"Local Static\",BOOL,op_1_002,,,,,1000000003,\"Operation Variable\",2");
    // A line break in a field would split the variable's line.
    TMsr multi("M1", "", "", "two\r\nlines", "", dtBOOL, "BOOL", ioLocalStatic, 43,
               etNotSpecified, -1, ltNotSpecified);
    // Carriage return and line feed each become one blank, hence the two between the words.
    EXPECT_EQ(multi.GetCommaText(),
              "\"Local Static\",BOOL,M1,,,\"two  lines\",,43,\"not specified\",-1");
}

TEST(TFormalParam, HoldsTheActualBinding) {
    TFormalParam p("Start", 4, dtBOOL, "BOOL", TFormalParam::ActualByName, 17, ioIn, "Plant.Go");
    // A parameter bound by name reads -2 here, while the source key and the name are kept in
    // fields of their own.
    EXPECT_EQ(p.ActualVarKey, -2);
    EXPECT_EQ(p.ActualSourceKey, 17);
    EXPECT_EQ(p.ActualName, "Plant.Go");
    EXPECT_EQ(p.Number, -1);
    EXPECT_EQ(p.MemberType, etNotSpecified);
}

}  // namespace
