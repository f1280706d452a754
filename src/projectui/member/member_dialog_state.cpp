// What the member dialog holds for its node: the captions of its pages, the
// node's MEMBER row, the status lines and the grid's header row.

#include "projectui/member/member_dialog_state.h"

#include "projectui/language_definitions.h"

namespace zelk {

TMemberDialogState::TMemberDialogState(TAccessTable& accessFrame)
    : LanguageDefinitions(ReadLanguageDefinitions("")), AccessTblFrame1(accessFrame) {
    for (std::size_t i = 0; i < MemberPages.size(); ++i)
        Pages[i].Caption = MemberPages[i].Caption;
}

TMemberDialogState::TChange::~TChange() {
    if (--FDialog.FChanging == 0 && FDialog.OnUpdateView)
        FDialog.OnUpdateView();
}

void TMemberDialogState::ClearAllParams() {
    cbParams1.InitializeAllParams(MemberKind, ResourceLanguage);
}

TMemberRecord TMemberDialogState::MemberRow() const {
    return FDataModule ? CurrentRow(FDataModule->Q_MEMBER(), ReadMemberRow) : TMemberRecord();
}

std::string TMemberDialogState::MemberLanguageDefinitions() const {
    return FDataModule ? CurrentRow(FDataModule->Q_MEMBER(), ReadMemberLanguageDefinitions)
                       : std::string();
}

void TMemberDialogState::Status(TProjectMsgFlags kind, const std::string& text) {
    if (OnStatusInformation)
        OnStatusInformation(kind, text);
}

}  // namespace zelk
