#pragma once
// The "Find Variable?" window: a tool window on top of the others with the
// radio group "Search Type" (VARNAME, VARADDRESS, MEASUREMENT in three
// columns), the value box with the values searched before, "Case sensitive",
// and "&Search", "&Retry..." and "&Cancel". The logic is TVariableSearch's;
// the window shows the request and passes the user's actions on.

#include "projectdb/dialogs/variable_search.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>

namespace zelk {

class TSearchVariables final : public QDialog {
public:
    // The window over the request: its values, the search type to show.
    explicit TSearchVariables(TSearchVariablesRequest& request, QWidget* parent = nullptr);
    ~TSearchVariables() override;

    // mrOk, mrRetry or mrCancel once closed; mrNone before.
    TModalResult ModalResult() const { return FSearch.ModalResult(); }

    // Escape and "&Cancel".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormShow();
    void FormActivate();
    void cbSearchVariablesExit();
    // "&Search" or "&Retry...": closes with a value, else stays on the box.
    void CloseWith(bool (TVariableSearch::*click)(const std::string&, int, bool));
    // The value list in the box, its text kept.
    void ShowValues();

    TVariableSearch FSearch;
    QGroupBox FrgSearchType;
    QButtonGroup FSearchTypes;
    QGroupBox FSearchValue;
    QComboBox FcbSearchVariables;
    QCheckBox FcbCaseSensitive;
    QPushButton FbtnSearch;
    QPushButton FbtnRetry;
    QPushButton FbtnCancel;
};

// Shows the window modally over the active window; its result.
TModalResult ExecuteSearchVariables(TDBZelkData& data, TSearchVariablesRequest& request);

}  // namespace zelk
