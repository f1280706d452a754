#pragma once
// What the project database hands to its report engine: report data sets
// (named rows of texts, a detail data set following the current row of its
// master) and report variables (named expressions), and the engine's own
// operations (a template loaded by name, the report shown). The engine that
// lays reports out and prints them is a platform component; the windows give
// one (projectdb/qt/qt_report.h).

#include "projectdb/work_query.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// An error of the report engine: a template that is missing or wrong, a
// name it does not know.
class EReportError : public Exception {
public:
    using Exception::Exception;
};

class TReportDataSet {
public:
    explicit TReportDataSet(std::string name) : FName(std::move(name)) {}
    TReportDataSet(const TReportDataSet&) = delete;
    TReportDataSet& operator=(const TReportDataSet&) = delete;

    const std::string& Name() const { return FName; }
    // The master whose current row this data set follows: the engine opens
    // it again for every row of the master. None for a main data set.
    TReportDataSet* Master = nullptr;
    // Fills the rows (Assign) when the data set opens.
    std::function<void(TReportDataSet& dataSet)> OnOpen;
    // For every row Assign takes, positioned on it: may change its fields;
    // a row not accepted is left out.
    std::function<void(TReportDataSet& dataSet, bool& accept)> OnFilterRecord;

    // Closes, runs OnOpen and stands on the first row.
    void Open();
    void Close();
    bool Active() const { return FActive; }
    // The columns and rows of the query, each row through OnFilterRecord.
    void Assign(const TWorkQuery& query);
    void Assign(const std::vector<TFbField>& columns, std::vector<TFbNullableRow> rows);

    int RecordCount() const { return static_cast<int>(FRows.size()); }
    bool IsEmpty() const { return FRows.empty(); }
    int RecNo() const { return FCurrent; }
    void First() { FCurrent = 0; }
    void Next() { if (FCurrent < RecordCount()) ++FCurrent; }
    // Past the last row (also for an empty or closed data set).
    bool Eof() const { return FCurrent >= RecordCount(); }
    const std::vector<std::string>& Columns() const { return FColumns; }
    // Compared without regard to letter case; -1 when there is none.
    int FieldIndex(const std::string& name) const;
    // The value of the current row; the empty text for NULL and when there
    // is no current row. EReportError for a column the data set lacks.
    std::string FieldByName(const std::string& name) const;
    bool IsNull(const std::string& name) const;
    // Changes the value in the current row (the rows only, never the
    // database).
    void SetFieldValue(const std::string& name, const std::string& value);

private:
    int CheckedIndex(const std::string& name) const;
    std::optional<std::string>* Cell(const std::string& name);

    std::string FName;
    bool FActive = false;
    std::vector<std::string> FColumns;
    std::vector<TFbNullableRow> FRows;
    int FCurrent = 0;
};

// The report engine: a report template, the report variables and the data
// sets it may name.
class TReportEngine {
public:
    virtual ~TReportEngine() = default;

    // Loads the template of that name; EReportError when there is none.
    virtual void LoadFromFile(const std::string& templateName) = 0;
    // Lays the report out from the template, the variables and the data
    // sets, and shows it.
    virtual void ShowReport() = 0;

    // A report variable holds an expression: a text in single quotes is
    // that text (a quote inside written twice); anything else is taken as
    // it stands.
    void SetVariable(const std::string& name, const std::string& expression);
    // The value of the variable; std::nullopt when there is none.
    std::optional<std::string> VariableValue(const std::string& name) const;
    // Data sets the templates may name (not owned).
    void AddDataSet(TReportDataSet& dataSet);
    // By name, without regard to letter case; nullptr when unknown.
    TReportDataSet* FindDataSet(const std::string& name) const;
    const std::vector<TReportDataSet*>& DataSets() const { return FDataSets; }

private:
    std::vector<std::pair<std::string, std::string>> FVariables;
    std::vector<TReportDataSet*> FDataSets;
};

// The text in single quotes as the engine reads a string expression.
std::string QuotedStr(const std::string& text);

}  // namespace zelk
