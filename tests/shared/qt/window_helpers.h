#pragma once
// What the window tests do with a window's controls, found by their object
// names: look one up, and click a push button; and the mouse over a widget
// that paints: move, click and drag.

#include "shared/qt/prompt_script.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace zelk {

// The child of the window with that objectName, for a test that goes on to
// use it (FindChild, prompt_script.h): without it the test fails and stops
// there.
template <typename T>
T& Child(const QWidget& window, const char* name) {
    T* child = FindChild<T>(window, name);
    if (child == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return *child;
}

// A left click on the window's push button with that objectName.
inline void Click(const QWidget& window, const char* button) {
    QTest::mouseClick(&Child<QPushButton>(window, button), Qt::LeftButton);
}

// The pointer moves over the widget to `at` with the buttons held as given,
// as a mouse reports it (QTest::mouseMove sends no buttons).
inline void MoveMouse(QWidget& area, QPoint at, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, at, area.mapToGlobal(at), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(&area, &move);
}

// The pointer moves to `at` and clicks there: the widget sees where the
// pointer is before the button goes down.
inline void ClickAt(QWidget& area, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    MoveMouse(area, at);
    QTest::mouseClick(&area, button, {}, at);
}

// A drag with the left button from `from` to `to`, passing the middle.
inline void DragMouse(QWidget& area, QPoint from, QPoint to) {
    MoveMouse(area, from);
    QTest::mousePress(&area, Qt::LeftButton, {}, from);
    MoveMouse(area, (from + to) / 2, Qt::LeftButton);
    MoveMouse(area, to, Qt::LeftButton);
    QTest::mouseRelease(&area, Qt::LeftButton, {}, to);
}

}  // namespace zelk
