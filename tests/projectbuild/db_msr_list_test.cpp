// The variable list of a member read from a real project database: the
// member's own variables, a function's body and the resource variables it
// names, structure types and their entries per language, structure fields,
// the letter case of a function body, the variable functions, and the
// findings of the reading.

#include "projectbuild/db_msr_list.h"

#include "db_msr_list_fixture.h"
#include "shared/global_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::DBMsrListTest;
using test::Names;
using test::Statements;
using test::TMessageLine;

// An empty member still gives a usable list: both statement lists exist and hold nothing. Having
// no variables is not a finding either, so no message line and no box may appear.
TEST_F(DBMsrListTest, AMemberWithoutVariablesGivesAnEmptyList) {
    const auto list = Read(Member, "Conveyor", etTypePrapFB);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->PreStatements->Count(), 0);
    EXPECT_EQ(list->PostStatements->Count(), 0);
    EXPECT_TRUE(Lines.empty());
    EXPECT_TRUE(Ui.Shown().empty());
}

// The parent's variables enter by two rules. A function takes only those its body names, so Speed
// enters and Unused stays out; a program type takes both. Either way the entry is named with the
// parent's name and a dot.
TEST_F(DBMsrListTest, AFunctionTakesTheResourceVariablesItsBodyNames) {
    const std::int32_t resource = AddMember("Res", etResource);
    const std::int32_t speed = Var(resource, "Speed", "INT", ioIn);
    Var(resource, "Unused", "BOOL", ioIn);
    const std::int32_t scale = Function("Scale", resource);
    const std::int32_t result = Var(scale, "Scale_Out", "INT", ioOut);
    // The keys follow the order of the names in the text: Scale_Out first, then Res.Speed. The
    // literal 2 gets no key, yet it shows up below as an entry of the list.
    Body("Scale_Out := Res.Speed * 2;", {result, speed});

    const auto list = Read(scale, "Scale", etFunction);
    // The flag is never listed; the resource's variable carries its name.
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"2", "Res.Speed", "Scale_Out"}));
    // The lookup uses the key the variable has in the resource. Only the name gains the prefix;
    // key and storage type stay those of the resource's variable.
    const TMsr* fromResource = list->GetMsrByVarKey(speed);
    EXPECT_EQ(fromResource->Name, "Res.Speed");
    EXPECT_EQ(fromResource->MemberType, etResource);
    EXPECT_EQ(fromResource->StorageType, ioIn);
    EXPECT_EQ(list->FunctionBody(), "Scale_Out := Res.Speed * 2;");
    // The body names the resource's variable: it is parsed once every
    // variable is in the list.
    EXPECT_EQ(Statements(*list->PostStatements),
              (std::vector<std::string>{"Scale_Out := Res.Speed * INT#2"}));

    // A program type given its parent takes all the parent's plain
    // variables, named the same way.
    const std::int32_t program = AddMember("Prog", etTypeProgram, resource);
    // Local belongs to the program itself, so its name stays without a prefix and it follows the
    // parent's variables.
    Var(program, "Local", "BOOL");
    // The parent goes in as key and name. Unused is expected here although no formula names it,
    // which is the difference from the function above.
    const TDBMsrList prog("Prog", program, resource, "Res", Data, "", etTypeProgram, "Prog",
                          true, false, false);
    EXPECT_EQ(Names(prog), (std::vector<std::string>{"Res.Speed", "Res.Unused", "Local"}));
}

