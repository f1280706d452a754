#pragma once
// What the formula dialogs show of the access table frame while an operand
// is picked in it: the navigator with its editing buttons only (insert,
// delete, edit, post, cancel) and no button that deletes unused variables;
// and the info colours of the controls the dialog decides itself.

class QWidget;

namespace zelk {

class TAccessTblFrame;

void ShowPickingControls(TAccessTblFrame& frame);
// A control painted in the info colours (background and text).
void PaintInfoColours(QWidget& widget);

}  // namespace zelk
