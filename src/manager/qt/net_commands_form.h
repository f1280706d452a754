#pragma once
// The main window's side of the net commands: the net editor actions, the
// tree's load, close and delete items and the panel's pop-ups handed to
// TNetCommands, the folder browse dialog, and the pop-ups and items the
// commands choose.

#include "manager/net_commands.h"

#include <QObject>

#include <memory>

namespace zelk {

class TMainWindow;

class TNetCommandsForm final : public QObject, private INetCommandsView {
public:
    // Binds the window's actions and pop-up items; the window outlives it.
    explicit TNetCommandsForm(TMainWindow& form);
    ~TNetCommandsForm() override;

    TNetCommands& Commands() { return *FCommands; }

private:
    void PopupNetMenu(TNetPopup menu, TPoint position) override;
    void SetItemEnabled(const std::string& name, bool enabled) override;
    void ClearNetStatus() override;
    void ShowChartsPage() override;
    void ClearMessages() override;
    void RemoveNetFindings() override;

    TMainWindow& FForm;
    std::unique_ptr<TNetCommands> FCommands;
};

}  // namespace zelk
