#pragma once
// The project the formula editor's tests work on: the fixture's PRAP type
// "Conveyor" below the resource member "Res" (its parent in the tree, with
// the variable "Speed"), a calculation variable of "Conveyor" owning the
// formula edited, and the editor set up as its openers set it up.

#include "projectbuild/db_msr_list_fixture.h"
#include "projectui/formula/formula_editor.h"
#include "projectui/insert_member_handler.h"

#include <cstdint>
#include <string>

namespace zelk::test {

class FormulaEditorTest : public DBMsrListTest {
protected:
    void SetUp() override {
        DBMsrListTest::SetUp();
        Parent = AddMember("Res", etResource);
        Var(Parent, "Speed", "INT", ioIn);
    }

    // A new formula object with the text, owned by the variable "Result"
    // of "Conveyor" whose function is the formula's kind.
    void NewFormula(const std::string& text, TFormulaType kind = fcArithmetic) {
        FormulaKey = Data.Formulas().InsertFormula({}, text);
        Var(Member, "Result", "BOOL", ioLocalTemp, ltVar, -1, "comment", kind, FormulaKey);
    }
    // What an opener does before showing the editor: the handler of call
    // members, the component, the kind and the keys; the component's
    // current member is the one edited.
    void Prepare(TFormulaEditor& editor, TFormulaType kind = fcArithmetic) {
        editor.OnInsertMember = Members.Handler();
        editor.SetDataModule(&Data);
        editor.FFormulaType = kind;
        editor.FFormulaKey = FormulaKey;
        editor.FMemberKey = Member;
        editor.FParentKey = Parent;
        Data.Sets().GetMemberSelectSQL(Member);
    }
    // The stored text of the formula edited, as isql reads it: line breaks
    // spelt \r and \n.
    std::string StoredFormula() {
        const std::string output = Isql(
            "SELECT REPLACE(REPLACE(FORMULA, ASCII_CHAR(13), '\\r'), ASCII_CHAR(10), '\\n') "
            "AS STORED FROM FORMULACOMPARTMENT WHERE SERIALNO = " +
            std::to_string(FormulaKey) + ";");
        const auto values = ListValues(output, "STORED");
        return values.empty() ? "<no row: " + output + ">" : values.front();
    }

    TInsertMemberHandler Members{Data};
    std::int32_t Parent = -1;
    std::int32_t FormulaKey = -1;
};

}  // namespace zelk::test
