#pragma once
// The schema of a project database: the statements that create it, step by
// step in the order of creation, and the grants that let each role and each
// stored procedure and trigger do its work.
//
// Every statement is complete SQL text without parameters. The only outside
// text that enters one is the creating user's name, and only after it passed
// the plain-identifier check (ProjectPermissionStatements).

#include <string>
#include <vector>

namespace zelk {

// Database parameters of a new project database. Pages of 16 KB: the
// database's writes are synchronous, and a build writes each member's
// generated texts back (about 90 KB of a C member), in a quarter of the
// page writes 4 KB pages take.
inline constexpr int ProjectPageSize = 16384;
inline constexpr char ProjectCharacterSet[] = "ISO8859_1";

// The widths of the schema's text domains, in characters (one byte each):
// names (TVARNAMES: the names of members, resources, configurations and
// variables, and the comments of variable uses), short texts (TSHORTNAMES:
// addresses, measurements, initial values), long texts (TLONGNAMES:
// descriptions, repositories) and formulas (TVERYLONGNAMES).
inline constexpr int NameWidth = 64;
inline constexpr int ShortTextWidth = 127;
inline constexpr int LongTextWidth = 255;
inline constexpr int FormulaWidth = 5000;

// The name of the transaction's context variable that holds the key of the
// member whose new variables a writer has checked for names used twice
// (none): while it is set, the insert trigger of VARIABLES does not count
// their names in the member.
inline constexpr char NamesNewInMemberContext[] = "NAMES_NEW_IN_MEMBER";

// Roles of the users of a project database.
inline constexpr char RoleReadOnly[] = "READONLY";
inline constexpr char RoleReadAndWrite[] = "READANDWRITE";
// The user who may only read.
inline constexpr char GuestUser[] = "GUEST";

// A stored procedure or trigger with what it needs granted to run for any
// user: the procedures it executes, the generators it draws keys from and the
// exceptions it raises.
struct TSchemaRoutine {
    std::string Name;
    std::vector<std::string> Sql;  // its creating statements, in order
    std::vector<std::string> Calls;
    std::vector<std::string> Generators;
    std::vector<std::string> Exceptions;
    // The program calls it (a trigger or a procedure only triggers call: false).
    bool Callable = true;
    // It only reads: users with the role READONLY may execute it.
    bool Reads = false;
    bool Trigger = false;
};

// Creation steps; each gives its statements in the order to run them.
std::vector<std::string> ProjectDomainStatements();
std::vector<std::string> AccessTableStatements();
std::vector<std::string> ConfigurationTableStatements();
std::vector<std::string> ResourceTableStatements();
std::vector<std::string> MemberTableStatements();
std::vector<std::string> FormulaCompartmentTableStatements();
// The default formula row (key 1), inserted after its table is committed.
std::string DefaultFormulaRowStatement();
std::vector<std::string> VariablesTableStatements();
std::vector<std::string> FormulaVariablesTableStatements();
std::vector<std::string> InstancesTableStatements();
// The member import's table: global temporary, each connection sees only its
// own rows.
std::vector<std::string> ImportTableStatements();
std::vector<std::string> ExceptionStatements();
std::vector<std::string> GeneratorStatements();
// The views ACTUALPROJECT and CONFTYPES, then DATAEXPORT (committed apart).
std::vector<std::string> ProjectViewStatements();
std::vector<std::string> DataExportViewStatements();
std::vector<std::string> RoleStatements();
// Grants of the tables, views, procedures, generators and exceptions to the
// roles and of what the stored procedures and triggers use to them, ending
// with READONLY to GUEST.
std::vector<std::string> GrantStatements();
// Grants whose refusal does not stop a creation: the engine may refuse them
// to a creating user who does not own the system tables.
bool IsOptionalGrant(const std::string& statement);
// READONLY to GUEST and READANDWRITE to the creating user; raises
// EDatabaseError when the name is not a plain SQL identifier.
std::vector<std::string> ProjectPermissionStatements(const std::string& userName);

// Stored procedures in creation order (a routine may call only those before
// it); triggers with the two procedures only they call, in creation order.
const std::vector<TSchemaRoutine>& StoredProcedures();
const std::vector<TSchemaRoutine>& Triggers();

// Names of the schema's tables and views, in grant order.
const std::vector<std::string>& ProjectTables();
const std::vector<std::string>& ProjectGenerators();

}  // namespace zelk
