// Members, configurations and resources of the project database component:
// the member texts, when their writes become visible, failed writes and
// deletes that undo only themselves, and the readers of the project tree.

#include "projectdb/component_fixture.h"

#include "shared/format.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::Column;
using test::TMessageLine;

class MemberTest : public test::ProjectComponentTest {
protected:
    // The fixture holds its keys in 64 bits while the component takes 32. The keys of a test
    // database are small enough for the cast to keep their value.
    static std::int32_t Key(std::int64_t key) { return static_cast<std::int32_t>(key); }
    // The column goes into the statement as text because a parameter can only stand for a value.
    // That also lets a test pass a whole expression, such as "DATESTRUCTURE IS NOT NULL", which
    // reads as TRUE or FALSE.
    std::string MemberColumn(const std::string& column) {
        return Value("SELECT " + column + " FROM MEMBER WHERE SERIALNO = ?",
                     {std::int64_t{Member}});
    }

    // Answers are queued here before the call that asks for them.
    TScriptedUserInteraction Ui;
};

TEST_F(MemberTest, EveryMemberTextIsStoredAndReadBackByteForByte) {
    // Every byte from 1 to 255 but the line breaks, in lines of 32.
    TStringList script;
    std::string line;
    // The counter is an int because a one-byte type could not reach 256 and the loop would not
    // end.
    for (int byte = 1; byte < 256; ++byte) {
        // A line break inside a line would be taken for the end of that line when the text is
        // split again, so these two bytes cannot be part of the content.
        if (byte == '\r' || byte == '\n')
            continue;
        line += static_cast<char>(byte);
        if (line.size() == 32) {
            script.Add(line);
            line.clear();
        }
    }
    // 255 bytes without the two line breaks are 253, which is 7 lines of 32 and a rest of 29. This
    // line stores the rest.
    script.Add(line);
    script.Add("[NetCheck]");
    // An empty last line is easily lost when a text is split into lines, so the script ends with
    // one.
    script.Add("");
    using TSetter = bool (TMemberTextStore::*)(std::int32_t, const TStringList&);
    using TGetter = void (TMemberTextStore::*)(std::int32_t, TStringList&);
    struct Case {
        const char* Column;
        TSetter Set;
        TGetter Get;
    };
    const Case cases[] = {
        {"STRUCTURE", &TMemberTextStore::SetStructurefile, &TMemberTextStore::GetStructurefile},
        {"GRAPHIC", &TMemberTextStore::SetGraphicfile, &TMemberTextStore::GetGraphicfile},
        {"DECLARATION", &TMemberTextStore::SetDeclarationfile,
         &TMemberTextStore::GetDeclarationfile},
        {"IMPLEMENTATION", &TMemberTextStore::SetImplementationfile,
         &TMemberTextStore::GetImplementationfile},
        {"LANGUAGEDEFINITIONS", &TMemberTextStore::SetLanguageFile,
         &TMemberTextStore::GetLanguagefile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Column);
        // Nothing stored yet: the caller's list stays as it was.
        TStringList read{"kept"};
        (Data.MemberTexts().*c.Get)(Member, read);
        // A getter that finds no text does not clear the list, so a caller that reuses one must
        // empty it itself.
        EXPECT_EQ(read, (TStringList{"kept"}));

        EXPECT_TRUE((Data.MemberTexts().*c.Set)(Member, script));
        // Checks the raw column besides the round trip: a change made while writing and taken back
        // while reading would go unnoticed if only the getter were asked.
        EXPECT_EQ(MemberColumn(c.Column), script.Text());  // the bytes as seen from outside
        (Data.MemberTexts().*c.Get)(Member, read);
        // The line "kept" is gone, so a getter that finds a text replaces the content of the list
        // and does not append to it.
        EXPECT_EQ(read, script);
    }
    EXPECT_TRUE(Lines.empty());
}

