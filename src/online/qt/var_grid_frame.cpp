/*
 * Shows a TVarGrid in a Qt table and sends right clicks back to it. The frame owns the grid, and
 * the model reads cells straight from it without a copy; the grid's OnChanged hook calls Reload,
 * which tells the view whether cells or the whole shape changed. Grid row 0 holds the titles, so
 * model row r is grid row r + 1 in both directions. A right press first stores the cell in the
 * grid and then opens the pop-up, whose action toggles the stored cell.
 */
#include "online/qt/var_grid_frame.h"

#include "shared/qt/latin1_text.h"

#include <QAction>
#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace zelk {

// ------------------------------------------------------------ the model

TVarGridModel::TVarGridModel(TVarGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), FGrid(grid) {
    FRows = FGrid.RowCount() - 1;
    FCols = FGrid.ColCount();
}

int TVarGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FRows;
}

int TVarGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FCols;
}

QVariant TVarGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Cell gives an empty cell outside the grid, so a query made before Reload has caught up with
    // a smaller grid stays in range.
    const TGridCell& cell = FGrid.Cell(index.column(), index.row() + 1);
    switch (role) {
    case Qt::DisplayRole:
        return FromLatin1(cell.Text);
    case Qt::ForegroundRole:
        if (cell.Color == ccGreen) return QBrush(QColor(0, 128, 0));
        if (cell.Color == ccBlue) return QBrush(QColor(0, 0, 255));
        return {};
    case Qt::TextAlignmentRole:
        return FGrid.LeftAligned(index.column())
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant();
    default:
        return {};
    }
}

QVariant TVarGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return FromLatin1(FGrid.Cell(section, 0).Text);
}

// FRows and FCols hold the size the view was last told. A changed size, such as 5 columns becoming
// 7 in the extended view, needs a full reset, and the counts may change only between
// beginResetModel and endResetModel. With the same size a data signal is enough, which leaves
// selection and scroll position alone.
void TVarGridModel::Reload() {
    const int rows = FGrid.RowCount() - 1;
    const int cols = FGrid.ColCount();
    if (rows != FRows || cols != FCols) {
        beginResetModel();
        FRows = rows;
        FCols = cols;
        endResetModel();
        return;
    }
    // An empty grid has no valid corner indexes to report.
    if (rows > 0 && cols > 0) emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
}

// ------------------------------------------------------------ the frame

namespace {

QFont GridFont() { return QFont(); }

}  // namespace

// A font sized in pixels has a point size of -1; the font height then serves as the size from
// which the first column's width is worked out.
TVarGridFrame::TVarGridFrame(QWidget* parent)
    : QWidget(parent),
      FGrid(QFontMetrics(GridFont()).height(), GridFont().pointSize() > 0
                                                    ? GridFont().pointSize()
                                                    : QFontMetrics(GridFont()).height()) {
    setObjectName(QStringLiteral("VarGrid"));
    FModel = new TVarGridModel(FGrid, this);
    FGrid.OnChanged = [this] { FModel->Reload(); };
    StringGrid1 = new QTableView;
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setModel(FModel);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setShowGrid(true);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(FGrid.DefaultRowHeight());
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->setColumnWidth(TVarGrid::ColName, FGrid.FirstColWidth());
    // Each column at least as wide as its title: the grid scrolls, its
    // titles stay whole.
    const auto fitTitles = [this] {
        QHeaderView* header = StringGrid1->horizontalHeader();
        for (int column = 0; column < header->count(); ++column)
            if (header->sectionSize(column) < header->sectionSizeHint(column))
                header->resizeSection(column, header->sectionSizeHint(column));
    };
    // Connected after setModel, so the header has taken over the new columns before their widths
    // are checked.
    connect(FModel, &QAbstractItemModel::modelReset, this, fitTitles);
    connect(FModel, &QAbstractItemModel::headerDataChanged, this, fitTitles);
    // Mouse presses on a scroll area reach its viewport, not the table itself.
    StringGrid1->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StringGrid1);

    PopupToggle = new QMenu(this);
    PopupToggle->setObjectName(QStringLiteral("PopupToggle"));
    ToggleValue1 = PopupToggle->addAction(QStringLiteral("Toggle Value"));
    ToggleValue1->setObjectName(QStringLiteral("ToggleValue1"));
    connect(ToggleValue1, &QAction::triggered, this, [this] { FGrid.ToggleValue1Click(); });
}

// Cuts the hook first, so no late change of the grid can reach the model while the frame is taken
// down.
TVarGridFrame::~TVarGridFrame() { FGrid.OnChanged = nullptr; }

bool TVarGridFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = StringGrid1->indexAt(mouse->position().toPoint());
        const bool right = mouse->button() == Qt::RightButton;
        // Row 0 of the grid is the title row: the view's rows are one less.
        FGrid.StringGrid1MouseDown(right, at.isValid() ? at.column() : -1,
                                   at.isValid() ? at.row() + 1 : -1);
        if (right) PopupToggle->popup(mouse->globalPosition().toPoint());
    }
    // The press is passed on, so the table still selects the row.
    return QWidget::eventFilter(watched, event);
}

}  // namespace zelk
