// The findings of the project check in a message list, offscreen: each
// entry carries its detail code in its item data, as the main window's
// message list does, and a click hands the code to the check's message
// details. Clicking the double instances deletes the doubles (read back
// with isql-fb), clicking the multiple outputs lists them, clicking any
// other finding changes nothing.

#include "manager/project_check_fixture.h"
#include "shared/qt/qt_test_environment.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

constexpr int CodeRole = Qt::UserRole;
constexpr int MemberRole = Qt::UserRole + 1;
constexpr int FormulaRole = Qt::UserRole + 2;
constexpr int VariableRole = Qt::UserRole + 3;

class ProjectCheckClickTest : public test::ProjectCheckTest {
protected:
    void SetUp() override {
        ProjectCheckTest::SetUp();
        // Every line of the check becomes an entry with its code and keys.
        Check.OnMessage = [this](TProjectMsgFlags, const std::string& text, std::int32_t code,
                                 const TErrorReference& reference) {
            auto* item = new QListWidgetItem(QString::fromLatin1(text.c_str()), &List);
            item->setData(CodeRole, code);
            item->setData(MemberRole, reference.MemberKey);
            item->setData(FormulaRole, reference.FormulaKey);
            item->setData(VariableRole, reference.VariablesKey);
            List.setCurrentItem(item);
        };
        QObject::connect(&List, &QListWidget::itemClicked, [this](QListWidgetItem* item) {
            Check.ShowMessageDetail(item->data(CodeRole).toInt(),
                                    {item->data(MemberRole).toInt(),
                                     item->data(FormulaRole).toInt(),
                                     item->data(VariableRole).toInt()});
        });
        List.resize(900, 300);
        List.show();
    }

    // Clicks the entry that begins with the text.
    void Click(const std::string& head) {
        const QList<QListWidgetItem*> found =
            List.findItems(QString::fromLatin1(head.c_str()), Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1) << head;
        List.scrollToItem(found.front());
        QTest::mouseClick(List.viewport(), Qt::LeftButton, {},
                          List.visualItemRect(found.front()).center());
    }
    std::vector<std::string> Entries(int from) const {
        std::vector<std::string> entries;
        for (int row = from; row < List.count(); ++row)
            entries.push_back(List.item(row)->text().toStdString());
        return entries;
    }
    std::vector<std::string> Groups() {
        return Isql("SELECT MEMBERKEY || ':' || FORMALVARKEY || ':' || COUNT(*) AS ROWS_LEFT "
                    "FROM INSTANCES GROUP BY MEMBERKEY, FORMALVARKEY;",
                    "ROWS_LEFT");
    }

    QListWidget List;
};

TEST_F(ProjectCheckClickTest, ClickedFindingsRunTheirDetails) {
    // Lamp is the output of two instances; Motor1 binds In1 three times and
    // Out1 twice, Motor2 binds Out1 twice.
    const std::int32_t node = Add("Res", etResource);
    const std::int32_t main = Add("Main", etTypeProgram, node);
    Add("MainInst", etInstanceProgram, node, main);
    const std::int32_t motor1 = Add("Motor1", etInstanceFB, main, Member);
    const std::int32_t motor2 = Add("Motor2", etInstanceFB, main, Member);
    const std::int32_t in1 = Variable(Member, "In1", ioIn);
    const std::int32_t out1 = Variable(Member, "Out1", ioOut);
    const std::int32_t speed = Variable(main, "Speed", ioLocalStatic, "INT");
    const std::int32_t lamp = Variable(node, "Lamp", ioAddrOut);
    for (const std::int32_t formal : {in1, in1, in1})
        Bind(motor1, formal, speed, Member);
    Bind(motor1, out1, lamp, Member);
    Bind(motor1, out1, lamp, Member);
    Bind(motor2, out1, lamp, Member);
    Bind(motor2, out1, lamp, Member);
    Connect();
    RunCheck();
    ASSERT_EQ(List.item(List.count() - 1)->text().toStdString(),
              "[Check result] 0 Hints, 1 Warnings and 2 Errors found!");

    // Another finding: nothing happens.
    int count = List.count();
    Click("[WARNING] Parameter list of instance \"Motor1\"");
    EXPECT_EQ(List.count(), count);

    Click("[ERROR] Multiple Address Output assigned!");
    EXPECT_EQ(Entries(count), (std::vector<std::string>{
                                  "Double Address Output Assigning:", "Lamp (BOOL) --> Motor1",
                                  "Lamp (BOOL) --> Motor1", "Lamp (BOOL) --> Motor2",
                                  "Lamp (BOOL) --> Motor2"}));

    count = List.count();
    Click("[ERROR] Found Double Instances in Member(s) \"Motor1Motor2\"");
    EXPECT_EQ(List.count(), count);
    EXPECT_EQ(Data.GetLockMode(), lmUnlocked);
    const std::string m1 = std::to_string(motor1);
    const std::string m2 = std::to_string(motor2);
    EXPECT_EQ(Groups(), (std::vector<std::string>{m1 + ":" + std::to_string(in1) + ":1",
                                                  m1 + ":" + std::to_string(out1) + ":1",
                                                  m2 + ":" + std::to_string(out1) + ":1"}));
}

}  // namespace
}  // namespace zelk
