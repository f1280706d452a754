// The variable grid without its widget: the address prefixes by language,
// the bit positions, the values by storage type and the executed-variables
// text, the grid of the resource's variable list, the coupling marks of
// Value2AllVars, the formal/actual look-ups when the list grows, and the
// error lines in place of conversion errors.

#include "online/var_grid.h"

#include "runtimelink/online_fixture.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

using namespace fixtures;

// The project language for a test.
class TLanguageScope {
public:
    // FSaved is filled in the initialiser list, before the body overwrites the language, so it
    // holds the value from before the scope.
    explicit TLanguageScope(TLanguage language) : FSaved(Globals().ProjectLanguage) {
        Globals().ProjectLanguage = language;
    }
    // The project language belongs to the whole process. Without this restore, tests that run
    // later in the same process would start with the language of the last case.
    ~TLanguageScope() { Globals().ProjectLanguage = FSaved; }

private:
    TLanguage FSaved;
};

// Only storage, type and address vary between the cases. The type's name is looked up in
// strDataType by the enum value, so name and type cannot disagree.
TMsr Variable(TStorageType storage, TDataType type, const std::string& address) {
    return TMsr("v", address, "", "", "", type, strDataType[type], storage, 1, etNotSpecified, -1,
                ltVar);
}

// An instance without provider, its variables added one by one.
std::unique_ptr<TInstance> Instance(const std::string& name, TMemberType memberType,
                                    TContainerType container = cntFBInstance) {
    // The caller owns the instance, while a grid gets only a raw pointer through SetInstance, so
    // the instance has to live as long as the grid reads from it.
    return std::make_unique<TInstance>(name, container, 10, 100, TStringList(),
                                       TStringList{"variables count: 0"}, memberType);
}

// The row whose name cell holds the text.
std::int32_t RowOf(const TVarGrid& grid, const std::string& name) {
    // Row 0 holds the titles, so the search starts at 1. The match is exact and the first hit
    // wins.
    for (std::int32_t row = 1; row < grid.RowCount(); ++row)
        if (grid.Cell(TVarGrid::ColName, row).Text == name) return row;
    // ADD_FAILURE does not stop the test. The 0 returned next sends the caller to the title row,
    // so a comparison that follows may fail as well; this message names the real cause.
    ADD_FAILURE() << "no row " << name;
    return 0;
}

// Collects the error lines of a grid in the order they come. Bind stores a lambda that captures
// this, so the collector must stay at its address and outlive each message the grid sends.
struct TErrors {
    void Bind(TVarGrid& grid) {
        grid.OnMessages = [this](TProjectMsgFlags kind, const std::string& text) {
            // Checked inside the callback, so a bound grid that reports with any other flag fails
            // the test even if the text is right.
            EXPECT_EQ(kind, flError);
            Lines.push_back(text);
        };
    }
    std::vector<std::string> Lines;
};

// The prefix is built from area and size: S7 shows E, A and M, Structured Text %I, %Q and %M, and
// C none. A BOOL adds no size letter, BYTE adds B, INT W and REAL D, so a REAL output at 8 reads
// %QD8. A string at an input address gives an empty text, an ioIn variable keeps its text
// unchanged, and a local static shows nothing.
TEST(VarGridTest, AddressPrefixesByLanguageAndDataType) {
    const struct {
        TLanguage Language;
        TStorageType Storage;
        TDataType Type;
        const char* Address;
        const char* Shown;
    } cases[] = {
        {Lng_S7_300, ioAddrIn, dtBOOL, "0.3", "E0.3"},
        {Lng_Structured_Text, ioAddrIn, dtBOOL, "0.3", "%I0.3"},
        {Lng_ST_Phoenix, ioAddrIn, dtBOOL, "0.3", "%I0.3"},
        {Lng_C, ioAddrIn, dtBOOL, "0.3", "0.3"},
        {Lng_S7_400, ioAddrMem, dtINT, "4", "MW4"},
        {Lng_Structured_Text, ioAddrMem, dtINT, "4", "%MW4"},
        {Lng_S7_300, ioAddrOut, dtBYTE, "2", "AB2"},
        {Lng_Structured_Text, ioAddrOut, dtREAL, "8", "%QD8"},
        {Lng_S7_300, ioAddrIn, dtString, "8", ""},
        {Lng_S7_300, ioIn, dtBOOL, "I1.0", "I1.0"},
        {Lng_S7_300, ioLocalStatic, dtBOOL, "M1.0", ""},
    };
    for (const auto& c : cases) {
        // GridAddressText gets only the variable and takes the language from the globals. The
        // scope ends with each pass, so no case sees the language of the one before.
        const TLanguageScope language(c.Language);
        EXPECT_EQ(GridAddressText(Variable(c.Storage, c.Type, c.Address)), c.Shown)
            << strLanguage[c.Language] << " " << c.Address;
    }
}

