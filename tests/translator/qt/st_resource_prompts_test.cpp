// The questions of a Structured Text resource of the Phoenix variant in the
// translator's real prompts: the connection prompt is shown again until its
// address passes the check, and the sender task's prompts follow.

#include "translator/qt/qt_translator_windows.h"

#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/qt/prompt_script.h"
#include "shared/qt/qt_test_environment.h"
#include "shared/string_list.h"

#include "translator/targets/st/st_resource_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zelk {
namespace {

using namespace zelk::fixtures;

// The ASSERT leaves only this helper: the calling step goes on and still presses OK, so a missing
// field fails the test without leaving the prompt open.
void Fill(QWidget& form, const char* field, const char* text) {
    auto* edit = form.findChild<QLineEdit*>(QString::fromLatin1(field));
    ASSERT_NE(edit, nullptr) << field;
    edit->setText(QString::fromLatin1(text));
}

void ClickOK(QWidget& form) {
    auto* ok = form.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    ASSERT_NE(ok, nullptr);
    ok->click();
}

TEST(STResourcePrompts, ConnectionRefusedUntilItPassesThenTheSenderTask) {
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    TQtTranslatorWindows windows;
    // The former windows are kept and put back after the prompting pass, because `windows` is
    // local to this test.
    ITranslatorWindows* previous = SetTranslatorWindows(&windows);
    TScriptedUserInteraction ui;
    TSTResource r(Lng_ST_Phoenix,
                  "[ST]\r\nProcessor=ILC350PN\r\n[ST-Phoenix]\r\nProcessor=ILC 350 PN, ARM\r\n");
    Globals().NumberOfBytesInStream = 100;
    r.Var("Level", dtINT, ioLocalStatic);
    r.Task("Background", "ST-Phoenix", "PRIORITY=9\r\n");

    // Builds one step of the script: the name of the expected prompt and what to do in it.
    // Capturing the bare pointers works because the callers pass string literals.
    const auto connection = [](const char* port, const char* ip) {
        return TPromptScript::TStep{"ConnOnlPres", [port, ip](QWidget& form) {
                                        Fill(form, "PortLabel", port);
                                        Fill(form, "IP", ip);
                                        ClickOK(form);
                                    }};
    };
    const auto value = [](const char* text) {
        return TPromptScript::TStep{"UserDefinedValue", [text](QWidget& form) {
                                        Fill(form, "InsertValue", text);
                                        ClickOK(form);
                                    }};
    };
    bool noOnline = false;
    {
        // The steps answer the prompts in this order. "50a" is not a number, so the connection
        // prompt returns; 5000 passes, and the two value prompts for the sender task follow.
        TPromptScript script({connection("50a", "127.0.0.1"), connection("5000", "127.0.0.1"),
                              value("100"), value("15")});
        r.Translate(noOnline);
        // All four answers were used, so the refused port did lead to a second connection prompt
        // and neither value question was left out.
        EXPECT_TRUE(script.Done());
    }
    SetTranslatorWindows(previous);

    ASSERT_FALSE(ui.Shown().empty());
    EXPECT_EQ(ui.Shown()[0].Text,
              "Your input was incorrect:\n\rPORT: 50a\n\rIP: 127.0.0.1\n\rPlease enter new values.");
    const TMappedIniFile& keys = *r.Msr.LanguageDefinitions;
    // Only the accepted port is kept in the definitions; the refused "50a" must not remain there.
    EXPECT_EQ(keys.ReadString("ST-Phoenix", "PortLabel", ""), "5000");
    EXPECT_EQ(keys.ReadString("ST-Phoenix", "IP", ""), "127.0.0.1");

    // The main pass writes what was accepted, without asking.
    Globals().TaskDataDone = true;
    // Runs after the script has been destroyed, so the texts below come from the stored answers.
    // Port 5000 appears again in the connect line.
    const auto entry = r.Translate(noOnline);
    const TStringList& lines = *entry->Implementation;
    // Each line is searched for by itself, so the test does not fix their order or what stands
    // between them.
    for (const char* line :
         {"IP_CONNECT_Inst(EN_C:=TRUE, PARTNER:='/UDP /ACTIVE /PORT=5000 /IP=127.0.0.1');",
          "TASK Background(INTERVAL := 0, PRIORITY := 9);",
          "TASK ONLPRS(INTERVAL := 50, PRIORITY := 15);"})
        EXPECT_GE(lines.IndexOf(line), 0) << line;
}

}  // namespace
}  // namespace zelk
