/*
 * Shows one TMessageContent in a modal window. The constructor builds the widgets once, SetMessage
 * fills them and sets the height, and ShowMessageWindow does both in turn and waits until the user
 * closes the window.
 */
#include "projectdb/qt/message_form.h"

#include "shared/qt/latin1_text.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace zelk {

namespace {

// A text of lines as the window shows it: CR LF ends a line.
QString Lines(const std::string& text) {
    // Only the pair is replaced: "a\r\nb" becomes "a\nb", while a lone CR or LF stays as it is.
    return FromLatin1(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The icon of the message's kind; none for mtCustom.
QIcon IconOf(const QStyle& style, TMsgDlgType kind) {
    switch (kind) {
    case mtError: return style.standardIcon(QStyle::SP_MessageBoxCritical);
    case mtWarning: return style.standardIcon(QStyle::SP_MessageBoxWarning);
    case mtInformation: return style.standardIcon(QStyle::SP_MessageBoxInformation);
    case mtConfirmation: return style.standardIcon(QStyle::SP_MessageBoxQuestion);
    case mtCustom: break;
    }
    // Reached for mtCustom and for a value outside the listed kinds; SetMessage recognises the
    // null icon and hides the label.
    return {};
}

}  // namespace

TfrmMessage::TfrmMessage(QWidget* parent)
    : QDialog(parent),
      FIcon(this),
      FSummary(this),
      FDetailLabel(QStringLiteral("Detail Message:"), this),
      FDetail(this),
      FOKBtn(QStringLiteral("&OK"), this) {
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("Message"));
    FIcon.setObjectName(QStringLiteral("imgIcon"));
    FSummary.setObjectName(QStringLiteral("stxSummaryMsg"));
    FSummary.setWordWrap(true);
    FSummary.setTextInteractionFlags(Qt::TextSelectableByMouse);
    FDetailLabel.setObjectName(QStringLiteral("lblDetailMsg"));
    FDetailLabel.setBuddy(&FDetail);
    FDetail.setObjectName(QStringLiteral("memDetailMsg"));
    FDetail.setReadOnly(true);
    FOKBtn.setObjectName(QStringLiteral("btnOK"));
    FOKBtn.setDefault(true);
    connect(&FOKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* summary = new QHBoxLayout;
    summary->addWidget(&FIcon, 0, Qt::AlignTop);
    summary->addWidget(&FSummary, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&FOKBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(summary);
    layout->addWidget(&FDetailLabel);
    layout->addWidget(&FDetail, 1);
    layout->addLayout(buttons);
    resize(420, 120);
}

void TfrmMessage::SetMessage(const TMessageContent& content) {
    setWindowTitle(FromLatin1(content.Caption()));
    const QIcon icon = IconOf(*style(), content.Kind());
    // The empty pixmap clears the picture of an earlier message when SetMessage is called again.
    // The label is hidden as well, so that the layout gives its room to the summary.
    FIcon.setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
    FIcon.setVisible(!icon.isNull());
    FSummary.setText(Lines(content.Summary()));
    FDetail.setPlainText(Lines(content.Detail()));
    // The window is tall enough for the detail only when there is more to
    // read than the summary.
    FDetailLabel.setVisible(content.ShowDetail());
    FDetail.setVisible(content.ShowDetail());
    // Only the height follows the message: 300 with the detail, 120 without. The width is kept as
    // it is at the time of the call.
    resize(width(), content.ShowDetail() ? 300 : 120);
}

// The window lives on the stack and exec blocks until it is closed; the dialog result is dropped
// because there is only one answer.
void ShowMessageWindow(const TMessageContent& content, QWidget* parent) {
    TfrmMessage form(parent);
    form.SetMessage(content);
    form.exec();
}

}  // namespace zelk
