#pragma once
// What the tests of the database side of a build share: resources of a
// language with their members made through the component, the texts of a
// member row, and a PRAP function-block type with the ring net of the
// compiler tests and its variables stored in the project.

#include "db_msr_list_fixture.h"
#include "projectdb/db_zelk_data.h"
#include "shared/string_list.h"

#include "translator/memory_compiler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zelk::test {

class DBCompilerTest : public DBMsrListTest {
protected:
    // A resource of the language in a configuration of its own, with its
    // member row (the key given) and its RESOURCE row (ResourceKey).
    std::int32_t NewResource(const std::string& name, TLanguage language) {
        const std::int32_t member =
            Data.Members().InsertInMember(name, "The resource", etResource, 0, 0, 0, 0, name, ptEntry, 0,
                                language, "", ptEntry, 0, "Conf " + name);
        EXPECT_GT(member, 0) << name;
        ResourceKey = Data.Members().GetMembersByIndex(member).value().ResourceKey;
        return member;
    }
    // A member of the last resource made.
    std::int32_t Add(const std::string& name, TMemberType type, std::int32_t parent = 0,
                     std::int32_t typeKey = 0, std::int32_t verticalPos = 0) {
        const std::int32_t key =
            Data.Members().InsertInMember(name, "about " + name, type, ResourceKey, verticalPos, 0, parent,
                                typeKey);
        EXPECT_GT(key, 0) << name;
        return key;
    }
    void Definitions(std::int32_t member, const std::string& text) {
        TStringList lines;
        lines.SetText(text);
        ASSERT_TRUE(Data.MemberTexts().SetLanguageFile(member, lines));
    }
    void Script(std::int32_t member, const std::string& text) {
        TStringList lines;
        lines.SetText(text);
        ASSERT_TRUE(Data.MemberTexts().SetStructurefile(member, lines));
    }
    void Task(std::int32_t member, std::int32_t task) {
        Data.Session().ExecuteWriter("UPDATE MEMBER SET TASK = ? WHERE SERIALNO = ?",
                           {std::int64_t{task}, std::int64_t{member}});
    }
    // A text column of the member's row; "<null>" for none.
    std::string Text(std::int32_t member, const std::string& column) {
        const std::vector<TFbNullableRow> rows = Data.Transaction().QueryNullable(
            "SELECT " + column + " FROM MEMBER WHERE SERIALNO = ?", {std::int64_t{member}});
        const std::optional<std::string>& cell = rows.at(0).at(0);
        return cell ? *cell : "<null>";
    }

    // A PRAP function-block type of the ring net of the compiler tests:
    // process variables p1 .. p<conditions>, operation variables Out1 ..
    // Out<operations>, the net checked or not.
    std::int32_t RingType(const std::string& name, const std::string& definitions,
                          int operations = 3, int conditions = 2, bool checked = true) {
        const std::int32_t type = Add(name, etTypePrapFB);
        Definitions(type, definitions);
        std::string script = fixtures::RingScript(operations, conditions);
        if (!checked)
            script.replace(script.find("Value = True"), 12, "Value = False");
        Script(type, script);
        for (int n = 1; n <= conditions; ++n)
            Var(type, "p" + std::to_string(n), "BOOL", ioIn, ltPVar, n);
        for (int n = 1; n <= operations; ++n)
            Var(type, "Out" + std::to_string(n), "BOOL", ioOut, ltOVar, 1000 + n);
        return type;
    }

    std::int32_t ResourceKey = -1;
};

}  // namespace zelk::test
