#pragma once
// What the main window's code views, searches and status bar decide, without
// the window: the gutter width of the code editor, the search in an
// editor's text and in the texts of the project tree's nodes, the texts and
// images of the status bar's panels, and the database administration views
// with their View menu items.

#include "projectdb/db_zelk_data.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// The gutter of the code editor by its number of lines: fewer than 100
// lines 24 pixels, up to 1000 lines 28, more 32. The notes have none.
int CodeEditorGutterWidth(int lineCount);
inline constexpr int CompilerNotesGutterWidth = 0;

// Where the find text first occurs in the text at or after the position;
// the letter case counts only with matchCase (ASCII letters, as the rest of
// the system compares). std::nullopt when it does not occur there, or for
// an empty find text.
std::optional<std::size_t> FindInText(const std::string& text, const std::string& find,
                                      std::size_t from, bool matchCase);

// Where a search of an editor starts: at the selection's start, or after
// the selection when it is a match of the find text already (so that
// searching again moves on to the next match).
std::size_t EditorSearchStart(const std::string& text, const std::string& find,
                              std::size_t selectionStart, std::size_t selectionLength,
                              bool matchCase);

// The node a tree search selects: the first node after (down) or before
// (up) the selected one whose text holds the find text; -1 when none does.
int FindNodeText(const std::vector<std::string>& texts, int selected, const std::string& find,
                 bool down, bool matchCase);

// The text a status bar panel shows: an empty panel 0 says "NO
// CONNECTION", an empty panel 2 "NO DATABASE".
std::string StatusPanelText(int panel, const std::string& text);
// The image a status bar panel shows (-1: none): panel 0 whether a project
// is connected (65) or not (67), panel 4 the lock mode (lmUser 70,
// lmCompiler 71, lmUnlocked 69).
std::int32_t StatusPanelImage(int panel, bool connected, TDBLockMode lockMode);
// Where panel 0 draws its text beside its image.
inline constexpr int StatusTextIndent = 30;

// The database administration views of the View menu.
enum TAdministrationView : std::uint8_t {
    avConfiguration, avResources, avMembers, avVariables, avAccessVariables
};
inline constexpr int AdministrationViewCount = avAccessVariables + 1;
// The action of the view's View menu item.
const char* AdministrationViewAction(TAdministrationView view);

inline constexpr char PleaseCheckIn[] = "[Info] Please first Check-In...";
inline constexpr char CompositeReport[] = "Composite Report will be available in Version 2.0";
// The help context of the all-variables view's access table.
inline constexpr std::int32_t hcAllVariables = 294;

// The search information texts.
inline constexpr char SearchedMember[] = "Searched Member (%d) : \"%s\"";
inline constexpr char SearchedFormula[] = "Searched Formula (%d) : \"%s\"";
inline constexpr char SearchedVariable[] = "Searched Variable (%d) : \"%s\" found in Member (%d)";
inline constexpr char VariableNotFound[] = "Variable not found";
inline constexpr char NoInformationFound[] = "No Information found!";

}  // namespace zelk
