#pragma once
// TAboutBox: the small window of the Help menu's "&About..." command of both
// programs. It is also where a program reads its own version and the date of its program
// file: made and freed without being shown, it still fills VersionText,
// FileDateText and the shared VersionDate, which the resource options and
// the live display take from it.

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <string>

namespace zelk {

// The program's version, as the build gives it.
inline constexpr char ProgramVersion[] = "1.0.0";
inline constexpr char EditionText[] = "ALPHA - VERSION";
inline constexpr char MadeByText[] = "Made by";
inline constexpr char MakerText[] = "The ZELK developers";

class TAboutBox final : public QDialog {
public:
    // FormCreate: reads the version and the program file's date and sets
    // the shared VersionDate.
    explicit TAboutBox(QWidget* owner = nullptr);

    std::string VersionText;
    std::string FileDateText;

protected:
    // FormActivate: the labels are set each time the box shows.
    void showEvent(QShowEvent* event) override;

private:
    QLabel FProductName;
    QLabel FVersion;
    QLabel FZelkVersion;
    QLabel FMadeBy;
    QLabel FCopyRight;
    QLabel FDate;
    QPushButton FOK;
};

}  // namespace zelk
