#pragma once
// What a user sees of a window at its size: the window rendered to a PNG
// file, and the texts of its labels, buttons, fields, group boxes, tabs and
// column titles that do not fit their widgets (each named by its object
// name or class, with the width it needs and the width it has).

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

#include <string>
#include <vector>

namespace zelk::test {

namespace clipped_detail {

// The text as it shows: without the mnemonic marks.
inline QString Shown(QString text) {
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The widest line of the text.
inline int TextWidth(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

inline std::string NameOf(const QWidget& widget) {
    const QString name = widget.objectName();
    return (name.isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : name)
        .toStdString();
}

// Shown on screen: the widget and every parent up to the window visible.
inline bool Shown(const QWidget& widget) { return widget.isVisible() && widget.width() > 0; }

inline void Check(std::vector<std::string>& clipped, const QWidget& widget, const QString& text,
                  int needed, int has) {
    if (needed > has)
        clipped.push_back(NameOf(widget) + " \"" + text.toStdString() + "\" needs " +
                          std::to_string(needed) + " px, has " + std::to_string(has));
}

}  // namespace clipped_detail

// What a title bar needs beside the title: the window's icon and its
// minimise, maximise and close buttons.
inline constexpr int TitleBarRest = 120;

// The texts of the window's visible widgets that do not fit.
inline std::vector<std::string> ClippedTexts(const QWidget& window) {
    using namespace clipped_detail;
    std::vector<std::string> clipped;
    // The title of a window of its own, beside the frame's icon and buttons.
    if (window.isWindow() && !window.windowTitle().isEmpty()) {
        const QString title = window.windowTitle();
        clipped_detail::Check(clipped, window, title,
                              window.fontMetrics().horizontalAdvance(title) + TitleBarRest,
                              window.width());
    }
    QList<const QWidget*> widgets{&window};
    for (const QWidget* child : window.findChildren<const QWidget*>())
        widgets.append(child);
    for (const QWidget* widget : widgets) {
        if (!Shown(*widget))
            continue;
        const QFontMetrics metrics = widget->fontMetrics();
        QStyle* style = widget->style();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            const QString text = Shown(label->text());
            if (text.isEmpty() || label->textFormat() == Qt::RichText)
                continue;
            if (label->wordWrap()) {
                Check(clipped, *label, text, label->heightForWidth(label->width()),
                      label->height());
                continue;
            }
            const int margins = 2 * label->margin() + std::max(label->indent(), 0);
            Check(clipped, *label, text, TextWidth(metrics, text) + margins,
                  label->contentsRect().width());
        } else if (const auto* check = qobject_cast<const QCheckBox*>(widget)) {
            if (!check->text().isEmpty())
                Check(clipped, *check, Shown(check->text()), check->sizeHint().width(),
                      check->width());
        } else if (const auto* radio = qobject_cast<const QRadioButton*>(widget)) {
            if (!radio->text().isEmpty())
                Check(clipped, *radio, Shown(radio->text()), radio->sizeHint().width(),
                      radio->width());
        } else if (const auto* push = qobject_cast<const QPushButton*>(widget)) {
            const QString text = Shown(push->text());
            if (text.isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(push);
            option.text = push->text();
            option.icon = push->icon();
            option.iconSize = push->iconSize();
            QSize content(TextWidth(metrics, text), metrics.height());
            if (!push->icon().isNull())
                content.rwidth() += push->iconSize().width() + 4;
            const QSize needed =
                style->sizeFromContents(QStyle::CT_PushButton, &option, content, push);
            Check(clipped, *push, text, needed.width(), push->width());
        } else if (const auto* tool = qobject_cast<const QToolButton*>(widget)) {
            const QString text = Shown(tool->text());
            if (text.isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly ||
                (tool->toolButtonStyle() == Qt::ToolButtonFollowStyle && !tool->icon().isNull()))
                continue;
            QStyleOptionToolButton option;
            option.initFrom(tool);
            QSize content(TextWidth(metrics, text), metrics.height());
            if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
                content.rwidth() += tool->iconSize().width() + 4;
            const QSize needed =
                style->sizeFromContents(QStyle::CT_ToolButton, &option, content, tool);
            Check(clipped, *tool, text, needed.width(), tool->width());
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            // A combo box's own edit is checked with the box.
            if (qobject_cast<const QComboBox*>(edit->parentWidget()) != nullptr ||
                edit->echoMode() != QLineEdit::Normal)
                continue;
            const QString text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
            if (text.isEmpty())
                continue;
            // The frame and the edit's own margins of two pixels each side.
            const int frame = edit->hasFrame()
                                  ? 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr,
                                                           edit)
                                  : 0;
            const QMargins margins = edit->textMargins();
            Check(clipped, *edit, text,
                  TextWidth(metrics, text) + frame + 4 + margins.left() + margins.right(),
                  edit->width());
        } else if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
            const QString text = box->currentText();
            if (text.isEmpty())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = box->isEditable();
            option.frame = box->hasFrame();
            const QSize needed = style->sizeFromContents(
                QStyle::CT_ComboBox, &option, QSize(TextWidth(metrics, text), metrics.height()),
                box);
            Check(clipped, *box, text, needed.width(), box->width());
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            const QString title = Shown(group->title());
            if (title.isEmpty())
                continue;
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            if (group->isCheckable())
                option.subControls |= QStyle::SC_GroupBoxCheckBox;
            const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, group);
            const QRect frame = style->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxFrame, group);
            Check(clipped, *group, title, label.left() + TextWidth(metrics, title),
                  frame.right());
        } else if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
            // A column's title is elided when the column is narrower than
            // the title; the grid scrolls to columns beyond its width.
            if (header->orientation() != Qt::Horizontal)
                continue;
            const QAbstractItemModel* model = header->model();
            for (int section = 0; model != nullptr && section < header->count(); ++section) {
                if (header->isSectionHidden(section))
                    continue;
                const QString title =
                    model->headerData(section, Qt::Horizontal).toString();
                if (!title.isEmpty())
                    Check(clipped, *header, title, header->sectionSizeHint(section),
                          header->sectionSize(section));
            }
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            // Tabs that do not fit side by side leave some behind the
            // bar's scroll buttons.
            int all = 0;
            for (int tab = 0; tab < tabs->count(); ++tab)
                all += tabs->isTabVisible(tab) ? tabs->tabRect(tab).width() : 0;
            if (tabs->shape() == QTabBar::RoundedNorth || tabs->shape() == QTabBar::TriangularNorth)
                Check(clipped, *tabs, QStringLiteral("all tabs"), all, tabs->width());
            for (int tab = 0; tab < tabs->count(); ++tab) {
                const QRect rect = tabs->tabRect(tab);
                if (!tabs->isTabVisible(tab) || !tabs->rect().contains(rect))
                    continue;
                const QString text = Shown(tabs->tabText(tab));
                // What the bar would make of the tab unelided.
                Check(clipped, *tabs, text,
                      TextWidth(metrics, text) +
                          style->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs),
                      rect.width());
            }
        }
    }
    return clipped;
}

// Renders the window as it shows to folder/name.png; false when it could
// not be written.
inline bool SaveWindowImage(QWidget& window, const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    return window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace zelk::test
