// The Structured Text program entry: the units and their variable sections,
// the generated variables, and the naming operations for variables,
// literals and addresses.

#include "translator/targets/st/st_program_entry.h"

#include "shared/clock.h"
#include "shared/exception.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/expression.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"

#include "translator/targets/st/st_fixture.h"
#include "translator/targets/st/st_readback.h"
#include "translator/targets/st/st_writer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::fixtures;

namespace {

using Lines = std::vector<std::string>;

// A member without PRAP net: a foreign function block, a function, a
// program or a structure.
struct TUnit {
    // Msr is filled from the arguments before the body runs, and the globals are shared by the
    // whole test program. The language is therefore set only after Reset, which would otherwise
    // undo it. A second unit made in the same test resets them again, so a setting changed in
    // between is lost.
    TUnit(const std::string& name, TMemberType type, const std::string& definitions = "",
          const std::string& comment = "")
        : Msr(name, definitions, type, comment, false, false, false) {
        Globals().Reset();
        Globals().ProjectLanguage = Lng_Structured_Text;
    }
    // Leaves the globals reset for the next test, also when a test has changed the language or the
    // address placeholder through them.
    ~TUnit() { Globals().Reset(); }

    // Gives the variable the next free key and the type name that belongs to its data type. Names
    // may repeat within a unit, since only the key has to be unique; the address test adds "V"
    // once for each case and language.
    TMsr& Add(const std::string& name, TStorageType storage, TDataType type = dtBOOL,
              const std::string& initial = "", const std::string& comment = "",
              const std::string& address = "") {
        const std::int32_t key = ++FKeys;
        Msr.AddMsr(name, address, initial, comment, "", storage, type, strDataType[type], key,
                   etNotSpecified);
        // Looked up by key and not by name, so that a repeated name still yields the variable just
        // added.
        return *Msr.GetMsrByVarKey(key);
    }

    // The entry works on this unit's own list through a pointer, so the unit has to outlive it.
    // Graph, relation and instances are left null, which is enough for members without a net. The
    // version "1.0" turns up again in the expected heading.
    std::unique_ptr<TProgramEntry_ST1131> Entry() {
        return TProgramEntry::Create<TProgramEntry_ST1131>(Msr.MemberType, &Msr, nullptr,
                                                            nullptr, nullptr, -1, "1.0", nullptr,
                                                            true);
    }

