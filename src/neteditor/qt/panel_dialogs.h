#pragma once
// The net panel's two small dialogs. TConnverb ("Choose Opposite
// Connectors") lists the connectors a connector may be linked with;
// TKonfiEditor ("Konfigurationseinstellungen") offers the zoom factors. Each
// shows its TChoiceList and reports the choice through OnChoose with that
// list as sender; the panel assigns OnChoose before it shows the dialog.

#include "neteditor/tools/choice_list.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cstdint>
#include <string>

namespace zelk {

class TConnverb final : public QDialog {
public:
    explicit TConnverb(QWidget* parent = nullptr);

    // Removes all items.
    void ClearList();
    // Appends a connector by its name, with its object number.
    void AddItem(const std::string& name, std::int32_t number);
    const TChoiceList& Choice() const { return FChoice; }

    QListWidget* ConnList() const { return FConnList; }
    QPushButton* OkClick() const { return FOkClick; }
    QPushButton* Abbruch() const { return FAbbruch; }

    TChooseEvent OnChoose;

private:
    // Reports the item chosen, then closes with OK.
    void Choose();

    TChoiceList FChoice;
    QListWidget* FConnList;
    QPushButton* FOkClick;
    QPushButton* FAbbruch;
};

class TKonfiEditor final : public QDialog {
public:
    explicit TKonfiEditor(QWidget* parent = nullptr);

    // Chooses the zoom item (0: "25%" ... 5: "200%").
    void SetZoomIndex(int index);
    const TChoiceList& Choice() const { return FChoice; }

    QComboBox* ZoomBox1() const { return FZoomBox1; }
    QPushButton* OKButton() const { return FOKButton; }
    QPushButton* ESCButton() const { return FESCButton; }

    TChooseEvent OnChoose;

private:
    TChoiceList FChoice;
    QLabel* FLabel1;
    QComboBox* FZoomBox1;
    QPushButton* FOKButton;
    QPushButton* FESCButton;
};

}  // namespace zelk
