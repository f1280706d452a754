#pragma once
// The pickers and small dialogs of the frames: three pickers that replace a
// stored key by the key of a CONFIGURATION, ACCESS or MEMBER row, the list
// of a member's structure fields, the list of its I/O parameters, the
// choice among process variables and the choice of a parent program type.
//
// The opener creates one, sets its inputs and calls Execute, which does
// what the dialog does when it is shown (FormShow) and then shows it
// modally; the result is read after OK. Cancel (or Escape) leaves every
// result empty. Every dialog keeps its place between runs.

#include "projectdb/records/data_set_row.h"
#include "projectui/access/pickers.h"

#include <QDialog>
#include <QGroupBox>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelk {

// A modal dialog that loads its place when it is made and stores it when it
// is closed.
class TZelkDialog : public QDialog {
public:
    void done(int result) override;

protected:
    TZelkDialog(QWidget* parent, const char* name, const char* caption);
    // Guards the dialog's text fields (text_field_guard.h) and applies the
    // stored place; the dialog calls it once it is built and sized.
    void LoadPosition();
    // Runs a command of the user: what it raises is shown (an abort is not,
    // it has said why), then the dialog shows its state again.
    void Run(const std::function<void()>& command);
    // Shows the state of the dialog's logic in its controls.
    virtual void UpdateView() {}
    // What the dialog does the first time it is shown.
    virtual void FirstShow() {}
    void showEvent(QShowEvent* event) override;

private:
    bool FShown = false;
};

// The columns a grid shows, in their order, each a field of the rows with
// its title.
struct TGridColumn {
    TDataSetColumn Field;
    const char* Title;
};

// The rows of a data set (seen through any proxies) with the titles of the
// grid's columns.
class TGridColumnsModel final : public QIdentityProxyModel {
public:
    TGridColumnsModel(std::vector<TGridColumn> columns, QObject* parent);
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    const std::vector<TGridColumn>& Columns() const { return FColumns; }

private:
    std::vector<TGridColumn> FColumns;
};

// A grid of data set rows that shows the columns of its model only, in
// their order; the rows in the data set's order or ordered by one field.
class TDataGrid final : public QTableView {
public:
    TDataGrid(QWidget* parent, std::vector<TGridColumn> columns);
    // Shows the rows (nullptr: none).
    void SetDataSet(TProjectDataSet* dataSet);
    TProjectDataSet* DataSet() const { return FDataSet; }
    // Selects the data set's current row.
    void ShowCurrentRow();
    // Orders the rows shown by the field's values (as the database orders
    // texts: by their characters' codes); none: in the data set's order.
    void OrderBy(const std::optional<TDataSetColumn>& field);
    // The data set's row shown in the grid's row; -1 for none.
    int DataSetRow(int gridRow) const;

private:
    void ArrangeColumns();

    QSortFilterProxyModel FOrder;
    TGridColumnsModel FModel;
    TProjectDataSet* FDataSet = nullptr;
};

// What the three pickers share: the grid, a navigator (first, prior, next,
// last), the current row's key and name, OK and Cancel, and for the access
// and member pickers a search button.
class TKeyPickerForm : public TZelkDialog {
public:
    // The "on show" work, then the dialog modally.
    int Execute();
    virtual void FormShow() = 0;

protected:
    struct TTexts {
        const char* Name;
        const char* Caption;
        const char* Group;
        const char* OldValueLabel;
        const char* KeyLabel;
        const char* NameLabel;
        bool Search;
    };
    TKeyPickerForm(QWidget* parent, const TTexts& texts, std::vector<TGridColumn> columns,
                   TKeyPicker& picker);

    // Shows the picker's rows and its current row.
    void Refresh();
    void ShowOldValue(const std::string& text);
    const QLineEdit& KeyEdit() const { return FKeyEdit; }

    virtual void OKClick() = 0;
    virtual void SearchClick() {}

private:
    void Navigate(void (*move)(TProjectDataSet&));
    void RowClicked(int row);

    TKeyPicker& FPicker;
    QGroupBox FGroup;
    QLabel FOldValueLabel;
    QLabel FOldValue;
    TDataGrid FGrid;
    QPushButton FFirst;
    QPushButton FPrior;
    QPushButton FNext;
    QPushButton FLast;
    QLabel FKeyLabel;
    QLineEdit FKeyEdit;
    QLabel FNameLabel;
    QLineEdit FNameEdit;
    QPushButton FSearch;
    QPushButton FOK;
    QPushButton FCancel;
    bool FSyncing = false;
};

