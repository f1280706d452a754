#pragma once
// What the resource and configuration table frames of the database
// administration view do, without their windows. Each works on one of the
// component's data sets (Q_RESOURCE, Q_CONFIGURATION), which the rest of the
// system shares, and shows the PROJECT text of the current row in a memo
// that four actions edit: edit, insert, post and delete. Which of them are
// enabled follows from the row shown and from what was done last. The
// resource frame also replaces a resource's configuration through the
// configuration picker.

#include "projectdb/db_zelk_data.h"
#include "projectdb/project_data_set.h"
#include "projectui/data_module_ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zelk {

// Shown in the memo for a row without PROJECT text.
inline constexpr char NoProjectInformation[] =
    "No Informations... Please type in if necessary!";

// The enabled states of the four PROJECT actions (and their menu items).
struct TProjectTextActions {
    bool Edit = false;
    bool Insert = false;
    bool Post = false;
    bool Delete = false;
    bool operator==(const TProjectTextActions&) const = default;
};

class TProjectTextTable : public TDataModuleRef {
public:
    using TDataModuleRef::TDataModuleRef;
    virtual ~TProjectTextTable() = default;

    // The memo: ISO-8859-1 text, lines broken by CR LF.
    std::string Memo;
    // Only edit and insert make the memo writable, until the text is posted
    // or another row is shown.
    bool MemoReadOnly = true;
    TProjectTextActions Actions;

    // The component's data set the grid shows.
    virtual TProjectDataSet& DataSet() const = 0;
    // Binds the view to the data set. Without an active transaction it
    // reports "No ZELK - Session available...." (kind flInfo, the frame as
    // sender), shows nothing and gives false.
    virtual bool FormShow() = 0;

    // The current row's PROJECT in the memo: without a text the memo reads
    // NoProjectInformation and only insert is enabled; with one edit and
    // delete are. Without a current row nothing is enabled.
    void ShowPROJECT();
    // The memo becomes writable; only post is enabled.
    void actEditExecute();
    void actInsertExecute();
    // Stores the memo's lines as PROJECT of the current row; then only edit
    // is enabled. A failure is reported and leaves the memo as it is.
    bool actPostExecute();
    // Clears the memo and stores the empty text; then only insert is
    // enabled.
    bool actDeleteExecute();
    // Puts the text in front of the memo's first line.
    void DoOnlocalMessages(const std::string& text);

protected:
    // The current row's PROJECT text, empty for none.
    virtual std::string ProjectText() const = 0;
    // Writes the text as PROJECT of the current row; raises on failure.
    virtual void StorePROJECT(const std::string& text) = 0;
    // True with an active transaction; otherwise reported.
    bool SessionAvailable();
    // Through the component's messages, the frame as sender.
    void Report(TProjectMsgFlags kind, const std::string& text);

private:
    bool HasCurrentRow() const;
    bool Store(const std::string& text);
};

// The configuration picker: shown over the component with the configuration
// key to be replaced; the chosen key after OK, nothing after Cancel.
using TSelectConfigurationDialog =
    std::function<std::optional<std::int32_t>(TDBZelkData& data, std::int32_t keyToReplace)>;

class TResourceTable final : public TProjectTextTable {
public:
    using TProjectTextTable::TProjectTextTable;

    // Set by the window; without one "SHOW CONFIGURATION" does nothing.
    TSelectConfigurationDialog SelectConfigurationDialog;

    TProjectDataSet& DataSet() const override { return GetDataModule().Q_RESOURCE(); }
    // Every resource, "Resource Table : unfiltered" noted, then the first
    // row's PROJECT shown.
    bool FormShow() override;
    // For the host when the view goes: the data set closed, its one-row
    // statement (parameter aNo) back.
    void FormHide();
    // "SHOW CONFIGURATION": the configuration picker for the current
    // CONFIGURATIONKEY; with OK the key is written and committed. A write
    // that fails is reported and undoes only itself. The rows are read
    // again in every case. True when the key was written.
    bool btnEditConigurationClick();
    void actDeleteFilterExecute();
    // The whole table again.
    void LMDDockSpeedButton1Click();

private:
    std::string ProjectText() const override;
    void StorePROJECT(const std::string& text) override;
};

class TConfigurationTable final : public TProjectTextTable {
public:
    using TProjectTextTable::TProjectTextTable;

    TProjectDataSet& DataSet() const override { return GetDataModule().Q_CONFIGURATION(); }
    // Clears the memo; the rows stay what the data set holds.
    bool FormShow() override;
    // The whole table again.
    void btnFetchDataClick();

private:
    std::string ProjectText() const override;
    // Through the component's SetConfigurationfile; the rows are read again
    // so that the grid shows what is stored.
    void StorePROJECT(const std::string& text) override;
};

}  // namespace zelk
