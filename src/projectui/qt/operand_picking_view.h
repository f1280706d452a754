#pragma once
// What the formula dialogs show of the access table frame while an operand
// is picked in it: the navigator with its editing buttons only (insert,
// delete, edit, post, cancel) and no button that deletes unused variables;
// and the info colours of the controls the dialog decides itself.

#include <string>

class QLineEdit;
class QObject;
class QWidget;

namespace zelk {

class TAccessTblFrame;

void ShowPickingControls(TAccessTblFrame& frame);
// A control painted in the info colours (background and text).
void PaintInfoColours(QWidget& widget);
// The control's object name (its design name).
void SetDesignName(QObject& object, const char* name);
// The edit shows the text; set only when it differs, so that its caret and
// undo stay while the user types.
void SetTextKept(QLineEdit& edit, const std::string& text);

}  // namespace zelk
