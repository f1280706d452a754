#pragma once
// TVarGridFrame: the variable grid as a widget: a TVarGrid shown through a
// table model in a QTableView ("StringGrid1": whole rows selected, not
// editable, title row fixed), the value colours as the cells' font
// colours, the bit-position columns left aligned, and the pop-up
// "PopupToggle" with "Toggle Value" on the right button.

#include "online/var_grid.h"

#include <QAbstractTableModel>
#include <QWidget>

class QAction;
class QMenu;
class QTableView;

namespace zelk {

// The cells of a TVarGrid below its title row; the titles are the
// horizontal header.
class TVarGridModel final : public QAbstractTableModel {
public:
    explicit TVarGridModel(TVarGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The grid's cells changed.
    void Reload();

private:
    TVarGrid& FGrid;
    int FRows = 0;
    int FCols = 0;
};

class TVarGridFrame final : public QWidget {
public:
    explicit TVarGridFrame(QWidget* parent = nullptr);
    ~TVarGridFrame() override;

    TVarGrid& Grid() { return FGrid; }
    TVarGridModel& Model() { return *FModel; }

    QTableView* StringGrid1;
    QMenu* PopupToggle;
    QAction* ToggleValue1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TVarGrid FGrid;
    TVarGridModel* FModel;
};

}  // namespace zelk
