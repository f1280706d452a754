// A team on one project database of a Firebird server: two clients on one
// member, a client killed while it holds a member, and users without
// rights, each client logged in over TCP as the design environment logs in.

#include "projectdb/server/team_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace zelk::test {
namespace {

using std::chrono::milliseconds;
using TClock = std::chrono::steady_clock;

TEST_F(TeamServerTest, TwoClientsOnOneMemberNeverMixAndSeeEachOthersWork) {
    TDBZelkData l, q;
    std::vector<TServerLine> lLines, qLines;
    Login(l, "OWNER", lLines);
    Login(q, "OWNER", qLines);

    // Q stores; L, logged in before, sees it once it opens the member.
    ASSERT_TRUE(q.MemberTexts().SetStructurefile(Member, Text("by Q\r\n")));
    EXPECT_EQ(Read(l), "");
    ASSERT_TRUE(l.RefreshSnapshot());
    EXPECT_EQ(Read(l), "by Q\r\n");

    // L edits it in a dialog; Q is refused at once, and L's text is stored.
    l.SetLockMode(lmUser);
    ASSERT_TRUE(l.MemberTexts().SetStructurefile(Member, Text("by L\r\n")));
    ASSERT_TRUE(q.RefreshSnapshot());
    const TClock::time_point start = TClock::now();
    EXPECT_FALSE(q.MemberTexts().SetStructurefile(Member, Text("by Q again\r\n")));
    EXPECT_LT(TClock::now() - start, milliseconds(1000));
    EXPECT_EQ(qLines, (std::vector<TServerLine>{
                          {flError, "[Error] STRUCTURE of member " + std::to_string(Member) +
                                        " not stored!"}}));
    l.SetLockMode(lmUnlocked);
    EXPECT_EQ(Structure(), "by L\r\n");

    // Q's member was stored by L since Q opened it: Q is told to reopen it,
    // and once it has, its text is stored.
    qLines.clear();
    EXPECT_FALSE(q.MemberTexts().SetStructurefile(Member, Text("by Q again\r\n")));
    EXPECT_EQ(qLines, (std::vector<TServerLine>{
                          {flError, "[Error] Conveyor was changed by another user; reopen it"}}));
    EXPECT_EQ(Structure(), "by L\r\n");
    ASSERT_TRUE(q.RefreshSnapshot());
    EXPECT_EQ(Read(q), "by L\r\n");
    EXPECT_TRUE(q.MemberTexts().SetStructurefile(Member, Text("by Q at last\r\n")));
    EXPECT_EQ(Structure(), "by Q at last\r\n");
    EXPECT_TRUE(lLines.empty()) << lLines.back();
}

TEST_F(TeamServerTest, AKilledClientLeavesNothingHalfDoneAndItsLockGoesWithinASecond) {
    TDBZelkData l;
    std::vector<TServerLine> lines;
    Login(l, "OWNER", lines);

    // Another client, a program of its own, changes the member and dies
    // before it commits.
    TClientProcess other({ZELK_ISQL, "-q", Database},
                         {"ISC_USER=OWNER", "ISC_PASSWORD=" + Password("OWNER")});
    other.Write("SET TRANSACTION NO WAIT;\nUPDATE MEMBER SET STRUCTURE = 'half done' WHERE "
                "SERIALNO = " + std::to_string(Member) + ";\n");
    // It holds the row once the row as last committed cannot be read.
    TFbDatabase look(Owner());
    look.Attach(Database);
    bool held = false;
    for (const TClock::time_point end = TClock::now() + std::chrono::seconds(10);
         !held && TClock::now() < end;) {
        try {
            TFbTransaction latest(look, ftaLatestReadOnly);
            latest.Query("SELECT STRUCTURE FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{Member}});
            latest.Commit();
            std::this_thread::sleep_for(milliseconds(10));
        } catch (const EFbError&) {
            held = true;
        }
    }
    ASSERT_TRUE(held) << other.Output();
    ASSERT_TRUE(l.RefreshSnapshot());
    EXPECT_FALSE(l.MemberTexts().SetStructurefile(Member, Text("mine\r\n")));

    other.Kill();
    const TClock::time_point killed = TClock::now();
    bool stored = false;
    while (!stored && TClock::now() - killed < std::chrono::seconds(5)) {
        stored = l.MemberTexts().SetStructurefile(Member, Text("mine\r\n"));
        if (!stored)
            std::this_thread::sleep_for(milliseconds(20));
    }
    const auto waited = std::chrono::duration_cast<milliseconds>(TClock::now() - killed);
    EXPECT_TRUE(stored);
    EXPECT_LT(waited, milliseconds(1000));
    RecordProperty("LockGoneAfterMs", static_cast<int>(waited.count()));
    EXPECT_EQ(Structure(), "mine\r\n");
}

TEST_F(TeamServerTest, UsersWithoutRightsAndTheGuestAreRefusedEveryWrite) {
    TDBZelkData owner;
    std::vector<TServerLine> ownerLines;
    Login(owner, "OWNER", ownerLines);
    ASSERT_TRUE(owner.MemberTexts().SetStructurefile(Member, Text("the owner's\r\n")));

    for (const char* user : {"GUEST", "STRANGER"}) {
        SCOPED_TRACE(user);
        TDBZelkData client;
        std::vector<TServerLine> lines;
        Login(client, user, lines);
        EXPECT_FALSE(client.MemberTexts().SetStructurefile(Member, Text("not mine\r\n")));
        EXPECT_EQ(client.Members().InsertInMember("Intruder", "", etTypePrapFB,
                                        static_cast<std::int32_t>(Resource), 1, 0, 0, 0),
                  -1);
        EXPECT_EQ(
            client.Variables().InsertInVariables("Intruder", "", "", "", "", "BOOL", false, ioIn,
                                                 Member, false, -1, ltVar, fcNotSpecified, -1, -1),
            -1);
        EXPECT_FALSE(client.Members().DeleteMember(Member, false));
        for (const TServerLine& line : lines) {
            EXPECT_EQ(line.Kind, flError) << line;
            // No password reaches a message.
            for (const auto& [name, password] : TeamUsers())
                EXPECT_EQ(line.Text.find(password), std::string::npos) << line;
        }
        EXPECT_FALSE(lines.empty());
    }
    // The guest reads what the owner stored.
    TDBZelkData guest;
    std::vector<TServerLine> guestLines;
    Login(guest, "GUEST", guestLines);
    EXPECT_EQ(Read(guest), "the owner's\r\n");

    EXPECT_EQ(Structure(), "the owner's\r\n");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER WHERE MEMBER = 'Intruder'"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ACCESS WHERE VARNAME = 'Intruder'"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{Member}}),
              "1");
}

}  // namespace
}  // namespace zelk::test
