// The "Find Variable?" window through the search action: Search with the
// type chosen, Retry with the type of the last Search whatever the window
// shows, Cancel and an empty value searching nothing, and its place between
// runs.

#include "projectdb/qt/project_db_windows.h"
#include "projectdb/qt/search_variables.h"

#include "projectdb/component_fixture.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk {
namespace {

// The variables keys Q_VARIABLES shows.
std::vector<std::int32_t> Shown(TProjectDataSet& variables) {
    std::vector<std::int32_t> keys;
    // A data set that is not open gives an empty list, so expecting one key also fails when no
    // search has run.
    if (!variables.Active())
        return keys;
    for (variables.First(); !variables.Eof(); variables.Next())
        keys.push_back(variables.AsInteger("SERIALNO"));
    return keys;
}

// Types into the edit of the combo box with key events, as a user would. It is cleared first
// because the window may open with the last value in it; with an empty text no key is sent and the
// field stays empty.
void Type(QWidget& form, const char* value) {
    QLineEdit* edit = FindChild<QComboBox>(form, "cbSearchVariables")->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, QString::fromLatin1(value));
}

class SearchVariablesTest : public test::VariableComponentTest {
protected:
    void SetUp() override {
        VariableComponentTest::SetUp();
        // "I1" is the beginning of Pump's address and of I1Valve's name.
        Pump = AddVariable(Member, "Pump", ltVar, -1, ioAddrIn, "I1.0");
        Valve = AddVariable(Member, "I1Valve", ltVar, -1, ioAddrOut, "Q4.0");
        InstallProjectDbWindows(Data);
    }
    std::int32_t Pump = -1;
    std::int32_t Valve = -1;
};

// The three runs share one Data, so their order matters: the first sets the type and value that
// the second finds in the window, and the third checks that both survive a cancelled run.
TEST_F(SearchVariablesTest, RetrySearchesByTheTypeOfTheLastSearchAndCancelSearchesNothing) {
    std::vector<std::string> types;
    {
        // The script is made before the action, because its step answers the window while
        // SearchVariableExecute is still running.
        TPromptScript search({{"SearchVariables", [&](QWidget& form) {
                                   EXPECT_EQ(form.windowTitle(), "Find Variable?");
                                   EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
                                   for (QAbstractButton* type :
                                        FindChild<QGroupBox>(form, "rgSearchType")
                                            ->findChildren<QRadioButton*>())
                                       types.push_back(type->text().toStdString());
                                   EXPECT_TRUE(
                                       FindChild<QRadioButton>(form, "VARNAME")->isChecked());
                                   // The address must be chosen, as VARNAME is checked on opening.
                                   // With "I1" a search by address finds Pump (I1.0), one by name
                                   // I1Valve, so the key shown tells which type was used.
                                   FindChild<QRadioButton>(form, "VARADDRESS")->click();
                                   Type(form, "I1");
                                   FindChild<QPushButton>(form, "btnSearch")->click();
                               }}});
        Data.Search().SearchVariableExecute(nullptr);
        EXPECT_TRUE(search.Done());
    }
    EXPECT_EQ(types, (std::vector<std::string>{"VARNAME", "VARADDRESS", "MEASUREMENT"}));
    EXPECT_EQ(Data.Search().LastSearchType, stAddress);
    EXPECT_FALSE(Data.Search().SearchContinue);
    EXPECT_EQ(Shown(Data.Q_VARIABLES()), std::vector<std::int32_t>{Pump});

    std::string shownValue;
    {
        TPromptScript retry({{"SearchVariables", [&](QWidget& form) {
                                  EXPECT_TRUE(
                                      FindChild<QRadioButton>(form, "VARADDRESS")->isChecked());
                                  shownValue = FindChild<QComboBox>(form, "cbSearchVariables")
                                                   ->currentText()
                                                   .toStdString();
                                  // Chosen to mislead Retry: were the type taken from the window,
                                  // "I1" would find I1Valve, but Pump is expected again.
                                  FindChild<QRadioButton>(form, "VARNAME")->click();
                                  FindChild<QPushButton>(form, "btnRetry")->click();
                              }}});
        Data.Search().SearchVariableExecute(nullptr);
        EXPECT_TRUE(retry.Done());
    }
    EXPECT_EQ(shownValue, "I1");
    EXPECT_EQ(Data.Search().LastSearchType, stAddress);
    EXPECT_TRUE(Data.Search().SearchContinue);
    EXPECT_EQ(Shown(Data.Q_VARIABLES()), std::vector<std::int32_t>{Pump});

    // Replaces the result with Valve alone. The cancelled run types "Pump", so with Pump still
    // shown from the retry a search that did run would go unnoticed.
    Data.Sets().GetVariablesSelectSQL(Valve);
    bool openWithoutValue = false;
    {
        TPromptScript cancel({{"SearchVariables", [&](QWidget& form) {
                                   FindChild<QRadioButton>(form, "VARNAME")->click();
                                   Type(form, "");
                                   // With no value the click must leave the window open; its
                                   // visibility is noted at once, before Cancel closes it.
                                   FindChild<QPushButton>(form, "btnSearch")->click();
                                   openWithoutValue = form.isVisible();
                                   Type(form, "Pump");
                                   FindChild<QPushButton>(form, "btnCancel")->click();
                               }}});
        Data.Search().SearchVariableExecute(nullptr);
        EXPECT_TRUE(cancel.Done());
    }
    EXPECT_TRUE(openWithoutValue);
    // Retry had left this true, so the cancelled run has to reset it.
    EXPECT_FALSE(Data.Search().SearchContinue);
    EXPECT_EQ(Data.Search().LastSearchType, stAddress);
    EXPECT_EQ(Shown(Data.Q_VARIABLES()), std::vector<std::int32_t>{Valve});
    // "I1" is still first in the history: neither the empty value nor the abandoned "Pump" was put
    // before it.
    EXPECT_EQ(Data.Search().SearchHistory().IndexOf("I1"), 0);
}

TEST(SearchVariablesWindow, EscapeClosesAndTheWindowKeepsItsPlace) {
    test::TSettingsFolder settings;
    TDBZelkData data;
    TSearchVariablesRequest request;
    {
        // The first window is moved and destroyed without being shown. The second is another
        // object, so the place it opens at must have been kept outside the window.
        TSearchVariables form(request);
        form.move(130, 90);
    }
    TPromptScript escape({{"SearchVariables", [](QWidget& form) {
                               EXPECT_EQ(form.pos(), QPoint(130, 90));
                               QTest::keyClick(&form, Qt::Key_Escape);
                           }}});
    EXPECT_EQ(ExecuteSearchVariables(data, request), mrCancel);
    EXPECT_TRUE(escape.Done());
}

}  // namespace
}  // namespace zelk
