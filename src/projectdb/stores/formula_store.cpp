// Formula objects: a FORMULACOMPARTMENT row with the formula text and the
// FORMULAVARIABLES rows of its operands, numbered from 1. Creating them,
// reading and replacing the text, listing operands and owners, deleting
// them, and keeping the default entry (key 1, which stands for no formula).

#include "projectdb/stores/formula_store.h"

#include "projectdb/schema/project_schema.h"
#include "projectdb/stores/row_reader.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"

namespace zelk {

namespace {

// Widens a key to the 64-bit integer the parameter lists here carry, as in the std::int64_t{-1} of
// InsertFormula.
std::int64_t Key(std::int32_t value) { return value; }

// Row key with a fixed meaning: FormulaOnOneLine reads it as no formula, DeleteFormulaObject
// refuses it and InsertDefaultFormulaEntry looks for exactly this key. The row inserted by
// DefaultFormulaRowStatement() therefore has to carry the same number.
constexpr std::int32_t DefaultFormulaKey = 1;
constexpr char NoFormula[] = "none";

}  // namespace

// Inserts the formula row first, because each operand row needs its key, then one operand after
// the other. Operands {12, 40} get the numbers 1 for 12 and 2 for 40. The results of the operand
// inserts are not looked at, so a returned key does not prove that all operands are there: if the
// second of three fails, the numbers 1 and 3 remain.
std::int32_t TFormulaStore::InsertFormula(const std::vector<std::int32_t>& operands,
                                          const std::string& formula) {
    TBusyCursor busy;
    const std::int32_t formulaKey = FSession.InsertedKey(
        [&] {
            return FSession.WriteInSavepoint("EXECUTE PROCEDURE INSFCOMPARTMENT(?, ?, ?)",
                                             {std::string(), formula, std::int64_t{-1}}, true);
        },
        "[Error] Formula or FUNCTION resp. not integrated!");
    // Without a formula key the operands would have nothing to belong to, so none is tried.
    if (formulaKey < 0)
        return -1;
    // A failing operand reports itself; the formula object stays.
    for (std::size_t i = 0; i < operands.size(); ++i)
        InsertVariableInFormula(operands[i], formulaKey, static_cast<std::int32_t>(i + 1));
    return formulaKey;
}

// Uses the number as given: nothing here checks that it is free or follows the previous one.
// Callers keep the count from 1 upwards, since the last-operand readers go by the highest number
// of a formula.
std::int32_t TFormulaStore::InsertVariableInFormula(std::int32_t variablesKey,
                                                    std::int32_t formulaKey,
                                                    std::int32_t paramNbr) {
    return FSession.InsertedKey(
        [&] {
            return FSession.WriteInSavepoint(
                "EXECUTE PROCEDURE INSFVARIABLES(?, ?, ?, ?)",
                {std::string(), Key(variablesKey), Key(formulaKey), Key(paramNbr)});
        },
        "[Error] Formula Variable not integrated!");
}

// Reads the row the data set stands on and does not move it. The test for a closed set comes
// first, so emptiness is asked of an open one only.
std::optional<TFormulaRecord> CurrentFormula(const TProjectDataSet& compartment) {
    if (!compartment.Active() || compartment.IsEmpty())
        return std::nullopt;
    // The values fill TFormulaRecord by position. Name and Formula are both strings, so reordering
    // the members of the struct would swap them without a compile error.
    return TFormulaRecord{compartment.AsInteger("SERIALNO"), compartment.FieldByName("NAME"),
                          compartment.FieldByName("FORMULA"),
                          compartment.AsInteger("REFERENCECOUNTER")};
}

// Runs the session's compartment query for the key and passes the stored text through
// FormulaOnOneLine. An unknown key opens an empty set, which CurrentFormula turns into nullopt and
// this method into "none".
std::string TFormulaStore::GetFormulaAsString(std::int32_t formulaKey) {
    TProjectDataSet& compartment = FSession.Q_FCOMPARTMENT();
    // The set may still be open on another formula; it is closed before the parameter changes, and
    // the Open below reads the row of the new key.
    compartment.Close();
    compartment.SetParam("aNo", Key(formulaKey));
    compartment.Open();
    const std::optional<TFormulaRecord> stored = CurrentFormula(compartment);
    if (!stored)
        return NoFormula;
    return FormulaOnOneLine(formulaKey, stored->Formula);
}

// Static and without database access, so texts from GetAllFormulaTexts or GetFormula can be
// brought to the same form. The result "none" is for display: a caller that stores it back would
// store that word as the formula.
std::string TFormulaStore::FormulaOnOneLine(std::int32_t formulaKey, const std::string& stored) {
    // The key is tested before the text, so the default entry gives "none" whatever its row holds.
    // A text that is a single line break, in either order of its two characters, counts as no
    // text.
    if (formulaKey == DefaultFormulaKey || stored.empty() || stored == "\n\r" || stored == "\r\n")
        return NoFormula;
    if (stored.find("\n\r") == std::string::npos && stored.find("\r\n") == std::string::npos)
        return stored;
    // Stored on several lines: the lines run together.
    TStringList lines;
    // Nothing is put between the lines: "A+B\r\n*C" becomes "A+B*C". A line that relied on its
    // break to separate two words loses that separation.
    lines.SetText(stored);
    std::string joined;
    for (const std::string& line : lines)
        joined += line;
    return joined;
}

// Keys of 0 and below, such as the -1 of a failed InsertFormula, return before the clean-up object
// exists, so they neither commit nor restart the transaction.
void TFormulaStore::SetFormulaAsString(std::int32_t formulaKey, const std::string& formula) {
    if (formulaKey <= 0)
        return;
    // The destructor runs on a normal return and also when the update throws, which is how the
    // commit policy runs before the error reaches the caller. A destructor is noexcept by default,
    // so a database error leaving it would end the program; hence the catch inside.
    struct TCleanUp {
        IStoreSession& Session;
        ~TCleanUp() {
            try {
                Session.CommitUnlessUser();
                Session.RestartTransaction();
            } catch (const EDatabaseError&) {
                // The statement's own error, if any, is what the caller sees.
            }
        }
    } cleanUp{FSession};
    // The text is bound as a parameter, so quotes in a formula need no escaping. A key without a
    // row updates nothing and raises no error.
    FSession.Transaction().Execute("UPDATE FORMULACOMPARTMENT SET FORMULA = ? WHERE SERIALNO = ?",
                                   {formula, Key(formulaKey)});
}

// Turns the rows of two different queries into operands. The one of GetFormula has no FORMULAKEY
// column, so the key comes from the argument; the one of GetMemberFormulas has it, so the
// argument, -1 there, is not used.
std::vector<TFormulaOperand> TFormulaStore::Operands(const TWorkQuery& query,
                                                     std::int32_t formulaKey) {
    const TRowReader rows(query);
    // This one column decides the shape: a query that selects FORMULAKEY must also select OWNERKEY
    // and OWNERVARFUNCTION. The -1 indexes of the other shape are not read, because the loop tests
    // perRow again.
    const bool perRow = query.FieldIndex("FORMULAKEY") >= 0;
    const int formulaColumn = perRow ? rows.Column("FORMULAKEY") : -1;
    const int ownerColumn = perRow ? rows.Column("OWNERKEY") : -1;
    const int functionColumn = perRow ? rows.Column("OWNERVARFUNCTION") : -1;
    const int counter = rows.Column("REFERENCECOUNTER");
    const int formula = rows.Column("FORMULA");
    const int variable = rows.Column("VARIABLESKEY");
    const int id = rows.Column("FORMULAVARIABLESID");
    const int index = rows.Column("PARAMINDEX");
    std::vector<TFormulaOperand> operands(static_cast<std::size_t>(rows.Count()));
    for (int row = 0; row < rows.Count(); ++row) {
        TFormulaOperand& o = operands[static_cast<std::size_t>(row)];
        o.FormulaKey = perRow ? rows.Int(row, formulaColumn) : formulaKey;
        if (perRow) {
            o.OwnerKey = rows.Int(row, ownerColumn);
            // The query gives null when several variables hold the formula. OwnerFunction then
            // stays empty, where GetFormula would report fcNotSpecified.
            if (!rows.IsNull(row, functionColumn))
                o.OwnerFunction = Str2FormulaType(rows.Text(row, functionColumn));
        }
        o.ReferenceCounter = rows.Int(row, counter);
        o.Formula = rows.Text(row, formula);
        o.VariablesKey = rows.OptionalInt(row, variable);
        o.FormulaVariablesID = rows.Int(row, id);
        o.ParamIndex = rows.Int(row, index);
    }
    return operands;
}

// Shared by three readers with different column lists. The function, kind, comment and indicator
// columns must be in each query; the four others may be absent, and their fields then keep the
// defaults of TFormulaFlag, -1 for keys and empty for names.
std::vector<TFormulaFlag> TFormulaStore::Flags(const TWorkQuery& query) {
    const TRowReader rows(query);
    // Each reader gives the columns it joins; the others stay empty.
    const auto optional = [&query, &rows](const char* name) {
        return query.FieldIndex(name) >= 0 ? rows.Column(name) : -1;
    };
    const int key = optional("SERIALNO");
    const int formula = optional("FORMULAKEY");
    const int function = rows.Column("VARFUNCTION");
    const int kind = rows.Column("KINDOF");
    const int comment = rows.Column("VARLISTCOMMENT");
    const int index = rows.Column("VARLISTINDICATOR");
    const int name = optional("VARNAME");
    const int member = optional("MEMBER");
    std::vector<TFormulaFlag> flags(static_cast<std::size_t>(rows.Count()));
    for (int row = 0; row < rows.Count(); ++row) {
        TFormulaFlag& f = flags[static_cast<std::size_t>(row)];
        if (key >= 0)
            f.VariablesKey = rows.Int(row, key);
        if (formula >= 0)
            f.FormulaKey = rows.Int(row, formula);
        f.Function = rows.Text(row, function);
        f.Kind = rows.Text(row, kind);
        f.Comment = rows.Text(row, comment);
        // A variable without a list index gets 0 here, not the -1 that stands for a missing key.
        f.ListIndex = rows.Int(row, index, 0);
        if (name >= 0)
            f.VarName = rows.Text(row, name);
        if (member >= 0)
            f.Member = rows.Text(row, member);
    }
    return flags;
}

// The column names are arguments because the sources differ: FORMULAID and FORMULASTR from the
// procedure, SERIALNO and FORMULA from the table. The texts are passed on as read, not put through
// FormulaOnOneLine.
std::vector<TFormulaText> TFormulaStore::Texts(const TWorkQuery& query, const char* key,
                                               const char* text) {
    const TRowReader rows(query);
    const int keyColumn = rows.Column(key);
    const int textColumn = rows.Column(text);
    std::vector<TFormulaText> texts(static_cast<std::size_t>(rows.Count()));
    for (int row = 0; row < rows.Count(); ++row) {
        texts[static_cast<std::size_t>(row)].FormulaKey = rows.Int(row, keyColumn);
        texts[static_cast<std::size_t>(row)].Text = rows.Text(row, textColumn);
    }
    return texts;
}

// Needs two queries, one for the owners and one for the operands. The inner join gives no rows for
// a formula without operands, so an empty result does not mean that the formula is missing; type
// is set in that case too.
std::vector<TFormulaOperand> TFormulaStore::GetFormula(std::int32_t formulaKey,
                                                       TFormulaType& type) {
    // A formula object held by several variables has no function of its
    // own: none of them may turn it into statements.
    const TWorkQueryPtr owners = FSession.OpenWorkQuery(
        "SELECT FIRST 2 VARFUNCTION FROM VARIABLES WHERE FORMULAKEY = ?", {Key(formulaKey)});
    // Two rows are enough to tell one owner from several: none or two give fcNotSpecified, exactly
    // one gives its function. A formula held by fifty variables still fetches only two rows.
    type = owners->RecordCount() == 1 ? Str2FormulaType(owners->FieldByName(0, "VARFUNCTION"))
                                      : fcNotSpecified;
    // The rows of FORMULAOBJECTBYID, read from its tables: a build reads every
    // formula of every member, and the procedure costs twice the query.
    return Operands(
        *FSession.OpenWorkQuery(
            "SELECT f.REFERENCECOUNTER, f.FORMULA, fv.VARIABLESKEY, "
            "fv.SERIALNO AS FORMULAVARIABLESID, fv.PARAMNBR AS PARAMINDEX "
            "FROM FORMULACOMPARTMENT f JOIN FORMULAVARIABLES fv ON fv.FORMULAKEY = f.SERIALNO "
            "WHERE f.SERIALNO = ? ORDER BY fv.PARAMNBR",
            {Key(formulaKey)}),
        formulaKey);
}

// If variables 20 and 21 of the member both hold formula 7 with two operands, four rows come back,
// two for each OwnerKey, all without OwnerFunction because the owner count is 2. Callers that need
// the operands in sequence must group by owner and sort by ParamIndex. The IS NOT NULL test on the
// operand key removes the empty rows the outer joins produce for formulas without operands.
std::vector<TFormulaOperand> TFormulaStore::GetMemberFormulas(std::int32_t memberKey) {
    // The owners are counted over the project, as GetFormula does. No
    // ORDER BY: the engine's sort would carry every row's formula text at
    // the column's full width. The outer
    // joins keep the order of the tables (the member's variables by their
    // index first): as inner joins the optimizer may read every operand row
    // of the project for each member.
    return Operands(
        *FSession.OpenWorkQuery(
            "SELECT v.FORMULAKEY, v.SERIALNO AS OWNERKEY, f.REFERENCECOUNTER, f.FORMULA, "
            "fv.VARIABLESKEY, fv.SERIALNO AS FORMULAVARIABLESID, fv.PARAMNBR AS PARAMINDEX, "
            "CASE WHEN (SELECT COUNT(*) FROM VARIABLES o WHERE o.FORMULAKEY = v.FORMULAKEY) = 1 "
            "THEN v.VARFUNCTION END AS OWNERVARFUNCTION "
            "FROM VARIABLES v LEFT JOIN FORMULACOMPARTMENT f ON f.SERIALNO = v.FORMULAKEY "
            "LEFT JOIN FORMULAVARIABLES fv ON fv.FORMULAKEY = f.SERIALNO "
            "WHERE v.MEMBERKEY = ? AND v.FORMULAKEY IS NOT NULL AND fv.SERIALNO IS NOT NULL",
            {Key(memberKey)}),
        -1);
}

std::vector<TFormulaText> TFormulaStore::GetFormulaStrByVarID(std::int32_t variablesKey) {
    return Texts(*FSession.OpenWorkQuery("SELECT * FROM FORMULABYFVAR(?)", {Key(variablesKey)}),
                 "FORMULAID", "FORMULASTR");
}

// The query has no ORDER BY, so callers should not rely on the order of the keys; GetFormulaFlags
// sorts by key.
std::vector<std::int32_t> TFormulaStore::GetVariablesIDByFormulaIDID(std::int32_t formulaKey) {
    const TWorkQueryPtr query =
        FSession.OpenWorkQuery("SELECT * FROM VARBYFORMULAID(?)", {Key(formulaKey)});
    const TRowReader rows(*query);
    const int key = rows.Column("VARIABLESID");
    std::vector<std::int32_t> keys;
    for (int row = 0; row < rows.Count(); ++row)
        keys.push_back(rows.Int(row, key));
    return keys;
}

std::vector<TFormulaFlag> TFormulaStore::GetFormulaFlags(std::int32_t formulaKey) {
    return Flags(*FSession.OpenWorkQuery(
        "SELECT SERIALNO, FORMULAKEY, VARFUNCTION, KINDOF, VARLISTCOMMENT, VARLISTINDICATOR "
        "FROM VARIABLES WHERE FORMULAKEY = ? ORDER BY SERIALNO",
        {Key(formulaKey)}));
}

// Sorting by formula first puts the owners of one formula on neighbouring rows, so a shared
// formula shows as the same FormulaKey twice in a row.
std::vector<TFormulaFlag> TFormulaStore::GetAllFormulaFlags() {
    return Flags(
        *FSession.OpenWorkQuery("SELECT SERIALNO, FORMULAKEY, VARFUNCTION, KINDOF, VARLISTCOMMENT, "
                                "VARLISTINDICATOR FROM VARIABLES WHERE FORMULAKEY IS NOT NULL "
                                "ORDER BY FORMULAKEY, SERIALNO"));
}

// Reads the table without a join, so formulas without operands and the default entry are included.
std::vector<TFormulaText> TFormulaStore::GetAllFormulaTexts() {
    return Texts(*FSession.OpenWorkQuery(
                     "SELECT SERIALNO, FORMULA FROM FORMULACOMPARTMENT ORDER BY SERIALNO"),
                 "SERIALNO", "FORMULA");
}

// The subquery picks the highest PARAMNBR of each formula, so gaps do no harm: operands numbered 1
// and 3 give the one with 3. Two operands sharing the highest number both appear, and a formula
// without operands does not. The outer joins keep an operand whose variable, access name or member
// is gone, with the defaults in those fields.
std::vector<TFormulaLastOperand> TFormulaStore::GetAllFormulasForCheck() {
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT fv.VARIABLESKEY, fv.FORMULAKEY, fv.PARAMNBR, v.VARFUNCTION, v.KINDOF, a.VARNAME, "
        "v.MEMBERKEY, m.MEMBER FROM FORMULAVARIABLES fv "
        "LEFT JOIN VARIABLES v ON v.SERIALNO = fv.VARIABLESKEY "
        "LEFT JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
        "LEFT JOIN MEMBER m ON m.SERIALNO = v.MEMBERKEY "
        "WHERE fv.PARAMNBR = (SELECT MAX(x.PARAMNBR) FROM FORMULAVARIABLES x "
        "WHERE x.FORMULAKEY = fv.FORMULAKEY) "
        "ORDER BY fv.FORMULAKEY, fv.SERIALNO");
    const TRowReader rows(*query);
    const int variable = rows.Column("VARIABLESKEY");
    const int formula = rows.Column("FORMULAKEY");
    const int number = rows.Column("PARAMNBR");
    const int function = rows.Column("VARFUNCTION");
    const int kind = rows.Column("KINDOF");
    const int name = rows.Column("VARNAME");
    const int memberKey = rows.Column("MEMBERKEY");
    const int member = rows.Column("MEMBER");
    std::vector<TFormulaLastOperand> operands(static_cast<std::size_t>(rows.Count()));
    for (int row = 0; row < rows.Count(); ++row) {
        TFormulaLastOperand& o = operands[static_cast<std::size_t>(row)];
        o.FormulaKey = rows.Int(row, formula);
        o.VariablesKey = rows.Int(row, variable);
        o.ParamNbr = rows.Int(row, number, 0);
        o.Function = rows.Text(row, function);
        o.Kind = rows.Text(row, kind);
        o.VarName = rows.Text(row, name);
        o.MemberKey = rows.Int(row, memberKey);
        o.Member = rows.Text(row, member);
    }
    return operands;
}