TEST(VarGridTest, TitlesRowHeightAndBitPositions) {
    TVarGrid grid(-11, 8);
    EXPECT_EQ(grid.DefaultRowHeight(), 15);
    EXPECT_EQ(grid.FirstColWidth(), 80);
    EXPECT_EQ(grid.ColCount(), 5);
    const std::vector<std::string> titles = {"Name", "Address", "Value", "DataType", "Usage"};
    for (int col = 0; col < 5; ++col) EXPECT_EQ(grid.Cell(col, 0).Text, titles[col]);

    auto instance = Instance("FI", etTypePrapFB);
    instance->AddMsr("x", "", "", "", "", ioIn, dtBOOL, "BOOL", 1, etNotSpecified);
    // Bit 13 is chosen because both notations differ clearly: as a plain number it is 13, as byte
    // and bit it is 1.5, since 13 = 1 * 8 + 5.
    instance->GetOnlineVariable(0)->SetBufferStartBit(13);
    instance->GetOnlineVariable(0)->SetHWStartBit(13);
    // The extended view adds the two start bit columns to the five normal ones.
    grid.SetExtendedDataView(true);
    EXPECT_EQ(grid.ColCount(), 7);
    EXPECT_TRUE(grid.LeftAligned(TVarGrid::ColBufferStartBit));
    EXPECT_FALSE(grid.LeftAligned(TVarGrid::ColValue));
    grid.SetInstance(instance.get());
    EXPECT_EQ(grid.Cell(TVarGrid::ColHWStartBit, 0).Text, "HWStartBit");
    EXPECT_EQ(grid.Cell(TVarGrid::ColBufferStartBit, 0).Text, "BufferStartBit");
    EXPECT_EQ(grid.Cell(TVarGrid::ColName, 0).Text, "Formal Variable");
    EXPECT_EQ(grid.Cell(TVarGrid::ColAddress, 0).Text, "Actual Variable");
    EXPECT_EQ(grid.Cell(TVarGrid::ColBufferStartBit, 1).Text, "13");
    // The notation changes for the instance already shown; SetInstance need not be called again.
    grid.SetAsByteDoBit(true);
    EXPECT_EQ(grid.Cell(TVarGrid::ColBufferStartBit, 1).Text, "1.5");
    EXPECT_EQ(grid.Cell(TVarGrid::ColHWStartBit, 1).Text, "1.5");
    EXPECT_EQ(grid.Cell(TVarGrid::ColUsage, 1).Text, strStorageType[ioIn]);
    EXPECT_EQ(grid.Cell(TVarGrid::ColDataType, 1).Text, "BOOL");

    // The titles depend on the kind of instance. A function block has formal variables bound to
    // actual ones, while a program's variables are themselves the actual ones and the second
    // column holds their address.
    auto program = Instance("PI", etTypeProgram, cntProgInstance);
    program->AddMsr("y", "", "", "", "", ioLocalStatic, dtINT, "INT", 1, etNotSpecified);
    grid.SetInstance(program.get());
    EXPECT_EQ(grid.Cell(TVarGrid::ColName, 0).Text, "Actual Variable");
    EXPECT_EQ(grid.Cell(TVarGrid::ColAddress, 0).Text, "Address");
}

