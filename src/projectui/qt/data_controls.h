#pragma once
// The data-aware controls of the table frames: a navigator over a data set
// (moving, editing, posting, cancelling, reading again) and a line edit
// bound to one field of the data set's current row.

#include "projectdb/project_data_set.h"
#include "projectdb/records/data_set_row.h"
#include "projectui/data_module_ref.h"
#include "shared/exception.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace zelk {

enum TNavigateBtn : std::uint8_t {
    nbFirst, nbPrior, nbNext, nbLast, nbEdit, nbPost, nbCancel, nbRefresh
};

// A row of buttons over a data set; only the buttons given are shown. Each
// button works on the data set and then tells the frame (AfterAction); a
// failure goes to OnError and leaves the data set as the failure left it.
class TDataNavigator final : public QWidget {
public:
    TDataNavigator(std::initializer_list<TNavigateBtn> buttons, QWidget* parent = nullptr);

    void SetDataSet(TProjectDataSet* dataSet);
    // Post: the frame's own way of posting when it has one (true when
    // posted); else the data set's.
    std::function<bool()> OnPost;
    std::function<void(const Exception& error)> OnError;
    std::function<void(TNavigateBtn button)> AfterAction;

    // Enables the buttons by the data set's state: moving and editing while
    // browsing rows, posting and cancelling while editing.
    void UpdateButtons();
    QPushButton& Button(TNavigateBtn button) { return FButtons[button]; }

private:
    void Click(TNavigateBtn button);

    TProjectDataSet* FDataSet = nullptr;
    std::array<QPushButton, 8> FButtons;
};

// A line edit showing one field of the current row. Unless it is read only,
// typing puts the row into its edit state and sets the field; a refused
// value goes to OnError.
class TDBEdit final : public QLineEdit {
public:
    TDBEdit(const char* name, TDataSetColumn field, bool readOnly, QWidget* parent = nullptr);

    void SetDataSet(TProjectDataSet* dataSet) { FDataSet = dataSet; }
    std::function<void(const Exception& error)> OnError;
    // Shows the field of the current row; empty without one.
    void Refresh();

private:
    void Typed(const QString& text);

    TDataSetColumn FField;
    TProjectDataSet* FDataSet = nullptr;
};

// The field edits of a frame, each with its label, in a grid of their own:
// label, edit and a free column for a control beside the edit.
class TDBEdits {
public:
    struct TField {
        const char* Label;
        TDataSetColumn Field;
        bool ReadOnly;
    };
    TDBEdits(QWidget& owner, const std::vector<TField>& fields,
             const std::function<void(const Exception& error)>& onError);

    QGridLayout& Layout() { return *FLayout; }
    void AddBeside(int row, QWidget& control) { FLayout->addWidget(&control, row, 2); }
    // Shows the current row of the data set.
    void Show(TProjectDataSet* dataSet);

private:
    QGridLayout* FLayout;
    std::vector<TDBEdit*> FEdits;
};

// Lays a frame out: its controls above, in the layout given back for the
// caller to fill, and the memo below ("Memo", read only, not wrapping), a
// splitter between them.
QVBoxLayout& LayOutAboveMemo(QWidget& frame, QPlainTextEdit& memo);

// The current row of the data set, when it is active and has one.
bool HasCurrentRow(const TProjectDataSet* dataSet);

// Runs a command of the user: what it raises goes to failed, never into the
// event loop.
void RunGuarded(const std::function<void()>& command,
                const std::function<void(const Exception& error)>& failed);
// Runs a command of the user: an error it raises is shown in a message box,
// one abandoned on purpose (EAbort, said already) shows nothing. True when
// the command ran through.
bool RunShowingErrors(const std::function<void()>& command);
// An error of a frame's command: "[Error] " and its text through the
// component's messages with the frame's logic as sender; in a message box
// while the frame has no component.
void ReportFrameError(TDataModuleRef& frame, const Exception& error);

// A memo's text on screen (line feeds) from the stored one (CR LF), and
// back.
QString MemoToScreen(const std::string& text);
std::string MemoFromScreen(const QString& text);

}  // namespace zelk
