// The check of a formula and the call members of its calls, on a real
// project database: what the check finds, the FORMULAVARIABLES rows it
// writes, function bodies, the templates of the blocks a member may call,
// and the FB instance a call creates with its bindings, read back with
// isql.

#include "projectui/formula/formula_check.h"

#include "projectbuild/db_msr_list_fixture.h"
#include "insert_member_handler.h"
#include "projectdb/db_zelk_data.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using Texts = std::vector<std::string>;
using test::ListValues;

class FormulaCheckTest : public test::DBMsrListTest {
protected:
    void SetUp() override {
        DBMsrListTest::SetUp();
        Check.SetDataModule(&Data);
        Check.OnRebuildIdentifiers = [this] { Identify(); };
    }

    // The identifier list as the editor builds it: the member's variables,
    // then the parent's with the parent's name in front.
    void Identify() {
        Check.Identifiers.Clear();
        for (const auto& [member, prefix] :
             {std::pair{Check.FMemberKey, std::string()}, std::pair{Check.FParentKey, ParentName}}) {
            if (member < 1)
                continue;
            for (const TVariableRow& row : Data.Variables().GetVarData(member, ltNotSpecified)) {
                const std::string name = prefix + row.Name;
                Check.Identifiers.Add(
                    Format("%s==%s (%s / %s)==2", name, name, row.Usage, row.DataType),
                    row.VariablesKey);
            }
        }
    }

    // Edits the formula of a new calculation variable of the member.
    void EditCalculation(std::int32_t member, std::int32_t parent = -1) {
        const std::int32_t formula = Data.Formulas().InsertFormula({}, "");
        Var(member, "Calc", "BOOL", ioLocalTemp, ltVar, -1, "comment", fcArithmetic, formula);
        Edit(member, formula, parent);
    }
    void Edit(std::int32_t member, std::int32_t formula, std::int32_t parent = -1) {
        Check.FMemberKey = member;
        Check.FFormulaKey = formula;
        Check.FParentKey = parent;
        Check.FFormulaType = fcArithmetic;
    }
    // The text typed, stored as the editor stores it, and checked.
    bool Checked(const std::string& text) {
        Check.SetFormulaText(text);
        Data.Formulas().SetFormulaAsString(Check.FFormulaKey, Check.FormulaText());
        Check.FCanClose = true;
        Ui.ClearShown();
        return Check.CheckFormula();
    }
    // The operand rows of the formula: variable name and parameter number.
    Texts Operands() {
        Texts rows;
        for (const TFbRow& row :
             Rows("SELECT a.VARNAME || ' ' || fv.PARAMNBR FROM FORMULAVARIABLES fv "
                  "JOIN VARIABLES v ON v.SERIALNO = fv.VARIABLESKEY "
                  "JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY WHERE fv.FORMULAKEY = ? "
                  "ORDER BY fv.PARAMNBR",
                  {std::int64_t{Check.FFormulaKey}}))
            rows.push_back(row.at(0));
        return rows;
    }
    TFormulaCheck Check;
    std::string ParentName;
    // What the refusals say a calculation and the body of "Scale" take.
    const std::string CalculationTakes =
        "A calculation is a list of statements, each ended by \";\": assignments (x := a + b;), "
        "IF ... THEN ... END_IF;, FOR ... DO ... END_FOR; and calls of function block instances.";
    const std::string ScaleBodyTakes =
        "The body of the function \"Scale\" is a list of statements, each ended by \";\", that "
        "gives the function's result to its output variable \"Scale\", for example: "
        "Scale := In1 * 2;";
};

