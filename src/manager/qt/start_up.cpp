/*
 * Names the application, reports a missing database engine without stopping, and gives the caller
 * ownership of the new main window.
 */
#include "manager/qt/start_up.h"

#include "projectdb/firebird/fb_connection.h"
#include "shared/interaction/user_interaction.h"

#include <QCoreApplication>

namespace zelk {

std::unique_ptr<TMainForm> StartDesignManager() {
    QCoreApplication::setApplicationName(QLatin1String(ApplicationTitle));
    if (!EmbeddedEngineInstalled())
        MessageDlg(FirebirdLibraryNotFound, mtError, mbOKOnly());
    return std::make_unique<TMainForm>();
}

}  // namespace zelk
