#pragma once
// What the formula dialogs show of the access table frame while an operand
// is picked in it: the navigator with its editing buttons only (insert,
// delete, edit, post, cancel) and no button that deletes unused variables;
// and the info colours of the controls the dialog decides itself.

#include <functional>
#include <string>

class QLineEdit;
class QObject;
class QSplitter;
class QWidget;

namespace zelk {

class TAccessTblFrame;

void ShowPickingControls(TAccessTblFrame& frame);
// Shows the frame right of the splitter beside the panel, the window
// widened by the frame's width (and as high as the frame needs), or hides
// it with the window narrowed again.
void ShowFrameBeside(QWidget& window, QSplitter& splitter, QWidget& panel, TAccessTblFrame& frame,
                     bool show);
// A control painted in the info colours (background and text).
void PaintInfoColours(QWidget& widget);
// A dialog going away: none of its children's signals reaches it any more
// (its controls are destroyed after its own part).
void DisconnectChildren(QObject& dialog);
// The control's object name (its design name).
void SetDesignName(QObject& object, const char* name);
// The edit shows the text; set only when it differs, so that its caret and
// undo stay while the user types.
void SetTextKept(QLineEdit& edit, const std::string& text);

}  // namespace zelk