    TMsrList Msr;
    // Takes the place of the message boxes; a test can read the last message back through
    // LastText.
    TScriptedUserInteraction UI;
    // Fixes the time that goes into the heading: 2024, 3, 5, 7, 8, 9 is written as 05.03.2024
    // 07:08:09.
    TFixedClock Clock{{2024, 3, 5, 7, 8, 9}};

private:
    // Raised before use, so the first variable of a unit gets key 1.
    std::int32_t FKeys = 0;
};

// A program entry whose instance calls write nothing: the program's frame
// and declarations alone.
class TProgramFrame : public TProgramEntry_ST1131 {
public:
    using TProgramEntry_ST1131::TProgramEntry_ST1131;
    // Adds no line and hands back -1 through the reference. Tests can then compare the complete
    // text of a program, and can pass a null or an empty instance dictionary.
    void WriteInstancesDict(std::int32_t& position) override { position = -1; }
};

// Fits only units named Mixer that are written with version "1.0" under the fixed clock. The two
// blanks after FUNCTION_BLOCK belong to the text, as the lines are compared exactly.
const Lines kHeading = {"FUNCTION_BLOCK  Mixer", "{ DATE & TIME :  05.03.2024 07:08:09 }",
                        "{ VERSION : 1.0 }"};

// Takes the first list by value, so kHeading itself stays unchanged when a section is appended.
Lines With(Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The variables are added in section order, and each section keeps the order of adding. A variable
// without a comment still gets an empty "(**)". Initial values come out as typed literals: 5
// becomes INT#5, -5000 milliseconds become T#-05S000MS, and in a string both the quote and the
// dollar sign get a "$" in front.
TEST(STProgramEntry, FunctionBlockGivesItsSectionsAndNoEmptyOne) {
    TUnit unit("Mixer", etTypeForeignFB);
    unit.Add("Start", ioIn, dtBOOL, "", "starts the mixer");
    unit.Add("Level", ioIn, dtINT, "5");
    unit.Add("Motor", ioOut);
    unit.Add("Count", ioLocalStatic, dtINT);
    unit.Add("Delay", ioLocalStatic, dtTIME, "-5000");
    unit.Add("Name", ioLocalStatic, dtString, "it's $5");
    auto entry = unit.Entry();
    entry->TranslateFunction(false);
    EXPECT_EQ(entry->Implementation->Lines(),
              With(kHeading, {"VAR_INPUT", "Start : BOOL; (*starts the mixer*)",
                              "Level : INT := INT#5; (**)", "END_VAR", "VAR_OUTPUT",
                              "Motor : BOOL; (**)", "END_VAR", "VAR", "Count : INT; (**)",
                              "Delay : TIME := T#-05S000MS; (**)",
                              "Name : STRING := 'it$'s $$5'; (**)", "END_VAR", "",
                              "END_FUNCTION_BLOCK"}));

    // Without local statics the VAR line written for them is taken back.
    TUnit outputOnly("Mixer", etTypeForeignFB);
    outputOnly.Add("Motor", ioOut);
    auto second = outputOnly.Entry();
    second->TranslateFunction(false);
    EXPECT_EQ(second->Implementation->Lines(),
              With(kHeading, {"VAR_OUTPUT", "Motor : BOOL; (**)", "END_VAR", "",
                              "END_FUNCTION_BLOCK"}));
}

// The output that bears the function's own name supplies the result type: Add2 of type INT gives
// "FUNCTION Add2:INT". It is not declared again in a VAR_OUTPUT section, and the heading has
// neither date nor version lines.
TEST(STProgramEntry, FunctionIsHeadedByItsResult) {
    TUnit unit("Add2", etFunction);
    unit.Add("In1", ioIn, dtINT);
    unit.Add("Add2", ioOut, dtINT);
    auto entry = unit.Entry();
    entry->TranslateFunction(false);
    EXPECT_EQ(entry->Implementation->Lines(),
              (Lines{"FUNCTION Add2:INT", "VAR_INPUT", "In1 : INT; (**)", "END_VAR", "",
                     "END_FUNCTION"}));

    // Without a result variable there is no FUNCTION heading to write.
    TUnit noResult("Add3", etFunction);
    noResult.Add("In1", ioIn, dtINT);
    auto failing = noResult.Entry();
    EXPECT_THROW(failing->TranslateFunction(false), Exception);
    // The refusal also reaches the user as a message. It is read from noResult, the unit whose
    // scripted interaction was created last.
    EXPECT_NE(noResult.UI.LastText().find("has to change into \"Add3!"), std::string::npos);
}

// Comment marks inside a text are split by a blank, so "*)" turns into "* )" and "(*" into "( *",
// while "(*)" becomes "( * )". A carriage return and a line feed give one blank each, hence the
// two blanks between "first" and "second". A comment thus stays on its line and ends only at the
// mark the writer adds.
TEST(STProgramEntry, CommentsOfTheEngineerStayComments) {
    TUnit unit("Plant", etTypeProgram, "", "*) x := 1; (*");
    unit.Add("Valve", ioLocalStatic, dtBOOL, "", "*) x := 1; (*");
    unit.Add("Line", ioLocalStatic, dtBOOL, "", "first\r\nsecond (*)");
    TProgramFrame entry(etTypeProgram, &unit.Msr, nullptr, "1.0}\r\nx := 1; {", nullptr);
    entry.TranslateTypeProgram(true);
    const Lines expected = {"PROGRAM  Plant  (** ) x := 1; ( **)",
                            "VAR",
                            "Valve : BOOL; (** ) x := 1; ( **)",
                            "Line : BOOL; (*first  second ( * )*)",
                            "END_VAR",
                            "",
                            "END_PROGRAM"};
    EXPECT_EQ(entry.Implementation->Lines(), expected);
    // Read by a lexer that ends a comment at the first "*)": only the code is left.
    const std::string code = std::regex_replace(entry.Implementation->Text(),
                                                std::regex(R"(\(\*[^]*?\*\))"), "");
    // The pattern's "[^]" also matches line breaks and its lazy repeat stops at the earliest end
    // mark. If a mark from the engineer's text had survived, the assignment behind it would be
    // left over here as code.
    EXPECT_EQ(code.find("x :="), std::string::npos) << code;

    // The version text in the heading pragma of a function block.
    TUnit fb("Mixer", etTypeForeignFB);
    // The heading is written directly, without translating the whole block, because only its third
    // line matters here.
    TProgramEntry_ST1131 fbEntry(etTypeForeignFB, &fb.Msr, nullptr, "1.0}\r\nx := 1; {", nullptr);
    fbEntry.Write_BEGIN_FB("Mixer");
    EXPECT_EQ((*fbEntry.Implementation)[2], "{ VERSION : 1.0)  x := 1; ( }");
}

TEST(STProgramEntry, ProgramDeclaresItsAddressedVariables) {
    TUnit unit("Plant", etTypeProgram);
    unit.Add("Sensor", ioAddrIn, dtBOOL, "", "", "2.3");
    unit.Add("Speed", ioAddrOut, dtINT, "", "", "4");
    TInstancesDict instances;
    {
        // This entry goes out of scope before the second one is made over the same variable list.
        TProgramFrame entry(etTypeProgram, &unit.Msr, &instances, "1.0", nullptr);
        entry.TranslateTypeProgram(true);
        EXPECT_EQ(entry.Implementation->Lines(),
                  (Lines{"PROGRAM  Plant  (**)", "VAR", "Sensor AT %IX20 : BOOL;(**)",
                         "Speed AT %QW5 : INT;(**)", "END_VAR", "", "END_PROGRAM"}));
    }
    // Has to follow the creation of the unit, whose constructor resets the globals. With it set,
    // the numbers give way to fixed marks, "xx" for the bit address and "yy" for the word address.
    Globals().AddressPlaceHolder = true;
    TProgramFrame entry(etTypeProgram, &unit.Msr, &instances, "1.0", nullptr);
    entry.TranslateTypeProgram(true);
    EXPECT_EQ((*entry.Implementation)[2], "Sensor AT %IX xx : BOOL;(**)");
    EXPECT_EQ((*entry.Implementation)[3], "Speed AT %QW yy : INT;(**)");
}

// Structured Text writes a direct address in one word, the vendor variants
// with the blank their tools read.
TEST(STProgramEntry, AddressStrings) {
    struct Case {
        TStorageType usage;
        TDataType type;
        const char* address;
        const char* text;    // nullptr: refused
        const char* vendor;  // in the vendor variants
    } cases[] = {
        {ioAddrIn, dtBOOL, "2.3", "%IX20", "%IX 20"},
        {ioAddrIn, dtBOOL, "I 2.3", "%IX20", "%IX 20"},
        {ioAddrOut, dtBYTE, "7", "%QB8", "%QB 8"},
        {ioAddrMem, dtDINT, "10", "%MD11", "%MD 11"},
        {ioAddrIn, dtBOOL, "%IX2.3", "%IX2.3", "%IX 2.3"},
        {ioAddrMem, dtTON, "4", "TON 5", "TON 5"},
        {ioAddrIn, dtBOOL, "2.x", nullptr, nullptr},
        {ioAddrIn, dtBOOL, "", nullptr, nullptr},
        // A letter standing for the size is no byte: the box says so, and
        // the address is taken from its third character.
        {ioAddrMem, dtDINT, "MD10", "%MD10", "%MD 10"},
    };
    // One unit serves the three languages, so the table is run in each of them. An address that
    // already starts with "%" keeps its number: %IX2.3 stays 2.3 and is not turned into 20. The
    // TON case has no area letter and keeps its blank in plain Structured Text too.
    TUnit unit("Plant", etTypeProgram);
    for (const TLanguage language : {Lng_Structured_Text, Lng_ST_Phoenix, Lng_ST_BuR}) {
        Globals().ProjectLanguage = language;
        for (const auto& c : cases) {
            // A refused address has nullptr in both columns, so the check below holds whichever
            // one is picked.
            const char* text = language == Lng_Structured_Text ? c.text : c.vendor;
            // Adds a further variable for each case; the reference is used only before the next
            // one is added.
            const TMsr& v = unit.Add("V", c.usage, c.type, "", "", c.address);
            if (text)
                EXPECT_EQ(TProgramEntry_ST1131::GetAddressString(v, "Plant", nullptr), text)
                    << c.address << " in " << strLanguage[language];
            else
                EXPECT_THROW(TProgramEntry_ST1131::GetAddressString(v, "Plant", nullptr),
                             Exception)
                    << c.address;
        }
    }
}

TEST(STProgramEntry, LiteralTexts) {
    // Every literal in a form an IEC 61131-3 compiler accepts, whatever form
    // the value came in; the formula language puts the type it gave an
    // untyped literal in front of the value ("INT#5").
    struct Case {
        // The type decides the form of the text. The unsigned USINT, BYTE, WORD and DWORD cases
        // are written in hexadecimal, padded to their width: 10 as a BYTE is 16#0A. A negative
        // value for a bit type wraps to that width, so -5 gives 256 - 5 = 251 = 16#FB. The signed
        // integers and UDINT stay decimal.
        TDataType type;
        const char* value;
        // Text that goes on after a complete literal, such as "5; x := 1", is refused as a whole,
        // not cut off at the valid part. The same holds for a time that is already written as a
        // literal, which is otherwise passed on unchanged.
        const char* text;  // nullptr: refused
    } cases[] = {
        {dtINT, "5", "INT#5"},          {dtINT, "INT#5", "INT#5"},
        {dtBOOL, "1", "TRUE"},          {dtBOOL, "true", "TRUE"},
        {dtBOOL, "BOOL#0", "FALSE"},    {dtBOOL, "yes", nullptr},
        {dtSINT, "-5", "SINT#-5"},      {dtUSINT, "10", "USINT#16#0A"},
        {dtBYTE, "10", "BYTE#16#0A"},   {dtBYTE, "-5", "BYTE#16#FB"},
        {dtWORD, "-1", "WORD#16#FFFF"}, {dtDWORD, "16#ff", "DWORD#16#FF"},
        {dtTIME, "1500", "T#01S500MS"}, {dtTIME, "-5000", "T#-05S000MS"},
        {dtTIME, "TIME#5000", "T#05S000MS"}, {dtTIME, "T#1s500ms", "T#1s500ms"},
        {dtTIME, "T#1s); x := (1", nullptr},
        {dtString, "it's", "'it$'s'"},  {dtString, "", "''"},
        {dtREAL, "1.5", "REAL#1.5"},    {dtREAL, "2", "REAL#2.0"},
        {dtREAL, "REAL#2", "REAL#2.0"}, {dtLREAL, "-2.5e3", "LREAL#-2.5E3"},
        {dtREAL, "2x", nullptr},
        // The ranges of the integer types.
        {dtINT, "32767", "INT#32767"},  {dtINT, "-32768", "INT#-32768"},
        {dtINT, "40000", nullptr},      {dtINT, "INT#-32769", nullptr},
        {dtSINT, "128", nullptr},       {dtUINT, "-1", nullptr},
        {dtUDINT, "4294967295", "UDINT#4294967295"}, {dtDINT, "2147483648", nullptr},
        {dtULINT, "18446744073709551616", nullptr},  {dtBYTE, "256", nullptr},
        {dtINT, "5; x := 1", nullptr},
    };
    for (const auto& c : cases) {
        // The value is handed over with its data type and the name of that type, since a prefix in
        // the value, as in "INT#5", must not be written twice.
        TExpression literal("L", c.type, ndLiteral, "", c.value, strDataType[c.type], ioConstant);
        if (c.text)
            EXPECT_EQ(TProgramEntry_ST1131::GetInitVal(literal), c.text) << c.value;
        else
            EXPECT_THROW(TProgramEntry_ST1131::GetInitVal(literal), Exception) << c.value;
    }
    // DATE is refused even for a plain number.
    TExpression date("L", dtDATE, ndLiteral, "", "1", "DATE", ioConstant);
    EXPECT_THROW(TProgramEntry_ST1131::GetInitVal(date), Exception);
}

// A numeric or time constant is replaced by its literal, so its name does not appear. A string
// constant keeps its name in plain Structured Text, unless the name is itself in double quotes,
// when the value is written. The Phoenix variant writes TRUE as BOOL#1 and puts the string's value
// in capitals. Other variables keep their names, with any dotted prefix.
TEST(STProgramEntry, VariableNames) {
    TUnit unit("Plant", etTypeProgram);
    struct Case {
        TLanguage language;
        TStorageType usage;
        TDataType type;
        const char* name;
        const char* value;
        const char* text;
    } cases[] = {
        {Lng_Structured_Text, ioConstant, dtINT, "Five", "5", "INT#5"},
        {Lng_Structured_Text, ioConstant, dtINT, "Five", "INT#5", "INT#5"},
        {Lng_Structured_Text, ioConstant, dtTIME, "Wait", "-5000", "T#-05S000MS"},
        {Lng_Structured_Text, ioConstant, dtString, "\"abc\"", "abc", "abc"},
        {Lng_Structured_Text, ioConstant, dtString, "Greeting", "hello", "Greeting"},
        {Lng_ST_Phoenix, ioConstant, dtBOOL, "On", "true", "BOOL#1"},
        {Lng_ST_Phoenix, ioConstant, dtString, "Greeting", "hello", "HELLO"},
        {Lng_Structured_Text, ioLocalStatic, dtINT, "Count", "", "Count"},
        {Lng_Structured_Text, ioExternal, dtINT, "Res.Count", "", "Res.Count"},
    };
    for (const auto& c : cases) {
        Globals().ProjectLanguage = c.language;
        const TMsr& v = unit.Add(c.name, c.usage, c.type, c.value);
        EXPECT_EQ(TProgramEntry_ST1131::FormatVariablenName(v), c.text) << c.name;
    }
    // Built directly, not through the unit, to get a variable whose storage is not specified;
    // there is no rule for naming it, so it is refused.
    TMsr unspecified("X", "", "", "", "", dtBOOL, "BOOL", ioNotSpecified, 99, etNotSpecified, -1,
                     ltNotSpecified);
    EXPECT_THROW(TProgramEntry_ST1131::FormatVariablenName(unspecified), Exception);
}

// There is no TUnit here, so the test resets the globals itself at both ends.
TEST(STProgramEntry, FunctionResultsMoveTheirOutputsBehindTheAssignment) {
    Globals().Reset();
    TAriNode call("LIMIT( MN := 0, IN := x, Q => y, MX := F(a := 1, b := 2))", ndFunction, "", "",
                  ioNotSpecified);
    // With 1 the call is left exactly as it is, blanks included, and no list of assignments is
    // made.
    Globals().AusgangInParamList = 1;
    EXPECT_EQ(TProgramEntry_ST1131::FormatVariablenName(call), call.Name);
    EXPECT_EQ(ST1131Unit().OutList, nullptr);
    // With 2 the output "Q => y" leaves the parameter list and becomes "y := LIMIT.Q", formed from
    // the function's name and the output's name. The blanks around the remaining parameters go,
    // but the nested call F stays as written.
    Globals().AusgangInParamList = 2;
    EXPECT_EQ(TProgramEntry_ST1131::FormatVariablenName(call),
              "LIMIT(MN:=0,IN:=x,MX:=F(a := 1, b := 2))");
    // Asserted, not just expected, because the next line dereferences the list.
    ASSERT_NE(ST1131Unit().OutList, nullptr);
    EXPECT_EQ(ST1131Unit().OutList->Lines(), (Lines{"y := LIMIT.Q"}));
    // The list is held by the shared unit and outlives the call, so it is dropped before the next
    // one; the checks expect just the assignment of their own call.
    ST1131Unit().OutList.reset();
    // The blanks of an actual expression stay; an output in a nested call
    // stays with that call.
    TAriNode expression("F( A := a AND b, B := G(q => z), Q => y )", ndFunction, "", "",
                        ioNotSpecified);
    // The commas and arrows inside the brackets of G belong to G, so "q => z" is not moved out
    // although the outer Q is.
    EXPECT_EQ(TProgramEntry_ST1131::FormatVariablenName(expression),
              "F(A:=a AND b,B:=G(q => z))");
    EXPECT_EQ(ST1131Unit().OutList->Lines(), (Lines{"y := F.Q"}));
    ST1131Unit().OutList.reset();
    // The vendor variants always assign outside the call.
    Globals().AusgangInParamList = 0;
    // The setting is 0 now, so the move is due to the language alone.
    Globals().ProjectLanguage = Lng_ST_BuR;
    EXPECT_EQ(TProgramEntry_ST1131::FormatVariablenName(call),
              "LIMIT(MN:=0,IN:=x,MX:=F(a := 1, b := 2))");
    ST1131Unit().OutList.reset();
    Globals().Reset();
}

TEST(STProgramEntry, MemberTranslatedTwiceGetsItsGeneratedVariablesOnce) {
    // A build with online presentation translates every member twice, the
    // second time over the same variable list.
    TSTMember member;
    member.Add("FirstRun", ioInAndOut);
    const auto translate = [&member] {
        // A new entry is made on each run while the variable list, graph and relation stay the
        // same, so what the first run added to the list is still there for the second.
        auto entry = TProgramEntry::Create<TProgramEntry_ST1131>(
            etTypePrapFB, &member.Msr, &member.Graph, nullptr, &member.Relation, 1, "1.0",
            nullptr, false);
        entry->TranslatePrAP(false);
        return entry->Implementation->Text();
    };
    const std::string first = translate();
    // Taken after the first run, so it already includes the generated variables such as OffSet;
    // the second run must leave it as it is.
    const std::int32_t count = member.Msr.Count();
    const std::string second = translate();
    EXPECT_EQ(second, first);
    EXPECT_EQ(member.Msr.Count(), count);
    EXPECT_NE(first.find("VAR_IN_OUT\r\nFirstRun : BOOL; (**)\r\nOffSet : INT; "
                         "(*automatically inserted; Start-Bytenummer*)\r\nEND_VAR"),
              std::string::npos);
    int states = 0;
    // The search resumes one character behind each hit, so the loop moves on and ends at npos. The
    // line break in the pattern limits the count to lines that begin with STATE, and a second
    // declaration would make it 2.
    for (std::size_t at = 0; (at = second.find("\r\nSTATE ", at)) != std::string::npos; ++at)
        ++states;
    EXPECT_EQ(states, 1);
    // A plain Structured Text function block carries no attachment, and so
    // none of its working variables.
    EXPECT_EQ(first.find("REAL_TO_BUF"), std::string::npos);
}

TEST(STProgramEntry, StructureTypes) {
    struct Case {
        const char* name;
        const char* definitions;
        std::vector<std::pair<const char*, TDataType>> variables;
        // Also selects the check made below, so a case that should succeed must not have an empty
        // list here.
        Lines lines;  // empty: refused
    } cases[] = {
        {"Point",
         "",
         {{"X", dtINT}, {"Y", dtINT}},
         {"TYPE  ", "Point:", "  STRUCT", "   X : INT ;", "   Y : INT ;", "  END_STRUCT;",
          "END_TYPE"}},
        {"Text20",
         "[ST]\r\nSTRING=STRING[20]\r\n",
         {},
         {"TYPE  ", "Text20:STRING[20];", "END_TYPE"}},
        // One variable and no named type: a STRUCT of one.
        {"Wrap", "", {{"V", dtBOOL}}, {"TYPE  ", "Wrap:", "  STRUCT", "   V : BOOL ;",
                                       "  END_STRUCT;", "END_TYPE"}},
        {"Empty", "", {}, {}},
        {"Forgot", "[ST]\r\nSTRUCTURE (TYPE)=Point\r\n", {}, {}},
    };
    for (const auto& c : cases) {
        TUnit unit(c.name, etTypeStructure, c.definitions);
        // The variables are added in the order of the table, which is the order of the fields in
        // the STRUCT.
        for (const auto& [name, type] : c.variables) unit.Add(name, ioLocalStatic, type);
        auto entry = unit.Entry();
        if (c.lines.empty()) {
            EXPECT_THROW(entry->TranslateStructures(), Exception) << c.name;
        } else {
            entry->TranslateStructures();
            // A type named under STRING in the definitions gives the short form
            // "Text20:STRING[20];" without STRUCT. Otherwise the variables become the fields, and
            // with neither of the two the structure is refused above.
            EXPECT_EQ(entry->Implementation->Lines(), c.lines) << c.name;
        }
    }
}

TEST(STProgramEntry, WrittenFunctionBlockReadsBack) {
    // The declarations of a PRAP function block with the body its writer
    // gives: the body reads back over the variables declared.
    TSTMember member(kFixture, kClasses);
    member.Add("FirstRun", ioLocalStatic, dtBOOL, "TRUE");
    member.Add("Limit", ioLocalStatic, dtINT, "5");
    auto entry = member.Entry(4);
    entry->TranslatePrAP(true);
    const TStringList& lines = *entry->Implementation;
    // IndexOf gives -1 for a line that is missing, so the declaration with its initial value has
    // to be there.
    EXPECT_NE(lines.IndexOf("FirstRun : BOOL := TRUE; (**)"), -1);
    EXPECT_NE(lines.IndexOf("Limit : INT := INT#5; (**)"), -1);
    // The variables are taken from the written text itself and not from the member's list, so that
    // declarations and body are checked against each other.
    EXPECT_NO_THROW(ReadBack(lines, *DeclaredVariables(lines)));
    // The extension is appended to the path given, which is otherwise kept.
    EXPECT_EQ(entry->FormatImplementationFileName("out/Plant"), "out/Plant.ST");
}

}  // namespace
