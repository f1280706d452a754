// The notes a reference list leaves on the nodes: every reference it stores
// or drops is noted on the node referred to through the list's owner, and a
// node the list cannot take is reported by its name.

#include "neteditor/elements/graphic_reference_list.h"
#include "neteditor/elements/net_element.h"
#include "shared/interaction/user_interaction.h"

namespace zelk {

void TGraphicReferencList::Refer(TNetObject* node) {
    if (FOwner) FOwner->Refer(node);
}

void TGraphicReferencList::Unrefer(TNetObject* node) {
    if (FOwner) FOwner->Unrefer(node);
}

void TGraphicReferencList::Add(TNetObject* node) {
    if (!node) {
        MessageDlg("Failure, to many Connections ...", mtCustom, mbOKOnly());
        return;
    }
    if (Count() < FLimit) {
        FItems.push_back(node);
        Refer(node);
        return;
    }
    MessageDlg("Limit of List reached! (" + node->GetObjName() + ")", mtCustom, mbOKOnly());
}

}  // namespace zelk
