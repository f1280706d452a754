#pragma once
// The main window's pictures: its image list (the images of the tree's
// node kinds and of the insert commands), the tree's state images, and the
// six cursors of the net panel's tools, which the program carries as
// resources by name.

#include <QCursor>
#include <QIcon>
#include <QList>

#include <array>

namespace zelk {

// The image list, indexed as the actions and the tree refer to it; an
// index without a picture holds an empty icon.
QList<QIcon> MainImageList();
// The tree's state images: 1 the current configuration or resource, 3 the
// member whose net is loaded, 33 a member whose dialog is open.
QList<QIcon> StateImageList();

// The cursors 1 to 6 by their resource names.
inline constexpr std::array<const char*, 6> ScreenCursorNames = {
    "StartCursor", "EndCursor", "PlaceCursor", "TransitionCursor", "ConnectorCursor",
    "NodeMoveCursor"};
// The cursor of that resource name; the arrow when the program carries
// none of that name.
QCursor LoadCursorResource(const char* name);

}  // namespace zelk
