#pragma once
// TOptionsDlg ("Language Choice, Explanation to Resource"): the resource
// options dialog, a thin window over TOptionsEditor. Its controls keep their
// names: the tabs "Preferences", "Explanation" and "Debugger/Compiler
// Options", the radio groups "grpSiemens", "grpOtherConv" (disabled),
// "grpIEC" and "grpOtherStandard" (their items "<group><index>"),
// "SharedDir" with "btnopenshare", "memDescription", "memVersion", "NAME",
// "CheckListBox1" and the buttons "btnOK", "btnCancel" and "btnHelp".

#include "manager/options_editor.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <optional>

namespace zelk {

class TOptionsDlg final : public QDialog {
public:
    // CreateOptionsDlg: the dialog of the resource, not shown yet.
    TOptionsDlg(QWidget* owner, TDBZelkData* dataModule, std::int32_t configurationKey,
                std::int32_t resourceKey, const TReadVersionFacts& versionFacts);
    // FormDestroy.
    ~TOptionsDlg() override;

    TOptionsEditor& Editor() { return FEditor; }

    void done(int result) override;
    // Cancel and Escape: what the transaction holds is rolled back.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowEditor();
    void btnOKClick();

    TOptionsEditor FEditor;
    QTabWidget FPages;
    QButtonGroup FLanguages;
    QLineEdit FSharedDir;
    QPlainTextEdit FDescription;
    QPlainTextEdit FVersion;
    QLineEdit FName;
    QListWidget FChecks;
    QPushButton FOK;
    QPushButton FCancel;
    QPushButton FHelp;
    bool FSyncing = false;
};

}  // namespace zelk
