/*
 * Turns a failed Firebird status into one exception, gathering its text, its gds codes and its
 * SQLSTATE before throwing.
 */
#include "projectdb/firebird/fb_status.h"

#include "projectdb/firebird/fb_error.h"

#include <ibase.h>

namespace zelk::fbdetail {

using namespace Firebird;

void RaiseFirebirdError(const IStatus* status) {
    char text[4096] = {};
    Master()->getUtilInterface()->formatStatus(text, sizeof text - 1,
                                               const_cast<IStatus*>(status));
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();

    const intptr_t* errors = const_cast<IStatus*>(status)->getErrors();
    std::vector<std::int64_t> codes;
    // Each kind is followed by its argument. A counted string has two, length and address, so
    // stepping over one alone would read the address as the next kind.
    for (const intptr_t* p = errors; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(*p++);
        else if (kind == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }
    char sqlState[6] = {};
    fb_sqlstate(sqlState, errors);
    throw EFbError(message, std::move(codes), sqlState);
}

}  // namespace zelk::fbdetail
