#pragma once
// The database reports: the variable documentation of one member of the open
// project, printed through the report engine. A PRAP function-block type
// shows its process, operation and other variables with their formulas, each
// operation variable with the operations that set it; a program type or a
// resource its variables with where they are bound; a function-block
// instance its parameter bindings. The caller sets the member key, the
// project name, the user name and the link to the component, then calls
// ShowReport with the member's type.

#include "projectdb/data_module_link.h"
#include "projectdb/firebird/fb_connection.h"
#include "projectdb/report_engine.h"
#include "shared/domain_enums.h"
#include "shared/integer_list.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

// The project name of a report: the database file's name without its folder
// and without its extension ("/data/plant.v2/line.fdb" gives "line",
// "server:/data/line" gives "line").
std::string ReportProjectName(const std::string& databaseName);

// The templates of the three reports, as the engine loads them.
inline constexpr char FBReportTemplate[] = "VariablesManuelReport";
inline constexpr char PTReportTemplate[] = "ProgramTypeReport";
inline constexpr char IReportTemplate[] = "InstanceReport";

class TReportModule : public TDataModuleLink {
public:
    // The module's report (SingleReport) is the engine given; the data sets
    // below are known to it by their names.
    explicit TReportModule(std::unique_ptr<TReportEngine> singleReport);
    TReportModule(const TReportModule&) = delete;
    TReportModule& operator=(const TReportModule&) = delete;

    std::int32_t MemberKey = -1;
    std::string ProjectName;
    std::string UserName;

    TReportEngine& SingleReport() { return *FSingleReport; }

    // By the member's type: etTypePrapFB the Function Block Report,
    // etTypeProgram and etResource the Program Type Report, etInstanceFB the
    // Instance Report, each after loading its template; any other type
    // shows "Wrong Member for Data Report!" and no report.
    void ShowReport(TMemberType memberType);
    // The three actions, on the template loaded. Each binds its queries to
    // the component (GetDataModule raises "DataModule not initialized!"
    // without one), sets the report variables "ProjectName" and "UserName"
    // and shows the report.
    void actFBReportExecute();
    void actPTReportExecute();
    void actIReportExecute();

    // Of the member's PRAP net, as the last Function Block Report read it:
    // per operation (in the net's order) the numbers of its executables,
    // and the operation numbers.
    const TIntListList& Executables() const { return FExecutables; }
    const TIntegerList& Operations() const { return FOperations; }

    // The report data sets the templates use. The process, operation and
    // other variables of the member (NAME, DATATYPE, USAGE, COMMENT,
    // FIELDPOINT, INIT, FORMULA, NBR, ADDRESS, FORMULAID; the others also
    // ACCESSID) ...
    TReportDataSet PVarDataSet{"PVarDataSet"};
    TReportDataSet OVarDataSet{"OVarDataSet"};
    TReportDataSet VarDataSet{"VarDataSet"};
    // ... the member row, its resource and configuration (RESNAME,
    // CONFNAME), an instance's type (NAME), an instance's parameters, ...
    TReportDataSet MemberDataSet{"MemberDataSet"};
    TReportDataSet ProjectDataSet{"ProjectDataSet"};
    TReportDataSet FBTypeDataSet{"FBTypeDataSet"};
    TReportDataSet InstancesDataSet{"InstancesDataSet"};
    // ... the formula of the current variable with its operands (FORMULA,
    // VARNAME, VARDATATYPE, VARSTORAGETYPE, PARAMINDEX), ...
    TReportDataSet PVarFormulaDataSet{"PVarFormulaDataSet"};
    TReportDataSet OVarFormulaSet{"OVarFormulaSet"};
    TReportDataSet VarFormulaSet{"VarFormulaSet"};
    // ... the parameter connections of the member, and where the current
    // variable's access variable is bound.
    TReportDataSet VarUsedInDataSet{"VarUsedInDataSet"};
    TReportDataSet AccessUsedINDataSet{"AccessUsedINDataSet"};

private:
    // A query of a data set: its statement with its one parameter, prepared
    // once per report (a detail runs once per row of its master).
    struct TReportQuery {
        std::string SQL;
        TFbValue Param;
        std::unique_ptr<TFbStatement> Statement;
    };

    // Releases the prepared statements when an action ends, however it ends.
    struct TLinkRelease {
        TReportModule& Module;
        ~TLinkRelease() { Module.ReleaseDataBaseLink(); }
    };
    // Binds every query to the component's transaction for one action.
    [[nodiscard]] TLinkRelease SetDataBaseLink();
    void ReleaseDataBaseLink() noexcept;
    void SetReportVariables();
    // The data set opens its query with the parameter given.
    void Bind(TReportDataSet& dataSet, TReportQuery& query);
    // The detail opens its query with the master's field as parameter.
    void BindDetail(TReportDataSet& detail, TReportQuery& query, TReportDataSet& master,
                    const char* masterField);
    // The operations of the member's net into the two lists.
    void ReadOperations();
    void Q_OVarReportFilterRecord(TReportDataSet& dataSet, bool& accept);

    std::unique_ptr<TReportEngine> FSingleReport;
    TFbTransaction* FTransaction = nullptr;
    TReportQuery Q_PVarReport;
    TReportQuery Q_OVarReport;
    TReportQuery Q_VarReport;
    TReportQuery Q_MemberReport;
    TReportQuery Q_ProjectReport;
    TReportQuery Q_FBType;
    TReportQuery Q_IVariables;
    TReportQuery Q_PVarFormula;
    TReportQuery Q_OVarFormula;
    TReportQuery Q_VarFormula;
    TReportQuery Q_VarUsedIn;
    TReportQuery Q_AccessUsedIN;
    TIntListList FExecutables;
    TIntegerList FOperations;
};

}  // namespace zelk