TEST_F(FormulaCheckTest, TheCheckClassifiesEveryTokenAndNumbersTheOperands) {
    Var(Member, "x", "INT");
    Var(Member, "a", "INT");
    Var(Member, "b", "INT");
    Var(Member, "arr", "BOOL", ioIn, ltPVar, 1);
    EditCalculation(Member);

    // A comment fills the text up to the limit.
    const auto padded = [](std::size_t length) {
        std::string text = "x := a; (* ";
        text += std::string(length - 2 - text.size() - 2, '-');
        return text + "*)";  // the editor's line break makes the rest
    };
    const std::string unknown =
        "An unknown string \"zz\" in formula found.\n\r\n\r"
        "HINTs:1. If the string belongs to a called instance or function:\n\r"
        "            Does that declaration not placed above the member \"Conveyor\" within the "
        "project tree?\n\r"
        "          2. Open the member dialog and replace for the called member the \"not "
        "specified\" data type by the correct one.";
    const std::string noEnd = "The formula does not end with \";\".\n\r" + CalculationTakes;
    struct Case {
        std::string Text;
        bool Passes;
        Texts Operands;
        Texts Boxes;
    };
    const Case cases[] = {
        {"", true, {}, {}},
        {padded(5000), true, {"x 1", "a 2"}, {}},
        {"x := (a + b) / 2;", true, {"x 1", "a 2", "b 3"}, {}},
        {"IF a > 0 THEN x := ABS(b); END_IF;", true, {"a 1", "x 2", "b 3"}, {}},
        {"x := a (* scale", false, {"x 1", "a 2"},
         {"The begin of comment \"(*\" found but no end \"*)\""}},
        {"x := a + zz;", false, {"x 1", "a 2"}, {unknown}},
        {"x := a + b", false, {"x 1", "a 2", "b 3"}, {noEnd}},
        // A string or an element of an array parameter passes, the walk
        // goes on.
        {"x := \"abc\"", false, {"x 1"}, {noEnd}},
        {"x := arr[1]; x := zz;", false, {"x 1", "x 2"}, {unknown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.substr(0, 40));
        EXPECT_EQ(Checked(c.Text), c.Passes);
        EXPECT_EQ(Operands(), c.Operands);
        Texts boxes;
        for (const TShownMessage& shown : Ui.Shown())
            boxes.push_back(shown.Text);
        EXPECT_EQ(boxes, c.Boxes);
    }
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].HelpContext, 271);
    EXPECT_EQ(Ui.Shown()[0].Buttons, (TMsgDlgButtons{mbOK, mbHelp}));

    // One character more fails before anything is read.
    Check.SetFormulaText(padded(5001));
    Ui.ClearShown();
    EXPECT_FALSE(Check.CheckFormula());
    EXPECT_FALSE(Check.FCanClose);
    EXPECT_EQ(Ui.LastText(), "The Formula needs 5001 characters. The limit amounts to 5000.\n\r"
                             "Please try to shorten or split it.");

    // Case-sensitive: every operand in other letter case stops the check.
    Check.FCaseSensitive = true;
    for (int time = 0; time < 2; ++time) {
        try {
            Checked("x := A;");
            FAIL() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Please correct immediately.");
        }
        EXPECT_EQ(Ui.LastText(), "There are differences in large and lower cases:\n\r"
                                 "Compare  \"a\"   with   \"A\".");
    }
    Check.FCaseSensitive = false;

    // What the user gets: the operand rows as stored.
    ASSERT_TRUE(Checked("x := a + b;"));
    const std::string output = Isql(Format(
        "SELECT a.VARNAME AS OPERAND, fv.PARAMNBR AS NUMBER FROM FORMULAVARIABLES fv "
        "JOIN VARIABLES v ON v.SERIALNO = fv.VARIABLESKEY "
        "JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY WHERE fv.FORMULAKEY = %d ORDER BY 2;",
        Check.FFormulaKey));
    EXPECT_EQ(ListValues(output, "OPERAND"), (Texts{"x", "a", "b"})) << output;
    EXPECT_EQ(ListValues(output, "NUMBER"), (Texts{"1", "2", "3"}));
}

TEST_F(FormulaCheckTest, AFunctionBodyNamesItsOutputAsTheFunctionIsNamed) {
    const std::int32_t resource = AddMember("Res", etResource);
    Var(resource, "Speed", "INT", ioIn);
    const std::int32_t scale = Function("Scale", resource);
    Var(scale, "Scale", "INT", ioOut);
    Var(scale, "In1", "INT", ioIn);
    Var(scale, "Tmp", "INT", ioLocalTemp);
    Edit(scale, BodyKey, resource);
    ParentName = "Res.";

    // The parent's variable is found by its whole name.
    EXPECT_TRUE(Checked("Scale := Res.Speed * In1;"));
    EXPECT_EQ(Operands(), (Texts{"Scale 1", "Speed 2", "In1 3"}));
    EXPECT_TRUE(Ui.Shown().empty());

    EXPECT_FALSE(Checked("scale := In1;"));
    EXPECT_EQ(Ui.LastText(), "The function name \"Scale\" and the output variable name are not "
                             "identical.\n\rLook for exactly spelling!");
    EXPECT_EQ(Ui.Shown().back().HelpContext, 193);

    EXPECT_FALSE(Checked("Tmp := In1;"));
    EXPECT_EQ(Ui.LastText(), "No FUNCTION NAME found in formula.\n\r"
                             "Look for exactly spelling!\n\r" + ScaleBodyTakes);
    // STEP 7 takes a function without its name as output.
    Globals().ProjectLanguage = Lng_S7_300;
    EXPECT_TRUE(Checked("Tmp := In1;"));
    EXPECT_TRUE(Ui.Shown().empty());
}

