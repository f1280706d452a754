#pragma once
// Types a text into a widget key by key, as a keyboard of any layout does:
// each character arrives as a key press carrying it, also where
// QTest::keyClicks knows no key for it (letters beyond ASCII).

#include <QString>
#include <QTest>
#include <QWidget>

namespace zelk {

inline void TypeText(QWidget* widget, const QString& text) {
    for (const char32_t character : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown,
                            QString::fromUcs4(&character, 1), Qt::NoModifier);
}

}  // namespace zelk
