/*
 * Free functions with which a dialog fits an access table frame into its window and dresses its
 * own controls. They keep no state between calls: ShowFrameBeside reads from the frame's
 * visibility whether the window still has to grow or shrink, so repeating a call for a visible
 * frame does not widen the window twice.
 */
#include "projectui/qt/operand_picking_view.h"

#include "projectui/qt/access_tbl_frame.h"

#include "projectui/qt/data_controls.h"
#include "shared/exception.h"
#include "shared/interaction/user_interaction.h"
#include "shared/qt/latin1_text.h"

#include <QApplication>
#include <QLineEdit>
#include <QSplitter>

#include <algorithm>
#include <QPushButton>

namespace zelk {

void ShowPickingControls(TAccessTblFrame& frame) {
    for (const char* move : {"nbFirst", "nbPrior", "nbNext", "nbLast"})
        if (auto* button = frame.findChild<QPushButton*>(QString::fromLatin1(move)))
            button->hide();
    frame.DeleteUnusedButton().hide();
}

void ShowFrameBeside(QWidget& window, QSplitter& splitter, QWidget& panel, TAccessTblFrame& frame,
                     bool show) {
    constexpr int FrameMinimumWidth = 700;
    constexpr int FrameMinimumHeight = 240;
    if (show) {
        ShowPickingControls(frame);
        frame.setMinimumSize(FrameMinimumWidth, FrameMinimumHeight);
        if (frame.isVisible())
            return;
        // Read before SetFormWidth and the resize, which can both move the splitter; setSizes then
        // gives the panel this width back. A 500 wide window with grow 700 becomes 1200 wide, and
        // the panel keeps its width.
        const int panelWidth = panel.width();
        frame.SetFormWidth(true);
        // As wide as its controls want to be, so that none is clipped.
        const int grow = std::max({frame.LastBoxWidth, FrameMinimumWidth, frame.sizeHint().width()});
        window.resize(window.width() + grow,
                      std::max({window.height(), FrameMinimumHeight, frame.sizeHint().height()}));
        splitter.setSizes({panelWidth, grow});
    } else if (frame.isVisible()) {
        // The width is taken while the frame still has it. The minimum size is cleared before the
        // resize, as otherwise its 700 pixels could keep the window from narrowing.
        const int shrink = frame.width();
        frame.SetFormWidth(false);
        frame.setMinimumSize(0, 0);
        window.resize(std::max(window.minimumSizeHint().width(), window.width() - shrink),
                      window.height());
    } else {
        frame.setVisible(false);
    }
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

void DisconnectChildren(QObject& dialog) {
    // findChildren searches recursively, so controls nested in group boxes or panels are covered
    // too.
    for (QObject* child : dialog.findChildren<QObject*>())
        child->disconnect(&dialog);
}

void SetDesignName(QObject& object, const char* name) {
    object.setObjectName(QString::fromLatin1(name));
}

void SetTextKept(QLineEdit& edit, const std::string& text) {
    const QString shown = FromLatin1(text);
    if (edit.text() != shown)
        edit.setText(shown);
}

}  // namespace zelk