// Being an operand is not enough: if variable 12 is operand 1 of 2 in formula 7 and operand 2 of 2
// in formula 8, only 8 is returned. DISTINCT matters when the variable stands twice under the same
// highest number.
std::vector<std::int32_t> TFormulaStore::GetFormulasOnLastOperand(std::int32_t variablesKey) {
    const TWorkQueryPtr query = FSession.OpenWorkQuery(
        "SELECT DISTINCT fv.FORMULAKEY FROM FORMULAVARIABLES fv WHERE fv.VARIABLESKEY = ? "
        "AND fv.PARAMNBR = (SELECT MAX(x.PARAMNBR) FROM FORMULAVARIABLES x "
        "WHERE x.FORMULAKEY = fv.FORMULAKEY) "
        "ORDER BY fv.FORMULAKEY",
        {Key(variablesKey)});
    const TRowReader rows(*query);
    const int key = rows.Column("FORMULAKEY");
    std::vector<std::int32_t> keys;
    for (int row = 0; row < rows.Count(); ++row)
        keys.push_back(rows.Int(row, key, 0));
    return keys;
}

// The comparison with <> is not true for null, so variables with no stored function are left out
// along with those marked fcNotSpecified. The query selects neither SERIALNO nor FORMULAKEY, so
// both keys of the results stay -1; rows are identified by name and member.
std::vector<TFormulaFlag> TFormulaStore::GetVariables4Formula() {
    return Flags(*FSession.OpenWorkQuery(
        "SELECT v.VARFUNCTION, v.KINDOF, v.VARLISTINDICATOR, v.VARLISTCOMMENT, a.VARNAME, "
        "m.MEMBER FROM VARIABLES v LEFT JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
        "LEFT JOIN MEMBER m ON m.SERIALNO = v.MEMBERKEY "
        "WHERE v.VARFUNCTION <> ? AND v.KINDOF IN (?, ?) AND v.FORMULAKEY IS NULL "
        "ORDER BY v.MEMBERKEY, v.SERIALNO",
        {std::string(strFormulaType[fcNotSpecified]), std::string(strListType[ltPVar]),
         std::string(strListType[ltOVar])}));
}

