#pragma once
// The import window "Variable Import from EXCEL 2000": the column of each
// of the seven fields ("A" .. "M"), the first and last row, the sheet
// number, the workbook file with its open dialog, the commands "Start
// Excel", "Work Book", "Work Sheet", "Reading" and "Check Import", the memo
// that shows the rows read, OK, Cancel and Help. The logic is
// TExcelImport's; the window shows its fields, passes the user's actions on
// and closes as the import says.

#include "manager/excel_import.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <array>

namespace zelk {

class TXLSVarImport final : public QDialog {
public:
    // Without an opener of its own the import reads workbook files.
    explicit TXLSVarImport(TExcelImport& import, QWidget* parent = nullptr);
    ~TXLSVarImport() override;

    // Escape and the window's close button run the Cancel command.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bntOpenXSLmapeClick();
    // Runs a command with the window's fields, shows what stopped it, and
    // closes the window when the import says so.
    void Run(void (TExcelImport::*command)());
    void ShowFields();
    void TakeFields();
    // F1: the help of the focused control, else the window's.
    void ShowHelp() const;

    TExcelImport& FImport;
    std::array<QComboBox*, ExcelFieldCount> FColumns{};
    QLabel FFirstRowLabel;
    QSpinBox FFirstRow;
    QLabel FLastRowLabel;
    QSpinBox FLastRow;
    QLabel FSheetLabel;
    QSpinBox FSheetNr;
    QLabel FFileLabel;
    QLineEdit FFile;
    QToolButton FOpenFile;
    QPushButton FExcelStart;
    QPushButton FWorkBook;
    QPushButton FWorkSheet;
    QPushButton FRead;
    QPushButton FCheckImport;
    QPlainTextEdit FMemo;
    QPushButton FOk;
    QPushButton FCancel;
    QPushButton FHelp;
};

// Shows the import window modally over the import; mrOk when it closed
// with OK, mrCancel otherwise.
TModalResult ExecuteXLSVarImport(TExcelImport& import);

}  // namespace zelk
