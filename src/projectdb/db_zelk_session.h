#pragma once
// The session of the project data: what the stores, the data sets and the
// creation run their statements through. It works in the one transaction
// of the component's connection and by the commit policy of its lock mode:
// the readers (work queries, first values and keys), the writers in
// savepoints, the statements kept prepared while someone holds the
// component, and commit and rollback. The component owns it and keeps the
// connection, the lock mode and the transaction; what the stores ask of
// the other subjects (the data sets, the message line, a tree node's name,
// ...) the session passes on to the component.

#include "projectdb/firebird/fb_connection.h"
#include "projectdb/project_data_set.h"
#include "projectdb/schema/project_creation.h"
#include "projectdb/sets/project_data_sets.h"
#include "projectdb/stores/store_session.h"
#include "projectdb/work_query.h"
#include "shared/domain_enums.h"
#include "shared/interaction/user_interaction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zelk {

// Who owns the pending changes of the one transaction: a user's dialog
// (writers leave their changes open), a running build or nobody (writers
// commit at once).
enum TDBLockMode : std::uint8_t { lmUser, lmCompiler, lmUnlocked };

// What the session asks of the component that owns it besides the
// connection, the transaction and the lock mode: whether a project is
// open, the message line, the data sets and the actual-project view, the
// events of the access and variables rows, and what a store needs of
// another subject.
class ISessionOwner {
public:
    // True when a project is named, reachable and connected (reported and
    // disconnected otherwise).
    virtual bool CheckIn() = 0;
    // A message line with its sender, and one with the component as sender.
    virtual void DoOnMessages(TProjectMsgFlags kind, const std::string& text, void* sender) = 0;
    virtual void DoOnStatusInformation(TProjectMsgFlags kind, const std::string& text) = 0;
    // The data sets over the project tables.
    virtual TProjectDataSets& Sets() = 0;
    // The actual project (ACTUALPROJECT), open or not.
    virtual const TFbQuery& Q_ViewActualproject() const = 0;
    // The events of the access and variables rows, with the component as
    // sender, and the defaults of a new variables row.
    virtual void DoOnScrollAccessTable() = 0;
    virtual void DoOnScrollVariablesTable() = 0;
    virtual void DoOnNewAccessRecord(TNewAccessRecord& record) = 0;
    virtual void DoOnNewVariablesRecord(TNewVariablesRecord& record) = 0;
    // A tree node's shown name, and a member deleted through its guard.
    virtual std::string MemberNodeName(std::int32_t memberKey) = 0;
    virtual bool DeleteMemberAsked(std::int32_t memberKey) = 0;
    // The variable search window; none when the windows set none.
    virtual std::optional<TModalResult> ShowSearchVariablesDialog(
        TSearchVariablesRequest& request) = 0;

protected:
    ~ISessionOwner() = default;
};

class TProjectSession final : public IDataSetsSession, public ICreationSession {
public:
    // Works in the component's connection, in its transaction (an empty one:
    // none started yet) and by its lock mode, all owned by the component.
    TProjectSession(ISessionOwner& owner, TFbDatabase& database,
                    std::optional<TFbTransaction>& transaction, const TDBLockMode& lockMode)
        : FOwner(owner), FDatabase(database), FTransaction(transaction), FLockMode(lockMode) {}
    TProjectSession(const TProjectSession&) = delete;
    TProjectSession& operator=(const TProjectSession&) = delete;

    // --- The transaction and the commit policy -----------------------------
    // The connection.
    TFbDatabase& Database() override { return FDatabase; }
    // The transaction, started when it is not active.
    TFbTransaction& Transaction() override;
    bool InTransaction() const override { return FTransaction && FTransaction->Active(); }
    // Starts the transaction when none is active and a project is open.
    void RestartTransaction() override;
    // Commits what is open (a hard commit).
    void Commit() override;
    // Rolls back what is open; a failing rollback ends the transaction too.
    void Rollback();
    // Commits retaining unless lmUser.
    void CommitUnlessUser() override;
    // Commits retaining in lmUnlocked only.
    void CommitWhenUnlocked() override;
    // Rollback unless lmUser.
    void RollbackUnlessUser() override;
    // Ends the transaction object (rolling back what is open) with the
    // statements prepared in it.
    void DropTransaction() override;
    // Runs the DDL statements in the transaction, one after the other,
    // letting go of the statements kept prepared first.
    void Execute(const std::vector<std::string>& statements) override;

    // --- Statements ----------------------------------------------------------
    // The statement of the text, prepared in the transaction (started when
    // none is active). While a dialog or a build holds the component
    // (lmUser, lmCompiler) it stays prepared for the next use of the same
    // text: such work runs the same statements again and again. A kept
    // statement holds its tables and procedures in use against DDL, also
    // another attachment's, so nothing is kept while nobody holds the
    // component, and FreeStatements lets go of what was kept when that
    // ends, before the component's own DDL and with the transaction.
    std::shared_ptr<TFbStatement> Statement(const std::string& sql) override;
    void FreeStatements() override;

