/*
 * Pins the text tables, conversions, name check and bit arithmetic of the shared enums to literal
 * results. The text tables are indexed by enum value, and matching functions turn a text back into
 * its value, so the order of enumerators and the exact spelling both count. Many tests walk a
 * local array of cases with non-fatal checks, so one run reports all failing rows. Some functions
 * also write through a reference argument or show a message to the user, and there both the return
 * value and that side effect are checked.
 */
#include "shared/domain_enums.h"

#include "shared/exception.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"

#include <gtest/gtest.h>

#include <string>

namespace zelk {
namespace {

// Every stored text converts back to its own value.
template <class E, std::size_t N>
void ExpectRoundTrip(const std::array<const char*, N>& texts, E (*str2)(const std::string&),
                     const char* what) {
    // The index doubles as the expected enum value, so the table must be in enumerator order
    // without gaps. Two entries with the same text would also fail, because the conversion can
    // return just one value for that text.
    for (std::size_t i = 0; i < N; ++i)
        EXPECT_EQ(static_cast<std::size_t>(str2(texts[i])), i) << what << " \"" << texts[i] << '"';
}

TEST(DomainEnums, EveryTextRoundTrips) {
    ExpectRoundTrip(strDataType, Str2DataType, "TDataType");
    ExpectRoundTrip(strStorageType, str2StorageType, "TStorageType");
    ExpectRoundTrip(strMemberType, Str2MemberType, "TMemberType");
    ExpectRoundTrip(strListType, str2ListType, "TListType");
    ExpectRoundTrip(strFormulaType, Str2FormulaType, "TFormulaType");
    ExpectRoundTrip(strAccessKind, Str2AccessKind, "TAccessKind");
    ExpectRoundTrip(strProjectType, str2ProjectType, "TProjectType");
    ExpectRoundTrip(strStructTypes, Str2StructTypes, "TStructTypes");
    ExpectRoundTrip(strLanguage, Str2Language, "TLanguage");
    ExpectRoundTrip(strOperators, Str2Operators, "TOperators");
    ExpectRoundTrip(strTIEC1131StdFct, str2TIEC1131StdFct, "TIEC1131StdFct");
}

TEST(DomainEnums, TextsAtBothEndsOfTheTables) {
    // The expected texts are written out here because the round trip above would still pass if a
    // table entry were misspelled: the conversion would simply find the misspelled text.
    struct Case {
        const char* actual;
        const char* expected;
    } cases[] = {
        {strDataType[dtNotSpecified], "not specified"},
        {strDataType[dtPointer], "POINTER"},
        {strDataType[dtStruct], "STRUCTURE (TYPE)"},
        {strStorageType[ioExternal], "External"},
        {strMemberType[etCallFunction], "Function Call"},
        {strFormulaType[fcSingleArithmetic], "Calculate(single)"},
        {strLanguage[Lng_ST_BuR], "IEC 61131-1 ST: Bernecke + Rainer"},
        {strLanguage[Lng_C], "C - simple C"},
        {strOperators[opRETURN], "RETURN"},
        {strTIEC1131StdFct[fctABS], "ABS"},
        {strTIEC1131StdFct[fctDWORD_BCD_TO_DINT], "DWORD_BCD_TO_DINT"},
        {strProjectMsgFlags[flInfo], "Info"},
        {strProjectMsgFlags[flProjectChanged], "ProjectChanged"},
        {Relative_Dir_Prefix, ".\\"},
        {Net_Dir_Prefix, "\\\\"},
    };
    // EXPECT_STREQ compares the characters; a plain EXPECT_EQ on two const char* would compare
    // addresses.
    for (const Case& c : cases) EXPECT_STREQ(c.actual, c.expected);
    EXPECT_EQ(intAlignAt[alg64Bit], 64);
}

TEST(DomainEnums, TextToValueIsExact) {
    // Leading blanks, tabs and line ends are skipped, but a trailing blank belongs to the text, so
    // "BOOL " finds nothing. Upper and lower case differ too. A text that is not found gives the
    // "not specified" value instead of an exception.
    EXPECT_EQ(Str2DataType(" BOOL"), dtBOOL);
    EXPECT_EQ(Str2DataType("\t\r\n BOOL"), dtBOOL);
    EXPECT_EQ(Str2DataType("BOOL "), dtNotSpecified);
    EXPECT_EQ(Str2DataType("bool"), dtNotSpecified);
    EXPECT_EQ(Str2Operators(""), opNoOperator);
    EXPECT_EQ(Str2Operators("MOD"), opMODULO);
    EXPECT_EQ(Str2Operators("mod"), opNoOperator);
    EXPECT_EQ(Str2MemberType("Strange FB (Type)"), etTypeForeignFB);
    EXPECT_EQ(Str2Language("S7-300 "), spr_none_Language);
    EXPECT_EQ(str2StorageType("input"), ioNotSpecified);
}

TEST(DomainEnums, LanguageShortCut) {
    // The short cut cannot be turned back into a language: Lng_S7_300 and Lng_S7_400 share "S7",
    // and several languages have an empty one.
    struct Case {
        TLanguage language;
        const char* shortCut;
    } cases[] = {
        {spr_none_Language, ""}, {Lng_S7_200, "S7_2"},        {Lng_S7_300, "S7"},
        {Lng_S7_400, "S7"},      {Lng_Structured_Text, "ST"}, {Lng_ST_Phoenix, "ST-Phoenix"},
        {Lng_ST_BuR, "ST-BuR"},  {Lng_Concept, ""},           {Lng_Cpp, "Cpp"},
        {Lng_C, "C"},            {Lng_MELSEC, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageShortCut(c.language), c.shortCut) << c.language;
}

TEST(DomainEnums, Subranges) {
    // Each range is probed with members it must hold and with types it must leave out: dtBCD
    // counts as an integer type, while dtREAL belongs to T_ANY_NUM's side and not to T_ANY_INT.
    EXPECT_TRUE(T_ANY_BIT.Contains(dtBOOL));
    EXPECT_TRUE(T_ANY_BIT.Contains(dtLWORD));
    EXPECT_FALSE(T_ANY_BIT.Contains(dtSINT));
    EXPECT_TRUE(T_ANY_INT.Contains(dtBCD));
    EXPECT_FALSE(T_ANY_INT.Contains(dtREAL));
    EXPECT_TRUE(T_ANY_NUM.Contains(dtLREAL));
    EXPECT_FALSE(T_ANY_REAL.Contains(dtEnum));
}

TEST(DomainEnums, CheckLists) {
    // The entries are quoted and joined by a comma and a blank, and the list ends with one blank.
    // That last blank is part of the result and shows up again when names are appended below.
    EXPECT_EQ(AllstrProjectType(), "'Not Specified', 'global Container', 'Container' ");
    EXPECT_EQ(AllstrAccessKind(), "'Not Specified', 'formal', 'actual' ");
    EXPECT_EQ(AllstrListType(),
              "'not specified', 'Operation Variable', 'Process Variable', 'Variable' ");
    const std::string all = AllstrDataType();
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test that does not search the rest of the text.
    EXPECT_EQ(all.rfind("'not specified', 'ANY', 'BOOL', ", 0), 0u);
    EXPECT_TRUE(all.ends_with("'BLOCK_SDB', 'POINTER' "));

    // An empty list and a null pointer both mean that there are no additional types, so no
    // dangling comma may appear.
    TStringList empty;
    EXPECT_EQ(AllstrDataType(&empty), all);
    EXPECT_EQ(AllstrDataType(nullptr), all);

    // The added names follow the trailing blank of the fixed part, which gives "'POINTER'
    // ,'T_Motor', 'T_Valve' " with the comma after the blank.
    TStringList two{"T_Motor", "T_Valve"};
    EXPECT_EQ(AllstrDataType(&two), all + ",'T_Motor', 'T_Valve' ");
}

TEST(DomainEnums, QuotedCheckListDoublesQuotes) {
    // No entries give an empty text, without the usual trailing blank. In the last case an entry
    // of two quotes becomes six: each one is doubled, which makes four, and the enclosing pair
    // adds two.
    EXPECT_EQ(QuotedCheckList({}), "");
    EXPECT_EQ(QuotedCheckList({"a"}), "'a' ");
    EXPECT_EQ(QuotedCheckList({"it's", "''"}), "'it''s', '''''' ");
}

TEST(DomainEnums, AllstrDataTypeRefusesInvalidNames) {
    // Each bad name comes second, after a valid one, so checking just the first entry of the list
    // would not be enough. A blank, a quote or a leading digit is refused, and the exception text
    // must contain the refused name.
    for (const char* bad : {"x') OR 1=1 --", "Motor Type", "9Lives", "a'b"}) {
        TStringList list{"T_Motor", bad};
        try {
            AllstrDataType(&list);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(bad), std::string::npos) << e.Message();
        }
    }
}

TEST(DomainEnums, ConvertDataType) {
    // The table is not symmetric, so row and column must not be swapped: INT by WORD gives dtWORD,
    // but WORD by INT gives dtNotSpecified. Indexing must also accept values beyond the
    // enumerators, such as 200 and 255, and answer dtNotSpecified.
    struct Case {
        TDataType row, col, expected;
    } cases[] = {
        {dtINT, dtWORD, dtWORD},
        {dtWORD, dtINT, dtNotSpecified},
        {dtBOOL, dtBOOL, dtBOOL},
        {dtBOOL, dtLWORD, dtBYTE},
        {dtDINT, dtTIME, dtTIME},
        {dtTIME, dtLREAL, dtDINT},
        {dtUINT, dtLREAL, dtUDINT},
        {dtULINT, dtULINT, dtNotSpecified},
        {dtEnum, dtEnum, dtEnum},
        {dtBCD, dtDWORD, dtWORD},
        // Types outside dtBOOL..dtTIME have no cell.
        {dtNotSpecified, dtBOOL, dtNotSpecified},
        {dtBOOL, dtANY, dtNotSpecified},
        {dtDATE, dtDATE, dtNotSpecified},
        {dtPointer, dtINT, dtNotSpecified},
        {static_cast<TDataType>(200), static_cast<TDataType>(255), dtNotSpecified},
    };
    // The row is checked before it indexes strDataType, because the case with row 200 would
    // otherwise read past the end of that array while building the message.
    for (const Case& c : cases)
        EXPECT_EQ(TConvertDataType[c.row][c.col], c.expected)
            << strDataType[c.row < strDataType.size() ? c.row : 0] << " x " << int(c.col);
}

TEST(DomainEnums, OnlinePresentationFilter) {
    // Storage, name and data type can each exclude a variable. Motor_On is carried as
    // ioLocalStatic but not as ioLocalTemp; a dot or an index bracket in the name excludes it.
    // "OffSet" is dropped while "OffSet2" stays, and "MySTATE" is dropped while "MyState" stays,
    // so that comparison depends on case.
    struct Case {
        const char* name;
        TDataType dataType;
        TStorageType storage;
        bool carried;
    } cases[] = {
        {"Motor_On", dtBOOL, ioLocalStatic, true},
        {"Motor_On", dtBOOL, ioLocalTemp, false},
        {"Motor.On", dtBOOL, ioLocalStatic, false},
        {"Values[1]", dtINT, ioIn, false},
        {"OffSet", dtINT, ioIn, false},
        {"OffSet2", dtINT, ioIn, true},
        {"MySTATE", dtINT, ioOut, false},
        {"MyState", dtINT, ioOut, true},
        {"st_Mfz_001", dtBOOL, ioLocalStatic, false},
        {"Const_op_1", dtBOOL, ioConstant, false},
        {"Start_R_OLD", dtBOOL, ioLocalStatic, false},
        {"Start_FKey", dtBOOL, ioLocalStatic, false},
        {"Edge", dtR_Trig, ioLocalStatic, false},
        {"Edge", dtRF_Trig, ioLocalStatic, false},
        {"Clock", dtTON, ioLocalStatic, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterVariablesForOnlinePresentation(c.name, c.dataType, c.storage), c.carried)
            << c.name;
}

TEST(DomainEnums, BitAndBytePositions) {
    // Bit 11 lies in byte 11 / 8 = 1 at bit 11 % 8 = 3.
    EXPECT_EQ(BitBytePos(11).Byte, 1);
    EXPECT_EQ(BitBytePos(11).Bit, 3);
    // The offset is changed in place, and the result tells whether it moved: 16 is already a byte
    // boundary and stays, while 17 is raised to 24.
    std::int32_t offset = 16;
    EXPECT_FALSE(FillBits2Byte(offset));
    EXPECT_EQ(offset, 16);
    offset = 17;
    EXPECT_TRUE(FillBits2Byte(offset));
    EXPECT_EQ(offset, 24);
}

TEST(DomainEnums, CalculateBitPosition) {
    // The offset counts bits and is first aligned, then advanced by the size. A dtINT at 9 goes to
    // 16, which is byte 2, hence "DBW2", and ends at 32. At 8 it is on a byte boundary, but byte 1
    // is odd, so it also moves to 16. A dtBOOL needs no alignment and takes one bit, and dtString
    // leaves the offset alone.
    struct Case {
        TDataType dataType;
        TLanguage language;
        std::int32_t offset;
        const char* text;
        std::int32_t offsetAfter;
    } cases[] = {
        {dtINT, Lng_S7_300, 9, "DBW2", 32},
        {dtINT, Lng_S7_300, 8, "DBW2", 32},
        {dtINT, Lng_S7_300, 0, "DBW0", 16},
        {dtBOOL, Lng_Structured_Text, 11, "1.3", 12},
        {dtBOOL, Lng_S7_400, 11, "DBX1.3", 12},
        {dtBYTE, Lng_S7_300, 3, "DBB1", 16},
        {dtREAL, Lng_S7_300, 24, "DBD4", 64},
        {dtLREAL, Lng_S7_300, 1, "DB?2", 80},
        {dtLINT, Lng_C, 1, "2.0", 80},
        {dtCTUD, Lng_S7_300, 8, "", 32},
        {dtCTUD, Lng_Structured_Text, 8, "2.0", 32},
        {dtString, Lng_S7_300, 13, "", 13},
        {dtString, Lng_Structured_Text, 13, "0.0", 13},
    };
    for (const Case& c : cases) {
        // The function advances its argument, so it gets a copy and the start offset in the case
        // stays available for the failure messages.
        std::int32_t offset = c.offset;
        EXPECT_EQ(CalculateBitPosition(c.dataType, c.language, offset), c.text)
            << strDataType[c.dataType] << " at " << c.offset;
        EXPECT_EQ(offset, c.offsetAfter) << strDataType[c.dataType] << " at " << c.offset;
    }
}

TEST(DomainEnums, RecordDefaults) {
    // A const object without an initializer compiles only while the type supplies its own
    // defaults, so this declaration also guards against a member losing its default.
    const TNewAccessRecord access;
    EXPECT_EQ(access.VarName, "xyVariable");
    EXPECT_EQ(access.VarDataType, "BOOL");
    EXPECT_EQ(access.AccessKind, "formal");
    EXPECT_EQ(access.AutoGenerated, "N");
    EXPECT_EQ(access.AccessCounter, 0);
    const TNewVariablesRecord vars;
    EXPECT_EQ(vars.VarStorageType, "Local Temporary");
    EXPECT_EQ(vars.VarFunction, "not specified");
    EXPECT_EQ(vars.VarListIndicator, -1);
}

TEST(DomainEnums, CheckName) {
    // The line break in these messages is line feed before carriage return, the reverse of the
    // usual Windows order, and the comparison is exact.
    const std::string LB = "\n\r";
    // This text is what the fault argument holds when no rule replaced it, so a name that passes
    // still leaves a non-empty fault. Callers must go by the return value.
    const std::string def = "ZeLk became stopped to correct the displayed fault.";
    struct Case { std::string name; bool ok; std::string fault; };
    const Case cases[] = {
        {"FIRSTRUN_X", false,
         "The name \"FIRSTRUN_X\" must exactly be written: FirstRun\n\rPlease correct it immediately!\n\r\n\r"
         "Remember: Only Input or Input/Output declaration is valid as Usage."},
        {"FirstRun_X", true, def},
        {"_a", true, def},
        {"a__b", false, "Regarding the name a__b:" + LB + " The character \"_\" must not be double: \"__\"."},
        {"a_", false,
         "The last character of the name \"a_\"" + LB + "has to be a letter or a digit." + LB + "An underline is not allowed!"},
        {"1a", false, "The first character of the name \"1a\"" + LB + "has to be a letter or an underline."},
        {"a.b", false, "The character \".\" of the name \"a.b\" " + LB + " has to be a letter,a digit or an underline."},
        {"none", false, "The name \"none\" is an internal keyword and not allowed as a name."},
        {"NONE", false, "The name \"none\" is an internal keyword and not allowed as a name."},
        {"a b_", false,  // a later fault replaces an earlier one
         "The last character of the name \"a b_\"" + LB + "has to be a letter or a digit." + LB + "An underline is not allowed!"},
    };
    for (const auto& c : cases) {
        // The object is not passed to CheckName, yet it records what is shown, so it has to exist
        // before the call. A new one for each case keeps the recorded messages apart.
        TScriptedUserInteraction ui;
        std::string fault;
        EXPECT_EQ(CheckName(c.name, etTypeProgram, fault), c.ok) << c.name;
        EXPECT_EQ(fault, c.fault) << c.name;
        EXPECT_TRUE(ui.Shown().empty()) << c.name;
    }
    // Length is reported differently from the other rules: 65 characters bring up an error message
    // and return false, while the fault keeps its default text. 64 characters are still accepted.
    TScriptedUserInteraction ui;
    std::string fault;
    const std::string longName(65, 'a');
    EXPECT_FALSE(CheckName(longName, etTypeProgram, fault));
    EXPECT_EQ(fault, def);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.LastText(), "The entered NAME " + longName + " must not be longer than 64 signs. Shorten it instantly!");
    EXPECT_EQ(ui.Shown()[0].Kind, mtError);
    EXPECT_TRUE(CheckName(std::string(64, 'a'), etTypeProgram, fault));
}

}  // namespace
}  // namespace zelk
