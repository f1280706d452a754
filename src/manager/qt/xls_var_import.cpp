/*
 * Shows the fields of a TExcelImport in a dialog and passes the user's commands to it. Data goes
 * round in a loop: TakeFields copies the controls into the import, a command works on them, and
 * ShowFields copies the result back. The import also decides about closing, through its
 * ModalResult, which the window reads after a command. A new command therefore has to keep this
 * order, or typed values are lost or stale ones stay on show.
 */
#include "manager/qt/xls_var_import.h"

#include "manager/qt/workbook_files.h"
#include "projectdb/qt/library_file_dialog.h"
#include "shared/qt/form_position.h"
#include "shared/qt/help_context.h"
#include "shared/qt/latin1_text.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/file_names.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace zelk {

namespace {

constexpr std::int32_t ImportHelpContext = 157;
constexpr std::int32_t FileButtonHelpContext = 155;
constexpr std::int32_t SheetNrHelpContext = 84;
constexpr std::int32_t ColumnsHelpContext = 122;
constexpr std::int32_t RowsHelpContext = 224;
constexpr std::int32_t MemoHelpContext = 154;

// The object name of a column list and the label shown above it.
struct TColumnField {
    const char* Name;
    const char* Caption;
};
// In the order of TExcelField.
constexpr std::array<TColumnField, ExcelFieldCount> ColumnFields = {{
    {"cbName", "Name"},
    {"cbComment", "Statement"},
    {"cbDataType", "Datatype"},
    {"cbInitialValue", "Initial value"},
    {"cbUsage", "Usage"},
    {"cbAddress", "Address"},
    {"cbFieldPoint", "Point of Autom."},
}};

}  // namespace

