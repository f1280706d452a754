// The password that goes nowhere but to the engine: not into the messages,
// not onto the screen, and not into the database console's settings file.

#include "projectdb/component_fixture.h"

#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zelk {
namespace {

using test::ComponentTest;

// Follows one password from the login through registration, good and failed loads and the end of
// the component, then searches for it in the collected messages, the shown prompts and the stored
// settings. The login handler supplies it through CheckUser, and the loads receive it from the
// Password field. The component has to be destroyed before the search, because its destructor
// writes to the settings once more.
TEST_F(ComponentTest, PasswordIsNeverWrittenReportedOrShown) {
    const std::string secret = "Pa55-w0rd-never-seen";
    TScriptedUserInteraction ui;
    std::vector<std::string> texts;
    auto data = std::make_unique<TDBZelkData>();
    data->OnMessages = test::RecordTexts(texts);
    data->LoginDialog = [&](const std::string&, std::string&, std::string& typed) {
        typed = secret;
        return true;
    };
    data->UserName = "OWNER";
    ASSERT_TRUE(data->CheckUser(data->UserName, data->Password));
    data->ServerName = "Local_Server";
    data->AliasName = "project";
    data->DatabaseName = Path;
    data->Protocol = Local;
    // Empty names with Local are stored as Local_Server, the same server the database is
    // registered under next.
    EXPECT_TRUE(data->Registry().RegisterServer("", "", data->UserName, "", Local));
    EXPECT_TRUE(data->Registry().RegisterDatabase(data->ServerName, data->AliasName, data->UserName,
                                       RoleReadAndWrite, data->DatabaseName, Local));
    EXPECT_TRUE(data->LoadStandardDataBase(Path, data->UserName, data->Password, "", Local));
    // This load and the two after the next step must fail, so whatever a failure reports is
    // searched as well.
    EXPECT_FALSE(data->LoadStandardDataBase(Path + ".missing", data->UserName, data->Password, "",
                                            Local));
    EXPECT_FALSE(data->LoadStandardDataBase(Path, data->UserName, data->Password, "", TCP));
    EXPECT_FALSE(data->LoadStandardDataBase(Path, data->UserName, data->Password, "", SPX));
    EXPECT_TRUE(data->LoadStandardDataBase(Path, data->UserName, data->Password, "", Local));
    EXPECT_TRUE(data->CheckIn());
    data->DoOnChangeActualProject(nullptr);
    data->Registry().WriteLastUserToRegistry(data->ServerName, data->AliasName, data->UserName);
    data.reset();  // writes the last user again

    // An empty list would let the loop below pass without checking anything.
    EXPECT_FALSE(texts.empty());
    for (const std::string& text : texts)
        EXPECT_EQ(text.find(secret), std::string::npos) << text;
    for (const TShownMessage& shown : ui.Shown())
        EXPECT_EQ(shown.Text.find(secret), std::string::npos) << shown.Text;
    std::ifstream file(Settings.ConsoleFile());
    ASSERT_TRUE(file) << "nothing was registered";
    std::stringstream stored;
    stored << file.rdbuf();
    // Finding the user shows that the login data did reach the file, which gives the two negative
    // searches their meaning.
    EXPECT_NE(stored.str().find("OWNER"), std::string::npos) << stored.str();
    EXPECT_EQ(stored.str().find(secret), std::string::npos) << stored.str();
    // Leaves out the first letter to match "Password" and "password" alike, so not even an empty
    // value of that name may be stored.
    EXPECT_EQ(stored.str().find("assword"), std::string::npos) << stored.str();
}

}  // namespace
}  // namespace zelk