    // --- Readers -------------------------------------------------------------
    // A new query in the transaction (started when none is active), with an
    // empty statement; nullptr when it cannot be set up.
    TWorkQueryPtr CreateWorkQuery() override;
    // A work query for the statement, opened with every row fetched.
    TWorkQueryPtr OpenWorkQuery(const std::string& sql, const TFbParams& params = {}) override;
    // One value of the first row; std::nullopt when there is no row.
    std::optional<std::string> FirstValue(const std::string& sql, const TFbParams& params) override;
    // The same as a key; -1 when there is no row or no number.
    std::int32_t FirstKey(const std::string& sql, const TFbParams& params) override;
    // The count of one of the INSTANCENBRS procedures for the key; -1 when
    // it cannot be read (reported).
    int CountUses(const char* procedure, std::int32_t key, const char* failure) override;

    // --- Writers -------------------------------------------------------------
    // Runs one writing statement with its parameters in the transaction and
    // ends it by the commit policy: commit retaining unless the lock mode is
    // lmUser. commitBefore also commits what is pending first (unless
    // lmUser). A failed write undoes only its own work (what else is
    // pending stays) and is raised.
    TFbRow ExecuteWriter(const std::string& sql, const TFbParams& params = {},
                         bool commitBefore = false);
    // The same, as the stores' writers run it inside a savepoint.
    TFbRow WriteInSavepoint(const std::string& sql, const TFbParams& params,
                            bool commitBefore = false) override;
    // The same, reporting a failure; false then.
    bool WriteWithSavepoint(const std::string& sql, const TFbParams& params, const char* failure,
                            bool commitBefore = false) override;
    // One statement in the transaction without commit; a database error is
    // reported and gives false.
    bool ExecuteReported(const std::string& sql, const TFbParams& params,
                         const char* failure) override;
    // The key an inserting procedure gives through the writer; -1 (the
    // message reported, unless it is nullptr) when the writer fails.
    std::int32_t InsertedKey(const std::function<TFbRow()>& writer, const char* failure) override;
    // A write of the member's row was refused because another user changed
    // and committed the row after this transaction began, and nobody holds
    // it now: "<member> was changed by another user; reopen it". Empty for
    // any other failure (another user holding the row still gets the
    // writer's own refusal).
    std::string ChangedByAnotherUser(const Exception& error, std::int32_t memberKey) override;

private:
    // What the stores ask of the component and its other subjects, passed on.
    bool CheckIn() override { return FOwner.CheckIn(); }
    void DoOnMessages(TProjectMsgFlags kind, const std::string& text, void* sender) override {
        FOwner.DoOnMessages(kind, text, sender);
    }
    void DoOnStatusInformation(TProjectMsgFlags kind, const std::string& text) override {
        FOwner.DoOnStatusInformation(kind, text);
    }
    TProjectDataSet& Q_FCOMPARTMENT() override { return FOwner.Sets().Q_FCOMPARTMENT(); }
    TProjectDataSet& Q_ACCESS() override { return FOwner.Sets().Q_ACCESS(); }
    TProjectDataSet& Q_MEMBER() override { return FOwner.Sets().Q_MEMBER(); }
    TProjectDataSet& Q_RESOURCE() override { return FOwner.Sets().Q_RESOURCE(); }
    TProjectDataSet& Q_CONFIGURATION() override { return FOwner.Sets().Q_CONFIGURATION(); }
    TProjectDataSet& Q_VARIABLES() override { return FOwner.Sets().Q_VARIABLES(); }
    void GetMemberSelectSQL(std::int32_t key) override { FOwner.Sets().GetMemberSelectSQL(key); }
    void GetResourceSelectSQL(std::int32_t key) override {
        FOwner.Sets().GetResourceSelectSQL(key);
    }
    void Repoint(TProjectDataSet& dataSet, const std::string& sql,
                 const std::vector<std::pair<std::string, TFbValue>>& params) override {
        FOwner.Sets().Repoint(dataSet, sql, params);
    }
    std::optional<std::int32_t>& SearchBookmark() override {
        return FOwner.Sets().VarFilters.Bookmark;
    }
    const TFbQuery& Q_ViewActualproject() const override { return FOwner.Q_ViewActualproject(); }
    void DoOnScrollAccessTable() override { FOwner.DoOnScrollAccessTable(); }
    void DoOnScrollVariablesTable() override { FOwner.DoOnScrollVariablesTable(); }
    void DoOnNewAccessRecord(TNewAccessRecord& record) override {
        FOwner.DoOnNewAccessRecord(record);
    }
    void DoOnNewVariablesRecord(TNewVariablesRecord& record) override {
        FOwner.DoOnNewVariablesRecord(record);
    }
    std::string MemberNodeName(std::int32_t memberKey) override {
        return FOwner.MemberNodeName(memberKey);
    }
    bool DeleteMemberAsked(std::int32_t memberKey) override {
        return FOwner.DeleteMemberAsked(memberKey);
    }
    std::optional<TModalResult> ShowSearchVariablesDialog(
        TSearchVariablesRequest& request) override {
        return FOwner.ShowSearchVariablesDialog(request);
    }

    TStatementSource StatementSource() {
        return [this](const std::string& sql) { return Statement(sql); };
    }
    TTransactionSource TransactionSource() {
        return [this]() -> TFbTransaction& { return Transaction(); };
    }

    ISessionOwner& FOwner;
    TFbDatabase& FDatabase;
    std::optional<TFbTransaction>& FTransaction;
    const TDBLockMode& FLockMode;
    // The statements kept prepared by their text (see Statement).
    std::unordered_map<std::string, std::shared_ptr<TFbStatement>> FStatements;
};

}  // namespace zelk