// Five statements are expected from three formulas: three from the body, then one for Up and one
// for Down. The order matters, as the body must set Up and Down before the statements that test
// them.
TEST_F(DBMsrListTest, AFunctionsBodyComesOnceAndEveryVariableBringsItsOwnFunction) {
    const std::int32_t scale = Function("Scale");
    const std::int32_t in = Var(scale, "In1", "INT", ioIn);
    const std::int32_t out = Var(scale, "Out1", "INT", ioOut);
    // Operands stand in the order the formula names them.
    const std::int32_t up = Owner(scale, "Up", fcArithmetic, "In1 := In1 + 1;", {in, in});
    // In1 stands twice in the formula, as target and as operand, so its key is passed twice.
    const std::int32_t down = Owner(scale, "Down", fcArithmetic, "In1 := In1 - 1;", {in, in});
    // Six names in the text need six keys: Out1, In1, Up, In1, Down, In1. A variable is listed
    // again at each place it is used, and the literals 0 are left out.
    Body("Out1 := In1; Up := In1 > 0; Down := In1 < 0;", {out, in, up, in, down, in});

    const auto list = Read(scale, "Scale", etFunction);
    // The formulas of Up and Down are stored as bare assignments; the reading wraps each in an IF
    // on its owner. Literals come back with their type, so 0 is expected as INT#0.
    EXPECT_EQ(Statements(*list->PostStatements),
              (std::vector<std::string>{"Out1 := In1", "Up := In1 > INT#0",
                                        "Down := In1 < INT#0", "IF Up THEN In1 := In1 + INT#1",
                                        "IF Down THEN In1 := In1 - INT#1"}));
    // The body and arithmetic functions both go to the post statements, so nothing is left for the
    // other list.
    EXPECT_EQ(list->PreStatements->Count(), 0);
}

TEST_F(DBMsrListTest, FormulasThatCannotBeReadStopTheReading) {
    // A body operand without its variable (an unfinished import).
    const std::int32_t scale = Function("Scale");
    const std::int32_t out = Var(scale, "Out1", "INT", ioOut);
    // The 0 stands where the key of In1 belongs. The text itself is well formed, so only the
    // missing key can cause the failure.
    Body("Out1 := In1;", {out, 0});
    // The exception is caught by hand because its text is checked too. FAIL leaves the test if the
    // reading returns normally, so the checks after the block run only once the exception was
    // caught.
    try {
        Read(scale, "Scale", etFunction);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // The message carries the key of the formula and its full text, enough to find the faulty
        // row in the project.
        EXPECT_EQ(e.Message(),
                  " Unassigned Variable in Formula (" + std::to_string(BodyKey) +
                      "): \"Out1 := In1;\"");
    }
    ASSERT_EQ(Ui.Shown().size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this compares a prefix. Text
    // after the first sentence of the box may change without breaking the test.
    EXPECT_EQ(Ui.LastText().rfind("SORRY, THE BUG IS FOUND NOT YET:\n\rThe formula\n\r"
                                  "Out1 := In1;\n\rpossibly contains an unassigned variable.",
                                  0),
              0u);

}

// The flag is the last argument of Read. With false, SPEED in the comment matches the variable
// Speed and brings it in; with true it does not, and Speed drops out. In1 and Out1 are written in
// their exact case, so they stay in both lists.
TEST_F(DBMsrListTest, TheLetterCaseFlagDecidesWhetherTheBodyNamesAVariable) {
    const std::int32_t scale = Function("Scale");
    const std::int32_t in = Var(scale, "In1", "INT", ioIn);
    const std::int32_t out = Var(scale, "Out1", "INT", ioOut);
    // The key is not kept, because the body's operand list leaves Speed out. Only the search in
    // the text can bring it into the list.
    Var(scale, "Speed", "INT", ioIn);
    // The body names SPEED in its comment only: a plain text search.
    Body("(* SPEED *) Out1 := In1;", {out, in});

    // Out1 was created before Speed but is expected after it: the inputs come ahead of the output.
    EXPECT_EQ(Names(*Read(scale, "Scale", etFunction, false)),
              (std::vector<std::string>{"In1", "Speed", "Out1"}));
    EXPECT_EQ(Names(*Read(scale, "Scale", etFunction, true)),
              (std::vector<std::string>{"In1", "Out1"}));
}

// Two different gaps end in the same exception type. What tells them apart is what the exception
// carries: the expected formula type when there is no flag, the key of the formula when the flag
// exists but has no operands.
TEST_F(DBMsrListTest, AFunctionWithoutBodyFails) {
    // No flag at all.
    const std::int32_t bare = AddMember("Bare", etFunction);
    try {
        Read(bare, "Bare", etFunction);
        FAIL() << "no exception";
    } catch (const EFormulaException& e) {
        EXPECT_EQ(e.FormulaType, fcArithmetic);
        // The text is compared in full, so each character of the message counts, spelling
        // included.
        EXPECT_STREQ(e.what(), "Unexpected Behavior : Function / Formula (Calculate(multiple)) "
                               "excpected!");
    }
    // A flag whose body has no operands.
    const std::int32_t empty = Function("Empty");
    try {
        Read(empty, "Empty", etFunction);
        FAIL() << "no exception";
    } catch (const EFormulaException& e) {
        EXPECT_EQ(e.FormulaKey, BodyKey);
    }
    // The box list is not cleared between the two readings. One box in total, naming Empty, shows
    // that the first failure raised its exception without a box.
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.LastText(), "No formula is assigned to the function Empty\n\r"
                             "Click HELP Button and see what is to do.");
    EXPECT_EQ(Ui.Shown()[0].HelpContext, 193);
}

