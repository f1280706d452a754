#pragma once
// The "Select Resource" window: the resources of the open project with
// their configurations in a grid with a navigator, the current one's key
// and name above it, starting on the resource whose key is to be replaced;
// OK takes the current resource. The logic is TResourceSelection's.

#include "projectdb/dialogs/resource_selection.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <cstdint>
#include <string>

namespace zelk {

class TSelectResource final : public QDialog {
public:
    explicit TSelectResource(QWidget* parent = nullptr);
    ~TSelectResource() override;

    void SetDataModule(TDBZelkData* data) { FSelection.SetDataModule(data); }
    // Raises EAccessViolation "DataModule not initialized!" without one.
    TDBZelkData& GetDataModule() const { return FSelection.GetDataModule(); }
    // The key to be replaced, shown in the window; it starts on its resource.
    void SetKeyToReplace(const std::string& key);
    // The key of the resource taken with OK; -1 before.
    std::int32_t SelectedResource() const { return FSelection.SelectedResource; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void btnOKClick();
    // Moves the cursor of the rows and shows the row it stops on.
    void Navigate(void (*move)(TProjectDataSet& rows));
    // Shows the current row in the grid and the two fields.
    void ShowCurrent();

    TResourceSelection FSelection;
    QGroupBox FGroupBox;
    QLabel FSelectedValuesLabel;
    QLabel FReplacedLabel;
    QLabel FKeyLabel;
    QLabel FResourceKeyLabel;
    QLabel FDescriptionLabel;
    QLineEdit FResourceKey;
    QLineEdit FDescription;
    QTableView FGrid;
    QPushButton FFirst;
    QPushButton FPrior;
    QPushButton FNext;
    QPushButton FLast;
    QPushButton FbtnOK;
    QPushButton FbtnCancel;
};

}  // namespace zelk