TEST(VarGridTest, ExecutedVariablesOperationsTemporariesAndConstants) {
    auto instance = Instance("FI", etTypePrapFB);
    // Number 1 is also a digit of 12 and 31 in the executed-variables text below. OpA must stay
    // False, so numbers have to match whole, between commas, and not as part of a longer number.
    instance->AddMsrPVarOpVar("OpA", "", "", "", "", ioLocalStatic, ltOVar, 1, 1);
    instance->AddMsrPVarOpVar("OpB", "", "", "", "", ioLocalStatic, ltOVar, 12, 12);
    instance->AddMsr("Operation 007", "", "", "", "", ioLocalStatic, dtBOOL, "BOOL", 40,
                     etNotSpecified);
    instance->AddMsr("Operation 008", "", "", "", "", ioLocalStatic, dtBOOL, "BOOL", 41,
                     etNotSpecified);
    // The two constants differ in type on purpose: the enum constant leaves its value cell empty
    // although it carries Red, while the INT constant shows its 17.
    instance->AddMsr("Colour", "", "Red", "", "", ioConstant, dtEnum, "TColour", 50,
                     etNotSpecified);
    instance->AddMsr("Limit", "", "17", "", "", ioConstant, dtINT, "INT", 51, etNotSpecified);
    instance->AddMsr("scratch", "", "", "", "", ioLocalTemp, dtINT, "INT", 60, etNotSpecified);
    // The operation variables follow this number and not the executed-variables text: 7 matches
    // the digits 007, so that row is True and 008 is False.
    instance->ActiveOperation = 7;
    TVarGrid grid;
    grid.SetInstance(instance.get());
    grid.UpdateValues(",12,31,", nullptr);
    const auto value = [&](const char* name) {
        return grid.Cell(TVarGrid::ColValue, RowOf(grid, name)).Text;
    };
    EXPECT_EQ(value("OpA"), "False");
    EXPECT_EQ(value("OpB"), "True");
    EXPECT_EQ(value("Operation 007"), "True");
    EXPECT_EQ(value("Operation 008"), "False");
    EXPECT_EQ(value("Colour"), "");
    EXPECT_EQ(value("Limit"), "17");
    EXPECT_EQ(value("scratch"), "VAR_TEMP");
    EXPECT_EQ(grid.Cell(TVarGrid::ColValue, RowOf(grid, "OpB")).Color, ccGreen);
    EXPECT_EQ(grid.Cell(TVarGrid::ColValue, RowOf(grid, "OpA")).Color, ccBlue);
}

TEST(VarGridTest, AnOperationNameWithoutThreeDigitsLeavesTheCellWithOneErrorLine) {
    auto instance = Instance("FI", etTypeForeignFB);
    instance->AddMsr("Operation 7", "", "", "", "", ioLocalStatic, dtBOOL, "BOOL", 40,
                     etNotSpecified);
    // Three characters, but not three digits: a length check alone would let this name through.
    instance->AddMsr("Operation 0x7", "", "", "", "", ioLocalStatic, dtBOOL, "BOOL", 41,
                     etNotSpecified);
    TVarGrid grid;
    TErrors errors;
    errors.Bind(grid);
    grid.SetInstance(instance.get());
    // A marker text, so that a cell left alone can be told from one that was cleared or set to
    // False.
    grid.SetVarValue(1, "kept");
    grid.UpdateValues("", nullptr);
    EXPECT_EQ(grid.Cell(TVarGrid::ColValue, 1).Text, "kept");
    // One line for each of the two bad names; the first does not keep the second from being looked
    // at.
    EXPECT_EQ(errors.Lines.size(), 2u);
    EXPECT_EQ(errors.Lines[0], "The operation variable \"Operation 7\" names no operation number.");
}

TEST(VarGridTest, ValueColoursStayUntilTheOtherColourIsSet) {
    TVarGrid grid;
    auto instance = Instance("FI", etTypeForeignFB);
    instance->AddMsr("x", "", "", "", "", ioIn, dtBOOL, "BOOL", 1, etNotSpecified);
    grid.SetInstance(instance.get());
    grid.SetVarValue(1, "True");
    grid.SetAddrName(1, "P.a");
    EXPECT_EQ(grid.Cell(TVarGrid::ColAddress, 1).Color, ccGreen);
    // 17 is neither True nor False, so it changes the text but leaves the green of the earlier
    // True.
    grid.SetVarValue(1, "17");
    EXPECT_EQ(grid.Cell(TVarGrid::ColValue, 1).Color, ccGreen);
    grid.SetVarValue(1, "False");
    EXPECT_EQ(grid.Cell(TVarGrid::ColValue, 1).Color, ccBlue);
    // The column comes before the row in the arguments. With false as the first argument the click
    // is ignored and ClickedRow keeps its -1.
    grid.StringGrid1MouseDown(false, 2, 1);
    EXPECT_EQ(grid.ClickedRow, -1);
    grid.StringGrid1MouseDown(true, 2, 1);
    EXPECT_EQ(grid.ClickedCol, 2);
    EXPECT_EQ(grid.ClickedRow, 1);
}

