#pragma once
// The message window: an icon and a caption by the message's number, its
// summary, and below "Detail Message:" the detail in a read-only memo,
// shown only when it says more than the summary. "&OK" and Escape close
// it. What it shows is a TMessageContent (projectdb/message_content.h).

#include "projectdb/dialogs/message_content.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zelk {

class TfrmMessage final : public QDialog {
public:
    explicit TfrmMessage(QWidget* parent = nullptr);

    void SetMessage(const TMessageContent& content);

private:
    QLabel FIcon;
    QLabel FSummary;
    QLabel FDetailLabel;
    QPlainTextEdit FDetail;
    QPushButton FOKBtn;
};

// Shows the message window modally over the parent.
void ShowMessageWindow(const TMessageContent& content, QWidget* parent);

}  // namespace zelk
