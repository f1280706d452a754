// The triggers of a project database and the two procedures only they call.
// They keep the usage counters of the access rows, the time stamps of the
// members whose variables change, the variables named after a renamed member
// and the default formula row.

#include "projectdb/schema/project_schema.h"

namespace zelk {

namespace {

TSchemaRoutine Trigger(const std::string& name, const std::string& table,
                       const std::string& timing, int position, const std::string& body,
                       std::vector<std::string> calls) {
    TSchemaRoutine routine;
    routine.Name = name;
    routine.Sql = {"CREATE TRIGGER " + name + " FOR " + table + " ACTIVE " + timing +
                   " POSITION " + std::to_string(position) + " AS " + body};
    routine.Calls = std::move(calls);
    routine.Callable = false;
    routine.Trigger = true;
    return routine;
}

TSchemaRoutine TriggerProcedure(const std::string& name, const std::string& sql,
                                std::vector<std::string> calls,
                                std::vector<std::string> exceptions) {
    TSchemaRoutine routine;
    routine.Name = name;
    routine.Sql = {sql};
    routine.Calls = std::move(calls);
    routine.Exceptions = std::move(exceptions);
    routine.Callable = false;
    return routine;
}

// Counts up or down the access row of a formula parameter's variable.
std::string CountVariable(const char* key, const char* procedure) {
    return std::string("A = NULL; SELECT ACCESSKEY FROM VARIABLES WHERE SERIALNO = ") + key +
           " INTO :A; IF (A > 0) THEN EXECUTE PROCEDURE " + procedure + "(:A); ";
}

std::vector<TSchemaRoutine> MakeTriggers() {
    std::vector<TSchemaRoutine> t;
    t.push_back(Trigger("ACCESSUPDATE", "ACCESS", "AFTER UPDATE", 5,
                        "BEGIN EXECUTE PROCEDURE MEMBERTIMEUPATE1(OLD.SERIALNO); END",
                        {"MEMBERTIMEUPATE1"}));
    t.push_back(Trigger("ACCESSINSERT", "ACCESS", "BEFORE INSERT", 10,
                        "BEGIN EXECUTE PROCEDURE MEMBERTIMEUPATE1(NEW.SERIALNO); END",
                        {"MEMBERTIMEUPATE1"}));
    t.push_back(Trigger(
        "VARIABLESUPDATE", "VARIABLES", "BEFORE UPDATE", 20,
        "BEGIN "
        "IF (OLD.ACCESSKEY IS NULL AND NEW.ACCESSKEY IS NOT NULL) THEN "
        "EXECUTE PROCEDURE INCREMENTCOUNTER(NEW.ACCESSKEY); "
        "ELSE IF (OLD.ACCESSKEY IS NOT NULL AND NEW.ACCESSKEY IS NOT NULL "
        "AND OLD.ACCESSKEY <> NEW.ACCESSKEY) THEN BEGIN "
        "EXECUTE PROCEDURE INCREMENTCOUNTER(NEW.ACCESSKEY); "
        "EXECUTE PROCEDURE DECREMENTCOUNTER(OLD.ACCESSKEY); END "
        "EXECUTE PROCEDURE MEMBERTIMEUPATE2(OLD.MEMBERKEY); END",
        {"INCREMENTCOUNTER", "DECREMENTCOUNTER", "MEMBERTIMEUPATE2"}));
    t.push_back(TriggerProcedure(
        "SELECTVARNAME",
        "CREATE PROCEDURE SELECTVARNAME (ACCESSID INTEGER) RETURNS (VARNAME VARCHAR(64)) AS "
        "BEGIN FOR SELECT VARNAME FROM ACCESS WHERE SERIALNO = :ACCESSID INTO :VARNAME "
        "DO SUSPEND; END",
        {}, {}));
    // A new use renames its access variable when the name is in the member
    // twice now. Counting the name walks the member's uses, for every row;
    // a writer that stores a member's variables together and has found
    // their names new to the member and to each other names the member in
    // the transaction's context (NamesNewInMemberContext), and its rows
    // skip the count, which would find each name once.
    t.push_back(Trigger(
        "VARIABLESINSERT", "VARIABLES", "AFTER INSERT", 25,
        "DECLARE VARIABLE N VARCHAR(64); "
        "BEGIN EXECUTE PROCEDURE MEMBERTIMEUPATE2(NEW.MEMBERKEY); "
        "IF (NEW.ACCESSKEY IS NOT NULL) THEN EXECUTE PROCEDURE INCREMENTCOUNTER(NEW.ACCESSKEY); "
        "IF (RDB$GET_CONTEXT('USER_TRANSACTION', '" + std::string(NamesNewInMemberContext) +
            "') IS DISTINCT FROM CAST(NEW.MEMBERKEY AS VARCHAR(11))) THEN BEGIN "
            "N = NULL; SELECT FIRST 1 VARNAME FROM SELECTVARNAME(NEW.ACCESSKEY) INTO :N; "
            "EXECUTE PROCEDURE CHANGEVARNAMEINMEMBER(:N, NEW.MEMBERKEY, NEW.ACCESSKEY); END END",
        {"MEMBERTIMEUPATE2", "INCREMENTCOUNTER", "SELECTVARNAME", "CHANGEVARNAMEINMEMBER"}));
    t.push_back(Trigger("VARIABLESDELETE", "VARIABLES", "AFTER DELETE", 30,
                        "BEGIN EXECUTE PROCEDURE MEMBERTIMEUPATE2(OLD.MEMBERKEY); "
                        "IF (OLD.ACCESSKEY IS NOT NULL) THEN "
                        "EXECUTE PROCEDURE DECREMENTCOUNTER(OLD.ACCESSKEY); END",
                        {"MEMBERTIMEUPATE2", "DECREMENTCOUNTER"}));
    t.push_back(Trigger("ACCESSBEFOREUPDATE", "ACCESS", "BEFORE UPDATE", 35, "BEGIN END", {}));
    t.push_back(TriggerProcedure(
        "SELECTACCESSCOUNTER",
        "CREATE PROCEDURE SELECTACCESSCOUNTER (OLDVARID INTEGER) AS "
        "DECLARE VARIABLE A INTEGER; DECLARE VARIABLE C INTEGER; "
        "BEGIN A = NULL; SELECT ACCESSKEY FROM VARIABLES WHERE SERIALNO = :OLDVARID INTO :A; "
        "IF (A > 0) THEN BEGIN "
        "C = NULL; SELECT ACCESSCOUNTER FROM ACCESS WHERE SERIALNO = :A INTO :C; "
        "IF (C = 1) THEN DELETE FROM VARIABLES WHERE SERIALNO = :OLDVARID; "
        "ELSE IF (C > 1) THEN EXECUTE PROCEDURE DECREMENTCOUNTER(:A); "
        "ELSE IF (C = 0) THEN EXCEPTION VARCOUNTING; END END",
        {"DECREMENTCOUNTER"}, {"VARCOUNTING"}));
    t.push_back(Trigger("FVARIABLESDELETE", "FORMULAVARIABLES", "AFTER DELETE", 50,
                        "BEGIN IF (OLD.VARIABLESKEY IS NOT NULL) THEN "
                        "EXECUTE PROCEDURE SELECTACCESSCOUNTER(OLD.VARIABLESKEY); END",
                        {"SELECTACCESSCOUNTER"}));
    t.push_back(Trigger("FVARIABLESUPDATE", "FORMULAVARIABLES", "BEFORE UPDATE", 55,
                        "DECLARE VARIABLE A INTEGER; "
                        "BEGIN IF (NEW.VARIABLESKEY IS NOT NULL "
                        "AND OLD.VARIABLESKEY IS DISTINCT FROM NEW.VARIABLESKEY) THEN BEGIN " +
                            CountVariable("NEW.VARIABLESKEY", "INCREMENTCOUNTER") +
                            "IF (OLD.VARIABLESKEY IS NOT NULL) THEN BEGIN " +
                            CountVariable("OLD.VARIABLESKEY", "DECREMENTCOUNTER") + "END END END",
                        {"INCREMENTCOUNTER", "DECREMENTCOUNTER"}));
    t.push_back(Trigger("FVARIABLESINSERT", "FORMULAVARIABLES", "AFTER INSERT", 65,
                        "DECLARE VARIABLE A INTEGER; "
                        "BEGIN IF (NEW.VARIABLESKEY > 0) THEN BEGIN " +
                            CountVariable("NEW.VARIABLESKEY", "INCREMENTCOUNTER") + "END END",
                        {"INCREMENTCOUNTER"}));
    // A renamed member renames the variables named after it and retypes those
    // of its type. Only a new name can change anything (UPDATEACCESS writes
    // differences only), so the other updates, such as the time stamps the
    // triggers above set, skip the search.
    t.push_back(Trigger(
        "MEMBERBEFOREUPDATE", "MEMBER", "BEFORE UPDATE", 40,
        "DECLARE VARIABLE V INTEGER; DECLARE VARIABLE N VARCHAR(64); "
        "DECLARE VARIABLE ADDR VARCHAR(127); DECLARE VARIABLE D VARCHAR(64); "
        "BEGIN IF (OLD.MEMBER IS DISTINCT FROM NEW.MEMBER) THEN BEGIN "
        "FOR SELECT v.SERIALNO, a.VARADDRESS, a.VARDATATYPE FROM VARIABLES v "
        "JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY WHERE a.VARNAME = OLD.MEMBER "
        "INTO :V, :ADDR, :D DO EXECUTE PROCEDURE UPDATEACCESS(:V, NEW.MEMBER, :ADDR, :D); "
        "FOR SELECT v.SERIALNO, a.VARNAME, a.VARADDRESS FROM VARIABLES v "
        "JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY WHERE a.VARDATATYPE = OLD.MEMBER "
        "INTO :V, :N, :ADDR DO EXECUTE PROCEDURE UPDATEACCESS(:V, :N, :ADDR, NEW.MEMBER); "
        "END END",
        {"UPDATEACCESS"}));
    t.push_back(Trigger("FCOMPARTMENTDELETE", "FORMULACOMPARTMENT", "AFTER DELETE", 45,
                        "BEGIN DELETE FROM FORMULAVARIABLES WHERE FORMULAKEY = OLD.SERIALNO; "
                        "IF (NOT EXISTS (SELECT 1 FROM FORMULACOMPARTMENT)) THEN " +
                            DefaultFormulaRowStatement() + "; END",
                        {}));
    return t;
}

}  // namespace

const std::vector<TSchemaRoutine>& Triggers() {
    static const std::vector<TSchemaRoutine> triggers = MakeTriggers();
    return triggers;
}

}  // namespace zelk
