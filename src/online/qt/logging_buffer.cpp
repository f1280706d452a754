/*
 * Lays out a small dialog with two free text fields and leaves checking and converting the indexes
 * to whoever reads them.
 */
#include "online/qt/logging_buffer.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelk {

TLoggingBuffer::TLoggingBuffer(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("LoggingBuffer"));
    setWindowTitle(QStringLiteral("Delete LoggingBuffer"));
    // No validator is set, so the field can come back empty or hold text that is not a number.
    edtStartIndex = new QLineEdit;
    edtStartIndex->setObjectName(QStringLiteral("edtStartIndex"));
    edtEndIndex = new QLineEdit;
    edtEndIndex->setObjectName(QStringLiteral("edtEndIndex"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Start index"), edtStartIndex);
    fields->addRow(QStringLiteral("End index"), edtEndIndex);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    // The edits and buttons were created without a parent; installing this layout on the dialog
    // makes the dialog their owner, which frees them with it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

}  // namespace zelk
