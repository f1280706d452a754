#pragma once
// The translator's prompts answered from a script, for the tests of the
// targets that ask for values while they translate.

#include "translator/translator_windows.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zelk::fixtures {

// Answers the value prompts (by their caption) and the connection form from
// a script; a prompt without a scripted answer is closed without OK.
// Records what was asked: caption, label and the value shown.
class TScriptedPrompts final : public ITranslatorWindows {
public:
    TScriptedPrompts() : FQuiet(TranslatorWindows()) { FPrevious = SetTranslatorWindows(this); }
    ~TScriptedPrompts() override { SetTranslatorWindows(FPrevious); }
    TScriptedPrompts(const TScriptedPrompts&) = delete;
    TScriptedPrompts& operator=(const TScriptedPrompts&) = delete;

    std::unique_ptr<IBuilderForm> CreateBuilderForm() override {
        return FQuiet.CreateBuilderForm();
    }
    bool AskUserDefinedValue(const std::string& Caption, const std::string&,
                             const std::string& ValueLabel, std::string& Value) override {
        Asked.push_back(Caption + " / " + ValueLabel + " / " + Value);
        std::deque<std::string>& answers = Values[Caption];
        if (answers.empty()) return false;
        Value = answers.front();
        answers.pop_front();
        return true;
    }
    bool AskConnOnlPres(std::string& Port, std::string& IP) override {
        Asked.push_back("Connection " + Port + " " + IP);
        if (Connections.empty()) return false;
        std::tie(Port, IP) = Connections.front();
        Connections.pop_front();
        return true;
    }

    std::map<std::string, std::deque<std::string>> Values;
    std::deque<std::pair<std::string, std::string>> Connections;
    std::vector<std::string> Asked;

private:
    ITranslatorWindows& FQuiet;
    ITranslatorWindows* FPrevious = nullptr;
};

}  // namespace zelk::fixtures