TEST(VarGridTest, Value2AllVarsMarksCouplings) {
    // The object is handed to nobody: while it exists it catches the message boxes, so the test
    // can read their texts.
    TScriptedUserInteraction ui;
    TVarGrid grid;
    // The list holds pairs: a formal name on the even line and "actual,value" on the odd line
    // after it. P.lamp occurs in three pairs and P.horn in one, so only P.lamp can be coupled.
    TStringList list{"FA.q", "P.lamp,False", "FB.q", "P.lamp,False", "FC.q", "P.lamp,False",
                     "FD.q", "P.horn,False"};
    EXPECT_EQ(grid.Value2AllVars("P.lamp", list, etTypePrapFB, ioOut, "True"), "CCTRUE");
    EXPECT_EQ(grid.Value2AllVars("P.horn", list, etTypePrapFB, ioOut, "True"), "True");
    EXPECT_EQ(list, (TStringList{"FA.q", "P.lamp,CCTRUE", "FB.q", "P.lamp,CCTRUE", "FC.q",
                                 "P.lamp,CCTRUE", "FD.q", "P.horn,True"}));
    // A coupled line keeps the mark whatever is written.
    EXPECT_EQ(grid.Value2AllVars("P.lamp", list, etTypePrapFB, ioIn, "False"), "CCFALSE");
    EXPECT_EQ(list[1], "P.lamp,CCFALSE");
    EXPECT_TRUE(ui.Shown().empty());
    // The mark is for Value2AllVars to add. A caller that passes a value already marked gets the
    // internal error box.
    grid.Value2AllVars("P.horn", list, etTypePrapFB, ioIn, "CCTRUE");
    EXPECT_EQ(ui.LastText(), "Interner Fehler: Hier ist \"CC\" im Value, das darf nicht sein!");
}

TEST(VarGridTest, TwoLinesOfBlocksOfTheSameTypeAreCoupled) {
    TOnlFixture fx;
    TOnlSpec spec;
    spec.Blocks.push_back(
        {200, "F", VarText({Var(ioIn, "BOOL", "x", 1)}), {{"FA", 10}, {"FB", 10}}});
    auto resource = CreateResource<TTestResource>(fx.Write(spec));
    TStringList list{"FA.x", "Res.go,False", "FB.x", "Res.go,False"};
    TVarGrid grid;
    // The list names only FA and FB; the resource is what tells the grid that both are instances
    // of the same block.
    grid.Resource = resource.get();
    EXPECT_EQ(grid.Value2AllVars("Res.go", list, etTypePrapFB, ioOut, "True"), "CCTRUE");
    // Lines of the frame's own instance do not count.
    list = TStringList{"FA.x", "Res.go,False", "FB.x", "Res.go,False"};
    auto own = Instance("FA", etTypePrapFB);
    grid.SetInstance(own.get());
    EXPECT_EQ(grid.Value2AllVars("Res.go", list, etTypePrapFB, ioOut, "True"), "CCTRUE");
    // Value2AllVars writes its marks into the list and a marked line stays marked, so each call
    // needs a fresh list. Otherwise the plain True expected for a program could not come out.
    list = TStringList{"FA.x", "Res.go,False", "FB.x", "Res.go,False"};
    EXPECT_EQ(grid.Value2AllVars("Res.go", list, etTypeProgram, ioOut, "True"), "True");
}

TEST(VarGridTest, ACoupledInputOfADebuggedBlockShowsItsValue) {
    TScriptedUserInteraction ui;
    auto instance = Instance("FI", etTypePrapFB);
    instance->AddMsr("x", "", "", "", "", ioIn, dtBOOL, "BOOL", 1, etNotSpecified);
    instance->MultiDebug = true;
    TVarGrid grid;
    grid.SetInstance(instance.get());
    // The key is the instance name, a dot and the variable name. The cell shows True without the
    // mark, while the list line keeps CCTRUE for the other readers of the list.
    TStringList list{"FI.x", "PI.start,CCTRUE"};
    grid.UpdateValues("", &list);
    EXPECT_EQ(grid.Cell(TVarGrid::ColValue, 1).Text, "True");
    EXPECT_EQ(grid.Cell(TVarGrid::ColAddress, 1).Text, "PI.start");
    EXPECT_EQ(list[1], "PI.start,CCTRUE");
    EXPECT_TRUE(ui.Shown().empty());
}

