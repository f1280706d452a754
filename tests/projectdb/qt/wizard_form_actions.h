#pragma once
// What the tests of the set-up wizard's window do with its controls: click
// a button that must be enabled, type into an edit, click a button once
// the current step of the prompt script is over.

#include "shared/qt/prompt_script.h"
#include "shared/qt/typed_text.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zelk {

inline void ClickEnabled(QWidget& form, const char* name) {
    QWidget* control = FindChild<QWidget>(form, name);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isEnabled()) << name;
    QTest::mouseClick(control, Qt::LeftButton);
}

inline void Type(QWidget& form, const char* name, const char* text) {
    auto* edit = FindChild<QLineEdit>(form, name);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isEnabled()) << name;
    edit->setFocus();
    TypeText(edit, QString::fromUtf8(text));
}

// What the button opens is answered as the next window of the script.
inline void ClickQueued(QWidget& form, const char* name) {
    QMetaObject::invokeMethod(FindChild<QPushButton>(form, name), "click", Qt::QueuedConnection);
}

}  // namespace zelk
