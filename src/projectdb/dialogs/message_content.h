#pragma once
// What the message window shows for an error number and its detail text:
// a caption and an icon by the number's range, a summary from the catalog
// of numbers, and the detail cleaned up. The window
// (projectdb/qt/message_form.h) shows it; the set-up wizard reports a
// failed script run through it.

#include "projectdb/sqlscript/sql_script_types.h"
#include "shared/interaction/user_interaction.h"

#include <cstdint>
#include <string>

namespace zelk {

class TMessageContent {
public:
    // Takes the number and the detail text: everything below follows.
    void SetMessage(std::int64_t number, const std::string& detail);

    std::int64_t Number() const { return FNumber; }
    // "Error", "Warning" or "Information" by the number's range; "Message"
    // for a number of no range.
    const std::string& Caption() const { return FCaption; }
    // The icon: mtError, mtWarning or mtInformation; mtCustom for none.
    TMsgDlgType Kind() const { return FKind; }
    // The catalog's text of the number; for a number it does not hold, the
    // detail text, or "An Unknown Error Occured" without one.
    const std::string& Summary() const { return FSummary; }
    // The detail text cleaned up (CleanMessageText).
    const std::string& Detail() const { return FDetail; }
    // The detail is shown only when it says more than the summary.
    bool ShowDetail() const { return FShowDetail; }

private:
    std::int64_t FNumber = 0;
    std::string FCaption = "Message";
    TMsgDlgType FKind = mtCustom;
    std::string FSummary;
    std::string FDetail;
    bool FShowDetail = false;
};

// A message text as the message window shows it: trimmed, every run of
// blanks one blank, its first letter in upper case.
std::string CleanMessageText(const std::string& text);

// The detail of a failed script run, chosen by the step that failed: its
// message, and on a new line what it concerned (the dialect, the file, the
// database or the statement).
std::string ISQLExceptionDetail(const EISQLException& error);

}  // namespace zelk