TXLSVarImport::TXLSVarImport(TExcelImport& import, QWidget* parent)
    : QDialog(parent),
      FImport(import),
      FFirstRowLabel(QStringLiteral("Row - Nbr (first)"), this),
      FFirstRow(this),
      FLastRowLabel(QStringLiteral("Row - Nbr (last)"), this),
      FLastRow(this),
      FSheetLabel(QStringLiteral("Sheet - Nbr"), this),
      FSheetNr(this),
      FFileLabel(QStringLiteral("Completely Qualified Excel File"), this),
      FFile(this),
      FOpenFile(this),
      FExcelStart(QStringLiteral("Start Excel"), this),
      FWorkBook(QStringLiteral("Work Book"), this),
      FWorkSheet(QStringLiteral("Work Sheet"), this),
      FRead(QStringLiteral("Reading"), this),
      FCheckImport(QStringLiteral("Check Import"), this),
      FMemo(this),
      FOk(QStringLiteral("OK"), this),
      FCancel(QStringLiteral("Cancel"), this),
      FHelp(QStringLiteral("Help"), this) {
    // The two default functions are stored in the import and stay there after the window is gone,
    // which is why they capture nothing of it. A function already set by the caller is kept.
    if (!FImport.OpenWorkbook)
        FImport.OpenWorkbook = [](const std::string& fileName) {
            return OpenWorkbookFile(fileName);
        };
    if (!FImport.OpenWithDesktop)
        FImport.OpenWithDesktop = [](const std::string& fileName) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(FileNameToQt(fileName)));
        };
    setObjectName(QStringLiteral("XLSVarImport"));
    setWindowTitle(QStringLiteral("Variable Import from EXCEL 2000"));
    SetHelpContext(*this, ImportHelpContext);

    auto* columns = new QGridLayout;
    // The index here is the same one that ShowFields and TakeFields use for FImport.Columns, so
    // the order of ColumnFields decides which list sets which field.
    for (std::size_t field = 0; field < ExcelFieldCount; ++field) {
        auto* label = new QLabel(QString::fromLatin1(ColumnFields[field].Caption), this);
        auto* list = new QComboBox(this);
        list->setObjectName(QString::fromLatin1(ColumnFields[field].Name));
        for (const char* letter : ExcelColumnLetters)
            list->addItem(QString::fromLatin1(letter));
        SetHelpContext(*list, ColumnsHelpContext);
        label->setBuddy(list);
        columns->addWidget(label, 0, static_cast<int>(field));
        columns->addWidget(list, 1, static_cast<int>(field));
        FColumns[field] = list;
    }
    for (QSpinBox* rows : {&FFirstRow, &FLastRow}) {
        // A spin box clamps what it is given: a FirstRow of 0 in the import shows as 1, and the
        // next TakeFields stores that 1 in the import.
        rows->setRange(1, WorkbookMaxRow);
        SetHelpContext(*rows, RowsHelpContext);
    }
    FFirstRow.setObjectName(QStringLiteral("EditFirstRow"));
    FFirstRowLabel.setBuddy(&FFirstRow);
    FLastRow.setObjectName(QStringLiteral("EditLastRow"));
    FLastRowLabel.setBuddy(&FLastRow);
    FSheetNr.setObjectName(QStringLiteral("EditSheetNr"));
    // A wide range for the time when the number of sheets is not known; ShowFields narrows it once
    // Worksheets() is above 0.
    FSheetNr.setRange(1, 0xFFFF);
    SetHelpContext(FSheetNr, SheetNrHelpContext);
    FSheetLabel.setBuddy(&FSheetNr);
    FFile.setObjectName(QStringLiteral("EditXSLFile"));
    FFileLabel.setBuddy(&FFile);
    FOpenFile.setObjectName(QStringLiteral("bntOpenXSLmape"));
    FOpenFile.setText(QStringLiteral("..."));
    SetHelpContext(FOpenFile, FileButtonHelpContext);
    FMemo.setObjectName(QStringLiteral("Memo"));
    FMemo.setReadOnly(true);
    // Without wrapping, each line of the import's memo stays one line on screen and is scrolled
    // sideways.
    FMemo.setLineWrapMode(QPlainTextEdit::NoWrap);
    SetHelpContext(FMemo, MemoHelpContext);

    // Each button with its object name, its tool tip and the import's method it runs. They all go
    // through Run, OK included, so OK closes the window only if its command sets ModalResult to
    // mrOk.
    const struct {
        QPushButton* Button;
        const char* Name;
        const char* Hint;
        void (TExcelImport::*Command)();
    } commands[] = {
        {&FExcelStart, "actExcelStart", "Opens MS Excel", &TExcelImport::actExcelStartExecute},
        {&FWorkBook, "actWorkBookOpen", "Overtakes the Table",
         &TExcelImport::actWorkBookOpenExecute},
        {&FWorkSheet, "actConnectToWorkSheet", "", &TExcelImport::actConnectToWorkSheetExecute},
        {&FRead, "actRead", "Reads the Excel Table to the Resource",
         &TExcelImport::actReadExecute},
        {&FCheckImport, "actCheckImport", "Shows the imported Datas below",
         &TExcelImport::actCheckImportExecute},
        {&FOk, "OK", "", &TExcelImport::actCloseConnectionExecute},
    };
    for (const auto& c : commands) {
        c.Button->setObjectName(QString::fromLatin1(c.Name));
        c.Button->setToolTip(QString::fromLatin1(c.Hint));
        // An auto-default button would become the default one on getting the focus. Switching this
        // off here and for Cancel and Help keeps Enter in the other controls on OK.
        c.Button->setAutoDefault(false);
        // The method pointer is copied into the lambda, as the table ends with the constructor.
        connect(c.Button, &QPushButton::clicked, this, [this, command = c.Command] {
            Run(command);
        });
    }
    FOk.setDefault(true);
    FCancel.setObjectName(QStringLiteral("btnCancel"));
    FCancel.setAutoDefault(false);
    FHelp.setObjectName(QStringLiteral("btnHelp"));
    FHelp.setAutoDefault(false);

    auto* file = new QHBoxLayout;
    file->addWidget(&FFileLabel);
    file->addWidget(&FFile, 1);
    file->addWidget(&FOpenFile);
    auto* rows = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             &FFirstRowLabel, &FFirstRow, &FLastRowLabel, &FLastRow, &FSheetLabel, &FSheetNr})
        rows->addWidget(widget);
    rows->addStretch();
    auto* commandRow = new QHBoxLayout;
    for (QPushButton* button : {&FExcelStart, &FWorkBook, &FWorkSheet, &FRead, &FCheckImport})
        commandRow->addWidget(button);
    commandRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&FOk);
    buttons->addWidget(&FCancel);
    buttons->addWidget(&FHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addLayout(columns);
    layout->addLayout(rows);
    layout->addLayout(commandRow);
    layout->addWidget(&FMemo, 1);
    layout->addLayout(buttons);
    resize(760, 440);

    connect(&FOpenFile, &QToolButton::clicked, this, [this] { bntOpenXSLmapeClick(); });
    connect(&FCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(&FHelp, &QPushButton::clicked, this,
            [] { UserInteraction().ShowHelp(ImportHelpContext); });
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [this] { ShowHelp(); });
    ShowFields();
    LoadFormPosition(this, FormPositionKey);
}

