/*
 * Keeps report rows in memory, along with the variables and data sets a report may name. Opening a
 * data set empties it, lets OnOpen fill it through Assign, then marks it active and stands on the
 * first row. The field methods work on the row at FCurrent, so the position decides what they read
 * or change. Names of columns, variables and data sets are found by a linear search without regard
 * to letter case.
 */
#include "projectdb/report_engine.h"

#include "shared/format.h"

namespace zelk {

// --- TReportDataSet ---------------------------------------------------------------------

void TReportDataSet::Open() {
    // Closing first keeps the set inactive while OnOpen runs; if OnOpen throws, it stays inactive.
    Close();
    if (OnOpen)
        OnOpen(*this);
    FActive = true;
    FCurrent = 0;
}

void TReportDataSet::Close() {
    FActive = false;
    FRows.clear();
    FCurrent = 0;
}

void TReportDataSet::Assign(const TWorkQuery& query) { Assign(query.Fields(), query.Rows()); }

void TReportDataSet::Assign(const std::vector<TFbField>& columns,
                            std::vector<TFbNullableRow> rows) {
    FColumns.clear();
    for (const TFbField& field : columns)
        FColumns.push_back(field.Name);
    FRows.clear();
    FRows.reserve(rows.size());
    for (TFbNullableRow& row : rows) {
        // The row is appended before the filter runs, because FieldByName and SetFieldValue work
        // on the current row; a refused row is taken off again.
        FRows.push_back(std::move(row));
        FCurrent = RecordCount() - 1;
        bool accept = true;
        if (OnFilterRecord)
            OnFilterRecord(*this, accept);
        if (!accept)
            FRows.pop_back();
    }
    FCurrent = 0;
}

int TReportDataSet::FieldIndex(const std::string& name) const {
    for (std::size_t i = 0; i < FColumns.size(); ++i)
        if (SameText(FColumns[i], name))
            return static_cast<int>(i);
    return -1;
}

int TReportDataSet::CheckedIndex(const std::string& name) const {
    const int index = FieldIndex(name);
    // Only an active set reports an unknown name. A filter run during Open gets -1 instead, so its
    // reads give empty text and its writes do nothing.
    if (index < 0 && FActive)
        throw EReportError(Format("Data set %s has no field %s", FName, name));
    return index;
}

std::string TReportDataSet::FieldByName(const std::string& name) const {
    const int index = CheckedIndex(name);
    if (index < 0 || Eof())
        return {};
    const std::optional<std::string>& value =
        FRows[static_cast<std::size_t>(FCurrent)][static_cast<std::size_t>(index)];
    return value ? *value : std::string();
}

bool TReportDataSet::IsNull(const std::string& name) const {
    const int index = CheckedIndex(name);
    return index < 0 || Eof() ||
           !FRows[static_cast<std::size_t>(FCurrent)][static_cast<std::size_t>(index)];
}

void TReportDataSet::SetFieldValue(const std::string& name, const std::string& value) {
    const int index = CheckedIndex(name);
    if (index >= 0 && !Eof())
        FRows[static_cast<std::size_t>(FCurrent)][static_cast<std::size_t>(index)] = value;
}

// --- TReportEngine ----------------------------------------------------------------------

void TReportEngine::SetVariable(const std::string& name, const std::string& expression) {
    for (auto& variable : FVariables)
        if (SameText(variable.first, name)) {
            variable.second = expression;
            return;
        }
    FVariables.emplace_back(name, expression);
}

std::optional<std::string> TReportEngine::VariableValue(const std::string& name) const {
    for (const auto& [variable, expression] : FVariables) {
        if (!SameText(variable, name))
            continue;
        // The expression 'it''s' gives it's: the loop leaves out the outer quotes and skips the
        // second quote of a pair. A lone quote is too short and comes back as it stands.
        if (expression.size() < 2 || expression.front() != '\'' || expression.back() != '\'')
            return expression;
        std::string text;
        for (std::size_t i = 1; i + 1 < expression.size(); ++i) {
            text += expression[i];
            if (expression[i] == '\'' && expression[i + 1] == '\'')
                ++i;
        }
        return text;
    }
    return std::nullopt;
}

// Stores the address only, so the data set must outlive its use here.
void TReportEngine::AddDataSet(TReportDataSet& dataSet) { FDataSets.push_back(&dataSet); }

TReportDataSet* TReportEngine::FindDataSet(const std::string& name) const {
    for (TReportDataSet* dataSet : FDataSets)
        if (SameText(dataSet->Name(), name))
            return dataSet;
    return nullptr;
}

std::string QuotedStr(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

}  // namespace zelk
