// The online variable list over a recording query interface: which
// variables of a resource, program instance, FB instance and call are
// listed under which owner and scope, the unbound formals, the PRAP type
// pairs and the box of a missing program instance.

#include "manager/online_variable_list.h"

#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zelk {
namespace {

using Strings = std::vector<std::string>;

const std::string Static = strStorageType[ioLocalStatic];
const std::string Temp = strStorageType[ioLocalTemp];
const std::string In = strStorageType[ioIn];

// Answers from tables and records every question.
class TRecordingQueries : public IOnlineListQueries {
public:
    std::vector<TOnlineMember> Rows;
    std::map<std::int32_t, std::vector<TOnlineListVariable>> Vars;
    std::vector<TOnlineAccessVariable> Access;
    std::map<std::int32_t, std::vector<TOnlineBinding>> Binds;
    std::map<std::int32_t, Strings> Params;
    Strings Calls;

    std::vector<TOnlineMember> Members(std::int32_t resourceKey) override {
        Calls.push_back("Members " + std::to_string(resourceKey));
        return Rows;
    }
    std::optional<TOnlineMember> Member(std::int32_t key) override {
        for (const TOnlineMember& row : Rows)
            if (row.Key == key)
                return row;
        return std::nullopt;
    }
    std::string MemberName(std::int32_t key) override {
        const auto row = Member(key);
        return row ? row->Name : "";
    }
    std::vector<TOnlineListVariable> Variables(std::int32_t key) override {
        Calls.push_back("Variables " + std::to_string(key));
        return Vars[key];
    }
    std::vector<TOnlineAccessVariable> AccessVariables() override {
        Calls.push_back("Access");
        return Access;
    }
    std::vector<TOnlineBinding> Bindings(std::int32_t key) override {
        Calls.push_back("Bindings " + std::to_string(key));
        return Binds[key];
    }
    Strings FormalParameters(std::int32_t typeKey) override {
        Calls.push_back("Parameters " + std::to_string(typeKey));
        return Params[typeKey];
    }
};

Strings Lines(const TStringList& list) {
    Strings lines;
    for (int index = 0; index < list.Count(); ++index)
        lines.push_back(list[index]);
    return lines;
}

TOnlineBinding Bool(const std::string& formal, const std::string& actual,
                    const std::string& actualMember = "Main", std::int32_t typeKey = 20) {
    return {formal, In, "BOOL", 0, actualMember, actual, typeKey};
}

// Keys: 1 resource R, 2 program type Main, 20 FB type T, 50 PRAP type Press.
class OnlineListTest : public ::testing::Test {
protected:
    OnlineListTest() {
        Q.Rows = {{1, etResource, "R", -1, -1},
                  {2, etTypeProgram, "Main", -1, 1},
                  {20, etTypeForeignFB, "T", -1, 1},
                  {50, etTypePrapFB, "Press", -1, 1}};
    }
    Strings List() { return Lines(BuildOnlineVariableList(Q, 1)); }

