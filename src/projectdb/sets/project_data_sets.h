#pragma once
// The data sets of the project data: the ten editable and read-only row sets
// over the project tables with the handlers that carry the project's checks,
// defaults, questions and events, the operations that re-point them to
// other rows, the table checks by name, and the state the frames share
// (the configuration and resource shown, the active member, the filters of
// the access and variables tables). They work in the one transaction of
// the project data, which they reach through its session.

#include "projectdb/project_data_set.h"
#include "projectdb/stores/formula_store.h"
#include "projectdb/stores/instance_store.h"
#include "projectdb/stores/search_store.h"
#include "projectdb/stores/store_session.h"
#include "projectdb/stores/variable_store.h"
#include "shared/domain_enums.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelk {

// The access filter the access table frame and its hosts share, kept in
// the component so that it outlives the frames: which filters are on
// (vfMember: one member, vfDatatype: one data type), the member and data
// type they keep (a type member's name when the data type is one; empty:
// the text of DataType), the key of a single shown row, the keys a caller
// collected, how the variable search looks (name, address or measurement),
// the access row the last search stopped at (its key) and the searched text.
struct TVarFilterState {
    TVarFilters Options;
    std::int32_t MemberKey = -1;
    TDataType DataType = dtNotSpecified;
    std::string DataTypeName;
    std::int32_t SingleRowKey = -1;
    std::vector<std::int32_t> Keys;
    TSearchType SearchType = stName;
    std::optional<std::int32_t> Bookmark;
    std::string SearchText;
};

// What the data sets need of the project data besides a store's session:
// whether its transaction is active, letting go of the statements kept
// prepared (before a table is dropped), and the events of the access and
// variables rows, which the project data raises with itself as sender.
class IDataSetsSession : public IStoreSession {
public:
    virtual bool InTransaction() const = 0;
    virtual void FreeStatements() = 0;
    virtual void DoOnScrollAccessTable() = 0;
    virtual void DoOnScrollVariablesTable() = 0;
    virtual void DoOnNewAccessRecord(TNewAccessRecord& record) = 0;

protected:
    ~IDataSetsSession() = default;
};

class TProjectDataSets {
public:
    // Sets the statements and handlers up; opens nothing.
    TProjectDataSets(IDataSetsSession& session, TVariableStore& variables,
                     TFormulaStore& formulas, TInstanceStore& instances);
    TProjectDataSets(const TProjectDataSets&) = delete;
    TProjectDataSets& operator=(const TProjectDataSets&) = delete;

    // The editable data sets over the project tables, each positioned on one
    // row by its statement as created (parameters SERIALNO or aNo); the
    // re-pointing operations below show other rows.
    TProjectDataSet& Q_ACCESS() { return FAccess; }
    TProjectDataSet& Q_FCOMPARTMENT() { return FFCompartment; }
    TProjectDataSet& Q_FVARIABLES() { return FFVariables; }
    TProjectDataSet& Q_INSTANCES() { return FInstances; }
    TProjectDataSet& Q_VARIABLES() { return FVariables; }
    TProjectDataSet& Q_MEMBER() { return FMember; }
    TProjectDataSet& Q_RESOURCE() { return FResource; }
    TProjectDataSet& Q_CONFIGURATION() { return FConfiguration; }
    // Read only: a configuration and resource of the view CONFTYPES
    // (parameters aConfID and aResID); CurrentConfID and CurrentResID follow
    // its current row.
    TProjectDataSet& Q_ConfResOnly() { return FConfResOnly; }
    // Read only: the project tree, every root member with the members below
    // it depth first (MEMID, MEMLEVEL, MEMBER, DESCRIPTION, RESOURCEKEY,
    // VERTICALPOS, MEMBERTYPE, CONFIGURATIONKEY).
    TProjectDataSet& Q_ProjectTree() { return FProjectTree; }
    // All ten, in the order above.
    std::array<TProjectDataSet*, 10> All() {
        return {&FAccess,  &FFCompartment, &FFVariables,    &FInstances,   &FVariables,
                &FMember,  &FResource,     &FConfiguration, &FConfResOnly, &FProjectTree};
    }

    // Keys of the configuration and resource shown by Q_ConfResOnly.
    std::int32_t CurrentConfID = -1;
    std::int32_t CurrentResID = -1;
    // The member whose variables the open editors show; -1 when none.
    std::int32_t ActiveMemberID = -1;
    // The data type the filtered access data set lets pass.
    std::string DataTypeFilter;
    // The access filter of the access table frame and its hosts; the
    // variable search continues from its bookmark.
    TVarFilterState VarFilters;
    // The options of the variables table view (vfKind, vfFunction,
    // vfMember); the member dialog and the variable-function dialog clear
    // them.
    TVarFilters VarFilterOptions;
    // The variables row the variables table view returns to (its key).
    std::optional<std::int32_t> VariablesBookmark;

    std::int32_t SetCurrentConfID(std::int32_t key) { return CurrentConfID = key; }
    std::int32_t SetCurrentResID(std::int32_t key) { return CurrentResID = key; }

    // An editable data set in the transaction (started when none is active)
    // with an empty select statement; nullptr when it cannot be set up.
    std::unique_ptr<TProjectDataSet> CreateWorkDataSet();