TEST_F(MemberTest, TheScriptAndTheDeclarationStampTheirDates) {
    struct Case {
        const char* What;
        bool (TMemberTextStore::*Set)(std::int32_t, const TStringList&);
        bool StructureDate;
        bool CompileDate;
    };
    // The cases write to the same member and a date stays once it is set, so the order matters:
    // the three setters that stamp nothing come first. When the declaration's turn comes, the
    // structure date is already there from the script.
    const Case cases[] = {
        {"graphic", &TMemberTextStore::SetGraphicfile, false, false},
        {"implementation", &TMemberTextStore::SetImplementationfile, false, false},
        {"language", &TMemberTextStore::SetLanguageFile, false, false},
        {"script", &TMemberTextStore::SetStructurefile, true, false},
        {"declaration", &TMemberTextStore::SetDeclarationfile, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_TRUE((Data.MemberTexts().*c.Set)(Member, TStringList{c.What}));
        EXPECT_EQ(MemberColumn("DATESTRUCTURE IS NOT NULL"), c.StructureDate ? "TRUE" : "FALSE");
        EXPECT_EQ(MemberColumn("DATECOMPILAT IS NOT NULL"), c.CompileDate ? "TRUE" : "FALSE");
    }
    // The comparison is made in SQL, so both times come from the database. A missing date would
    // give NULL and not TRUE.
    EXPECT_EQ(MemberColumn("DATESTRUCTURE <= CURRENT_TIMESTAMP"), "TRUE");
}

// A build's code in one write of the row: both texts with the compile date,
// or neither (a missing member is reported under the implementation).
TEST_F(MemberTest, TheCodeIsStoredWholeInOneWrite) {
    // No member has this key. An update that finds no row must count as a failed write and not as
    // a success that changed nothing.
    const std::string missing = std::to_string(Member + 1000);
    EXPECT_FALSE(
        Data.MemberTexts().SetCodefiles(Member + 1000, TStringList{"lost"}, TStringList{"lost"}));
    EXPECT_EQ(Lines, (std::vector<TMessageLine>{
                         {flError, "[Error] IMPLEMENTATION of member " + missing + " not stored!"}}));
    // The failed call has not stamped the member that does exist.
    EXPECT_EQ(MemberColumn("DATECOMPILAT IS NOT NULL"), "FALSE");

    EXPECT_TRUE(Data.MemberTexts().SetCodefiles(Member, TStringList{"CODE", "END"},
                                            TStringList{"VAR", "END_VAR"}));
    // Each line is stored with its own line end, the last one included.
    EXPECT_EQ(MemberColumn("IMPLEMENTATION"), "CODE\r\nEND\r\n");
    EXPECT_EQ(MemberColumn("DECLARATION"), "VAR\r\nEND_VAR\r\n");
    EXPECT_EQ(MemberColumn("DATECOMPILAT <= CURRENT_TIMESTAMP"), "TRUE");
}

TEST_F(MemberTest, ADeclarationStoredDuringABuildIsSeenWhenTheBuildEnds) {
    // In lmCompiler the component keeps its writes uncommitted until the mode goes back to
    // lmUnlocked.
    Data.SetLockMode(lmCompiler);
    EXPECT_TRUE(Data.MemberTexts().SetDeclarationfile(Member, TStringList{"VAR", "END_VAR"}));
    // Its own attachment reads it, a second one does not yet.
    TStringList read;
    Data.MemberTexts().GetDeclarationfile(Member, read);
    EXPECT_EQ(read, (TStringList{"VAR", "END_VAR"}));
    // Read through the fixture's own access to the database, which sees committed data only. The
    // column is still NULL there and reads as empty text.
    EXPECT_EQ(MemberColumn("DECLARATION"), "");
    Data.SetLockMode(lmUnlocked);
    EXPECT_EQ(MemberColumn("DECLARATION"), "VAR\r\nEND_VAR\r\n");
}

TEST_F(MemberTest, AFailedTextWriteOrDeleteLeavesTheOtherPendingWork) {
    NewVariable(Member, "Valve");  // the resource cannot go while its member has variables
    Connect();
    Data.SetLockMode(lmUser);      // a dialog holds its changes
    // This configuration and the graphic text below are the pending work. Each of the three
    // failures that follow must leave both in place.
    const std::int32_t pending =
        Data.Members().InsertInConfiguration("Pending", ptEntry, 3);
    ASSERT_GT(pending, 0);
    ASSERT_TRUE(Data.MemberTexts().SetGraphicfile(Member, TStringList{"pending graphic"}));

    // Three ways to fail: the member does not exist, the column is not one of the texts, and the
    // database refuses the delete. Each is reported by a message and a false result, not by an
    // exception.
    EXPECT_FALSE(Data.MemberTexts().SetStructurefile(Member + 1000, TStringList{"lost"}));
    EXPECT_FALSE(Data.MemberTexts().SetBlobInMemberTable(Member, mDateCompilat, mNothing, TStringList{"x"}));
    EXPECT_FALSE(Data.Members().DeleteResource(Key(Resource)));
    EXPECT_EQ(Lines,
              (std::vector<TMessageLine>{
                  {flError, "[Error] STRUCTURE of member " + std::to_string(Member + 1000) +
                                " not stored!"},
                  {flError, "[Error] DATECOMPILAT is no text of a member!"},
                  {flError, "[Error] Resource can not be deleted!"}}));

    // The dialog ends: what it had pending is there.
    Data.SetLockMode(lmUnlocked);
    EXPECT_EQ(Value("SELECT NAME FROM CONFIGURATION WHERE SERIALNO = ?", {std::int64_t{pending}}),
              "Pending");
    EXPECT_EQ(MemberColumn("GRAPHIC"), "pending graphic\r\n");
    // The refused deletion of the resource has not taken the member along.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER"), "1");
}

TEST_F(MemberTest, AFailedInsertOrMoveUndoesOnlyItselfAndKeepsTheDialogsPendingWork) {
    const std::int32_t resource = Key(Resource);
    const std::int32_t configuration = std::stoi(
        Value("SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = ?", {Resource}));
    // A key that no row has, used as resource, configuration or parent, so that the database
    // refuses the reference.
    const std::int32_t missing = 99999;
    // One character more than the column holds, so the write fails in the database itself.
    const std::string tooLong(65, 'N');  // the name columns hold 64
    // Write hides the different failure values, -1 for inserts and false for moves, behind one
    // answer, so that one loop can check them all.
    struct Case {
        const char* What;
        std::function<bool()> Write;  // true when it failed with its failure value
        const char* Message;          // nullptr: fails without a message
    };
    const Case cases[] = {
        {"member with a name longer than its column",
         [&] { return Data.Members().InsertInMember(tooLong, "", etTask, resource, 0, 0, 0, 0) == -1; },
         "[Error] Member not integrated!"},
        {"member with a new resource in a missing configuration",
         [&] {
             // Resource key 0 with the data of a resource asks for a new resource and the member
             // in one call. If any part fails, no part may stay behind.
             return Data.Members().InsertInMember("M", "", etTask, 0, 0, 0, 0, "R", ptEntry, 0, Lng_C,
                                        "", missing) == -1;
         },
         "[Error] Member not integrated!"},
        {"member with a new configuration whose name is too long",
         [&] {
             // Only the name of the configuration is wrong, so the call fails before there is a
             // resource or a member. The caller learns of it by -1 alone, as no message is given.
             return Data.Members().InsertInMember("M", "", etTask, 0, 0, 0, 0, "R", ptEntry, 0, Lng_C,
                                        "", ptEntry, 0, tooLong) == -1;
         },
         nullptr},
        {"move under a missing parent",
         [&] { return !Data.Members().UpdateProject(Member, 1, 2, missing); },
         "[Error] Project update failed!"},
        {"member into a missing resource",
         [&] { return !Data.Members().UpdateMembers(Member, missing); },
         "[Error] Member update failed!"},
        {"resource into a missing configuration",
         [&] { return !Data.Members().UpdateResources(resource, missing); },
         "[Error] Resource update failed!"},
        {"configuration with a name longer than its column",
         [&] { return Data.Members().InsertInConfiguration(tooLong, ptEntry, 0) == -1; },
         "[Error] Configuration not integrated!"},
        {"resource in a missing configuration",
         [&] { return Data.Members().InsertInResource(missing, 0, "R", "", ptEntry, Lng_C) == -1; },
         "[Error] Resource not integrated!"},
        {"resource with a new configuration whose name is too long",
         [&] {
             return Data.Members().InsertInResource("R", ptEntry, 0, Lng_C, "", ptEntry, 0, tooLong) == -1;
         },
         "[Error] Resource not integrated!"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ++row;
        // A dialog stores the member's net script and a variable, pending.
        Data.SetLockMode(lmUser);
        // The number differs from case to case, so text left by an earlier case cannot pass for
        // the pending text of this one.
        const std::string script = "[Script] " + std::to_string(row);
        ASSERT_TRUE(Data.MemberTexts().SetStructurefile(Member, TStringList{script}));
        const std::string variable = "Pending" + std::to_string(row);
        const std::int32_t pending =
            Data.Variables().InsertInVariables(variable, "", "", "", "", dtBOOL, false, ioIn,
                                               Member, false, -1, ltVar, fcNotSpecified, -1, -1);
        ASSERT_GT(pending, 0);
        // Drops what was reported while the pending work was set up; the comparison below is about
        // the failing write only.
        Lines.clear();

        // True means that the write failed as expected and returned its failure value.
        EXPECT_TRUE(c.Write());
        std::vector<TMessageLine> reported;
        if (c.Message != nullptr)
            reported.push_back({flError, c.Message});
        EXPECT_EQ(Lines, reported);

        // The dialog ends: what it had pending is stored, nothing of the
        // failed write is.
        Data.SetLockMode(lmUnlocked);
        EXPECT_EQ(MemberColumn("STRUCTURE"), script + "\r\n");
        // The name of a variable is kept in its ACCESS row, so the join finds it only if both rows
        // of the pending insert were stored.
        EXPECT_EQ(Value("SELECT a.VARNAME FROM VARIABLES v JOIN ACCESS a ON a.SERIALNO = "
                        "v.ACCESSKEY WHERE v.SERIALNO = ? AND v.MEMBERKEY = ?",
                        {std::int64_t{pending}, std::int64_t{Member}}),
                  variable);
        // The three counts show that no compound insert left a part behind: a configuration or
        // resource that stayed would make 2.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM CONFIGURATION"), "1");
        EXPECT_EQ(Value("SELECT COUNT(*) FROM RESOURCE"), "1");
        EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER"), "1");
        // COALESCE is needed because joining text with a NULL parent would make the whole value
        // NULL. The 0 says that the member still has no parent, so the failed moves changed
        // nothing.
        EXPECT_EQ(Value("SELECT RESOURCEKEY || ' ' || COALESCE(PARENTKEY, 0) FROM MEMBER"),
                  std::to_string(resource) + " 0");
        EXPECT_EQ(Value("SELECT CONFIGURATIONKEY FROM RESOURCE"), std::to_string(configuration));
    }
    // Each case stored one variable and none was lost: nine cases, nine variables.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VARIABLES"), std::to_string(row));
}

TEST_F(MemberTest, AMemberThatCannotBeDeletedKeepsTheVariablesItsGuardDeleted) {
    NewVariable(Member, "Valve");
    // The binding gives the member's deletion a row it must change, and so a place where the other
    // user can block it.
    Run("INSERT INTO INSTANCES (SERIALNO, MEMBERKEY) VALUES (1, ?)", {std::int64_t{Member}});
    Connect();
    Data.SetLockMode(lmUser);
    const std::int32_t pending = Data.Members().InsertInConfiguration("Pending", ptEntry, 3);
    // Another user edits the member's instance binding: the member's
    // deletion, which clears the binding's member, meets a lock conflict
    // after its guard deleted the variables.
    TFbTransaction other(Db);
    // Stays uncommitted, which keeps the row locked while the deletion runs.
    other.Execute("UPDATE INSTANCES SET ACTUALSOURCEKEY = 5 WHERE SERIALNO = 1");
    // Must be queued before DeleteMember, which asks because the member still has a variable.
    Ui.Answer(mrOk);  // delete the variables too
    // The variables were deleted before the conflict came up, so undoing the last statement alone
    // would not do. The whole deletion is taken back, and the pending configuration from before it
    // stays.
    EXPECT_FALSE(Data.Members().DeleteMember(Member, false));
    EXPECT_EQ(Lines, (std::vector<TMessageLine>{{flError, "[Error] Member can not be deleted!"}}));
    // The other transaction ends before the dialog does, so its lock no longer stands in the way.
    other.Rollback();
    Data.SetLockMode(lmUnlocked);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VARIABLES WHERE MEMBERKEY = ?", {std::int64_t{Member}}),
              "1");
    EXPECT_EQ(Value("SELECT NAME FROM CONFIGURATION WHERE SERIALNO = ?", {std::int64_t{pending}}),
              "Pending");
}

TEST_F(MemberTest, TextColumnsComeFromTheFixedList) {
    TStringList read{"kept"};
    // A column name cannot be a parameter of the statement, so it is checked against the list and
    // anything else throws. DATESTRUCTURE is a real column but no text, and the empty name is
    // refused as well.
    for (const char* column : {"MEMBER", "STRUCTURE FROM MEMBER; --", "DATESTRUCTURE", ""})
        EXPECT_THROW(Data.MemberTexts().GetBlobFromMemberTable(Member, column, read), EDatabaseError) << column;
    Data.MemberTexts().SetStructurefile(Member, TStringList{"script"});
    // The name is compared without regard to case.
    Data.MemberTexts().GetBlobFromMemberTable(Member, "structure", read);
    EXPECT_EQ(read, (TStringList{"script"}));
}

TEST_F(MemberTest, InsertsMovesAndDeletesOfTheTree) {
    const std::int32_t configuration = Data.Members().InsertInConfiguration("Line", ptEntry, 1);
    const std::int32_t resource =
        Data.Members().InsertInResource(configuration, 2, "Cell", "/repo", ptEntry, Lng_Structured_Text);
    // The member is given no type key. The check below shows that it then becomes its own type:
    // TYPEKEY equals its own key.
    const std::int32_t program =
        Data.Members().InsertInMember("Main", "main program", etTypeProgram, resource, 0, 0, 0, 0);
    const std::int32_t instance =
        Data.Members().InsertInMember("MainInst", "", etInstanceProgram, resource, 1, 0, program, program);
    ASSERT_GT(program, 0);
    EXPECT_EQ(Value("SELECT TYPEKEY FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{program}}),
              std::to_string(program));
    // Creates the resource NewRes in an existing configuration together with the member. The
    // longer call after it creates the configuration Conf3 as well.
    const std::int32_t withResource = Data.Members().InsertInMember(
        "Other", "", etTask, 0, 0, 0, 0, "NewRes", ptEntry, 0, Lng_C, "", configuration);
    const std::int32_t withConfiguration =
        Data.Members().InsertInMember("Third", "", etTask, 0, 0, 0, 0, "Res3", ptEntry, 0, Lng_Cpp, "",
                            ptEntry, 4, "Conf3");
    EXPECT_GT(withResource, 0);
    EXPECT_GT(withConfiguration, 0);
    // The language is given as an enumerator but stored as its text.
    EXPECT_EQ(Value("SELECT r.LANGUAGE FROM MEMBER m JOIN RESOURCE r ON r.SERIALNO = "
                    "m.RESOURCEKEY WHERE m.SERIALNO = ?",
                    {std::int64_t{withConfiguration}}),
              "CPP - C Plus Plus");

    // Moves: the instance under the task of the other resource, with its subtree.
    EXPECT_TRUE(Data.Members().UpdateProject(instance, 5, 6, withResource));
    EXPECT_TRUE(Data.Members().UpdateMembers(withResource, Key(Resource)));
    // The resource held Conveyor. Other moved in and brought MainInst, which had been put under it
    // one step before: 3 members. With the two moves swapped the count would no longer show that a
    // subtree follows its root.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER WHERE RESOURCEKEY = ?", {Resource}), "3");
    // Puts Cell, and with it Main, into Conf3. The deletion of Conf3 at the end therefore has two
    // resources to take along.
    EXPECT_TRUE(Data.Members().UpdateResources(resource, Data.Members().GetConfigurationIndex("Conf3")));

    // Failures: reported, -1 or false.
    Lines.clear();
    // The first call names a resource that does not exist, the second a new resource in a
    // configuration that does not exist. Both report the same message.
    EXPECT_EQ(Data.Members().InsertInMember("Bad", "", etTask, 99999, 0, 0, 0, 0), -1);
    EXPECT_EQ(Data.Members().InsertInMember("Bad", "", etTask, 0, 0, 0, 0, "R", ptEntry, 0, Lng_C, "",
                                  99999),
              -1);
    EXPECT_EQ(Lines, (std::vector<TMessageLine>{{flError, "[Error] Member not integrated!"},
                                                {flError, "[Error] Member not integrated!"}}));

    EXPECT_TRUE(Data.Members().DeleteConfiguration(Data.Members().GetConfigurationIndex("Conf3")));
    EXPECT_EQ(Data.Members().GetConfigurationIndex("Conf3"), -1);
    // Main went with the resource that was moved into Conf3 and Third with the resource created
    // there, so one delete of the configuration reaches down to the members.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER WHERE SERIALNO IN (?, ?)",
                    {std::int64_t{program}, std::int64_t{withConfiguration}}),
              "0");
}

