#pragma once
// What the member table frame of the database administration view does,
// without its window: the rows of MEMBER in a data set of its own (editable
// through the navigator), one text column of the current row shown in the
// memo, the member's resource replaced through the resource picker, the
// rows read again ordered by name or by type, and the export of the current
// member into a member library with what that export came to.

#include "projectdb/db_zelk_data.h"
#include "projectdb/project_data_set.h"
#include "projectdb/stores/member_text_store.h"
#include "projectui/data_module_ref.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zelk {

// The status line of the host: kind and text.
using TStatusInformation = std::function<void(TProjectMsgFlags kind, const std::string& text)>;

// The resource picker: shown over the component with the resource key to be
// replaced; the chosen key after OK, nothing after Cancel.
using TSelectResourceDialog =
    std::function<std::optional<std::int32_t>(TDBZelkData& data, std::int32_t keyToReplace)>;

// The order of "Fetch Member": the radio group "Member orderd by".
enum TMemberOrder : std::uint8_t { moName, moType };

class TMemberTable : public TDataModuleRef {
public:
    // Reports "Browse Modus" (kind flInfo) through the status event when
    // one is given.
    explicit TMemberTable(TDBZelkData* dataModule = nullptr, TStatusInformation status = {});

    TStatusInformation OnStatusInformation;
    // Set by the window; without one "SHOW RESOURCE" does nothing.
    TSelectResourceDialog SelectResourceDialog;
    TMemberOrder Order = moName;

    // The memo: the text shown, ISO-8859-1 bytes as stored.
    std::string Memo;
    // What the last export came to, as reported (empty before one).
    std::string ExportReport;

    // Starts the component's transaction when none is active and opens the
    // rows (made on the component when first needed) ordered by name.
    // Without a project it reports "No ZELK - Session available...." (kind
    // flInfo, the frame as sender), shows nothing and gives false.
    bool FormShow();
    // The rows; nullptr until they were made.
    TProjectDataSet* DataSet() const { return FMembers.get(); }

    // The memo shows the current row's text of one column; empty when the
    // column is null or there is no current row.
    void ViewGraphicActionExecute() { ShowColumn(mGraphic); }
    void ViewStuctureActionExecute() { ShowColumn(mStructure); }
    void ViewDeclarationActionExecute() { ShowColumn(mDeclaration); }
    void ViewImplementationActionExecute() { ShowColumn(mImplementation); }
    void ViewLanguageDefsExecute() { ShowColumn(mLanguage); }

    // "SHOW RESOURCE": the resource picker for the current RESOURCEKEY; with
    // OK the row is put into its edit state with the chosen key, for the
    // navigator to post. True when a key was chosen.
    bool ViewResourceActionExecute();
    // "Export": the current member into a member library through the
    // component's export command, unless it has no resource (RESOURCEKEY 0
    // or below), which exports nothing. Reports what came of it with the
    // frame as sender and keeps it in ExportReport.
    TExportOutcome btnExportMemberClick();
    // "Fetch Member": every row again, ordered by Order.
    void frmLMDSpeedButton2Click();

    // The navigator's writes: the row posted (committed at once unless a
    // dialog holds the transaction) or its edit cancelled. A failure is
    // reported and leaves the row in its edit state; false then.
    bool Post();
    void Cancel();

    void DoOnStatusInformation(TProjectMsgFlags kind, const std::string& text);

private:
    // Through the component's messages, the frame as sender.
    void Report(TProjectMsgFlags kind, const std::string& text);
    void ShowColumn(TMemoInMember text);
    bool HasCurrentRow() const;
    // Makes the rows on the component when they do not exist yet.
    TProjectDataSet& Members();
    void Select(TMemberOrder order);
    void ReportExport(TProjectMsgFlags kind, const std::string& text);

    std::unique_ptr<TProjectDataSet> FMembers;
};

}  // namespace zelk
