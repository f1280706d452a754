#pragma once
// TLoggingBuffer: the dialog "Delete LoggingBuffer" that asks for the first
// and the last recorded record to delete. It holds no logic: the caller
// reads its two edits after OK.

#include <QDialog>

class QLineEdit;

namespace zelk {

class TLoggingBuffer final : public QDialog {
public:
    explicit TLoggingBuffer(QWidget* owner = nullptr);

    QLineEdit* edtStartIndex;
    QLineEdit* edtEndIndex;
};

}  // namespace zelk