TEST_F(MemberTest, ReadersFindMembersByTypeResourceNameAndParent) {
    // The positions run against the order of creation: Task_1 is created first at position 2, the
    // call second at position 1. That makes it visible which reader sorts by position.
    const std::int32_t task = Key(NewMember("Task_1", Resource, Member, 2, "Task"));
    const std::int32_t call = Key(NewMember("Fc", Resource, Member, 1, "Function Call"));
    // Has the same name as the call, with the call as its type and the task as its parent. Readers
    // that return both can only be told apart by key or parent.
    const std::int32_t instance =
        Key(NewKey("EXECUTE PROCEDURE INSMEMBER(?, ?, ?, ?, ?, ?, ?, ?)",
                   {std::string("Fc"), std::string(""), std::string("FB Instance"), Resource,
                    std::int64_t{call}, std::int64_t{3}, std::int64_t{0}, std::int64_t{task}}));
    Connect();
    const auto nameOf = [](const TMemberRecord& member) { return member.Name; };
    // An empty set of types means no filter. The rows come in the order of creation, Task_1 before
    // the call.
    EXPECT_EQ(Column(Data.Members().GetMembersByType({}), nameOf),
              (std::vector<std::string>{"Conveyor", "Task_1", "Fc", "Fc"}));
    EXPECT_EQ(Column(Data.Members().GetMembersByType({etTask, etCallFunction}), nameOf),
              (std::vector<std::string>{"Task_1", "Fc"}));
    const std::vector<TMemberRecord> names =
        Data.Members().GetMemberNamesByType({etTask, etCallFunction});
    EXPECT_EQ(Column(names, nameOf), (std::vector<std::string>{"Task_1", "Fc"}));
    EXPECT_EQ(names[1].ParentKey, Member);
    EXPECT_EQ(names[1].Type(), etCallFunction);
    EXPECT_EQ(names[1].LanguageDefinitions, "");  // no member texts read
    std::vector<std::string> byResource;
    // By tree position and not by creation: the call at 1, Task_1 at 2, the instance at 3.
    for (const TMemberRecord& member : Data.Members().GetMembersByResourcKey(Key(Resource)))
        byResource.push_back(member.Name);
    EXPECT_EQ(byResource, (std::vector<std::string>{"Conveyor", "Fc", "Task_1", "Fc"}));
    // Only direct children are listed. The second Fc hangs under Task_1 and is missing here.
    EXPECT_EQ(Column(Data.Members().GetMemberByParentIndex(Member), nameOf),
              (std::vector<std::string>{"Fc", "Task_1"}));
    // The call is its own type, so a search by its key finds the call itself besides the instance.
    EXPECT_EQ(Column(Data.Members().GetMemberInstancesByTypeID(call),
                     [](const TMemberRecord& member) { return member.Key; }),
              (std::vector<std::string>{std::to_string(call), std::to_string(instance)}));

    // A name is compared as it is: "%" and "_" match only themselves.
    const auto byName = [&](const std::string& name) {
        return Data.Members().GetMembersByResourcKeyAndTypeAndName(Key(Resource), etTask, name)
            .size();
    };
    EXPECT_EQ(byName("Task_1"), 1u);
    EXPECT_EQ(byName("Task%"), 0u);
    // Read as a pattern, "Task__" would match "Task_1", since each underscore would stand for one
    // character. The result 0 shows a plain comparison, and the next line shows that case counts.
    EXPECT_EQ(byName("Task__"), 0u);
    EXPECT_EQ(byName("TASK_1"), 0u);
    // As a pattern "R%" would find "Res". An unknown name gives -1.
    EXPECT_EQ(Data.Members().GetResourceIndex("R%"), -1);
    EXPECT_EQ(Data.Members().GetResourceIndex("Res"), Resource);

    // The instance list: the call of a function-call type is listed.
    const std::vector<TInstanceListEntry> instances =
        Data.Members().GetInstanceListByResourceID(Key(Resource));
    // Conveyor and Task_1 are no instances and are left out. Both entries are called Fc, so the
    // parents below tell them apart.
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(instances[0].Name, "Fc");
    EXPECT_EQ(instances[1].Name, "Fc");
    EXPECT_EQ(instances[0].Parent, "Conveyor");
    EXPECT_EQ(instances[1].Parent, "Task_1");

    const std::vector<TInstanceListEntry> list = Data.Members().GetMembersListByConfigurationID(
        std::stoi(Value("SELECT CONFIGURATIONKEY FROM RESOURCE WHERE SERIALNO = ?", {Resource})));
    EXPECT_EQ(Column(list, [](const TInstanceListEntry& entry) { return entry.Related; }),
              (std::vector<std::string>{"Conveyor", "Fc", "Task_1", "Fc"}));

    // For the compiler: a key that is NULL is 0.
    const std::optional<std::vector<TMemberRecord>> compile =
        Data.Members().GetAllMembersForCompilation(Key(Resource));
    ASSERT_TRUE(compile.has_value());
    ASSERT_EQ(compile->size(), 4u);
    // GetMembersByResourcKey gives -1 for the same missing parent, so code that moves from one
    // reader to the other must change its test for "no parent".
    EXPECT_EQ((*compile)[0].ParentKey, 0);
}

