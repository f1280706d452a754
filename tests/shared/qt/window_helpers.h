#pragma once
// What the window tests do with a window's controls, found by their object
// names: look one up, and click a push button.

#include "shared/qt/prompt_script.h"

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

}  // namespace zelk
