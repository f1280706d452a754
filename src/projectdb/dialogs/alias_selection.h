#pragma once
// What the project alias window does, without the window: it lists the
// project databases registered with the component, lets the user choose one
// to open or to unregister, and builds the connection string of the choice.
// The window (projectdb/qt/alias_form.h) shows the rows and passes the
// user's actions on; the messages go through the user interaction.

#include "projectdb/data_module_link.h"
#include "projectdb/db_zelk_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

// One registered project database as the window lists it.
struct TAliasRow {
    std::string Alias;
    std::string DatabaseFile;
    std::string UserName;  // the last login
    std::string Role;
    std::string Server;
    std::uint8_t Protocol = TCP;
};

// "TCP", "SPX", "NamedPipe" or "Local" by the protocol's value; empty for
// any other value.
std::string ProtocolName(std::uint8_t protocol);

// SetDataModule links the component (GetDataModule raises without one).
class TAliasSelection : public TDataModuleLink {
public:

    // The window is shown: nothing is selected, and there is one row per
    // database registered with the component, in its order.
    void FormShow();
    const std::vector<TAliasRow>& Rows() const { return FRows; }
    // The user selected a row (from 0).
    void ListBoxSelectCell(int row);
    // The selected row; -1 before the user selected one.
    int SelectedRow() const { return FSelectedRow; }
    // "Load": refused with "Please close Project first!" while a project is
    // open; without rows nothing is selected; otherwise the selected row
    // (the first when the user selected none) gives the results below.
    void OkBtnClick();
    // The window may close only once something is selected (or the user
    // cancelled); otherwise it says "Please select a line or cancel action!".
    bool FormCloseQuery();
    // Cancel: the window may close, with an empty AliasName.
    void CancelBtnClick();
    // "Unregister Database": refused while a project is open; otherwise the
    // selected row is unregistered through the component (which asks the
    // user), and when it was, "Database unregistered!" is shown and the rows
    // are read again. True when the registration was removed.
    bool UnregisterDatabase1Click();

    // The connection string of the selection: server + ":" + file (TCP),
    // server + "@" + file (SPX), "\\" + server + "\" + file (NamedPipe),
    // the file (Local); empty for any other protocol.
    std::string GetDBName() const;
    bool Selected() const { return FSelected; }
    // The results as the component takes them.
    TAliasChoice Choice() const;

    // The results of a selection.
    std::string AliasName;
    std::string DatabaseName;  // the registered database file
    std::string UserName;      // the last login
    std::string ServerName;
    std::uint8_t Protocol = TCP;
    // Nothing fills it: the login asks for it.
    std::string Password;

private:
    // While a project is open: says so and gives true.
    bool RefusedWhileOpen();
    // Takes the results from the selected row (the first when none is);
    // false without rows.
    bool LoadRow();

    std::vector<TAliasRow> FRows;
    int FSelectedRow = -1;
    bool FSelected = false;
};

}  // namespace zelk