TEST(VarGridTest, TheFormalActualIndexFollowsTheList) {
    TFormalActualIndex index;
    TStringList list{"FA.x", "P.a,True"};
    EXPECT_EQ(index.KeyLine(list, "FA.x"), 0);
    // Keys are found whatever their case.
    EXPECT_EQ(index.KeyLine(list, "fa.X"), 0);
    EXPECT_EQ(index.KeyLine(list, "FB.x"), -1);
    // The list grows after the index has already answered from it, and FB.x was just reported
    // missing. The next look-up has to notice the new lines and not repeat the old -1.
    list.Add("FB.x");
    list.Add("P.a,False");
    EXPECT_EQ(index.KeyLine(list, "FB.x"), 2);
    EXPECT_EQ(index.ActualLines(list, "P.a"), (std::vector<int>{1, 3}));
    // A different list through the same index: keys of the earlier list must be gone, or FA.x
    // would point to a line of the wrong list.
    TStringList other{"FC.x", "P.b,True"};
    EXPECT_EQ(index.KeyLine(other, "FC.x"), 0);
    EXPECT_EQ(index.KeyLine(other, "FA.x"), -1);
}

TEST(VarGridTest, WithoutInstanceTheResourceVariablesShowRestValuesAndAddresses) {
    TOnlFixture fx;
    TOnlSpec spec;
    spec.Language = Lng_Cpp;
    spec.ResourceVariables = VarText({Var(ioAddrIn, "BOOL", "go", 1, "", "I0.0"),
                                      Var(ioAddrOut, "INT", "level", 2, "", "QW2"),
                                      Var(ioLocalStatic, "REAL", "rate", 3)});
    auto resource = CreateResource<TTestResource>(fx.Write(spec));
    TVarGrid grid;
    grid.Resource = resource.get();
    grid.SetInstance(nullptr);
    EXPECT_EQ(grid.Cell(TVarGrid::ColName, 0).Text, "Actual Variable");
    // The title row plus three variables.
    EXPECT_EQ(grid.RowCount(), 4);
    const std::vector<std::vector<std::string>> rows = {
        {"go", "I0.0", "False", "BOOL", strStorageType[ioAddrIn]},
        {"level", "QW2", "0", "INT", strStorageType[ioAddrOut]},
        {"rate", "", "0.0", "REAL", strStorageType[ioLocalStatic]},
    };
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(grid.Cell(col, static_cast<std::int32_t>(r) + 1).Text, rows[r][col])
                << r << "," << col;

    // The list given as formal/actual lines, "~", the variable list and the
    // resource's name; a line with fewer than four fields is one error line.
    TErrors errors;
    errors.Bind(grid);
    // Lines before "~" are formal/actual pairs, and the variable list follows with its count. Row
    // 1 finds Res.go among the pairs and shows True without the mark; rate has no pair and falls
    // back to 0.0.
    TStringList list{"FI.x", "Res.go,CCTRUE", "~", "variables count: 3"};
    list.Add(Var(ioAddrIn, "BOOL", "go", 1, "", "I0.0"));
    // Only two fields, but it still takes the place of the second variable, so the line after it
    // belongs to row 3 and not to row 2.
    list.Add("AddrOut,INT");
    list.Add(Var(ioLocalStatic, "REAL", "rate", 3));
    list.Add("Res");
    // Replaces the rest value 0, so the check below proves that the bad line left row 2 untouched.
    grid.SetVarValue(2, "kept");
    grid.UpdateValues("", &list);
    EXPECT_EQ(grid.Cell(TVarGrid::ColValue, 1).Text, "True");
    EXPECT_EQ(grid.Cell(TVarGrid::ColValue, 2).Text, "kept");
    EXPECT_EQ(grid.Cell(TVarGrid::ColValue, 3).Text, "0.0");
    ASSERT_EQ(errors.Lines.size(), 1u);
    EXPECT_NE(errors.Lines[0].find("fewer than four fields"), std::string::npos);
}

}  // namespace
}  // namespace zelk
