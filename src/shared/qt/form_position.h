#pragma once
// Window positions kept between runs, and the design environment's file types.
//
// Positions live in the user's settings of organisation "BRELMARK",
// application "ZELK" (QSettings, user scope). A key such as
// "SOFTWARE\BRELMARK\ZELK" becomes a settings group whose backslashes are
// "/" separators ("SOFTWARE/BRELMARK/ZELK"), so every key keeps its own group.
// Inside it, the value named after the window's objectName holds 16 bytes:
// left, top, width and height, each a little-endian signed 32-bit integer in
// screen pixels, in that order.

#include "shared/settings_store.h"

#include <string>

class QSplitter;
class QWidget;

namespace zelk {

// The key every window of the design environment uses: FormPositionKey.

// Writes the window's left, top, width and height as the 16-byte value named
// after the window. A window without an objectName is not stored. Raises
// ERegistryException when the settings cannot be written.
void SaveFormPosition(const QWidget* form, const std::string& key);
// The same for a window that goes (from its destructor): a position that
// cannot be stored only costs the window its place next time, so nothing
// is raised.
void SaveFormPositionOnClose(const QWidget* form, const std::string& key) noexcept;

// Applies the stored left, top, width and height of the window when the key
// holds a 16-byte value named after it; a missing value, or one of another
// size or kind, leaves the window where it is. Afterwards, in every case,
// the window is kept wholly on the screen (KeepWindowOnScreen).
void LoadFormPosition(QWidget* form, const std::string& key);

// The sizes of a splitter's parts kept the same way, under the splitter's
// objectName (QSplitter's own state). Storing costs nothing when the
// settings cannot be written; a missing or unreadable value leaves the
// splitter as it is.
void SaveSplitterSizes(const QSplitter* splitter, const std::string& key) noexcept;
void LoadSplitterSizes(QSplitter* splitter, const std::string& key);

// Keeps the whole window on the free area of the screen: a window larger
// than the area shrinks to it, one reaching beyond an edge moves back
// inside, so that no part of a window opens off the screen.
void KeepWindowOnScreen(QWidget* form);

// Makes the window at least as wide as its title needs beside the frame's
// icon and buttons (TitleBarRest pixels), so that the title shows whole.
inline constexpr int TitleBarRest = 120;
void FitWindowTitle(QWidget& form);

// Registers a file type for the running program as a freedesktop desktop
// entry and MIME package (see form_position.cpp). typeName and extension may
// only hold the characters A-Z, a-z, 0-9, '.', '_' and '-'; anything else
// raises ERegistryException before a file is written.
void SaveRegistryInformation(const std::string& typeName, const std::string& extension);

}  // namespace zelk
