// The formula editor's logic on a real project database: its completion
// lists, the operand at the caret, connecting operands picked in the access
// table frame, the operand's statement and usage, and Check and OK.

#include "projectui/formula/formula_editor.h"

#include "projectui/formula_editor_fixture.h"
#include "shared/format.h"
#include "shared/global_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

using Texts = std::vector<std::string>;

// Drives a TFormulaEditor and its TAccessTable frame by direct calls, with no user at the
// controls, and judges them by the editor's fields, the messages that Ui recorded and the rows
// stored in the project. A test usually adds its variables, calls Open to store a formula and show
// the editor over it, then uses Type to place text and caret. Connect goes on from there and picks
// a row in the frame for the operand at that caret. Editor and Frame are shared by the helpers, so
// text, operand and open table carry over from one step of a test to the next.
class FormulaEditorLogicTest : public test::FormulaEditorTest {
protected:
    void SetUp() override {
        FormulaEditorTest::SetUp();
        Editor.SetFrame(&Frame);
    }
    void TearDown() override {
        // Closed before the base class tears down, because a shown editor has its own handlers in
        // Data and closing puts the former ones back. This also runs for tests that never showed
        // this editor or closed it themselves, so FormClose has to bear both.
        Editor.FormClose();
        FormulaEditorTest::TearDown();
    }

    // The editor shown over a new formula with the text.
    void Open(const std::string& text, TFormulaType kind = fcArithmetic) {
        // NewFormula sets FormulaKey and Prepare copies it into the editor, so this order is
        // needed; the other way round the editor would be given the previous key.
        NewFormula(text, kind);
        Prepare(Editor, kind);
        Editor.FormShow();
        // Messages raised while the editor was being shown are dropped, so Boxes() starts with
        // those of the test's own steps.
        Ui.ClearShown();
    }
    // The text typed, the caret put where "|" stands in it.
    void Type(std::string text) {
        // The index of the marker is also the caret's offset once the marker is gone: "y := x|;"
        // becomes "y := x;" with the caret at 6, right behind the x. Without a marker the caret
        // goes to the end of the text.
        const std::size_t caret = text.find('|');
        if (caret != std::string::npos)
            text.erase(caret, 1);
        // The text goes in before the caret is set, since the offset counts in the new text.
        Editor.EditorChange(text);
        Editor.SetCaret(caret == std::string::npos ? text.size() : caret);
    }
    Texts Templates() const { return Editor.Templates().Lines(); }
    Texts Identifiers() const {
        Texts lines;
        for (int i = 0; i < Editor.Identifiers().Count(); ++i)
            lines.push_back(Editor.Identifiers().Strings(i));
        return lines;
    }
    // Texts only, in the order shown; a test that cares about the buttons reads Ui.Shown() itself.
    Texts Boxes() const {
        Texts texts;
        for (const TShownMessage& shown : Ui.Shown())
            texts.push_back(shown.Text);
        return texts;
    }
    // Picks the variable in the frame and connects it, as the frame's
    // button does.
    void Connect(std::int32_t variable) {
        // The button opens the table when it is hidden, but a click with the table open is a step
        // of its own that can raise a message, so it is pressed only when needed.
        if (!Editor.AccessTableVisible)
            Editor.btnLeftVariableClick();
        // The frame is moved by the key of the access row, not by the variable's own key, hence
        // the lookup through AccessKeyOf.
        Frame.Navigate(Frame.Sender(), std::stoi(AccessKeyOf(variable)));
        Frame.frmbtnOnSingleResultClick(Frame.Sender());
    }

    // Declared before Editor, so it is destroyed after it and the pointer given to SetFrame does
    // not outlive its target while Editor exists.
    TAccessTable Frame;
    TFormulaEditor Editor;
};

TEST_F(FormulaEditorLogicTest, AComparisonOffersItsOperatorsConversionsAndBrackets) {
    Open("", fcCompare);
    EXPECT_EQ(Templates(), (Texts{
                               "FUNCTION KIND:  Comparison                  .....",
                               "1==Operator   < ==<|",
                               "2==Operator   > ==>|",
                               "3==Operator   = ===|",
                               "4==Operator   <= ==<=|",
                               "5==Operator   >= ==>=|",
                               "6==Operator   <> ==<>|",
                               "Data type conversion                    .....",
                               "7==REAL to DINT conversion  TRUNC(<operand>) ==TRUNC(<operand>)|",
                               "8==Data type conversion  **_TO_**(<operand>) ==**_TO_**(<operand>)|",
                               "Brackets and Comments       .....",
                               "9==Open bracked        ( ==(|",
                               "10==Close bracked       ) ==)|",
                               "11==Open Comment        (* ==(*|",
                               "12==Close Comment       *) ==*)|",
                           }));
}

