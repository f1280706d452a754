/*
 * Lays out two prompts at fixed pixel places on top of a shared base with the OK and Help buttons.
 * A caller fills the fields, runs the dialog and reads the fields back before the object goes;
 * texts pass through FromLatin1 on the way in and ToLatin1 on the way out. A derived constructor
 * sets its size and fields first and calls LoadPosition last.
 */
#include "translator/qt/prompt_forms.h"

#include "shared/global_settings.h"
#include "shared/qt/form_position.h"
#include "shared/qt/latin1_text.h"
#include "translator/translator_windows.h"

namespace zelk {

// ---------------------------------------------------------------------------
// TPromptForm

TPromptForm::TPromptForm(QWidget* parent, const char* name, QPoint okAt, QPoint helpAt)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FBitBtn1(QStringLiteral("OK"), this),
      FHelpButton(QStringLiteral("Help"), this) {
    setObjectName(QString::fromLatin1(name));
    FBitBtn1.setObjectName(QStringLiteral("BitBtn1"));
    FBitBtn1.setGeometry(QRect(okAt, QSize(75, 25)));
    // As the default button, OK is also pressed by Enter in an edit field.
    FBitBtn1.setDefault(true);
    FHelpButton.setObjectName(QStringLiteral("HelpButton"));
    FHelpButton.setGeometry(QRect(helpAt, QSize(75, 25)));
    connect(&FBitBtn1, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    // The project language is read at the click, so a change made after the prompt was created
    // still counts.
    connect(&FHelpButton, &QPushButton::clicked, this,
            [] { ShowDialogHelp(Globals().ProjectLanguage); });
}

// The fields of the derived prompt are gone by now, but the QDialog part still exists, so the
// position can be read. Saving must therefore not depend on derived members.
TPromptForm::~TPromptForm() { SaveFormPositionOnClose(this, FormPositionKey); }

void TPromptForm::LoadPosition() { LoadFormPosition(this, FormPositionKey); }

// The handler runs while the prompt is still open and can read its fields. It has no result to
// keep the prompt open with; accept() is skipped just when the handler throws.
void TPromptForm::OKButtonClick() {
    if (OnOK)
        OnOK(*this);
    accept();
}

// ---------------------------------------------------------------------------
// TUserDefinedValue

TUserDefinedValue::TUserDefinedValue(QWidget* parent)
    : TPromptForm(parent, "UserDefinedValue", {80, 72}, {184, 72}),
      FLabel2(QStringLiteral("Insert the  demanded value"), this),
      FValLabel(QStringLiteral("Value_Label"), this),
      FInsertValue(QStringLiteral("Insert Value here"), this) {
    setWindowTitle(QStringLiteral("User Defined Value"));
    resize(320, 130);
    // With the maximum equal to the designed size, the prompt can shrink but not grow.
    setMaximumSize(320, 130);
    FLabel2.setObjectName(QStringLiteral("Label2"));
    FLabel2.move(8, 8);
    FValLabel.setObjectName(QStringLiteral("ValLabel"));
    FValLabel.setGeometry(8, 34, 161, 17);
    FValLabel.setAlignment(Qt::AlignCenter);
    FInsertValue.setObjectName(QStringLiteral("InsertValue"));
    FInsertValue.setGeometry(176, 32, 121, FInsertValue.sizeHint().height());
    LoadPosition();
}

void TUserDefinedValue::Clear() { FInsertValue.clear(); }

void TUserDefinedValue::SetDescription(const std::string& text) {
    FLabel2.setText(FromLatin1(text));
    // No layout manages this label, so it must be resized to the new text or a longer one would be
    // cut off.
    FLabel2.adjustSize();
}

void TUserDefinedValue::SetValueLabel(const std::string& text) {
    FValLabel.setText(FromLatin1(text));
}

void TUserDefinedValue::SetValue(const std::string& text) {
    FInsertValue.setText(FromLatin1(text));
}

std::string TUserDefinedValue::Value() const { return ToLatin1(FInsertValue.text()); }

// ---------------------------------------------------------------------------
// TConnOnlPres

TConnOnlPres::TConnOnlPres(QWidget* parent)
    : TPromptForm(parent, "ConnOnlPres", {64, 128}, {168, 128}),
      FProtocolLabel(QStringLiteral("Protokoll "), this),
      FPortText(QStringLiteral("Port "), this),
      FAddressLabel(QStringLiteral("Address"), this),
      FProtocol(QStringLiteral(" UDP"), this),
      FPortLabel(QStringLiteral("Port Label"), this),
      FIP(QStringLiteral("IP"), this) {
    setWindowTitle(QStringLiteral("Connection to Online Presentation"));
    resize(302, 200);
    FProtocolLabel.move(26, 25);
    FPortText.move(26, 59);
    FAddressLabel.move(27, 93);
    // The height follows the font and style, while places and widths stay fixed.
    const int editHeight = FIP.sizeHint().height();
    FProtocol.setGeometry(96, 24, 41, editHeight);
    // The protocol is for display: the field is disabled, and neither Clear nor a setter changes
    // it.
    FProtocol.setEnabled(false);
    // FPortLabel is the edit field for the port; its caption is FPortText.
    FPortLabel.setObjectName(QStringLiteral("PortLabel"));
    FPortLabel.setGeometry(96, 56, 113, editHeight);
    FIP.setObjectName(QStringLiteral("IP"));
    FIP.setGeometry(96, 88, 121, editHeight);
    LoadPosition();
}

void TConnOnlPres::Clear() {
    FPortLabel.clear();
    FIP.clear();
}

void TConnOnlPres::SetPort(const std::string& text) { FPortLabel.setText(FromLatin1(text)); }

void TConnOnlPres::SetIP(const std::string& text) { FIP.setText(FromLatin1(text)); }

// Returns the field's text as it stands, without checking that it is a number.
std::string TConnOnlPres::Port() const { return ToLatin1(FPortLabel.text()); }

std::string TConnOnlPres::IP() const { return ToLatin1(FIP.text()); }

}  // namespace zelk
