/*
 * Creates the Qt windows behind the translator's window interface. Both prompts live for one call,
 * start with the caller's texts and write to the reference parameters only after OK, so a
 * cancelled prompt leaves them unchanged.
 */
#include "translator/qt/qt_translator_windows.h"

#include "shared/qt/latin1_text.h"
#include "translator/qt/builder_form.h"
#include "translator/qt/prompt_forms.h"

namespace zelk {

std::unique_ptr<IBuilderForm> TQtTranslatorWindows::CreateBuilderForm() {
    // The form gets no parent widget, so the returned pointer alone owns it.
    return std::make_unique<TBuilderform>();
}

bool TQtTranslatorWindows::AskUserDefinedValue(const std::string& Caption,
                                               const std::string& Description,
                                               const std::string& ValueLabel, std::string& Value) {
    TUserDefinedValue form;
    form.setWindowTitle(FromLatin1(Caption));
    form.SetDescription(Description);
    form.SetValueLabel(ValueLabel);
    form.SetValue(Value);
    if (form.exec() != QDialog::Accepted)
        return false;
    Value = form.Value();
    return true;
}

bool TQtTranslatorWindows::AskConnOnlPres(std::string& Port, std::string& IP) {
    TConnOnlPres form;
    form.SetPort(Port);
    form.SetIP(IP);
    if (form.exec() != QDialog::Accepted)
        return false;
    Port = form.Port();
    IP = form.IP();
    return true;
}

}  // namespace zelk