TEST_F(FormulaEditorLogicTest, AnEmptyFormulaShowsTemplatesAndIdentifiersAndChecksWithoutErrors) {
    Var(Member, "x", "INT");
    Open("");
    EXPECT_EQ(Editor.EditorText(), "");
    EXPECT_EQ(Editor.Caption, "Calculate/Copy(multiple): Conveyor");
    // The member's own variables come first, by plain name, and the parent's follow with the
    // parent's name in front. The part before the first "==" is the name that gets inserted.
    EXPECT_EQ(Identifiers(), (Texts{"x==x (Local Static / INT)==2",
                                    "Result==Result (Local Temporary / BOOL)==2",
                                    "Res.Speed==Res.Speed (Input / INT)==2"}));

    // Every operator, function, statement and conversion, numbered without
    // gaps, and the blocks the member may call (none above it).
    const Texts templates = Templates();
    // An assertion rather than an expectation, because the fixed indexes and end() - 4 below would
    // reach outside a shorter list.
    ASSERT_GE(templates.size(), 4u);
    EXPECT_EQ(templates[0], "FUNCTION KIND:  Calculate(multiple)                  .....");
    EXPECT_EQ(templates[1], "Binary Operators" + std::string(36, ' '));
    EXPECT_EQ(templates[2], "1==Operator   := ==:=|");
    int number = 0;
    Texts named;
    for (const std::string& line : templates) {
        const std::size_t fields = line.find("==");
        if (fields == std::string::npos)
            continue;
        EXPECT_EQ(line.substr(0, fields), std::to_string(++number)) << line;
        // Cuts out the middle field: for "1==Operator   := ==:=|" the number ends at 1, the search
        // goes on from 3, and "Operator   := " is kept.
        named.push_back(line.substr(fields + 2, line.find("==", fields + 2) - fields - 2));
    }
    // The terms are the sizes of the groups in list order, 50 in all. They also explain the
    // indexes into named: 9 operators put the first function at 9, 9 + 13 = 22 is the first of the
    // next group, and 22 + 4 = 26 is RETURN.
    EXPECT_EQ(number, 9 + 13 + 4 + 1 + 6 + 5 + 6 + 2 + 4);
    EXPECT_EQ(named[9], "Function  NOT(<operand>)");
    EXPECT_EQ(named[22], "Function  SHL(IN:=<input operand>, N:=<count operand>)");
    EXPECT_EQ(named[26], "Return Function         RETURN; ");
    EXPECT_EQ(Texts(templates.end() - 4, templates.end()),
              (Texts{"Insertable Functions and Function Blocks             .....",
                     "Nothing found above of \"Conveyor\".", "Tip: IF there really are one or more,",
                     "Insert a Task new and drag it after the resource."}));

    Editor.actCheckFormulaExecute();
    EXPECT_EQ(Boxes(), (Texts{"There are no Errors in Formula!"}));
    EXPECT_TRUE(Editor.CanClose());
}