    TScriptedUserInteraction Ui;
    TRecordingQueries Q;
};

// Only the types with an initial value are listed; generated status and
// operation variables and temporaries are not.
TEST_F(OnlineListTest, AResourceListsItsShownVariablesWithTheirInitialValues) {
    Q.Vars[1] = {{"r", Static, "REAL"},         {"t", Static, "TIME"},
                 {"b", Static, "BOOL"},         {"STATE_3", Static, "INT"},
                 {"Const_op_2", Static, "INT"}, {"st_Mfz_1", Static, "BOOL"},
                 {"tmp", Temp, "BOOL"},         {"edge", Static, "R_TRIG"}};
    EXPECT_EQ(List(), (Strings{"R.r", "R.r,0.0", "R.b", "R.b,False"}));

    const struct {
        const char* Type;
        const char* Initial;
    } initials[] = {{"BOOL", ",False"},  {"BYTE", ",0"},   {"DINT", ",0"},   {"ULINT", ",0"},
                    {"TON", ",0"},       {"CTUD", ",0"},   {"REAL", ",0.0"}, {"LREAL", nullptr},
                    {"STRING", nullptr}, {"TIME", nullptr}};
    for (const auto& c : initials) {
        const auto initial = OnlineInitialValue(Str2DataType(c.Type));
        EXPECT_EQ(initial.has_value(), c.Initial != nullptr) << c.Type;
        if (initial && c.Initial) {
            EXPECT_EQ(*initial, c.Initial) << c.Type;
        }
    }
}

// The unbound formal of an FB instance follows its last binding row, under
// the instance's name; a binding to a variable of a local instance is
// scoped by that instance.
TEST_F(OnlineListTest, UnboundFormalsFollowTheirPlaceAmongTheBindings) {
    Q.Rows.push_back({10, etInstanceFB, "FB1", 20, 2});
    Q.Rows.push_back({11, etCallFunction, "C1", 20, 2});
    Q.Params[20] = {"p1", "p2", "p3"};
    Q.Binds[10] = {Bool("p1", "x")};
    // p2 unbound: written once two pairs of the call are there.
    TOnlineBinding local = Bool("p3", "y");
    local.LocalInstance = 10;
    Q.Binds[11] = {Bool("p1", "x"), local};
    EXPECT_EQ(List(),
              (Strings{"FB1.p1", "Main.x,False", "FB1.p2", "FB1.p2,False", "FB1.p3", "FB1.p3,False",
                       "C1.p1", "Main.x,False", "C1.p3", "FB1.y,False", "C1.p2", "C1.p2,False"}));
    // One question for the bindings of each member and for the formals of
    // each, none for a binding.
    EXPECT_EQ(std::count(Q.Calls.begin(), Q.Calls.end(), "Bindings 10"), 1);
    EXPECT_EQ(std::count(Q.Calls.begin(), Q.Calls.end(), "Bindings 11"), 1);
    EXPECT_EQ(std::count(Q.Calls.begin(), Q.Calls.end(), "Parameters 20"), 2);
}

// An instance of a PRAP type once that type is known as the parent of a
// member: each BOOL binding also gives the type's pair, with the binding's
// own name also at the row where unbound formals were written.
TEST_F(OnlineListTest, InstancesOfAPrapTypeAddTheTypesPairs) {
    Q.Rows.push_back({51, etCallFunction, "Inside", 60, 50});
    Q.Rows.push_back({12, etInstanceFB, "F1", 50, 2});
    Q.Params[50] = {"p1", "p2"};
    Q.Binds[12] = {Bool("p1", "a1", "Main", 50)};
    EXPECT_EQ(List(), (Strings{"F1.p1", "Main.a1,False", "F1.p2", "F1.p2,False", "Press.p1",
                               "Press.p1,False"}));
}

// A program instance is listed under its instance variable in the
// resource, scoped by its type; without one the box, and its own name.
TEST_F(OnlineListTest, AProgramInstanceIsOwnedByItsInstanceVariable) {
    Q.Rows.push_back({30, etInstanceProgram, "P1", 2, 1});
    Q.Vars[2] = {{"v", Static, "INT"}, {"w", Static, "TIME"}};
    Q.Access = {{"Other", "wrong", "Main"}, {"R", "inst", "Main"}};
    EXPECT_EQ(List(), (Strings{"inst.v", "Main.v,0"}));
    EXPECT_TRUE(Ui.Shown().empty());

    Q.Access.pop_back();
    EXPECT_EQ(List(), (Strings{"P1.v", "Main.v,0"}));
    ASSERT_EQ(Ui.Shown().size(), 1u);
    EXPECT_EQ(Ui.Shown()[0].Kind, mtError);
    EXPECT_EQ(Ui.Shown()[0].Text, "There is a mistake within the RESOURCE  "
                                  "R\n\rbecause the Type PROGRAM  Main  does "
                                  "not exist.\n\rOpen the Instance of the "
                                  "PROGRAM and then click OK to close it,\n\r"
                                  "repeat that with the PROGRAM itself.\n\r Now "
                                  "open the RESOURCE. If the names of "
                                  "Instance of PROGRAM\n\r and the the Type "
                                  "PROGRAM, resp., are not to see, call for "
                                  "help");
}

}  // namespace
}  // namespace zelk