TEST_F(MemberTest, AResourceAndItsMembersComeAsTypedRows) {
    const std::int32_t task = Key(NewMember("Task_1", Resource, Member, 2, "Task"));
    Run("UPDATE RESOURCE SET LANGUAGE = ?, PROJECT = ? WHERE SERIALNO = ?",
        {std::string("C - simple C"), std::string("[Debugger]"), Resource});
    Connect();
    const std::optional<TResourceRow> resource = Data.Members().GetResourceQuery(Key(Resource));
    ASSERT_TRUE(resource.has_value());
    EXPECT_EQ(resource->Key, Resource);
    // Blanks at the end of the name and the language are not part of the comparison; project and
    // repository are compared as they come.
    EXPECT_EQ(TrimRight(resource->Name), "Res");
    EXPECT_EQ(TrimRight(resource->Language), "C - simple C");
    EXPECT_EQ(resource->Project, "[Debugger]");
    EXPECT_EQ(resource->LocalRepository, "/repo");
    // A key without a row gives an empty optional and not a row of default values.
    EXPECT_FALSE(Data.Members().GetResourceQuery(-1).has_value());

    // In tree position order; a key left empty reads as -1.
    const std::vector<TMemberRecord> members =
        Data.Members().GetMembersByResourcKey(Key(Resource));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].Key, Member);
    EXPECT_EQ(TrimRight(members[0].Name), "Conveyor");
    EXPECT_EQ(members[0].Type(), etTypePrapFB);
    EXPECT_EQ(members[0].Description, "description");
    EXPECT_EQ(members[0].ParentKey, -1);
    EXPECT_EQ(members[0].Task, -1);
    EXPECT_EQ(members[1].Key, task);
    EXPECT_EQ(members[1].Type(), etTask);
    EXPECT_EQ(members[1].ParentKey, Member);
    // The position given to NewMember comes back unchanged.
    EXPECT_EQ(members[1].VerticalPos, 2);
    EXPECT_EQ(members[1].ResourceKey, Resource);
}