TEST_F(FormulaEditorLogicTest, CaptionsAndHelpByTheKindOfFormula) {
    struct TCase {
        TFormulaType Kind;
        std::string Caption;
        std::int32_t Help, Usage, Editor;
        bool Templates;
    };
    // The last kind stands for those without settings of their own here: it gets the general
    // caption, no help contexts and an empty template list.
    const TCase cases[] = {
        {fcCompare, "Comparison: Conveyor", 103, 102, 101, true},
        {fcArithmetic, "Calculate/Copy(multiple): Conveyor", 108, 109, 107, true},
        {fcSingleArithmetic, "Calculate/Copy(single): Conveyor", 108, 109, 107, true},
        {fcRaisingEdge, "ArithCopyCompare", 0, 0, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        // A new editor and frame for each kind, so that no caption or help context can be left
        // over from the case before.
        TFormulaEditor editor;
        TAccessTable frame;
        editor.SetFrame(&frame);
        NewFormula("");
        Prepare(editor, c.Kind);
        editor.FormShow();
        EXPECT_EQ(editor.Caption, c.Caption);
        EXPECT_EQ(editor.HelpContext, c.Help);
        EXPECT_EQ(editor.UsageHelpContext, c.Usage);
        EXPECT_EQ(editor.EditorHelpContext, c.Editor);
        EXPECT_EQ(editor.Templates().Empty(), !c.Templates);
        // Both locals end with this round while Data lives on, so the editor must give back its
        // handlers in Data first.
        editor.FormClose();
    }
}

TEST_F(FormulaEditorLogicTest, AStructureIsListedByItsComponentsAndByItselfWithATypeBelow) {
    const std::int32_t point = Structure("Point", "");
    Var(point, "c1", "INT");
    Var(point, "c2", "REAL", ioOut);
    Var(Member, "v", "Point");
    Open("");
    const Texts components = {"v.c1==v.c1 (Local Static / INT)==2",
                              "v.c2==v.c2 (Output / REAL)==2"};
    // The two components take indexes 0 and 1 in the place of v, which was declared after "Result"
    // but is listed ahead of it, so "Result" goes in at index 2 and the parent's variable at the
    // end.
    Texts expected = components;
    expected.insert(expected.begin() + 2, "Result==Result (Local Temporary / BOOL)==2");
    expected.push_back("Res.Speed==Res.Speed (Input / INT)==2");
    EXPECT_EQ(Identifiers(), expected);
    // A component stands for its row in the structure.
    Type("Result := v.c|1;");
    EXPECT_EQ(Editor.VariableName, "c1");

    // A block type below the parent: v itself too.
    AddMember("FB10", etTypePrapFB, Parent);
    // The editor is already open, so the list is built again to take in the new type. Now v stands
    // at index 2, behind its components, and "Result" moves on to 3.
    Editor.SetAllIdentifier();
    expected.insert(expected.begin() + 2, "v==v (Local Static / Point)==2");
    EXPECT_EQ(Identifiers(), expected);
}

TEST_F(FormulaEditorLogicTest, TheOperandAtTheCaret) {
    Var(Member, "x", "INT", ioLocalStatic, ltVar, -1, "the x");
    Var(Member, "arr", "INT", ioIn, ltVar, -1, "an array");
    Open("");
    struct TCase {
        std::string Text;  // "|" marks the caret
        std::string Name, Statement;
        int Usage;
        Texts Boxes;
    };
    const std::string noTerm = "No Term of \"Conveyor\".";
    // Numbers of several characters such as 12 and 1_0.5 count as constants without a name, while
    // the lone digit 1 leaves the statement empty. Names not found and quoted text both give the
    // "No Term" statement, and a single quote is answered by a box.
    const TCase cases[] = {
        {"y := x|;", "x", "the x", ioLocalStatic, {}},
        {"y := |x;", "x", "the x", ioLocalStatic, {}},
        {"y := 1|2;", "", "Without NAME, Data Type: ANY", ioConstant, {}},
        {"y := 1_0.5|;", "", "Without NAME, Data Type: ANY", ioConstant, {}},
        {"y := z|z;", "", noTerm, ioNotSpecified, {}},
        {"y := 1|;", "", "", ioNotSpecified, {}},
        {"y := \"abc\"|", "", noTerm, ioNotSpecified, {}},
        {"y := '|a", "", "", ioNotSpecified,
         {"If you intend to enter a string with ', please take \" instead."}},
        // The parent's variable, used by this member as external.
        {"y := Res.Sp|eed;", "Speed", "comment", ioExternal, {}},
        // A formal name of a call, and an argument of a call after ":=".
        {"Scale(x|:=Speed);", "", "Does not belong to \"Conveyor\".", ioNotSpecified, {}},
        {"y := Scale(IN:=x|);", "x", "the x", ioLocalStatic, {}},
        // An element of an array parameter shows the array.
        {"arr[|2] := 1;", "arr", "an array", ioIn, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        Ui.ClearShown();
        // Forgets the operand of the case before; otherwise a case expecting an empty name could
        // be judged by what was left there.
        Editor.ResetAccessVariable();
        Type(c.Text);
        EXPECT_EQ(Editor.VariableName, c.Name);
        EXPECT_EQ(Editor.VariableStatement, c.Statement);
        EXPECT_EQ(Editor.VariableUsageIndex, c.Usage);
        EXPECT_EQ(Boxes(), c.Boxes);
    }
    // The text is still that of the last case, with its caret marker taken out.
    EXPECT_EQ(Editor.GetFormulaAsString(), "arr[2] := 1;");
    Type("a := 1;\nb := 2;");
    // Lines are joined with nothing between them, so the break itself does not survive in this
    // form.
    EXPECT_EQ(Editor.GetFormulaAsString(), "a := 1;b := 2;");
}

TEST_F(FormulaEditorLogicTest, CompletionsGoInAtTheCaret) {
    const std::int32_t speed = Var(Member, "speed", "INT");
    Open("");
    Type("x := sp|");
    // Looks for the part before the first "==", so "speed" does not match the parent's entry,
    // whose key is "Res.Speed".
    const int line = Editor.Identifiers().LastIndexOfKey("speed");
    ASSERT_GE(line, 0);
    Editor.TakeIdentifier(line);
    // The typed beginning "sp" is replaced, not added to, and the operand is known at once without
    // moving the caret.
    EXPECT_EQ(Editor.EditorText(), "x := speed");
    EXPECT_EQ(Editor.FVariablesKey, speed);
    EXPECT_EQ(Editor.VariableName, "speed");

    // A template: its text at the caret, the caret where "|" stood.
    const Texts templates = Templates();
    const auto sqrt = std::find(templates.begin(), templates.end(),
                                "13==Function  SQRT(<operand>)==SQRT(<operand>)|");
    ASSERT_NE(sqrt, templates.end());
    Type("x := |");
    // The argument is the position in the list, not the number in the line. Headings take
    // positions too: number 1 already stands at index 2, so number 13 cannot be at 13.
    Editor.TakeTemplate(static_cast<int>(sqrt - templates.begin()));
    EXPECT_EQ(Editor.EditorText(), "x := SQRT(<operand>)");
    EXPECT_EQ(Editor.CaretPosition(), Editor.EditorText().size());
    Editor.TakeTemplate(1);  // a heading: nothing
    EXPECT_EQ(Editor.EditorText(), "x := SQRT(<operand>)");
    // Taking a template stores the formula without Check or OK, and the stored text ends with a
    // line break that the editor's text does not show.
    EXPECT_EQ(StoredFormula(), "x := SQRT(<operand>)\\r\\n");
}

TEST_F(FormulaEditorLogicTest, ConnectingPutsTheNameAtTheCaretOrInPlaceOfTheWord) {
    const std::int32_t speed = Var(Member, "speed", "INT");
    Open("");

    // No word at the caret: a blank and the name.
    Type("x := |");
    Connect(speed);
    // The blank is added even though one stands before the caret already, hence two blanks after
    // ":=".
    EXPECT_EQ(Editor.EditorText(), "x :=  speed");
    EXPECT_EQ(Editor.VariableName, "speed");
    EXPECT_EQ(Editor.FAccessKey, std::stoi(AccessKeyOf(speed)));
    EXPECT_FALSE(Editor.AccessTableVisible);
    EXPECT_EQ(Editor.LeftButtonCaption, ">>>");

    // In a word of three characters: the word replaced, and the dialog may
    // close again after a failed check.
    Type("y := abc + 1;");
    Editor.actCheckFormulaExecute();
    EXPECT_FALSE(Editor.CanClose());
    Type("y := a|bc + 1;");
    // The caret is in "abc", which names no variable, so there is no operand yet and connecting
    // has to replace the word.
    EXPECT_EQ(Editor.FVariablesKey, -1);
    Connect(speed);
    EXPECT_EQ(Editor.EditorText(), "y := speed + 1;");
    EXPECT_TRUE(Editor.CanClose());

    // The operand shown already: nothing goes into the text.
    Type("y := sp|eed + 1;");
    EXPECT_EQ(Editor.VariableName, "speed");
    Connect(speed);
    EXPECT_EQ(Editor.EditorText(), "y := speed + 1;");
    EXPECT_EQ(StoredFormula(), "y := speed + 1;\\r\\n");
}

TEST_F(FormulaEditorLogicTest, ConnectingThatRenamesTheFunctionGoesOnWithTheRenamedText) {
    const std::int32_t scale = Function("Scale", Parent);
    const std::int32_t output = Var(scale, "Scale", "INT", ioOut);
    const std::int32_t in1 = Var(scale, "In1", "INT", ioIn);
    Body("Scale := In1;\r\n", {output, in1});
    // The formula edited is the function's body here. Open would make a new formula instead, so
    // its steps are done by hand.
    FormulaKey = BodyKey;
    Prepare(Editor);
    // Prepare has just set "Conveyor" as the member edited and as the component's current member;
    // both must be turned to the function before the editor is shown.
    Editor.FMemberKey = scale;
    Data.Sets().GetMemberSelectSQL(scale);
    Editor.FormShow();
    Type("Scale := In1;|");

    // The output renamed in the frame and connected: the function and its
    // body follow the new name.
    Editor.btnLeftVariableClick();
    Frame.Navigate(Frame.Sender(), std::stoi(AccessKeyOf(output)));
    // The name before the change, given by hand because the row is edited below through the query
    // and not through the frame's controls.
    Frame.LastVarName = "Scale";
    Data.Q_ACCESS().Edit();
    Data.Q_ACCESS().SetFieldValue("VARNAME", std::string("Gain"));
    Data.Q_ACCESS().Post();
    Frame.frmbtnOnSingleResultClick(Frame.Sender());
    EXPECT_TRUE(Editor.FFunctionRenamed);
    // Two changes meet here: the body takes the new name, and the operand goes in at the caret
    // with a blank before it. The text shrinks from 13 to 12 characters, so the old caret offset
    // of 13 would lie behind its end.
    EXPECT_EQ(Editor.EditorText(), "Gain := In1; Gain");
    EXPECT_EQ(Value("SELECT MEMBER FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{scale}}), "Gain");
    EXPECT_EQ(StoredFormula(), "Gain := In1; Gain\\r\\n");
}

TEST_F(FormulaEditorLogicTest, ANewVariableOnlyWhenAskedAndNotOfAnotherMember) {
    const std::int32_t other = AddMember("Other");
    const std::int32_t foreign = Var(other, "foreign", "INT");
    Open("");
    Editor.btnLeftVariableClick();

    // A new access row proposes its name; connecting asks, makes the use
    // (with the proposed statement and function) and writes the name.
    Data.Q_ACCESS().Insert();
    EXPECT_EQ(Data.Q_ACCESS().FieldByName("VARNAME"), "ariOperand");
    // Kept now because later steps move Q_ACCESS to other rows, and the check of the new variable
    // needs this one's key.
    const std::int32_t access = Data.Q_ACCESS().AsInteger("SERIALNO");
    Type("x := |");
    // No answer was set, and the question counts as agreed to: the name goes into the text.
    Frame.frmbtnOnSingleResultClick(Frame.Sender());
    EXPECT_EQ(Boxes(), (Texts{"Insert new Variable?"}));
    EXPECT_EQ(Editor.EditorText(), "x :=  ariOperand");
    const std::string row = Format(
        "SELECT VARLISTCOMMENT || '/' || VARFUNCTION || '/' || VARSTORAGETYPE || '/' || KINDOF "
        "FROM VARIABLES WHERE ACCESSKEY = %d AND MEMBERKEY = %d",
        access, Member);
    EXPECT_EQ(Value(row), "Arithmetic Operand/Calculate(multiple)/NotSpecified/Variable");

    // Answered No: nothing.
    Editor.btnLeftVariableClick();
    Data.Q_ACCESS().Insert();
    Data.Q_ACCESS().Edit();
    // A name of its own, since the proposed "ariOperand" now belongs to the member and would be
    // refused for that reason instead of by the answer No.
    Data.Q_ACCESS().SetFieldValue("VARNAME", std::string("fresh"));
    Data.Q_ACCESS().Post();
    Type("y := |");
    Ui.ClearShown();
    Ui.Answer(mrNo);
    Frame.frmbtnOnSingleResultClick(Frame.Sender());
    EXPECT_EQ(Boxes(), (Texts{"Insert new Variable?"}));
    EXPECT_EQ(Editor.EditorText(), "y := ");
    // Counts uses of the name through VARIABLES, so an access row left without a variable does not
    // matter.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
                    "WHERE a.VARNAME = 'fresh'"),
              "0");

    // A name the member has for another access row: refused.
    Editor.btnLeftVariableClick();
    // The new row proposes "ariOperand" again, which "Conveyor" already uses for the first access
    // row.
    Data.Q_ACCESS().Insert();
    Ui.ClearShown();
    Frame.frmbtnOnSingleResultClick(Frame.Sender());
    // The question comes first and the refusal second, so the name is tested only after the user
    // has agreed.
    ASSERT_EQ(Ui.Shown().size(), 2u);
    EXPECT_EQ(Ui.LastText(), "The variable name \"ariOperand\" already exists\n\rin the member "
                             "Conveyor.\n\rNo insertion will take place!\n\rUse the existing one "
                             "by type in at the correct place or\n\rpress Ctrl+Space and choose "
                             "the relevant variable.");
    EXPECT_EQ(Editor.EditorText(), "y := ");

    // A variable of another member: refused without a question.
    Editor.btnLeftVariableClick();
    Frame.frmactClearFilterExecute(Frame.Sender());
    Ui.ClearShown();
    Connect(foreign);
    EXPECT_EQ(Boxes(), (Texts{"Only a new variable is allowed or a known in the actual member\n\r"
                              "Conveyor. Inserting a variable\n\rfrom the member \"Other\" results "
                              "to mistakes."}));
    EXPECT_EQ(Ui.Shown().back().Buttons, (TMsgDlgButtons{mbOK, mbHelp}));
    // This refusal also keeps the dialog from closing, and the text stays as it was.
    EXPECT_FALSE(Editor.CanClose());
    EXPECT_EQ(Editor.EditorText(), "y := ");
}

TEST_F(FormulaEditorLogicTest, TheOperandsStatementAndUsageAreStoredUnlessAnInstanceBindsIt) {
    const std::int32_t bound = Var(Member, "bound", "INT", ioIn);
    const std::int32_t free = Var(Member, "free", "INT", ioIn);
    // An instance of "Conveyor" in another member binds "bound".
    const std::int32_t mixer = AddMember("Mixer");
    const std::int32_t actual = Var(mixer, "level", "INT");
    const std::int32_t instance = AddMember("C1", etInstanceFB, mixer, Member);
    // Links the formal "bound" of "Conveyor" to "level" of "Mixer" through the instance; a result
    // above 0 means the link was made, and the refusal below rests on it.
    ASSERT_GT(Data.Instances().InsertInInstances(instance, actual, Member, bound, -1), 0);
    Open("");
    const auto usageOf = [this](std::int32_t variable) {
        return Value("SELECT VARSTORAGETYPE FROM VARIABLES WHERE SERIALNO = ?",
                     {std::int64_t{variable}});
    };

    Type("x := fr|ee;");
    Editor.edVariableStatementChange("dosing");
    EXPECT_EQ(Value("SELECT VARLISTCOMMENT FROM VARIABLES WHERE SERIALNO = ?",
                    {std::int64_t{free}}),
              "dosing");
    // The click marks the change that follows as the user's own; without it the new usage would
    // not be stored.
    Editor.cbVariableUsageClick();
    Editor.cbVariableUsageChange(ioOut);
    EXPECT_EQ(usageOf(free), "Output");
    EXPECT_FALSE(Editor.FEdited);

    Type("x := bou|nd;");
    EXPECT_EQ(Editor.VariableUsageIndex, ioIn);
    // Empties the collected message lines, so that the comparison below sees only what the refused
    // change reports.
    Lines.clear();
    Editor.cbVariableUsageClick();
    Editor.cbVariableUsageChange(ioOut);
    EXPECT_EQ(usageOf(bound), "Input");
    // The refusal also sets the shown usage back, so the editor and the row agree again.
    EXPECT_EQ(Editor.VariableUsageIndex, ioIn);
    EXPECT_EQ(Lines, (std::vector<test::TMessageLine>{
                         {flError, "Variable is instanciated, please solve connection first!"}}));
    // A change the user did not start (no click) stores nothing.
    Type("x := fr|ee;");
    // The click before the refused change must not count here either, otherwise "free" would turn
    // back to Input.
    Editor.cbVariableUsageChange(ioIn);
    EXPECT_EQ(usageOf(free), "Output");
}

TEST_F(FormulaEditorLogicTest, OKAcceptsOnlyAFormulaThatPassesItsCheck) {
    // "FB10" above "Conveyor", both below "Res".
    const std::int32_t fb10 = AddMember("FB10");
    Var(fb10, "IN1", "INT", ioIn);
    ASSERT_TRUE(Data.Members().UpdateProject(fb10, 1, 1, Parent));
    ASSERT_TRUE(Data.Members().UpdateProject(Member, 1, 5, Parent));
    Var(Member, "fb1", "FB10", ioLocalStatic, ltVar, -1, "dosing block");
    Var(Member, "a", "INT");
    Open("");
    // A checked call becomes a member below "Conveyor", so counting its children counts the calls
    // made. The database is asked anew each time.
    const auto calls = [this] {
        return static_cast<int>(Data.Members().GetMemberByParentIndex(Member).size());
    };

    // An unknown name: the dialog stays, and the call makes no member.
    Type("fb1(IN1:=a); a := zz;");
    EXPECT_FALSE(Editor.btnOKClick());
    EXPECT_FALSE(Editor.CanClose());
    EXPECT_EQ(Ui.LastText(), "There are Errors in Formula");
    EXPECT_EQ(calls(), 0);

    Type("fb1(IN1:=a); a := 1;");
    Ui.ClearShown();
    EXPECT_TRUE(Editor.btnOKClick()) << Ui.LastText();
    EXPECT_TRUE(Editor.CanClose());
    EXPECT_EQ(calls(), 1);
}

TEST_F(FormulaEditorLogicTest, AFailingStoreIsShownAndKeepsWhatElseIsPending) {
    const std::int32_t x = Var(Member, "x", "INT");
    Open("x := 1;");
    // Under this lock changes stay pending until the mode goes back to lmUnlocked, so there is
    // something that a failing store could lose.
    Data.SetLockMode(lmUser);
    // The caret on x makes it the operand, so the statement set next belongs to its row.
    Type("x| := 2;");
    Editor.edVariableStatementChange("pending statement");
    Ui.ClearShown();

    // More than the column holds.
    const std::string tooLong = "x := 3; (* " + std::string(5000, '-') + " *)";
    Editor.EditorChange(tooLong);
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_NE(Ui.LastText().find("truncation"), std::string::npos) << Ui.LastText();
    // The text typed stays in the editor although it could not be stored, so the user can shorten
    // it.
    EXPECT_EQ(Editor.EditorText(), tooLong);

    Data.SetLockMode(lmUnlocked);
    EXPECT_EQ(Value("SELECT VARLISTCOMMENT FROM VARIABLES WHERE SERIALNO = ?", {std::int64_t{x}}),
              "pending statement");
    // The last text that fitted is still stored, and the statement above was kept as well: the
    // failed store takes back its own change and not the pending ones before it.
    EXPECT_EQ(StoredFormula(), "x := 2;\\r\\n");
}

TEST_F(FormulaEditorLogicTest, AFormulaWithoutOperandRowsKeepsItsText) {
    // The stored line break at the end is not shown in the editor.
    Open("RETURN;\r\n");
    EXPECT_EQ(Editor.EditorText(), "RETURN;");
}

TEST_F(FormulaEditorLogicTest, AnArrayElementTypedInTheFrameIsChecked) {
    Structure("Arr10", "[ST]\r\nTypeDef=ARRAY[1..10] OF INT\r\n");
    Var(Member, "arr", "Arr10");
    const std::int32_t integer = Var(Member, "i", "INT");
    const std::int32_t real = Var(Member, "r", "REAL");
    Open("");
    struct TCase {
        std::string Name;
        std::int32_t Row;  // the frame's current row
        Texts Boxes;
    };
    // Both limits belong to the range: 11 exceeds 10 and 0 is below 1. An element must also have
    // the type of the frame's current row, so the INT element fails against the REAL row. A name
    // without brackets is not tested, even though "arr" itself is no INT.
    const TCase cases[] = {
        {"arr[3]", integer, {}},
        {"arr", integer, {}},
        {"arr[11]", integer, {"The variable arr[11] exeeds the highest limit of 10."}},
        {"arr[0]", integer, {"The variable arr[0] exeeds the lowest limit of 1."}},
        {"arr[2]", real, {"Wrong DataType REAL of arr[2]"}},
        {"nope[1]", integer, {"No member found that carries the name of nope[1]"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Makes the row the current one of the access query, which is where the type to compare
        // with comes from.
        Data.Sets().GetAccessSelectSQL(std::stoi(AccessKeyOf(c.Row)));
        Ui.ClearShown();
        Editor.TestBracketVariable(c.Name);
        EXPECT_EQ(Boxes(), c.Boxes);
    }
}

TEST_F(FormulaEditorLogicTest, AConstantPickedWithoutInitialValueKeepsTheDialogOpen) {
    const std::int32_t limit = Var(Member, "limit", "INT", ioConstant);
    Open("");
    Type("x := li|mit;");
    // The first click opens the table on the operand at the caret, with its usage and member
    // already chosen; the second one below tries to leave it again.
    Editor.btnLeftVariableClick();
    EXPECT_EQ(Frame.ChosenStorageType(), ioConstant);
    EXPECT_EQ(Frame.SectionText, "Conveyor");
    EXPECT_TRUE(Frame.RowFound);
    Ui.ClearShown();
    Editor.btnLeftVariableClick();
    EXPECT_EQ(Boxes(), (Texts{"If you did choose the Variable Usage \"CONSTANT\", an INITIAL VALUE "
                              "must be available!"}));
    EXPECT_FALSE(Editor.CanClose());
    (void)limit;
}

TEST_F(FormulaEditorLogicTest, TheComponentsHandlersComeBackWhenTheDialogCloses) {
    int scrolls = 0;
    // Both handlers are set before Open, because the editor puts its own in their place when shown
    // and returns them on closing. OnNewAccessRecord is left empty on purpose: it must be empty
    // again afterwards.
    Data.OnScrollAccessTable = [&](void*) { ++scrolls; };
    Data.OnNewVariablesRecord = [](TNewVariablesRecord& record) { record.VarListComment = "mine"; };
    Open("", fcCompare);
    TNewAccessRecord access;
    Data.OnNewAccessRecord(access);
    // The proposed name depends on the kind of formula: a comparison gives "cmpOperand", a
    // calculation "ariOperand".
    EXPECT_EQ(access.VarName, "cmpOperand");
    TNewVariablesRecord variables;
    Data.OnNewVariablesRecord(variables);
    EXPECT_EQ(variables.VarListComment, "Comparison Operand");
    EXPECT_EQ(variables.VarFunction, "Comparison");

    Editor.FormClose();
    EXPECT_FALSE(Data.OnNewAccessRecord);
    // The same record is used again; it still holds "Comparison Operand", so reading "mine"
    // afterwards shows that the former handler ran.
    Data.OnNewVariablesRecord(variables);
    EXPECT_EQ(variables.VarListComment, "mine");
    // Only the difference is tested, as the number of scrolls up to here is of no interest.
    const int before = scrolls;
    Data.OnScrollAccessTable(&Data);
    EXPECT_EQ(scrolls, before + 1);
    // The handler refers to the local counter, which ends with this test body, while Data is still
    // used by TearDown.
    Data.OnScrollAccessTable = nullptr;
}

TEST(FormulaEditorWords, ReservedWordsAndTheWordAtTheCaret) {
    // Function and conversion names count in upper, lower or mixed case, but the word operators
    // only in capitals: "XOR" is reserved and "xor" is not. Of the signs, ":=" and "/" are
    // reserved while "=" is not.
    for (const char* word : {"sqrt", "SQRT", "Int_To_Word", "XOR", "MOD", ":=", "/"})
        EXPECT_TRUE(IsReservedWord(word)) << word;
    for (const char* word : {"xor", "mod", "IF", "x", "=", ""})
        EXPECT_FALSE(IsReservedWord(word)) << word;

    struct TCase {
        std::string Line;
        std::size_t Column;
        std::optional<std::string> Word;
    };
    // Columns count from 0, and the place right behind a word still belongs to it: in "x := abc"
    // the word covers 5 to 7, and both 6 and 8 find it. A name keeps its dot or index and a quoted
    // text its quotes, but an unclosed quote gives no word. A result of one blank is not the same
    // as none.
    const TCase cases[] = {
        {"x := abc", 6, "abc"},   {"x := abc", 8, "abc"},   {"x := ", 5, std::nullopt},
        {"x := a.b;", 7, "a.b"},  {"x := 1;", 4, " "},      {"x := \"ab\"", 9, "\"ab\""},
        {"x := \"ab", 6, std::nullopt}, {"a[1] := b;", 2, "a[1]"}, {"a[1] := b;", 5, std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line + " @" + std::to_string(c.Column));
        const std::optional<TCaretWord> word = FormulaWordAt(c.Line, c.Column);
        // Stops the case when only one side has a word, so *c.Word below holds a value whenever
        // word does.
        ASSERT_EQ(word.has_value(), c.Word.has_value());
        if (word) {
            EXPECT_EQ(word->Text, *c.Word);
        }
    }
}

}  // namespace
}  // namespace zelk