// The definition of a structure type is text with one section per language, and the kind of the
// entry decides the result. An ARRAY entry keeps the type's name and appends the definition; a
// STRUCTURE (TYPE) entry gives the name in capitals.
TEST_F(DBMsrListTest, StructureTypesDecideTypeNamesPerLanguage) {
    // Set before the reading, because the language chooses the section; both types below have an
    // entry for S7 only.
    Globals().ProjectLanguage = Lng_S7_300;
    Structure("Vector", "[S7]\r\nARRAY=ARRAY[1..10] OF INT\r\n");
    Structure("Motor", "[S7]\r\nSTRUCTURE (TYPE)=STRUCTURE (TYPE)\r\n");
    Var(Member, "Speeds", "Vector");
    Var(Member, "Drive", "Motor");

    const auto list = Read(Member, "Conveyor", etTypePrapFB);
    const TMsr* speeds = list->GetMsrByName("Speeds");
    // ASSERT rather than EXPECT: the pointer is dereferenced next, and a missing variable would
    // otherwise crash the test program.
    ASSERT_NE(speeds, nullptr);
    // The part after the equals sign of the entry, ARRAY[1..10] OF INT, is appended with "::=" to
    // the type name and to the comment alike.
    EXPECT_EQ(speeds->TypeName, "Vector::=ARRAY[1..10] OF INT");
    EXPECT_EQ(speeds->Comment, "comment::=ARRAY[1..10] OF INT");
    EXPECT_EQ(speeds->DataType, dtArray);
    const TMsr* drive = list->GetMsrByName("Drive");
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->TypeName, "MOTOR");
    EXPECT_EQ(drive->DataType, dtStruct);
}

