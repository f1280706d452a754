#pragma once
// What a store of the project database needs of the component that holds
// the connection: its one transaction with the commit policy of the lock
// mode, the readers and writers that run statements in it (kept prepared
// while someone holds the component), and the message line. The stores are
// the component's subjects (members, variables, formulas, instances, ...);
// each one asks its session, so that none of them holds the connection.

#include "projectdb/project_data_set.h"
#include "projectdb/work_query.h"
#include "shared/domain_enums.h"
#include "shared/interaction/user_interaction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelk {

struct TSearchVariablesRequest;

class IStoreSession {
public:
    // The transaction, started when it is not active.
    virtual TFbTransaction& Transaction() = 0;
    // Commits retaining unless a dialog holds the component (lmUser).
    virtual void CommitUnlessUser() = 0;
    // Starts the transaction when none is active and a project is open.
    virtual void RestartTransaction() = 0;
    // Rolls back what is open unless a dialog holds the component (lmUser).
    virtual void RollbackUnlessUser() = 0;
    // Runs the DDL statements in the transaction, one after the other,
    // letting go of the statements kept prepared first.
    virtual void Execute(const std::vector<std::string>& statements) = 0;
    // True when a project is named, reachable and connected (reported and
    // disconnected otherwise).
    virtual bool CheckIn() = 0;
    // A message line with its sender.
    virtual void DoOnMessages(TProjectMsgFlags kind, const std::string& text, void* sender) = 0;
    // Commits retaining only while nobody holds the component (lmUnlocked).
    virtual void CommitWhenUnlocked() = 0;
    // The statement of the text prepared in the transaction; kept prepared
    // for its next use while a dialog or a build holds the component.
    virtual std::shared_ptr<TFbStatement> Statement(const std::string& sql) = 0;
    // The message for a write of the member's row that another user's
    // committed change refused; empty for any other failure.
    virtual std::string ChangedByAnotherUser(const Exception& error, std::int32_t memberKey) = 0;
    // A status, hint, warning or error line with the component as sender.
    virtual void DoOnStatusInformation(TProjectMsgFlags kind, const std::string& text) = 0;

    // A new query in the transaction with an empty statement; nullptr when
    // it cannot be set up.
    virtual TWorkQueryPtr CreateWorkQuery() = 0;
    // A work query for the statement, opened with every row fetched.
    virtual TWorkQueryPtr OpenWorkQuery(const std::string& sql, const TFbParams& params = {}) = 0;
    // One value of the first row; std::nullopt when there is no row.
    virtual std::optional<std::string> FirstValue(const std::string& sql,
                                                  const TFbParams& params) = 0;
    // The same as a key; -1 when there is no row or no number.
    virtual std::int32_t FirstKey(const std::string& sql, const TFbParams& params) = 0;
    // The key an inserting procedure gives through the writer; -1 (the
    // message reported, unless it is nullptr) when the writer fails.
    virtual std::int32_t InsertedKey(const std::function<TFbRow()>& writer,
                                     const char* failure) = 0;
    // Runs one writing statement by the commit policy (commitBefore: what is
    // pending is committed first) inside a savepoint: a failure undoes only
    // this statement's work, keeps the other pending work and is raised.
    virtual TFbRow WriteInSavepoint(const std::string& sql, const TFbParams& params,
                                    bool commitBefore = false) = 0;
    // The same, reporting a failure; false then.
    virtual bool WriteWithSavepoint(const std::string& sql, const TFbParams& params,
                                    const char* failure, bool commitBefore = false) = 0;
    // One statement in the transaction without commit; a database error is
    // reported and gives false.
    virtual bool ExecuteReported(const std::string& sql, const TFbParams& params,
                                 const char* failure) = 0;

    // The count of one of the INSTANCENBRS procedures for the key; -1 when
    // it cannot be read (reported).
    virtual int CountUses(const char* procedure, std::int32_t key, const char* failure) = 0;

    // The editable data sets over the formula objects, the access
    // variables, members, resources and configurations; GetMemberSelectSQL
    // re-points the member's to the one row of the key.
    virtual TProjectDataSet& Q_FCOMPARTMENT() = 0;
    virtual TProjectDataSet& Q_ACCESS() = 0;
    virtual TProjectDataSet& Q_MEMBER() = 0;
    virtual TProjectDataSet& Q_RESOURCE() = 0;
    virtual TProjectDataSet& Q_CONFIGURATION() = 0;
    virtual void GetMemberSelectSQL(std::int32_t key) = 0;
    // Re-points the resource's data set to the one row of the key.
    virtual void GetResourceSelectSQL(std::int32_t key) = 0;
    // The actual project (ACTUALPROJECT), open or not.
    virtual const TFbQuery& Q_ViewActualproject() const = 0;

    // What a store needs of the other subjects: a new variables row's
    // defaults, for the listener to change; the shown name of a tree node
    // (a resource node shows its resource's name, a configuration node its
    // configuration's; empty when there is none); a member deleted through
    // its guard, which asks first (false when it was kept or not deleted).
    virtual void DoOnNewVariablesRecord(TNewVariablesRecord& record) = 0;
    virtual std::string MemberNodeName(std::int32_t memberKey) = 0;
    virtual bool DeleteMemberAsked(std::int32_t memberKey) = 0;

    // What the variable search needs besides CheckIn: the editable data set
    // over the uses of the access variables; re-pointing a data set (close, new statement and
    // parameters, open); the search window (none when the windows set
    // none); the access row the search reached.
    virtual TProjectDataSet& Q_VARIABLES() = 0;
    virtual void Repoint(TProjectDataSet& dataSet, const std::string& sql,
                         const std::vector<std::pair<std::string, TFbValue>>& params) = 0;
    virtual std::optional<TModalResult> ShowSearchVariablesDialog(
        TSearchVariablesRequest& request) = 0;
    virtual std::optional<std::int32_t>& SearchBookmark() = 0;

protected:
    ~IStoreSession() = default;
};

}  // namespace zelk
