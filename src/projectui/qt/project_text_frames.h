#pragma once
// The resource and configuration table frames of the database
// administration view: the rows of the component's RESOURCE or
// CONFIGURATION data set in a grid with a navigator and the current row's
// fields, and its PROJECT text in a memo whose pop-up menu holds the four
// actions edit, insert, post and delete. The resource frame replaces a
// resource's configuration through the configuration picker. The logic is
// TResourceTable's and TConfigurationTable's.

#include "projectui/tables/project_text_tables.h"
#include "projectui/qt/data_controls.h"
#include "projectui/qt/picker_forms.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <vector>

namespace zelk {

class TProjectTextFrame : public QWidget {
public:
    // For the host when the view is shown.
    void FormShow();
    // The memo's pop-up menu with the four actions.
    QMenu& PopupMenu() { return FPopup; }

protected:
    TProjectTextFrame(QWidget* parent, const char* name, TProjectTextTable& table,
                      std::vector<TGridColumn> columns,
                      const std::vector<TDBEdits::TField>& fields,
                      const char* fetchName);

    // Adds a control beside the field edit of the row.
    void AddBeside(int row, QWidget& control);
    QAction& AddAction(const char* name, const char* text, const char* hint);
    // Shows the current row, its fields and the memo with the actions.
    void ShowCurrent();
    void ShowError(const Exception& error);
    // Runs a command of the user: what it raises is shown, never thrown
    // into the event loop.
    void Run(const std::function<void()>& command);
    virtual void Fetch() = 0;

private:
    void ShowState();
    void RowChosen(int row);

    TProjectTextTable& FTextTable;
    TDataNavigator FNavigator;
    TDBEdits FEdits;
    TDataGrid FGrid;
    QPlainTextEdit FMemo;
    QPushButton FFetch;
    QMenu FPopup;
    QAction* FEdit;
    QAction* FInsert;
    QAction* FPost;
    QAction* FDelete;
    bool FSyncing = false;
};

class TResourceTblFrame final : public TProjectTextFrame {
public:
    explicit TResourceTblFrame(TDBZelkData* dataModule, QWidget* parent = nullptr);

    void SetDataModule(TDBZelkData* dataModule) { FTable.SetDataModule(dataModule); }
    TResourceTable& Table() { return FTable; }
    // For the host when the view goes.
    void FormHide();

private:
    void Fetch() override;
    std::optional<std::int32_t> ExecuteSelectConfiguration(TDBZelkData& data,
                                                           std::int32_t old);

    TResourceTable FTable;
    QPushButton FEditConfiguration;
};

class TConfigurationTblFrame final : public TProjectTextFrame {
public:
    explicit TConfigurationTblFrame(TDBZelkData* dataModule, QWidget* parent = nullptr);

    void SetDataModule(TDBZelkData* dataModule) { FTable.SetDataModule(dataModule); }
    TConfigurationTable& Table() { return FTable; }

private:
    void Fetch() override;

    TConfigurationTable FTable;
};

}  // namespace zelk