TEST_F(MemberTest, ANodeShowsTheNameOfWhatItStandsFor) {
    // Members of these two types stand for the resource or configuration they belong to. Their own
    // names differ from it on purpose, so the checks show which of the two is returned.
    const std::int32_t node = Key(NewMember("ResNode", Resource, 0, 0, "Resource"));
    const std::int32_t confNode = Key(NewMember("ConfNode", Resource, 0, 0, "Configuration"));
    Connect();
    std::string name;
    Data.Members().GetMemberNameByIndx(node, name);
    EXPECT_EQ(name, "Res");
    Data.Members().GetMemberNameByIndx(confNode, name);
    EXPECT_EQ(name, "Conf");
    Data.Members().GetMemberNameByIndx(Member, name);
    EXPECT_EQ(name, "Conveyor");
    // An unknown key empties the name. It still held "Conveyor" from the call before, so a caller
    // does not keep an old value.
    Data.Members().GetMemberNameByIndx(-5, name);
    EXPECT_EQ(name, "");
    Data.Members().GetResourceNameByMemberIndx(Member, name);
    EXPECT_EQ(name, "Res");
    Data.Members().GetResourceDescription(Key(Resource), name);
    EXPECT_EQ(name, "Res");
    EXPECT_EQ(Data.Members().GetResourceType(Key(Resource)), ptEntry);
    // An unknown resource has its own value, which differs from every stored type checked here.
    EXPECT_EQ(Data.Members().GetResourceType(-1), ptNotSpecified);
}

