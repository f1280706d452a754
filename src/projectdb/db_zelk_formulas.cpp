// Formula objects: a FORMULACOMPARTMENT row with the formula text and the
// FORMULAVARIABLES rows of its operands, numbered from 1. Creating them,
// reading and replacing the text, listing operands and owners, deleting
// them, and keeping the default entry (key 1, which stands for no formula).

#include "projectdb/db_zelk_data.h"

#include "projectdb/schema/project_schema.h"
#include "shared/format.h"
#include "shared/user_interaction.h"

namespace zelk {

namespace {

std::int64_t Key(std::int32_t value) { return value; }

constexpr std::int32_t DefaultFormulaKey = 1;
constexpr char NoFormula[] = "none";

}  // namespace

std::int32_t TDBZelkData::InsertFormula(const std::vector<std::int32_t>& operands,
                                        const std::string& formula) {
    TBusyCursor busy;
    const std::int32_t formulaKey = InsertedKey(
        [&] {
            return WriteInSavepoint("EXECUTE PROCEDURE INSFCOMPARTMENT(?, ?, ?)",
                                    {std::string(), formula, std::int64_t{-1}}, true);
        },
        "[Error] Formula or FUNCTION resp. not integrated!");
    if (formulaKey < 0)
        return -1;
    // A failing operand reports itself; the formula object stays.
    for (std::size_t i = 0; i < operands.size(); ++i)
        InsertVariableInFormula(operands[i], formulaKey, static_cast<std::int32_t>(i + 1));
    return formulaKey;
}

std::int32_t TDBZelkData::InsertVariableInFormula(std::int32_t variablesKey,
                                                  std::int32_t formulaKey,
                                                  std::int32_t paramNbr) {
    return InsertedKey(
        [&] {
            return WriteInSavepoint("EXECUTE PROCEDURE INSFVARIABLES(?, ?, ?, ?)",
                                    {std::string(), Key(variablesKey), Key(formulaKey),
                                     Key(paramNbr)});
        },
        "[Error] Formula Variable not integrated!");
}

std::string TDBZelkData::GetFormulaAsString(std::int32_t formulaKey) {
    FFCompartment.Close();
    FFCompartment.SetParam("aNo", Key(formulaKey));
    FFCompartment.Open();
    if (FFCompartment.IsEmpty())
        return NoFormula;
    return FormulaOnOneLine(formulaKey, FFCompartment.FieldByName("FORMULA"));
}

std::string TDBZelkData::FormulaOnOneLine(std::int32_t formulaKey, const std::string& stored) {
    if (formulaKey == DefaultFormulaKey || stored.empty() || stored == "\n\r" ||
        stored == "\r\n")
        return NoFormula;
    if (stored.find("\n\r") == std::string::npos && stored.find("\r\n") == std::string::npos)
        return stored;
    // Stored on several lines: the lines run together.
    TStringList lines;
    lines.SetText(stored);
    std::string joined;
    for (const std::string& line : lines)
        joined += line;
    return joined;
}

void TDBZelkData::SetFormulaAsString(std::int32_t formulaKey, const std::string& formula) {
    if (formulaKey <= 0)
        return;
    struct TCleanUp {
        TDBZelkData& Data;
        ~TCleanUp() {
            try {
                Data.CommitUnlessUser();
                Data.RestartTransaction();
            } catch (const EDatabaseError&) {
                // The statement's own error, if any, is what the caller sees.
            }
        }
    } cleanUp{*this};
    Transaction().Execute("UPDATE FORMULACOMPARTMENT SET FORMULA = ? WHERE SERIALNO = ?",
                          {formula, Key(formulaKey)});
}

TWorkQueryPtr TDBZelkData::GetFormula(std::int32_t formulaKey, TFormulaType& type) {
    // A formula object held by several variables has no function of its
    // own: none of them may turn it into statements.
    const TWorkQueryPtr owners = OpenWorkQuery(
        "SELECT FIRST 2 VARFUNCTION FROM VARIABLES WHERE FORMULAKEY = ?", {Key(formulaKey)});
    type = owners->RecordCount() == 1 ? Str2FormulaType(owners->FieldByName(0, "VARFUNCTION"))
                                      : fcNotSpecified;
    // The rows of FORMULAOBJECTBYID, read from its tables: a build reads every
    // formula of every member, and the procedure costs twice the query.
    return OpenWorkQuery(
        "SELECT f.REFERENCECOUNTER, f.FORMULA, fv.VARIABLESKEY, fv.SERIALNO AS FORMULAVARIABLESID, "
        "fv.PARAMNBR AS PARAMINDEX FROM FORMULACOMPARTMENT f "
        "JOIN FORMULAVARIABLES fv ON fv.FORMULAKEY = f.SERIALNO "
        "WHERE f.SERIALNO = ? ORDER BY fv.PARAMNBR",
        {Key(formulaKey)});
}

TWorkQueryPtr TDBZelkData::GetMemberFormulas(std::int32_t memberKey) {
    // The owners are counted over the project, as GetFormula does. No
    // ORDER BY: the engine's sort would carry every row's formula text at
    // the column's full width. The outer
    // joins keep the order of the tables (the member's variables by their
    // index first): as inner joins the optimizer may read every operand row
    // of the project for each member.
    return OpenWorkQuery(
        "SELECT v.FORMULAKEY, v.SERIALNO AS OWNERKEY, f.REFERENCECOUNTER, f.FORMULA, "
        "fv.VARIABLESKEY, fv.SERIALNO AS FORMULAVARIABLESID, fv.PARAMNBR AS PARAMINDEX, "
        "CASE WHEN (SELECT COUNT(*) FROM VARIABLES o WHERE o.FORMULAKEY = v.FORMULAKEY) = 1 "
        "THEN v.VARFUNCTION END AS OWNERVARFUNCTION "
        "FROM VARIABLES v LEFT JOIN FORMULACOMPARTMENT f ON f.SERIALNO = v.FORMULAKEY "
        "LEFT JOIN FORMULAVARIABLES fv ON fv.FORMULAKEY = f.SERIALNO "
        "WHERE v.MEMBERKEY = ? AND v.FORMULAKEY IS NOT NULL AND fv.SERIALNO IS NOT NULL",
        {Key(memberKey)});
}

TWorkQueryPtr TDBZelkData::GetFormulaStrByVarID(std::int32_t variablesKey) {
    return OpenWorkQuery("SELECT * FROM FORMULABYFVAR(?)", {Key(variablesKey)});
}

TWorkQueryPtr TDBZelkData::GetVariablesIDByFormulaIDID(std::int32_t formulaKey) {
    return OpenWorkQuery("SELECT * FROM VARBYFORMULAID(?)", {Key(formulaKey)});
}

TWorkQueryPtr TDBZelkData::GetFormulaFlags(std::int32_t formulaKey) {
    return OpenWorkQuery("SELECT * FROM VARIABLES WHERE FORMULAKEY = ? ORDER BY SERIALNO",
                         {Key(formulaKey)});
}

TWorkQueryPtr TDBZelkData::GetAllFormulaFlags() {
    return OpenWorkQuery("SELECT SERIALNO, FORMULAKEY, VARFUNCTION, KINDOF, VARLISTCOMMENT, "
                         "VARLISTINDICATOR FROM VARIABLES WHERE FORMULAKEY IS NOT NULL "
                         "ORDER BY FORMULAKEY, SERIALNO");
}

TWorkQueryPtr TDBZelkData::GetAllFormulaTexts() {
    return OpenWorkQuery("SELECT SERIALNO, FORMULA FROM FORMULACOMPARTMENT ORDER BY SERIALNO");
}

TWorkQueryPtr TDBZelkData::GetAllFormulasForCheck() {
    return OpenWorkQuery(
        "SELECT fv.VARIABLESKEY, fv.FORMULAKEY, fv.PARAMNBR, v.VARFUNCTION, v.KINDOF, a.VARNAME, "
        "v.MEMBERKEY, m.MEMBER FROM FORMULAVARIABLES fv "
        "LEFT JOIN VARIABLES v ON v.SERIALNO = fv.VARIABLESKEY "
        "LEFT JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
        "LEFT JOIN MEMBER m ON m.SERIALNO = v.MEMBERKEY "
        "WHERE fv.PARAMNBR = (SELECT MAX(x.PARAMNBR) FROM FORMULAVARIABLES x "
        "WHERE x.FORMULAKEY = fv.FORMULAKEY) "
        "ORDER BY fv.FORMULAKEY, fv.SERIALNO");
}

TWorkQueryPtr TDBZelkData::GetFormulasOnLastOperand(std::int32_t variablesKey) {
    return OpenWorkQuery(
        "SELECT DISTINCT fv.FORMULAKEY FROM FORMULAVARIABLES fv WHERE fv.VARIABLESKEY = ? "
        "AND fv.PARAMNBR = (SELECT MAX(x.PARAMNBR) FROM FORMULAVARIABLES x "
        "WHERE x.FORMULAKEY = fv.FORMULAKEY) "
        "ORDER BY fv.FORMULAKEY",
        {Key(variablesKey)});
}

TWorkQueryPtr TDBZelkData::GetVariables4Formula() {
    return OpenWorkQuery(
        "SELECT v.VARFUNCTION, v.KINDOF, v.VARLISTINDICATOR, v.VARLISTCOMMENT, a.VARNAME, "
        "m.MEMBER FROM VARIABLES v LEFT JOIN ACCESS a ON a.SERIALNO = v.ACCESSKEY "
        "LEFT JOIN MEMBER m ON m.SERIALNO = v.MEMBERKEY "
        "WHERE v.VARFUNCTION <> ? AND v.KINDOF IN (?, ?) AND v.FORMULAKEY IS NULL "
        "ORDER BY v.MEMBERKEY, v.SERIALNO",
        {std::string(strFormulaType[fcNotSpecified]), std::string(strListType[ltPVar]),
         std::string(strListType[ltOVar])});
}

std::int32_t TDBZelkData::GetFunctionByMember(std::int32_t memberKey) {
    return FirstKey("SELECT FIRST 1 FORMULAID FROM VARIABLESEXISTSBYMEMBERID(?, ?) "
                    "WHERE FORMULAID IS NOT NULL "
                    "AND POSITION('Function Flag' IN VARLISTCOMMENT) > 0",
                    {Key(memberKey), std::string(strListType[ltVar])});
}

bool TDBZelkData::DeleteFormulaObject(std::int32_t formulaKey) {
    if (formulaKey <= DefaultFormulaKey)
        return true;  // the default entry stays
    return WriteWithSavepoint("DELETE FROM FORMULACOMPARTMENT WHERE SERIALNO = ?",
                              {Key(formulaKey)}, "[Error] Formula Object not deleted!");
}

bool TDBZelkData::DeleteFormulaVariablesByParamNbr(std::int32_t formulaKey,
                                                   std::int32_t paramNbr) {
    return WriteWithSavepoint("DELETE FROM FORMULAVARIABLES WHERE FORMULAKEY = ? AND PARAMNBR = ?",
                              {Key(formulaKey), Key(paramNbr)},
                              "[Error] Formula Variable not deleted!");
}

bool TDBZelkData::DeleteFormulaVariablesByAccessID(std::int32_t accessKey) {
    return ExecuteReported("EXECUTE PROCEDURE DELFORMULAVARIABLESBYACCESSID(?)", {Key(accessKey)},
                           "[Error] Formula Variable not deleted!");
}

bool TDBZelkData::DeleteUnusedFormulaObject() {
    const bool deleted =
        ExecuteReported("EXECUTE PROCEDURE DELUNUSEDFORMULA", {}, "[Error] Formula not deleted!");
    return InsertDefaultFormulaEntry() && deleted;
}

bool TDBZelkData::InsertDefaultFormulaEntry() {
    try {
        if (FirstValue("SELECT SERIALNO FROM FORMULACOMPARTMENT WHERE SERIALNO = ?",
                       {Key(DefaultFormulaKey)}))
            return true;
        TFbTransaction& transaction = Transaction();
        {
            TSavepoint savepoint(transaction);
            transaction.Execute(DefaultFormulaRowStatement());
            savepoint.Release();
        }
        // Formulas without an object of their own need it at once, whoever
        // holds the transaction.
        transaction.CommitRetaining();
        return true;
    } catch (const EDatabaseError&) {
        DoOnStatusInformation(flError, "[Error] Default Formula Entry not inserted!");
        RestartTransaction();
        return false;
    }
}

}  // namespace zelk