TEST_F(FormulaCheckTest, EachKindTakesItsFormulasAndARefusalSaysWhatItExpects) {
    Var(Member, "a", "INT", ioIn);
    Var(Member, "b", "INT", ioIn);
    Var(Member, "x", "INT", ioOut);
    Var(Member, "Start", "BOOL", ioIn);
    Var(Member, "Pump", "BOOL", ioOut);
    Var(Member, "Delay", "TON");
    Var(Member, "T_Delay", "TIME");
    const auto owner = [&](const char* name, TFormulaType kind) {
        const std::int32_t formula = Data.Formulas().InsertFormula({}, "");
        Var(Member, name, "BOOL", ioLocalTemp, ltVar, -1, "comment", kind, formula);
        return formula;
    };
    const std::int32_t compare = owner("Cmp", fcCompare);
    const std::int32_t multiple = owner("Calc", fcArithmetic);
    const std::int32_t single = owner("Once", fcSingleArithmetic);
    const std::int32_t scale = Function("Scale");
    Var(scale, "In1", "INT", ioIn);
    const std::int32_t body = BodyKey;
    // A foreign block type's body belongs to its flag as a function's does.
    const std::int32_t valve = AddMember("Valve", etTypeForeignFB);
    const std::int32_t valveBody = Data.Formulas().InsertFormula({}, "");
    Var(valve, "DummyFlag", "BOOL", ioLocalTemp, ltVar, -1, "ForeignFB Function Flag",
        fcSingleArithmetic, valveBody);
    Var(valve, "Open", "BOOL", ioIn);
    Var(valve, "Coil", "BOOL", ioOut);

    const std::string comparisonTakes =
        "A comparison is one condition that is TRUE or FALSE, ended by \";\", for example: "
        "Level > 10 AND NOT Stop;";
    const std::string noOutput =
        "The function \"Scale\" has no output variable \"Scale\".\n\r"
        "A function gives its result through an output variable named like the function: add "
        "\"Scale\" with the usage \"Output\" and the function's data type (member dialog, or "
        "\">>>\" here), then write Scale := <value>;";
    struct Case {
        std::int32_t Member;
        std::int32_t Formula;
        TFormulaType Kind;
        std::string Text;
        std::string Box;  // none: accepted
    };
    const Case cases[] = {
        // A comparison: one condition.
        {Member, compare, fcCompare, "a > b AND NOT Start;", ""},
        {Member, compare, fcCompare, "Pump := Start;",
         "The operator \":=\" is not allowed\n\rin a comparison expression. Please press "
         "CTRL + J.\n\r" + comparisonTakes},
        {Member, compare, fcCompare, "a > zz;",
         "An unknown string \"zz\" in formula found.\n\r" + comparisonTakes},
        {Member, compare, fcCompare, "a > b",
         "The formula does not end with \";\".\n\r" + comparisonTakes},
        // Both calculations: statements, among them calls of a timer.
        {Member, multiple, fcArithmetic, "Pump := Start AND NOT Pump;", ""},
        {Member, multiple, fcArithmetic, "IF a > b THEN x := a - b; ELSE x := 0; END_IF;", ""},
        {Member, single, fcSingleArithmetic, "Delay(IN := Start, PT := T_Delay); Pump := Delay.Q;",
         ""},
        {Member, single, fcSingleArithmetic, "FOR x := 1 TO 10 DO Pump := NOT Pump; END_FOR;", ""},
        {Member, multiple, fcArithmetic, "a > b;",
         "The formula is not accepted: \":=\" expected after \"a\" (an assignment: variable "
         ":= value;), found \">\".\n\r" + CalculationTakes},
        {Member, single, fcSingleArithmetic, "IF a > b x := 1; END_IF;",
         "The formula is not accepted: In \"IF\" statement now \"THEN\" expected, found "
         "\"x\".\n\r" + CalculationTakes},
        // The body of a function gives its result to the output variable
        // named like it; the flag that holds the body is none of its
        // variables.
        {scale, body, fcArithmetic, "Scale := In1 * 2;", noOutput},
        {scale, body, fcArithmetic, "DummyFlag := TRUE;",
         "\"DummyFlag\" is the flag that holds the body of \"Scale\"; it is no variable of the "
         "formula.\n\r" + ScaleBodyTakes},
        {valve, valveBody, fcArithmetic, "Coil := Open;", ""},
        {valve, valveBody, fcArithmetic, "DummyFlag := Open;",
         "\"DummyFlag\" is the flag that holds the body of \"Valve\"; it is no variable of the "
         "formula.\n\rThe body of the function block \"Valve\" is a list of statements, each "
         "ended by \";\", for example: Out1 := In1 AND NOT In2;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Edit(c.Member, c.Formula);
        Check.FFormulaType = c.Kind;
        EXPECT_EQ(Checked(c.Text), c.Box.empty());
        EXPECT_EQ(Ui.Shown().empty() ? "" : Ui.LastText(), c.Box);
        EXPECT_EQ(Ui.LastText().find("Internal"), std::string::npos);
        // A refused text is not left behind: the member's other formulas
        // are parsed with each check.
        if (!c.Box.empty() && c.Member == Member)
            EXPECT_TRUE(Checked(c.Kind == fcCompare ? "a > b;" : "x := a;")) << Ui.LastText();
    }

    // With its output variable the function's body is taken.
    Var(scale, "Scale", "INT", ioOut);
    Edit(scale, body);
    EXPECT_TRUE(Checked("IF In1 > 0 THEN Scale := In1 * 2; ELSE Scale := 0; END_IF;"))
        << Ui.LastText();

    // A variable of the parent that the member's statements do not know
    // cannot begin a statement.
    const std::int32_t resource = AddMember("Res", etResource);
    Var(resource, "Speed", "INT", ioIn);
    ParentName = "Res.";
    Edit(Member, multiple, resource);
    EXPECT_FALSE(Checked("Res.Speed := 1;"));
    EXPECT_EQ(Ui.LastText(), "The formula is not accepted: \"Res.Speed\" is no variable of this "
                             "formula, no function block instance and no RETURN: a statement "
                             "cannot begin with it.\n\r" + CalculationTakes);

    // A formula of the member that the statement model refuses (written
    // past the editor) is named when another formula is checked.
    Data.Formulas().SetFormulaAsString(multiple, "x := a +;");
    Edit(Member, compare);
    Check.FFormulaType = fcCompare;
    EXPECT_FALSE(Checked("a > b;"));
    EXPECT_EQ(Ui.LastText(),
              "Another formula of the member \"Conveyor\" is not accepted: a constant, variable "
              "or function expected, found \";\".\n\rIts statement: IF Calc THEN x := a +; "
              "END_IF;\n\rCorrect that formula first.");
}

// The call members the main window's handler makes: found below the
// calling member, or created there with the type found by name.
class CalledBlocksTest : public FormulaCheckTest {
protected:
    void SetUp() override {
        FormulaCheckTest::SetUp();
        Check.OnInsertMember = Members.Handler();
    }

    std::int32_t Positioned(const std::string& name, TMemberType type, std::int32_t position) {
        return Data.Members().InsertInMember(name, "", type, static_cast<std::int32_t>(Resource), position,
                                   1, 0, 0);
    }

    // The call members below the member with their bindings, as isql reads
    // them.
    std::string CallMembers(std::int32_t member) {
        return Isql(Format(
            "SELECT m.MEMBER AS CALLED, m.MEMBERTYPE AS KIND, m.DESCRIPTION AS TEXT, "
            "t.MEMBER AS TYPENAME FROM MEMBER m JOIN MEMBER t ON t.SERIALNO = m.TYPEKEY "
            "WHERE m.PARENTKEY = %d ORDER BY 1;"
            "SELECT fa.VARNAME || '-' || aa.VARNAME AS BINDING, s.MEMBER AS SOURCE "
            "FROM INSTANCES i JOIN MEMBER m ON m.SERIALNO = i.MEMBERKEY "
            "JOIN MEMBER s ON s.SERIALNO = i.ACTUALSOURCEKEY "
            "JOIN VARIABLES fv ON fv.SERIALNO = i.FORMALVARKEY "
            "JOIN ACCESS fa ON fa.SERIALNO = fv.ACCESSKEY "
            "JOIN VARIABLES av ON av.SERIALNO = i.ACTUALVARKEY "
            "JOIN ACCESS aa ON aa.SERIALNO = av.ACCESSKEY WHERE m.PARENTKEY = %d ORDER BY 1;",
            member, member));
    }

    test::TInsertMemberHandler Members{Data};
};

TEST_F(CalledBlocksTest, ACallCreatesItsInstanceWithBindingsAndComesBackAfterReloading) {
    const std::int32_t fb10 = Positioned("FB10", etTypePrapFB, 5);
    Var(fb10, "IN1", "INT", ioIn);
    Var(fb10, "OUT1", "INT", ioOut);
    const std::int32_t mixer = Positioned("Mixer", etTypePrapFB, 10);
    Var(mixer, "fb1", "FB10", ioLocalStatic, ltVar, -1, "dosing block");
    Var(mixer, "a", "INT");
    Var(mixer, "b", "INT");
    EditCalculation(mixer);

    // The call's formal names are expected after it.
    const std::string call = "fb1(IN1:=a, OUT1=>b);";
    ASSERT_TRUE(Checked(call)) << Ui.LastText();
    EXPECT_EQ(Operands(), (Texts{"fb1 1", "a 2", "b 3"}));
    EXPECT_FALSE(Checked("fb1(IN1:=a, IN1:=b);"));
    EXPECT_EQ(Ui.LastText(), "An unknown string \"IN1\" in formula found.");

    Check.SetFormulaText(call);
    Check.InsertCalledMembers(mixer);
    const std::string created = CallMembers(mixer);
    EXPECT_EQ(ListValues(created, "CALLED"), (Texts{"fb1"})) << created;
    EXPECT_EQ(ListValues(created, "KIND"), (Texts{"FB Instance"}));
    EXPECT_EQ(ListValues(created, "TEXT"), (Texts{"dosing block"}));
    EXPECT_EQ(ListValues(created, "TYPENAME"), (Texts{"FB10"}));
    EXPECT_EQ(ListValues(created, "BINDING"), (Texts{"IN1-a", "OUT1-b"}));
    EXPECT_EQ(ListValues(created, "SOURCE"), (Texts{"FB10", "FB10"}));

    // Loading the stored formula removes its call members; closing makes
    // them again.
    Edit(mixer, Check.FFormulaKey);
    Check.DeleteCalledMembers();
    EXPECT_EQ(Members.Refreshes, 1);
    EXPECT_TRUE(Data.Members().GetMemberByParentIndex(mixer).empty());
    Check.InsertCalledMembers(mixer);
    EXPECT_EQ(CallMembers(mixer), created);

    // A call in a comment is none; a second creation finds the member.
    Check.DeleteCalledMembers();
    Check.SetFormulaText("(* fb1(IN1:=a); *) a := b;");
    Check.InsertCalledMembers(mixer);
    EXPECT_EQ(Data.Members().GetMemberByParentIndex(mixer).size(), 0u);
    Lines.clear();
    Check.SetFormulaText(call);
    Check.InsertCalledMembers(mixer);
    Check.InsertCalledMembers(mixer);
    EXPECT_EQ(Lines, (std::vector<test::TMessageLine>{
                         {flInfo, "The Instance(s) already inserted under the FB Mixer"}}));

    // A binding whose formal parameter is not there is left out and told.
    Check.DeleteCalledMembers();
    Lines.clear();
    Check.SetFormulaText("fb1(IN9:=a, OUT1=>b);");
    Check.InsertCalledMembers(mixer);
    EXPECT_EQ(Lines, (std::vector<test::TMessageLine>{
                         {flWarning, "[Warning] \"IN9:=a\" of the call \"fb1\" is not bound: the "
                                     "called member has no parameter \"IN9\"."}}));
    EXPECT_EQ(ListValues(CallMembers(mixer), "BINDING"), (Texts{"OUT1-b"}));

    // Without a handler nothing is made.
    Check.DeleteCalledMembers();
    Check.OnInsertMember = nullptr;
    Ui.ClearShown();
    Check.InsertCalledMembers(mixer);
    EXPECT_EQ(Ui.LastText(), "Function Block \"fb1\" not inserted");
    EXPECT_EQ(Data.Members().GetMemberByParentIndex(mixer).size(), 0u);
}

TEST_F(CalledBlocksTest, TheBlocksAboveTheMemberInItsResourceAreItsTemplates) {
    const std::int32_t fb10 = Positioned("FB10", etTypePrapFB, 5);
    Var(fb10, "IN1", "INT", ioIn);
    Var(fb10, "OUT1", "INT", ioOut);
    Var(fb10, "Count", "INT", ioLocalStatic);
    const std::int32_t limit = Function("Limit");
    Data.Members().UpdateProject(limit, 1, 6, 0);
    Var(limit, "In", "REAL", ioIn);
    Var(limit, "Limit", "REAL", ioOut);
    Positioned("SFC46", etTypeSystemFB, 7);
    const std::int32_t mixer = Positioned("Mixer", etTypePrapFB, 10);
    Positioned("Below", etTypePrapFB, 11);
    // A block of another resource is none of the member's.
    const std::int32_t other = static_cast<std::int32_t>(NewResource("Other"));
    Connect();
    Data.Members().InsertInMember("Elsewhere", "", etTypePrapFB, other, 1, 1, 0, 0);

    std::int32_t vertical = 0;
    std::int32_t horizontal = 0;
    const std::vector<TInsertableBlock> blocks =
        Check.SearchInsertableFB_FC(mixer, vertical, horizontal);
    EXPECT_EQ(vertical, 10);
    EXPECT_EQ(horizontal, 1);
    // The fixture's member stands first, without parameters.
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0], (TInsertableBlock{etTypePrapFB, Member, "Conveyor"}));
    EXPECT_EQ(blocks[1], (TInsertableBlock{etTypePrapFB, fb10, "FB10"}));
    EXPECT_EQ(blocks[2], (TInsertableBlock{etFunction, limit, "Limit"}));
    EXPECT_EQ(blocks[3].Name, "SFC46");

    TStringList templates;
    std::int32_t number = 40;
    Check.FMemberKey = mixer;
    Check.AddInsertableTemplates(templates, number);
    EXPECT_EQ(templates.Lines(),
              (Texts{"41==Prap FB (Type)  FB10(IN1:= ,OUT1=> )==FB10(IN1:= ,OUT1=> )|",
                     "42==Function (FC)  Limit(In:= )==Limit(In:= )|",
                     "42==System FB (Type)  SFC46( )==SFC46( )|"}));
    EXPECT_EQ(number, 42);

    // Under STEP 7 a system block's outputs are assigned when the type of
    // the first call below the member carries a system number.
    const std::int32_t sfc20 = Positioned("SFC20", etTypeSystemFB, 8);
    Var(sfc20, "SRCBLK", "ANY", ioIn);
    Var(sfc20, "RET_VAL", "INT", ioOut);
    Var(sfc20, "SFC20", "INT", ioOut);
    Globals().ProjectLanguage = Lng_S7_300;
    const auto sfc20Template = [&] {
        TStringList lines;
        std::int32_t last = 0;
        Check.AddInsertableTemplates(lines, last);
        return lines.Lines().back();
    };
    EXPECT_EQ(sfc20Template(), "3==System FB (Type)  SFC20(SRCBLK:= )==SFC20(SRCBLK:= )|");
    Data.Members().InsertInMember("Copy", "", etCallFunction, static_cast<std::int32_t>(Resource), 0, 0,
                        mixer, sfc20);
    EXPECT_TRUE(Data.MemberTexts().SetLanguageFile(sfc20, TStringList{"[S7]", "SFCNumber=20"}));
    EXPECT_EQ(sfc20Template(),
              "3==System FB (Type)  SFC20(SRCBLK:= ,RET_VAL:= )==SFC20(SRCBLK:= ,RET_VAL:= )|");
    Globals().ProjectLanguage = Lng_Structured_Text;
    EXPECT_EQ(sfc20Template(),
              "3==System FB (Type)  SFC20(SRCBLK:= ,RET_VAL=> ,SFC20=> )=="
              "SFC20(SRCBLK:= ,RET_VAL=> ,SFC20=> )|");

    // Nothing stands above the first member.
    templates.Clear();
    Check.FMemberKey = Member;
    Check.AddInsertableTemplates(templates, number);
    EXPECT_EQ(templates.Lines(), (Texts{"Nothing found above of \"Conveyor\".",
                                        "Tip: IF there really are one or more,",
                                        "Insert a Task new and drag it after the resource."}));
}

}  // namespace
}  // namespace zelk