// The position is saved in the destructor's body, while the window and its controls still exist.
TXLSVarImport::~TXLSVarImport() { SaveFormPositionOnClose(this, FormPositionKey); }

// The fields are shown again after FormShow, so that whatever it sets in the import reaches the
// controls.
void TXLSVarImport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FImport.FormShow();
    ShowFields();
    FOpenFile.setFocus();
}

// Cancelling is a request: the import gets the current fields and its btnCancelClick, and the
// window stays open unless ModalResult is then mrCancel.
void TXLSVarImport::reject() {
    TakeFields();
    FImport.btnCancelClick();
    ShowFields();
    if (FImport.ModalResult == mrCancel)
        QDialog::reject();
}

void TXLSVarImport::bntOpenXSLmapeClick() {
    TLibraryFileRequest request;
    request.Title = QStringLiteral("Excel - Folder");
    request.Filter = QStringLiteral("Excel - Folder (*.xls *.xlsx)");
    request.DefaultSuffix = QStringLiteral("xls");
    request.FileName = FileNameToQt(FImport.DefaultDirectory());
    const QString chosen = ExecuteLibraryFileDialog(this, request);
    // Done before the import takes the file, since the ShowFields below would otherwise overwrite
    // rows, columns or a sheet number that the user has just typed.
    TakeFields();
    // A cancelled dialog gives an empty name; the second argument tells the import whether a file
    // was chosen.
    FImport.bntOpenXSLmapeChange(FileNameFromQt(chosen), !chosen.isEmpty());
    ShowFields();
}

void TXLSVarImport::Run(void (TExcelImport::*command)()) {
    TakeFields();
    // Clears the result of an earlier command, so that only this one can close the window.
    FImport.ModalResult = mrNone;
    try {
        (FImport.*command)();
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, mbOKOnly());
    }
    // Runs after a failure too, because a command may have changed some fields before it threw.
    ShowFields();
    // For mrCancel the base class's reject is called, as the override would run the import's
    // btnCancelClick as well. With mrNone the window stays open.
    if (FImport.ModalResult == mrOk)
        accept();
    else if (FImport.ModalResult == mrCancel)
        QDialog::reject();
}

void TXLSVarImport::ShowFields() {
    for (std::size_t field = 0; field < ExcelFieldCount; ++field) {
        // A text that is not in the list gives -1, which leaves the list without a selection;
        // TakeFields turns that back into an empty string.
        const int letter = FColumns[field]->findText(FromLatin1(FImport.Columns[field]));
        FColumns[field]->setCurrentIndex(letter);
    }
    FFirstRow.setValue(FImport.FirstRow);
    FLastRow.setValue(FImport.LastRow);
    // The range has to be set before the value, which is clamped to it. With 3 sheets a SheetNr of
    // 5 shows as 3, and the next TakeFields stores 3.
    if (FImport.Worksheets() > 0)
        FSheetNr.setRange(1, FImport.Worksheets());
    FSheetNr.setValue(FImport.SheetNr);
    FFile.setText(FileNameToQt(FImport.FileName));
    QStringList lines;
    for (const std::string& line : FImport.Memo())
        lines << FromLatin1(line);
    // Setting the text resets the memo's cursor and scroll position, so it is done only when the
    // lines have changed.
    if (FMemo.toPlainText() != lines.join(QLatin1Char('\n')))
        FMemo.setPlainText(lines.join(QLatin1Char('\n')));
}

// The reverse of ShowFields, except for the memo, which is only shown. It has to run before the
// import uses its fields, as edits in the controls do not reach it by themselves.
void TXLSVarImport::TakeFields() {
    for (std::size_t field = 0; field < ExcelFieldCount; ++field)
        FImport.Columns[field] =
            FColumns[field]->currentIndex() < 0 ? std::string()
                                                : ToLatin1(FColumns[field]->currentText());
    FImport.FirstRow = FFirstRow.value();
    FImport.LastRow = FLastRow.value();
    FImport.SheetNr = FSheetNr.value();
    FImport.FileName = FileNameFromQt(FFile.text());
}

void TXLSVarImport::ShowHelp() const {
    if (!ShowFocusedHelp(*this))
        UserInteraction().ShowHelp(ImportHelpContext);
}

// With no active window the parent is null and the dialog stands alone. The form is local, so its
// position is saved before the caller gets the result.
TModalResult ExecuteXLSVarImport(TExcelImport& import) {
    TXLSVarImport form(import, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

}  // namespace zelk
