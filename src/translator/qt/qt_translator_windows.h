#pragma once
// The translator's windows with Qt. Install an instance with
// SetTranslatorWindows before the compiler creates its progress window.

#include "translator/translator_windows.h"

namespace zelk {

class TQtTranslatorWindows final : public ITranslatorWindows {
public:
    std::unique_ptr<IBuilderForm> CreateBuilderForm() override;
    bool AskUserDefinedValue(const std::string& Caption, const std::string& Description,
                             const std::string& ValueLabel, std::string& Value) override;
    bool AskConnOnlPres(std::string& Port, std::string& IP) override;
};

}  // namespace zelk
