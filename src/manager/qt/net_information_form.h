#pragma once
// TOForm ("Information and Description"): the net information dialog, a thin
// window over the texts of TNetInformation. Its controls keep their names:
// the edits "EditorEdit", "ProjectEdit", "OrderEdit" and "LastAccessEdit",
// the memo "objectedit" and the buttons "OK", "Cancel" and "Help". Editing
// one of the four edits marks the texts as changed, editing the memo marks
// the description; OK hands the texts back, Cancel and Escape leave them.

#include "manager/net_commands.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdint>

namespace zelk {

inline constexpr char NetInformationCaption[] = "Information and Description";
inline constexpr std::int32_t hcNetInformation = 175;

class TOForm final : public QDialog {
public:
    TOForm(QWidget* owner, TNetInformation& texts);

    void accept() override;
    // Keeps the window's place for the next time.
    void done(int result) override;

private:
    TNetInformation& FTexts;
    QLineEdit FEditorEdit, FProjectEdit, FOrderEdit, FLastAccessEdit;
    QPlainTextEdit Fobjectedit;
    QPushButton FOK, FCancel, FHelp;
};

}  // namespace zelk