// The null test is part of the WHERE clause and so applies before FIRST 1: a flag variable without
// a formula cannot hide another that has one. Without an ORDER BY, which of several matches comes
// first is not fixed here.
std::int32_t TFormulaStore::GetFunctionByMember(std::int32_t memberKey) {
    return FSession.FirstKey(
        "SELECT FIRST 1 FORMULAID FROM VARIABLESEXISTSBYMEMBERID(?, ?) "
        "WHERE FORMULAID IS NOT NULL "
        "AND POSITION('Function Flag' IN VARLISTCOMMENT) > 0",
        {Key(memberKey), std::string(strListType[ltVar])});
}

// Keys up to 1 return true without touching the database, so true does not prove that a row was
// deleted. The statement names only the formula row; what happens to its operand rows is up to the
// schema.
bool TFormulaStore::DeleteFormulaObject(std::int32_t formulaKey) {
    if (formulaKey <= DefaultFormulaKey)
        return true;  // the default entry stays
    return FSession.WriteWithSavepoint("DELETE FROM FORMULACOMPARTMENT WHERE SERIALNO = ?",
                                       {Key(formulaKey)}, "[Error] Formula Object not deleted!");
}

// The remaining operands keep their numbers: removing 2 from 1, 2, 3 leaves 1 and 3. Removing the
// highest makes the operand before it the last one for GetAllFormulasForCheck and
// GetFormulasOnLastOperand.
bool TFormulaStore::DeleteFormulaVariablesByParamNbr(std::int32_t formulaKey,
                                                     std::int32_t paramNbr) {
    return FSession.WriteWithSavepoint(
        "DELETE FROM FORMULAVARIABLES WHERE FORMULAKEY = ? AND PARAMNBR = ?",
        {Key(formulaKey), Key(paramNbr)}, "[Error] Formula Variable not deleted!");
}

