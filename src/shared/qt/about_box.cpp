/*
 * Builds the About box in two stages: the constructor lays out the widgets and gathers the version
 * and file date, and showEvent copies these into the labels. The texts stay public in between, so
 * a change made to them after construction appears at the next show.
 */
#include "shared/qt/about_box.h"

#include "shared/global_settings.h"
#include "shared/qt/latin1_text.h"
#include "shared/qt/program_file.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zelk {

TAboutBox::TAboutBox(QWidget* owner)
    : QDialog(owner), FProductName(QStringLiteral("ZELK")), FOK(QStringLiteral("&Close")) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    // Replaces the whole flag set, the dialog type included, so the window is a tool window with
    // just these title bar parts.
    setWindowFlags(Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    const std::pair<QLabel*, const char*> labels[] = {
        {&FProductName, "ProductName"}, {&FVersion, "Version"},
        {&FZelkVersion, "lblZelkVersion"}, {&FMadeBy, "lblMadeBy"},
        {&FCopyRight, "lblCopyRight"}, {&FDate, "lblDate"}};
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* inner = new QVBoxLayout(panel);
    // The labels are members but get the panel as Qt parent here. Members are destroyed before the
    // QDialog base deletes its children, and each leaves its parent as it goes, so none is deleted
    // twice.
    for (const auto& [label, name] : labels) {
        label->setObjectName(QLatin1String(name));
        inner->addWidget(label);
    }
    QFont heading = FProductName.font();
    heading.setBold(true);
    heading.setPixelSize(19);
    FProductName.setFont(heading);
    FVersion.setFont(heading);
    QFont date = FDate.font();
    date.setBold(true);
    date.setPixelSize(12);
    FDate.setFont(date);

    FOK.setObjectName(QStringLiteral("OK"));
    FOK.setDefault(true);
    connect(&FOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&FOK);
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(290, 213);

    // FormCreate.
    VersionText = ProgramVersion;
    // Empty when the program file does not exist, and VersionDate then becomes empty too.
    FileDateText = ProgramFileDateText();
    Globals().VersionDate = FileDateText;
}

void TAboutBox::showEvent(QShowEvent* event) {
    FVersion.setText(FromLatin1(VersionText));
    FDate.setText(FromLatin1(FileDateText));
    FZelkVersion.setText(QLatin1String(EditionText));
    FCopyRight.setText(QLatin1String(MakerText));
    FMadeBy.setText(QLatin1String(MadeByText));
    QDialog::showEvent(event);
}

}  // namespace zelk
