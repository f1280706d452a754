#pragma once
// Answers the modal windows of a window test in order: each step names the
// window (its objectName) it expects and what to do with it. A window is
// answered once, unless the step marks it as open for the next step again
// (a message box whose Help button leaves it open). A window that is not
// the expected one is closed and the test fails, so that it never hangs.

#include <QApplication>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>

namespace zelk {

class TPromptScript {
public:
    using TStep = std::pair<const char*, std::function<void(QWidget&)>>;

    explicit TPromptScript(std::deque<TStep> steps) : FSteps(std::move(steps)) {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
        FTimer.start(10);
    }
    bool Done() const { return FSteps.empty(); }

    // Lets the next step answer the same window again once it shows anew.
    static void AnswerAgain(QWidget& form) { form.setProperty("answered", false); }

private:
    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->property("answered").toBool()) return;
        if (FSteps.empty() || modal->objectName() != QLatin1String(FSteps.front().first)) {
            ADD_FAILURE() << "unexpected prompt " << modal->objectName().toStdString();
            modal->close();
            return;
        }
        modal->setProperty("answered", true);
        const auto act = FSteps.front().second;
        FSteps.pop_front();
        act(*modal);
    }

    std::deque<TStep> FSteps;
    QTimer FTimer;
};

// The child of the window with that objectName; a failure when it has none.
template <typename T>
T* FindChild(const QWidget& form, const char* name) {
    T* child = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

}  // namespace zelk
