#pragma once
// The member dialog's language pages: the resource's language read when
// the dialog is made, the page that applies to the node's kind and
// language with its fields, the page changes and the numbers typed there
// with their checks (data block number, a task's OB number). A part of the
// member dialog (member_dialog.h) that works on its state
// (member_dialog_state.h), reached through TMemberDialog::LanguagePages.

#include "projectui/member/member_controls.h"
#include "shared/mapped_ini_file.h"

#include <memory>
#include <string>
#include <vector>

namespace zelk {

class TMemberDialogState;

class TMemberPages {
public:
    explicit TMemberPages(TMemberDialogState& dialog) : FDialog(dialog) {}
    TMemberPages(const TMemberPages&) = delete;
    TMemberPages& operator=(const TMemberPages&) = delete;

    const TPageState& Page(const std::string& name) const;
    // The names of the visible pages in their order.
    std::vector<std::string> VisiblePages() const;
    // Reads the resource: the address place holder, the resource's language
    // as ProjectLanguage and, for S7-200 and the ST vendor languages, the
    // processor; then the node's language definitions.
    void InitializeLanguage();
    // Shows the language page that applies and "Globals" as the active one.
    void PrepareLanguageSheets();
    // The user chose another page (index into MemberPages).
    void ChangePage(int page);
    void OnChangingPage();
    void edFBNumberChange(const std::string& text);
    // An item of FB_FC chosen (-1 none).
    void FB_FCClick(int item);
    void edDBNumberChange(const std::string& text);
    void edOBNumberChange(const std::string& text);
    void edUDTNumberChange(const std::string& text);
    void edFCNumberChange(const std::string& text);
    void edSFCNumberChange(const std::string& text);
    void SubRoutNoChange(const std::string& text);
    // A radio button of the SFC/SFB page checked.
    void SystemBlockClick(const std::string& radioButton);
    // The data block number as it is typed.
    void DBNumberTest(const std::string& text);
    // A task dialog leaves a page.
    void TaskPageChanging();
    // A STEP 7 task without OB number gets the one that fits its timing.
    void DeriveOBNumber();

private:
    // The language definitions of a program instance's type; nullptr for
    // other kinds.
    std::unique_ptr<TMappedIniFile> InstanceTypeDefinitions();
    TEditState* PageField(const std::string& control);
    // Writes the key of a STEP 7 page into "S7" and marks the dialog dirty.
    void WriteS7Key(const std::string& key, const std::string& value);
    // The key of the checked radio button of the SFC/SFB page; empty for none.
    std::string SystemBlockKey() const;
    int PageIndex(const char* name) const;

    TMemberDialogState& FDialog;
};

}  // namespace zelk
