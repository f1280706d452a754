/*
 * Turns an error number and its text into what a message window shows. For a failed script,
 * ISQLExceptionDetail builds the text from the exception, and SetMessage then picks caption and
 * icon, looks up a summary and cleans the text. SetMessage sets every field anew, so one object
 * can serve several messages in turn.
 */
#include "projectdb/dialogs/message_content.h"

#include "shared/format.h"

#include <array>
#include <utility>

namespace zelk {

namespace {

// The summaries of the numbers a run fails with.
constexpr std::array<std::pair<std::int64_t, const char*>, 2> MessageCatalog = {{
    {ISQLErrorStatement, "SQL Error"},
    {ISQLErrorFile, "Error occured opening file."},
}};

// The server's own error numbers.
constexpr std::int64_t FirstServerError = 335544321;
constexpr std::int64_t LastServerError = 336920607;

}  // namespace

void TMessageContent::SetMessage(std::int64_t number, const std::string& detail) {
    FNumber = number;
    if ((number >= 1 && number <= 2999) ||
        (number >= FirstServerError && number <= LastServerError)) {
        FCaption = "Error";
        FKind = mtError;
    } else if (number >= 3000 && number <= 5999) {
        FCaption = "Warning";
        FKind = mtWarning;
    } else if (number >= 6000 && number <= 9999) {
        FCaption = "Information";
        FKind = mtInformation;
    } else {
        // Reached by zero, negative numbers and the gap from 10000 up to the server's first
        // number.
        FCaption = "Message";
        FKind = mtCustom;
    }
    // The detail stands in as the summary until the catalog, searched next, replaces it.
    FSummary = detail.empty() ? "An Unknown Error Occured" : detail;
    for (const auto& [catalogNumber, summary] : MessageCatalog)
        if (catalogNumber == number)
            FSummary = summary;
    FDetail = CleanMessageText(detail);
    FShowDetail = FSummary != detail;
}

std::string CleanMessageText(const std::string& text) {
    const std::string trimmed = Trim(text);
    std::string clean;
    clean.reserve(trimmed.size());
    // A blank is dropped when the last character kept is a blank, so "a   b" becomes "a b"; tabs
    // and line breaks inside the text stay.
    for (const char c : trimmed)
        if (c != ' ' || clean.empty() || clean.back() != ' ')
            clean += c;
    // An empty text has no first character to change, and front() on it would be undefined.
    if (!clean.empty())
        clean.front() = UpperCase(clean.substr(0, 1)).front();
    return clean;
}

std::string ISQLExceptionDetail(const EISQLException& error) {
    const std::string& message = error.Message();
    const std::string& data = error.ExceptionData();
    switch (error.ExceptionCode()) {
    case eeInvDialect: return Format("%s\r\nInvalid client dialect %s", message, data);
    case eeFOpen: return Format("%s\r\nUnable to open file %s", message, data);
    case eeCreate:
    case eeConnect: return Format("%s\r\nDatabase: %s", message, data);
    case eeStatement:
    case eeCommit:
    case eeRollback:
    case eeDDL:
    case eeDML:
    case eeQuery: return Format("%s\r\nStatement: %s", message, data);
    case eeInitialization:
    case eeParse:
    case eeFree:
    case eeUnsupt: break;
    }
    return message;
}

}  // namespace zelk