TEST_F(DBMsrListTest, AStringStructureTypeIsCompletedForTheLanguageOrRefused) {
    // The two lengths differ so that the result shows which entry was taken: 20 would come from
    // S7, 30 from Cpp, the last section.
    const std::int32_t text =
        Structure("Text", "[S7]\r\nSTRING=STRING[20]\r\n[Cpp]\r\nSTRING=STRING[30]\r\n");
    const std::int32_t name = Structure("Name", "[ST]\r\nSTRING=STRING[8]\r\n");
    Var(Member, "Label", "Text");
    // A second variable of the same type: the completion must not be stored again for it.
    Var(Member, "Title", "Text");

    // Structured Text has no entry: the last other language's is taken and
    // stored for it, once.
    const auto list = Read(Member, "Conveyor", etTypePrapFB);
    EXPECT_EQ(list->GetMsrByName("Label")->TypeName, "STRING[30]");
    EXPECT_EQ(list->GetMsrByName("Label")->DataType, dtString);
    EXPECT_EQ(list->GetMsrByName("Title")->TypeName, "STRING[30]");
    TStringList stored;
    Data.MemberTexts().GetLanguagefile(text, stored);
    // One [ST] section at the end, although two variables use the type. The older sections keep
    // their order and content, and an empty line now follows each section.
    EXPECT_EQ(stored.Text(), "[S7]\r\nSTRING=STRING[20]\r\n\r\n[Cpp]\r\nSTRING=STRING[30]\r\n\r\n"
                             "[ST]\r\nSTRING=STRING[30]\r\n\r\n");
    EXPECT_TRUE(Ui.Shown().empty());

    // S7-300 may not use a STRING structure type that has no entry for it.
    Globals().ProjectLanguage = Lng_S7_300;
    // Text has an S7 entry, so Label and Title can still be read in this language. Nick, whose
    // type knows only ST, is the one variable that can cause the refusal.
    Var(Member, "Nick", "Name");
    try {
        Read(Member, "Conveyor", etTypePrapFB);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Wrong access of datatype.");
    }
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.LastText(), "The member \"Conveyor\" raises an exception, because\n\r"
                             "the used STRING-datatype as a DDT \n\r"
                             "is not permitted with the language S7-300\n\r"
                             "Please choose another language.");
    EXPECT_EQ(Ui.Shown()[0].HelpContext, 119);
    TStringList unchanged;
    Data.MemberTexts().GetLanguagefile(name, unchanged);
    // A refusal must leave the type as it was: no S7 section is added, and the text is still the
    // one stored at the start.
    EXPECT_EQ(unchanged.Text(), "[ST]\r\nSTRING=STRING[8]\r\n");
}

// A structure type is read as a definition, not as variables of a running member. Its fields lose
// their stored storage type and key and get local static and a running key instead.
TEST_F(DBMsrListTest, StructureFieldsAreLocalStaticWithGeneratedKeys) {
    const std::int32_t motor = AddMember("Motor", etTypeStructure);
    const std::int32_t speed = Var(motor, "Speed", "INT", ioIn);
    Var(motor, "On", "BOOL", ioOut);
    // An operation variable in the structure; the names below show that it is skipped and uses up
    // no key.
    Var(motor, "Step", "BOOL", ioIn, ltOVar, 1);  // no field

    const auto list = Read(motor, "Motor", etTypeStructure);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"Speed", "On"}));
    for (std::int32_t i = 0; i < list->Count(); ++i) {
        const TMsr* field = list->GetMsr(i);
        EXPECT_EQ(field->StorageType, ioLocalStatic) << field->Name;
        // The keys run on without gaps from FirstLocalVarKey + 1: Speed, at index 0, gets + 1 and
        // On, at index 1, gets + 2.
        EXPECT_EQ(field->VarKey, TMsrList::FirstLocalVarKey + 1 + i) << field->Name;
    }
    // The stored key is gone from the list, so a field has to be looked up by name or by its
    // generated key.
    EXPECT_FALSE(list->occurs(speed));
    EXPECT_EQ(list->GetMsrByName("Speed")->DataType, dtINT);
}

// The names of a block variable's parameters.
std::vector<std::string> ParamNames(const TMsr* msr) {
    // A dynamic_cast of a null pointer gives null, so a missing variable and one that is no block
    // both end in the placeholder. The comparison then fails with a readable text instead of a
    // crash.
    const auto* block = dynamic_cast<const TMsrFunctionBlock*>(msr);
    if (!block) return {"<no block>"};
    return Names(*block->Params);
}

