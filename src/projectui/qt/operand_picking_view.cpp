#include "projectui/qt/operand_picking_view.h"

#include "projectui/qt/access_tbl_frame.h"

#include <QApplication>
#include <QPushButton>

namespace zelk {

void ShowPickingControls(TAccessTblFrame& frame) {
    for (const char* move : {"nbFirst", "nbPrior", "nbNext", "nbLast"})
        if (auto* button = frame.findChild<QPushButton*>(QString::fromLatin1(move)))
            button->hide();
    frame.DeleteUnusedButton().hide();
}

void PaintInfoColours(QWidget& widget) {
    QPalette palette = widget.palette();
    const QPalette standard = QApplication::palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, standard.color(QPalette::ToolTipBase));
        palette.setColor(group, QPalette::Button, standard.color(QPalette::ToolTipBase));
        palette.setColor(group, QPalette::Text, standard.color(QPalette::ToolTipText));
        palette.setColor(group, QPalette::ButtonText, standard.color(QPalette::ToolTipText));
    }
    widget.setPalette(palette);
}

}  // namespace zelk
