/*
 * Prepares and shows the data report of one member. The constructor ties each data set to a query
 * through OnOpen and hands the sets to the report engine; rows are read only when a set opens.
 * ShowReport loads the template for the member type, then the matching execute method links the
 * database, sets variables and parameters and lets the engine show the report. Detail sets take
 * their parameter from the current row of their master at each opening. For etTypePrapFB the
 * operations of the member's net are read beforehand, because the filter of OVarDataSet writes
 * them into the comments.
 */
#include "projectdb/report_module.h"

#include "netmodel/net_data_field_graph.h"
#include "netmodel/net_interface.h"
#include "projectdb/db_zelk_data.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

namespace zelk {

namespace {

// Both texts also serve as marks: the filter of OVarDataSet leaves a comment alone when it already
// contains one of them.
constexpr char UsedInOperations[] = "used in Operation(s) ";
constexpr char NotUsedInOperations[] = "not used in Operations ";

// The variables of one list kind of the member, with their own use only.
std::string VariablesReportSql(TListType listType, const char* furtherColumns) {
    // The first %s takes further columns, which must begin with a comma, and the second the list
    // type; the question mark stays for the member key. Other code reads the columns by the names
    // COMMENT, NBR, FORMULAID and ACCESSID, so the aliases must stay in step with it.
    return Format("SELECT VARNAME Name, VARDATATYPE DataType, VarStorageType Usage, "
                  "VARLISTCOMMENT Comment, MEASUREMENT FIELDPOINT, ACCESSINITIAL Init, "
                  "VARFUNCTION Formula, VARLISTINDICATOR Nbr, VARADDRESS ADDRESS, FormulaID%s "
                  "FROM VariablesByMemberId (?,'%s') "
                  "where CoupledVarID = VariablesID "
                  "order by VarStorageType",
                  furtherColumns, strListType[listType]);
}

constexpr char FormulaReportSql[] =
    "select f.formula, a.varname, a.VarDataType, v.VarStorageType, f.ParamIndex "
    "from formulaobjectbyid(?) f "
    "inner join variables v "
    "on v.serialno = f.Variableskey "
    "inner join access a "
    "on a.serialno=v.accesskey "
    "order by f.ParamIndex";

// A key as the parameter of a query: NULL for a text that is none.
TFbValue KeyParam(const std::string& text) {
    // FieldByName gives empty text for a NULL field or a missing row, and that becomes a NULL
    // parameter here; "42" becomes the number 42.
    std::int32_t key = 0;
    if (TryStrToInt(Trim(text), key))
        return std::int64_t{key};
    return std::monostate{};
}

}  // namespace

// The folder is cut before the extension, so dots in folder names do no harm:
// "srv:C:\data\plant.v2.fdb" gives "plant.v2". Without a folder the part up to the last colon
// goes, so "srv:plant" gives "plant". A name that only begins with a dot, such as ".fdb", is kept
// whole.
std::string ReportProjectName(const std::string& databaseName) {
    std::string name = databaseName;
    const std::size_t folder = name.find_last_of("/\\");
    if (folder != std::string::npos)
        name.erase(0, folder + 1);
    else if (const std::size_t server = name.find_last_of(':'); server != std::string::npos)
        name.erase(0, server + 1);
    const std::size_t extension = name.find_last_of('.');
    if (extension != std::string::npos && extension > 0)
        name.erase(extension);
    return name;
}

TReportModule::TReportModule(std::unique_ptr<TReportEngine> singleReport)
    : FSingleReport(std::move(singleReport)) {
    Q_PVarReport.SQL = VariablesReportSql(ltPVar, "");
    Q_OVarReport.SQL = VariablesReportSql(ltOVar, "");
    // The additional AccessID column is what AccessUsedINDataSet takes as its parameter for each
    // row of VarDataSet.
    Q_VarReport.SQL = VariablesReportSql(ltVar, ", ACCESSKEY AccessID");
    Q_MemberReport.SQL = "select * from MEMBER where serialno = ?";
    Q_ProjectReport.SQL =
        "select r.Name ResName, c.Name ConfName "
        "from configuration c "
        "inner join resource r "
        "on c.serialno = r.configurationkey "
        "inner join member m "
        "on r.serialno = m.resourcekey "
        "where m.serialno= ?";
    Q_FBType.SQL = "select member Name from member where serialno = ?";
    Q_IVariables.SQL = "select * from INSTANCEPARAMETERBYMEMID(?)";
    Q_PVarFormula.SQL = FormulaReportSql;
    Q_OVarFormula.SQL = FormulaReportSql;
    Q_VarFormula.SQL = FormulaReportSql;
    Q_VarUsedIn.SQL = "select * from ALLPARAMETERCONNECTIONSBYMEMID( ?) order by ActualName";
    Q_AccessUsedIN.SQL = "select *  from ACCESSVARUSEDIN(?)";

    Bind(PVarDataSet, Q_PVarReport);
    Bind(OVarDataSet, Q_OVarReport);
    Bind(VarDataSet, Q_VarReport);
    Bind(MemberDataSet, Q_MemberReport);
    Bind(ProjectDataSet, Q_ProjectReport);
    Bind(FBTypeDataSet, Q_FBType);
    Bind(InstancesDataSet, Q_IVariables);
    Bind(VarUsedInDataSet, Q_VarUsedIn);
    BindDetail(PVarFormulaDataSet, Q_PVarFormula, PVarDataSet, "FORMULAID");
    BindDetail(OVarFormulaSet, Q_OVarFormula, OVarDataSet, "FORMULAID");
    BindDetail(VarFormulaSet, Q_VarFormula, VarDataSet, "FORMULAID");
    BindDetail(AccessUsedINDataSet, Q_AccessUsedIN, VarDataSet, "ACCESSID");
    OVarDataSet.OnFilterRecord = [this](TReportDataSet& dataSet, bool& accept) {
        Q_OVarReportFilterRecord(dataSet, accept);
    };
    for (TReportDataSet* dataSet :
         {&PVarDataSet, &OVarDataSet, &VarDataSet, &MemberDataSet, &ProjectDataSet,
          &FBTypeDataSet, &InstancesDataSet, &PVarFormulaDataSet, &OVarFormulaSet,
          &VarFormulaSet, &VarUsedInDataSet, &AccessUsedINDataSet})
        FSingleReport->AddDataSet(*dataSet);
}

void TReportModule::Bind(TReportDataSet& dataSet, TReportQuery& query) {
    // The handler holds this module and the query by reference, so neither may move while the data
    // set can still open.
    dataSet.OnOpen = [this, &query](TReportDataSet& rows) {
        if (FTransaction == nullptr)
            return;  // not bound to the component: no rows
        // The statement is prepared at the first opening and used again for later ones, such as a
        // detail set following its master. Param is read anew each time, and every SQL text here
        // has exactly one question mark for it.
        if (!query.Statement)
            query.Statement = std::make_unique<TFbStatement>(*FTransaction, query.SQL);
        rows.Assign(query.Statement->Columns(), query.Statement->QueryNullable({query.Param}));
    };
}

void TReportModule::BindDetail(TReportDataSet& detail, TReportQuery& query,
                               TReportDataSet& master, const char* masterField) {
    detail.Master = &master;
    Bind(detail, query);
    // Bind's handler is copied before it is replaced; the new one sets the key and then calls that
    // copy to read the rows. The master must already be open on the wanted row, as its field is
    // read at the moment the detail opens.
    const auto open = detail.OnOpen;
    detail.OnOpen = [&query, &master, masterField, open](TReportDataSet& rows) {
        query.Param = KeyParam(master.FieldByName(masterField));
        open(rows);
    };
}

TReportModule::TLinkRelease TReportModule::SetDataBaseLink() {
    // Statements of an earlier link are dropped first, since Bind would otherwise go on using them
    // with the transaction they were prepared on.
    ReleaseDataBaseLink();
    FTransaction = &GetDataModule().Transaction();
    return TLinkRelease{*this};
}

void TReportModule::ReleaseDataBaseLink() noexcept {
    // The statements were built on the transaction, so they go before the pointer to it is
    // cleared. SQL and Param stay, and the next opening after a new link prepares the statement
    // again.
    for (TReportQuery* query :
         {&Q_PVarReport, &Q_OVarReport, &Q_VarReport, &Q_MemberReport, &Q_ProjectReport,
          &Q_FBType, &Q_IVariables, &Q_PVarFormula, &Q_OVarFormula, &Q_VarFormula,
          &Q_VarUsedIn, &Q_AccessUsedIN})
        query->Statement.reset();
    FTransaction = nullptr;
}

void TReportModule::SetReportVariables() {
    // QuotedStr makes the engine take the names as plain text, even when they contain a quote.
    // SetVariable replaces an existing value, so repeated reports do not pile up variables.
    SingleReport().SetVariable("ProjectName", QuotedStr(ProjectName));
    SingleReport().SetVariable("UserName", QuotedStr(UserName));
}

void TReportModule::ShowReport(TMemberType memberType) {
    switch (memberType) {
    case etTypePrapFB:
        // The template is loaded before the database is linked, so a missing one ends the report
        // with EReportError before any query is prepared.
        SingleReport().LoadFromFile(FBReportTemplate);
        actFBReportExecute();
        break;
    case etTypeProgram:
    case etResource:
        SingleReport().LoadFromFile(PTReportTemplate);
        actPTReportExecute();
        break;
    case etInstanceFB:
        SingleReport().LoadFromFile(IReportTemplate);
        actIReportExecute();
        break;
    default:
        MessageDlg("Wrong Member for Data Report!", mtCustom, mbOKOnly());
        break;
    }
}

void TReportModule::actFBReportExecute() {
    const TLinkRelease link = SetDataBaseLink();
    SetReportVariables();
    for (TReportQuery* query :
         {&Q_PVarReport, &Q_OVarReport, &Q_VarReport, &Q_ProjectReport, &Q_MemberReport})
        query->Param = std::int64_t{MemberKey};
    // Must come before ShowReport, because the filter of OVarDataSet uses these lists while its
    // rows are being read.
    ReadOperations();
    SingleReport().ShowReport();
}

void TReportModule::actPTReportExecute() {
    const TLinkRelease link = SetDataBaseLink();
    SetReportVariables();
    for (TReportQuery* query : {&Q_VarReport, &Q_ProjectReport, &Q_MemberReport})
        query->Param = std::int64_t{MemberKey};
    SingleReport().ShowReport();
}

void TReportModule::actIReportExecute() {
    const TLinkRelease link = SetDataBaseLink();
    SetReportVariables();
    for (TReportQuery* query :
         {&Q_VarReport, &Q_ProjectReport, &Q_MemberReport, &Q_IVariables, &Q_VarUsedIn})
        query->Param = std::int64_t{MemberKey};
    // The type key is a field of the member's own row, so this set is opened here, after its
    // parameter was set and before the engine runs. Q_FBType then looks up the name of that type
    // instead of the member's.
    MemberDataSet.Open();
    Q_FBType.Param = KeyParam(MemberDataSet.FieldByName("TYPEKEY"));
    SingleReport().ShowReport();
}

void TReportModule::ReadOperations() {
    // Cleared first, so that a script that cannot be read leaves empty lists and not the
    // operations of the member reported before. With empty lists the filter leaves the comments
    // unchanged.
    FExecutables.Clear();
    FOperations.Clear();
    TStringList script;
    GetDataModule().MemberTexts().GetStructurefile(MemberKey, script);
    TNetInterface net;
    net.SetEnabled(true);
    TNetDataFieldGraph& model = *net.DataFieldGraph();
    model.SetKindOfNet(knPRAP);
    try {
        model.Assign(script);
        if (!model.ReadDataFieldGraph(flRedraw))
            return;
    } catch (const Exception&) {
        return;  // a script that cannot be read names no operations
    }
    // The two lists belong together by index: entry i of FExecutables holds the numbers that the
    // filter matches to the operation at entry i of FOperations.
    if (const auto executables = model.GetALLExecutablesAsList(0))
        FExecutables.Copy(executables.get());
    if (const auto operations = model.GetAllOperationAsList(0))
        FOperations.Copy(operations.get());
}

// Accepts every row and only puts a note on its use in front of the comment, in the rows in
// memory. For number 3, executables {1,3}, {2}, {3,4} and operations 10, 20, 30 the note is "used
// in Operation(s) [10,30] ".
void TReportModule::Q_OVarReportFilterRecord(TReportDataSet& dataSet, bool& accept) {
    accept = true;
    const std::string comment = dataSet.FieldByName("COMMENT");
    if (Contains(comment, UsedInOperations) || Contains(comment, NotUsedInOperations) ||
        FExecutables.Count() == 0)
        return;
    std::int32_t number = 0;
    const bool numbered = TryStrToInt(Trim(dataSet.FieldByName("NBR")), number);
    std::string operations;
    // A number that cannot be read skips the loop, so the row gets the "not used" note. Checking
    // both counts keeps the index valid when the lists differ in length.
    for (int i = 0; numbered && i < FExecutables.Count() && i < FOperations.Count(); ++i) {
        if (!FExecutables.GetIntegerList(i)->has(number))
            continue;
        if (!operations.empty())
            operations += ",";
        operations += IntToStr(FOperations.GetValue(i));
    }
    if (!operations.empty())
        dataSet.SetFieldValue("COMMENT", std::string(UsedInOperations) + "[" + operations +
                                             "] " + "\n\r" + comment);
    else
        dataSet.SetFieldValue("COMMENT", std::string(NotUsedInOperations) + "\n\r" + comment);
}

}  // namespace zelk
