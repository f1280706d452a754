/*
 * Hands each step to Qt's event loop, so Post returns before the step runs, even when called from
 * the application object's own thread.
 */
#include "shared/qt/qt_step_queue.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace zelk {

TQtStepQueue::TQtStepQueue() : FPrevious(SetStepQueue(this)) {}

TQtStepQueue::~TQtStepQueue() { SetStepQueue(FPrevious); }

void TQtStepQueue::Post(std::function<void()> step) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(step),
                              Qt::QueuedConnection);
}

}  // namespace zelk
