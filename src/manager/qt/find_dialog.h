#pragma once
// The main window's find dialog: the text to find, whether the letter case
// must match and the direction (down at start). "Find Next" hands them to
// its OnFind handler; the dialog stays open until it is closed. The
// whole-word option of other find dialogs is not offered.

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>

namespace zelk {

class TFindDialog final : public QDialog {
public:
    TFindDialog(const char* name, QWidget* owner);

    std::string FindText() const;
    void SetFindText(const std::string& text);
    bool MatchCase() const { return FMatchCase.isChecked(); }
    bool Down() const { return FDown.isChecked(); }

    // "Find Next" was pressed (also with Return).
    std::function<void()> OnFind;

private:
    QLineEdit FText;
    QCheckBox FMatchCase;
    QRadioButton FUp;
    QRadioButton FDown;
    QPushButton FFindNext;
    QPushButton FCancel;
};

}  // namespace zelk
