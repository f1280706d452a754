#pragma once
// The progress window of a build and of save to file: project and status
// texts, current and total line, and the hint, warning and error counts, with
// OK to close it after a build and Cancel to stop a running one. What it
// shows is kept in a TBuilderProgress; the window only displays it.

#include "translator/translator_windows.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <vector>

namespace zelk {

// A row of panels, each a label with a sunken frame at least as wide as
// given; the panels of values (those without a text of their own) share
// the room the row gains.
class TPanelBar final : public QWidget {
public:
    struct TPanel {
        const char* Text;
        int Width;
    };

    TPanelBar(QWidget* parent, const char* name, std::initializer_list<TPanel> panels);

    void SetPanelText(int index, const QString& text);

private:
    std::vector<std::unique_ptr<QLabel>> FPanels;
};

class TBuilderform final : public QWidget, public IBuilderForm {
public:
    explicit TBuilderform(QWidget* parent = nullptr);

    void Clear() override;
    void StartCompiling() override;
    void CompilingDone() override;
    void CompilingBreak() override;
    void SetCaption(const std::string& S) override;
    void SetCaptionProj(const std::string& S) override;
    void SetState(const std::string& S) override;
    void SetCurrentLine(std::int32_t Line) override;
    void IncHints() override;
    void IncWarnings() override;
    void IncErrors() override;
    const TBuilderProgress& Progress() const override { return FProgress; }

protected:
    void CloseForm() override;

private:
    void ShowButtons();
    void ShowLines();
    void ShowCounts();

    TBuilderProgress FProgress;
    TPanelBar FStatusBarProjekt;
    TPanelBar FStatusBarState;
    TPanelBar FStatusBarLines;
    TPanelBar FStatusBarHints;
    QPushButton FbtnOK;
    QPushButton FbtnCancel;
};

}  // namespace zelk
