// The table model of a project data set: what it shows, an edit typed in a
// grid posted (or refused in a box), a row inserted and submitted, a row
// removed.

#include "projectdb/qt/project_table_model.h"

#include "projectdb/component_fixture.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace zelk {
namespace {

class TableModelTest : public test::ProjectComponentTest {
protected:
    TScriptedUserInteraction Ui;
};

TEST_F(TableModelTest, TheModelShowsEditsAndDeletesRows) {
    Data.SetLockMode(lmUser);  // held until the dialog ends
    Data.Sets().GetMemberSelectAllSQL();
    TProjectDataSet& rows = Data.Q_MEMBER();
    TProjectTableModel& model = TableModel(rows);
    ASSERT_EQ(model.rowCount(), 1);
    const int name = rows.FieldIndex("MEMBER");
    ASSERT_GE(name, 0);
    EXPECT_EQ(model.data(model.index(0, name)).toString(), "Conveyor");
    EXPECT_EQ(model.headerData(name, Qt::Horizontal).toString(), "MEMBER");

    // A Latin-1 text typed in the grid is posted, but not committed in lmUser.
    const int description = rows.FieldIndex("DESCRIPTION");
    const QString typed = QString::fromLatin1("F\xF6rderband \xB5m");
    EXPECT_TRUE(model.setData(model.index(0, description), typed));
    EXPECT_EQ(model.data(model.index(0, description)).toString(), typed);
    EXPECT_EQ(Value("SELECT DESCRIPTION FROM MEMBER"), "description");
    Data.SetLockMode(lmUnlocked);
    EXPECT_EQ(Value("SELECT DESCRIPTION FROM MEMBER"), "F\xF6rderband \xB5m");

    // A name the check refuses is shown in a box and not posted.
    EXPECT_FALSE(model.setData(model.index(0, name), QString("no name")));
    EXPECT_EQ(Ui.Shown().back().Kind, mtError);
    EXPECT_EQ(rows.State(), dsBrowse);
    EXPECT_EQ(model.data(model.index(0, name)).toString(), "Conveyor");
    EXPECT_TRUE(model.setData(model.index(0, name), QString("Belt")));
    EXPECT_EQ(Value("SELECT MEMBER FROM MEMBER"), "Belt");

    // A new row through the model, posted by submit.
    ASSERT_TRUE(model.insertRows(1, 1));
    EXPECT_EQ(model.rowCount(), 2);
    for (const auto& [field, text] : {std::pair{"MEMBER", "Press"},
                                      std::pair{"MEMBERTYPE", "Task"},
                                      std::pair{"RESOURCEKEY", ""},
                                      std::pair{"TYPEKEY", "0"}}) {
        const std::string value = std::string(field) == "RESOURCEKEY"
                                      ? std::to_string(Resource)
                                      : std::string(text);
        EXPECT_TRUE(model.setData(model.index(1, rows.FieldIndex(field)),
                                  QString::fromLatin1(value.c_str())));
    }
    EXPECT_TRUE(model.submit());
    EXPECT_EQ(Value("SELECT MEMBERTYPE FROM MEMBER WHERE MEMBER = 'Press'"), "Task");
    // Read back from the table: what the table set is shown.
    EXPECT_EQ(model.data(model.index(1, rows.FieldIndex("PARENTKEY"))), QVariant());

    EXPECT_TRUE(model.removeRows(1, 1));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MEMBER"), "1");
}

}  // namespace
}  // namespace zelk