// Takes an access key, where InsertVariableInFormula takes the key of a variable; both are plain
// 32-bit integers, so the compiler does not notice a mix-up.
bool TFormulaStore::DeleteFormulaVariablesByAccessID(std::int32_t accessKey) {
    return FSession.ExecuteReported("EXECUTE PROCEDURE DELFORMULAVARIABLESBYACCESSID(?)",
                                    {Key(accessKey)}, "[Error] Formula Variable not deleted!");
}

bool TFormulaStore::DeleteUnusedFormulaObject() {
    const bool deleted = FSession.ExecuteReported("EXECUTE PROCEDURE DELUNUSEDFORMULA", {},
                                                  "[Error] Formula not deleted!");
    // The call stands left of && so that the default entry is restored even when the deletion
    // failed; the other way round, a failed deletion would skip it.
    return InsertDefaultFormulaEntry() && deleted;
}

// An entry that is already there gives true with no write and no commit, so repeated calls are
// cheap. Only a missing one is inserted and committed; a database error is reported and gives
// false.
bool TFormulaStore::InsertDefaultFormulaEntry() {
    try {
        if (FSession.FirstValue("SELECT SERIALNO FROM FORMULACOMPARTMENT WHERE SERIALNO = ?",
                                {Key(DefaultFormulaKey)}))
            return true;
        // CommitRetaining below commits everything pending in this transaction, not just the
        // default row, and keeps its context open for the statements that follow. Callers with
        // unfinished changes must expect them to become permanent here.
        TFbTransaction& transaction = FSession.Transaction();
        {
            // The savepoint covers the insert alone, and Release is reached only when Execute came
            // through. The inner block ends its life before the commit.
            TSavepoint savepoint(transaction);
            transaction.Execute(DefaultFormulaRowStatement());
            savepoint.Release();
        }
        // Formulas without an object of their own need it at once, whoever
        // holds the transaction.
        transaction.CommitRetaining();
        return true;
    } catch (const EDatabaseError&) {
        FSession.DoOnStatusInformation(flError, "[Error] Default Formula Entry not inserted!");
        FSession.RestartTransaction();
        return false;
    }
}

}  // namespace zelk