TEST_F(MemberTest, TheRepositoryIsAFolderThatExists) {
    const std::string folder = Folder.File("repo");
    // The reader looks at the file system, so the folder has to exist before the cases run.
    // "missing" is never created.
    std::filesystem::create_directory(folder);
    struct Case {
        std::string Stored;
        std::string Result;
    };
    // The result ends in exactly one slash, whether it was stored with or without one. A folder
    // that does not exist and an empty entry both give an empty result.
    const Case cases[] = {
        {folder, folder + "/"},
        {folder + "/", folder + "/"},
        {Folder.File("missing"), ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        Run("UPDATE RESOURCE SET LOCALREPOSITORY = ? WHERE SERIALNO = ?", {c.Stored, Resource});
        Connect();
        // Starts with a value that no case expects, so a result left untouched would fail.
        std::string result = "old";
        Data.Members().GetResourceRepository(Key(Resource), result);
        EXPECT_EQ(result, c.Result);
        // The count is for one case alone: the last two cases expect one message each, which needs
        // Lines to be empty again at the start of each round.
        EXPECT_EQ(Lines.size(), c.Result.empty() ? 1u : 0u);
        if (c.Result.empty())
            EXPECT_EQ(Lines.at(0), (TMessageLine{flError, "[Error] Shared repository does not "
                                                          "exist!"}));
    }
}

}  // namespace
}  // namespace zelk