// A picker whose result is a SERIALNO.
class TSerialNoPickerForm : public TKeyPickerForm {
public:
    void SetOldSerialNo(std::int32_t key);
    std::optional<std::int32_t> ChosenKey() const { return FSerialNoPicker.ChosenKey; }

protected:
    TSerialNoPickerForm(QWidget* parent, const TTexts& texts, std::vector<TGridColumn> columns,
                        TSerialNoPicker& picker);
    void OKClick() override { FSerialNoPicker.Accept(); }

private:
    TSerialNoPicker& FSerialNoPicker;
};

class TSelectConfigurationForm final : public TSerialNoPickerForm {
public:
    explicit TSelectConfigurationForm(TDBZelkData* dataModule, QWidget* parent = nullptr);

    TSelectConfiguration& Picker() { return FPicker; }
    void FormShow() override;
    void done(int result) override;

    const std::string& ChosenName() const { return FPicker.ChosenName; }

private:
    TSelectConfiguration FPicker;
};

class TSelectAccessFormDlg final : public TSerialNoPickerForm {
public:
    explicit TSelectAccessFormDlg(TDBZelkData* dataModule, QWidget* parent = nullptr);

    TSelectAccess& Picker() { return FPicker; }
    void FormShow() override;

private:
    void SearchClick() override;

    TSelectAccess FPicker;
};

class TSelectMemberFormDlg final : public TKeyPickerForm {
public:
    explicit TSelectMemberFormDlg(TDBZelkData* dataModule, QWidget* parent = nullptr);

    TSelectMember& Picker() { return FPicker; }
    void SetOldSerialNo(const std::string& key);
    void FormShow() override;

    const std::optional<std::string>& ChosenKey() const { return FPicker.ChosenKey; }

private:
    void OKClick() override;
    void SearchClick() override;

    TSelectMember FPicker;
};

// The structure fields of a member: name, data type and address of each
// access variable it uses.
class TStructInstancesForm final : public TZelkDialog {
public:
    explicit TStructInstancesForm(QWidget* parent = nullptr);

    void SetDataModule(TDBZelkData* dataModule) { FList.SetDataModule(dataModule); }
    TDBZelkData& GetDataModule() const { return FList.GetDataModule(); }
    void SetInstance(const std::string& instanceName, const std::string& typeName,
                     std::int32_t memberKey);

    // Raises EDatabaseError "Access Variable not active!" without a session.
    void FormShow();
    int Execute();
    void ActivateStructQuery();

    const TStructInstances& List() const { return FList; }

private:
    TStructInstances FList;
    QLabel FInstanceLabel;
    QLineEdit FInstance;
    QLabel FTypeLabel;
    QLineEdit FType;
    TDataGrid FGrid;
    QPushButton FRefresh;
    QPushButton FExit;
};

// The input and output parameters of a member as lines; the opener sets
// caption, place and size.
class TSortIODlg final : public TZelkDialog {
public:
    explicit TSortIODlg(QWidget* parent = nullptr);
    void SetLines(const TStringList& lines);
    std::string Lines() const;

private:
    QPlainTextEdit FMemo;
};

// A list of keyed texts with OK and Cancel; the chosen entry after OK.
class TKeyedChoiceForm : public TZelkDialog {
public:
    void SetEntries(const std::vector<TKeyedName>& entries);
    const std::optional<TKeyedName>& Chosen() const { return FChoice.Chosen; }
    QListWidget& List() { return FList; }

protected:
    TKeyedChoiceForm(QWidget* parent, const char* name, const char* caption,
                     const char* listLabel);
    QLabel& ListLabel() { return FListLabel; }
    QPushButton& OKButton() { return FOK; }
    QPushButton& CancelButton() { return FCancel; }

private:
    TKeyedChoice FChoice;
    QLabel FListLabel;
    QListWidget FList;
    QPushButton FOK;
    QPushButton FCancel;
};

// The process variables of a net object for the formula builder.
class TRetryUsingForm final : public TKeyedChoiceForm {
public:
    static constexpr std::int32_t HelpContext = 223;
    explicit TRetryUsingForm(QWidget* parent = nullptr);

private:
    QPushButton FHelp;
};

// The program type that becomes the parent of an FB instance.
class TChooseParentDlg final : public TKeyedChoiceForm {
public:
    explicit TChooseParentDlg(QWidget* parent = nullptr);
    void SetInstanceName(const std::string& name);
    // Caption and labels of another use of the dialog; an empty text keeps
    // the dialog's own.
    void SetTexts(const std::string& caption, const std::string& nameLabel,
                  const std::string& listLabel);

private:
    QLabel FInstanceLabel;
    QLineEdit FInstance;
};

}  // namespace zelk