// A variable whose type is another member is resolved by the kind of that member. Functions and
// blocks attach their parameters to the entry itself, while a structure variable adds its fields
// to the list as entries of their own.
TEST_F(DBMsrListTest, CalledFunctionsBlocksAndStructuresBringTheirParameters) {
    // A function whose stored variable list gives its result REAL.
    const std::int32_t limit = Function("Limit");
    Var(limit, "In", "INT", ioIn);
    const std::int32_t result = Var(limit, "Limit", "REAL", ioOut);
    // The first line counts the rows that follow. In a row the second field is the type and the
    // third the name, so the Output row gives the function Limit its type REAL.
    TStringList variables{"variables count: 2", "Input,INT,In,,,,,5,Variable,-1",
                          "Output,REAL,Limit,,,\"the result\",,6,Variable,-1"};
    // CommaText packs the whole variable list into the first line of the stored file; the second
    // line holds the word FUNCTION.
    EXPECT_TRUE(Data.MemberTexts().SetDeclarationfile(limit, TStringList{variables.CommaText(), "FUNCTION"}));
    // A function not translated yet.
    Function("Fresh");
    const std::int32_t pump = AddMember("Pump", etTypePrapFB);
    Var(pump, "Start", "BOOL", ioIn);
    Var(pump, "Run", "BOOL", ioOut);
    const std::int32_t motor = AddMember("Motor", etTypeStructure);
    Var(motor, "Speed", "INT", ioIn);
    const std::int32_t m1 = AddMember("M1", etInstanceStructure, Member, motor);
    // The instance has its own Speed with its own key. The list is searched by this key further
    // down, not by that of the structure type's field.
    const std::int32_t m1Speed = Var(m1, "Speed", "INT", ioIn);

    Var(Member, "Limit", "Limit");
    Var(Member, "Fresh", "Fresh");
    Var(Member, "Pump1", "Pump");
    Var(Member, "M1", "Motor");
    // Drops what the preparation may have reported, since the comparison below covers all recorded
    // lines.
    Lines.clear();
    const auto list = Read(Member, "Conveyor", etTypePrapFB);

    const TMsr* call = list->GetMsrByName("Limit");
    EXPECT_EQ(call->DataType, dtREAL);
    EXPECT_EQ(call->MemberType, etCallFunction);
    // The parameters take the function's name as prefix. Limit.DummyFlag comes ahead of the two
    // variables created above.
    EXPECT_EQ(ParamNames(call),
              (std::vector<std::string>{"Limit.DummyFlag", "Limit.In", "Limit.Limit"}));
    // A missing result type does not stop the reading: the call is still listed, without a data
    // type, and the warning names the function to translate.
    EXPECT_EQ(list->GetMsrByName("Fresh")->DataType, dtNotSpecified);
    EXPECT_EQ(Lines, (std::vector<TMessageLine>{
                         {flWarning, "[Warning] The function \"Fresh\" keeps no output \"Fresh\" "
                                     "in its stored variable list: translate the function "
                                     "first."}}));
    // A block's parameters are named by its type.
    const TMsr* block = list->GetMsrByName("Pump1");
    EXPECT_EQ(block->MemberType, etInstanceFB);
    EXPECT_EQ(ParamNames(block), (std::vector<std::string>{"Pump.Start", "Pump.Run"}));
    // A structure variable brings its instance's fields into the list.
    EXPECT_EQ(list->GetMsrByName("M1")->MemberType, etInstanceStructure);
    // The prefix is the variable's name M1, not the type name Motor; for the block above it is the
    // type's name, Pump.
    EXPECT_EQ(list->GetMsrByVarKey(m1Speed)->Name, "M1.Speed");

    // The result of a called function used in a formula enters the list
    // under a generated key; other operands add nothing.
    TDBMsrList caller("Caller", Member, Data, etTypePrapFB, true, false, false);
    // The key belongs to a field of a structure instance, not to the result of a function, so the
    // list stays empty.
    caller.CalledMemberInFormula(m1Speed);
    EXPECT_EQ(caller.Count(), 0);
    caller.CalledMemberInFormula(result);
    ASSERT_EQ(caller.Count(), 1);
    const TMsr* added = caller.GetMsr(0);
    EXPECT_EQ(added->Name, "Limit");
    EXPECT_EQ(added->TypeName, "Function Call");
    EXPECT_EQ(added->DataType, dtREAL);
    EXPECT_EQ(added->StorageType, ioOut);
    // The entry does not keep the stored key of the output: as the first generated one it gets
    // FirstLocalVarKey + 1.
    EXPECT_EQ(added->VarKey, TMsrList::FirstLocalVarKey + 1);
    EXPECT_EQ(added->MemberType, etCallFunction);
    EXPECT_EQ(ParamNames(added),
              (std::vector<std::string>{"Limit.DummyFlag", "Limit.In", "Limit.Limit"}));
}

