#pragma once
// The translator's two modal prompts: one value (TUserDefinedValue) and the
// port and address of the online presentation link (TConnOnlPres). Both keep
// their place between runs: the position is loaded when a prompt is created
// and stored when it is freed.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <string>

namespace zelk {

// The OK and Help buttons both prompts share: OK gives the event (when
// assigned) and closes the prompt as accepted; Help shows the help of the
// project's target language.
class TPromptForm : public QDialog {
public:
    ~TPromptForm() override;

    std::function<void(TPromptForm& Sender)> OnOK;

protected:
    TPromptForm(QWidget* parent, const char* name, QPoint okAt, QPoint helpAt);

    // Applies the stored position; the derived form calls it once its size
    // is set, so that a stored size wins over the designed one.
    void LoadPosition();

private:
    void OKButtonClick();

    QPushButton FBitBtn1;
    QPushButton FHelpButton;
};

class TUserDefinedValue final : public TPromptForm {
public:
    explicit TUserDefinedValue(QWidget* parent = nullptr);

    // Empties the value field.
    void Clear();

    void SetDescription(const std::string& text);
    void SetValueLabel(const std::string& text);
    void SetValue(const std::string& text);
    std::string Value() const;

private:
    QLabel FLabel2;
    QLabel FValLabel;
    QLineEdit FInsertValue;
};

class TConnOnlPres final : public TPromptForm {
public:
    explicit TConnOnlPres(QWidget* parent = nullptr);

    // Empties the port and address fields.
    void Clear();

    void SetPort(const std::string& text);
    void SetIP(const std::string& text);
    std::string Port() const;
    std::string IP() const;

private:
    QLabel FProtocolLabel;
    QLabel FPortText;
    QLabel FAddressLabel;
    QLineEdit FProtocol;
    QLineEdit FPortLabel;
    QLineEdit FIP;
};

}  // namespace zelk