    // Re-points a data set: close, new statement and parameters, open.
    void Repoint(TProjectDataSet& dataSet, const std::string& sql,
                 const std::vector<std::pair<std::string, TFbValue>>& params);
    // Each closes its data set, gives it the rows named and opens it again.
    void GetAccessSelectAllSQL();
    void GetAccessSelectSQL(std::int32_t key);
    void GetAccessSelectByTypeSQL(const std::string& typeText);
    // The access rows of the member's variables (one per use), each with
    // its access key as SERIALNO, its use (VARIABLESID) and the use's
    // function (VARFUNCTION); only those of the data type when one is given.
    void GetAccessSelectByMemberSQL(std::int32_t memberKey,
                                    const std::optional<std::string>& typeText = std::nullopt);
    void GetVariablesSelectAllSQL();
    void GetVariablesSelectSQL(std::int32_t key);
    void GetVariablesSelectCoupledSQL(std::int32_t key);
    void GetMemberSelectAllSQL();
    void GetMemberSelectSQL(std::int32_t key);
    void GetResourceSelectAllSQL();
    void GetResourceSelectSQL(std::int32_t key);
    void GetConfigurationSelectAllSQL();
    void GetConfigurationSelectSQL(std::int32_t key);
    void GetInstancesSelectSQL(std::int32_t key);
    void GetFormulaVariablesSelectSQL(std::int32_t formulaKey, std::int32_t paramNbr);
    void GetFormulaVariablesSelectByIDSQL(std::int32_t key);
    void GetFormulaVariablesSelectAllSQL(std::int32_t formulaKey);

    // The names below are accepted only when they name one of the schema's
    // tables (in any letter case).
    // Rows of the table; 0 when they cannot be counted.
    int GetRecordCountFromTable(const std::string& tableName);
    // True unless selecting from the table fails in the database.
    bool CheckTableExists(const std::string& tableName);
    // Commits, drops the table and commits; a failure is reported.
    void DropTable(const std::string& tableName);

    // Cancels what each data set edits and closes it.
    void CloseDataSets();

private:
    void SetUpDataSets();
    void DataSetBeforeOpen(TProjectDataSet& dataSet);
    // After a post, a delete or an insert: commit unless lmUser, then a
    // transaction.
    void DataSetAfterWrite();
    void DataSetAfterClose();
    void Q_ConfResOnlyAfterScroll();
    void Q_AccessNewRecord(TProjectDataSet& dataSet);
    void Q_VariablesNewRecord(TProjectDataSet& dataSet);
    void Q_AccessAfterInsert(TProjectDataSet& dataSet);
    void Q_ACCESSBeforePost(TProjectDataSet& dataSet);
    void Q_ACCESSFilterRecord(TProjectDataSet& dataSet, bool& accept);
    void Q_MemberBeforeDelete(TProjectDataSet& dataSet);
    void Q_ResourceBeforeDelete(TProjectDataSet& dataSet);
    void Q_AccessBeforeDelete(TProjectDataSet& dataSet);
    void Q_VariablesBeforeDelete(TProjectDataSet& dataSet);
    void Q_FCOMPARTMENTBeforeDelete(TProjectDataSet& dataSet);
    void Q_ACCESSVARNAMESetText(TProjectDataSet& dataSet, const std::string& text);
    void Q_ACCESSVARNAMEValidate(const TFieldValue& value);
    void Q_ACCESSVARDATATYPEValidate(const TFieldValue& value);
    // The name check of a member or resource name, for the type of the
    // current member row.
    void Q_MEMBERMemberValidate(const TFieldValue& value);
    // Type of the current Q_MEMBER row; etNotSpecified when there is none.
    TMemberType CurrentMemberType();
    // The table name as a quoted upper-case identifier when it is one of the
    // schema's tables; EDatabaseError otherwise.
    static std::string CheckedTableName(const std::string& tableName);
    TTransactionSource TransactionSource() {
        return [this]() -> TFbTransaction& { return FSession.Transaction(); };
    }

    IDataSetsSession& FSession;
    TVariableStore& FVariableStore;
    TFormulaStore& FFormulas;
    TInstanceStore& FInstanceStore;
    TProjectDataSet FAccess{"Q_ACCESS", TransactionSource()};
    TProjectDataSet FFCompartment{"Q_FCOMPARTMENT", TransactionSource()};
    TProjectDataSet FFVariables{"Q_FVARIABLES", TransactionSource()};
    TProjectDataSet FInstances{"Q_INSTANCES", TransactionSource()};
    TProjectDataSet FVariables{"Q_VARIABLES", TransactionSource()};
    TProjectDataSet FMember{"Q_MEMBER", TransactionSource()};
    TProjectDataSet FResource{"Q_RESOURCE", TransactionSource()};
    TProjectDataSet FConfiguration{"Q_CONFIGURATION", TransactionSource()};
    TProjectDataSet FConfResOnly{"Q_ConfResOnly", TransactionSource()};
    TProjectDataSet FProjectTree{"Q_ProjectTree", TransactionSource()};
};

}  // namespace zelk