// Operation and process variables must be BOOL. Step breaks the rule, Level keeps it, and Speed
// shows that INT is allowed for a plain variable, so exactly one error line may appear.
TEST_F(DBMsrListTest, OperationAndProcessVariablesThatAreNotBoolAreReported) {
    const std::int32_t step = Var(Member, "Step", "INT", ioOut, ltOVar, 1);
    Var(Member, "Level", "BOOL", ioIn, ltPVar, 2);
    Var(Member, "Speed", "INT", ioIn, ltVar);  // a plain variable may be INT

    Lines.clear();
    const auto list = Read(Member, "Conveyor", etTypePrapFB);
    // Reported, and added anyway, keeping the operation variable's number.
    const TMsr* added = list->GetMsrByVarKey(step);
    EXPECT_EQ(added->ListType, ltOVar);
    EXPECT_EQ(added->Number, 1);
    // The lookup goes by list type and number, here process variable 2.
    EXPECT_EQ(list->FindPVarOpVar(ltPVar, 2)->Name, "Level");
    EXPECT_EQ(Lines, (std::vector<TMessageLine>{
                         {flError, "The variable \"Step\"\n\ris found with the data type \"INT\n\r"
                                   "It must be BOOL! Change it immediately, or there is a "
                                   "mistake in connection with \"Step\"."}}));
    EXPECT_TRUE(Ui.Shown().empty());  // no box during a build
}

// Checks two things per type: the text the value is read as, and whether the user is told. A box
// does not mean the value is rejected, as the reading goes on in each case.
TEST_F(DBMsrListTest, InitialValuesAreCheckedAndConverted) {
    struct Case {
        std::string DataType;
        std::string Initial;
        std::string Read;
        std::size_t Boxes;
    };
    // The underscore is dropped from 1_000. SINT ends at 127, so 300 brings a box but stays. REAL
    // 2 becomes 2.0, also with a box. The time is counted in milliseconds: 1 s + 500 ms = 1500.
    const Case cases[] = {
        {"INT", "1_000", "1000", 0},
        {"SINT", "300", "300", 1},  // out of range: told, kept
        {"REAL", "2", "2.0", 1},
        {"TIME", "T#1S500MS", "1500", 0},
        {"BOOL", "TRUE", "TRUE", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.DataType + " " + c.Initial);
        // The boxes are counted per case; without clearing, those of SINT would count again for
        // the later types.
        Ui.ClearShown();
        const std::int32_t member = AddMember("M_" + c.DataType);
        // Inserted directly into the variables table because the initial value has to be given.
        // Each case has a member of its own, named after its type, so the cases cannot mix.
        const std::int32_t key = Data.Variables().InsertInVariables(
            "V", "", "", c.Initial, "", c.DataType, false, ioLocalStatic, member, false, -1, ltVar,
            fcNotSpecified, -1, -1);
        const auto list = Read(member, "M_" + c.DataType, etTypePrapFB);
        EXPECT_EQ(list->GetMsrByVarKey(key)->InitialValue(), c.Read);
        EXPECT_EQ(Ui.Shown().size(), c.Boxes);  // through the user interaction
    }
}

}  // namespace
}  // namespace zelk
