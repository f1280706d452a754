#pragma once
// The member table frame of the database administration view: the MEMBER
// rows in a grid with a navigator and the current row's fields, one of its
// text columns in a memo, the resource replaced through the resource
// picker, the rows fetched again by name or by type, and the export of the
// current member. The logic is TMemberTable's.

#include "projectui/tables/member_table.h"
#include "projectui/qt/data_controls.h"
#include "projectui/qt/picker_forms.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace zelk {

class TMemberFrame final : public QWidget {
public:
    // The host gives the component and its status line.
    explicit TMemberFrame(TDBZelkData* dataModule, TStatusInformation status = {},
                          QWidget* parent = nullptr);

    void SetDataModule(TDBZelkData* dataModule) { FTable.SetDataModule(dataModule); }
    TMemberTable& Table() { return FTable; }

    // For the host when the view is shown: the rows read.
    void FormShow();

private:
    // Shows the current row in the grid, the fields and the navigator.
    void ShowCurrent();
    void ShowError(const Exception& error);
    // Runs a command of the user, shows what it raises, then the row.
    void Run(const std::function<void()>& command);
    std::optional<std::int32_t> ExecuteSelectResource(TDBZelkData& data, std::int32_t old);

    TMemberTable FTable;
    TDataNavigator FNavigator;
    TDBEdits FEdits;
    QComboBox FMemberType;
    QPushButton FShowResource;
    QPushButton FGraphic;
    QPushButton FStructure;
    QPushButton FDeclaration;
    QPushButton FImplementation;
    QPushButton FLanguageDefs;
    QRadioButton FByName;
    QRadioButton FByType;
    QPushButton FExport;
    QPushButton FFetch;
    TDataGrid FGrid;
    QPlainTextEdit FMemo;
    bool FSyncing = false;
};

}  // namespace zelk
