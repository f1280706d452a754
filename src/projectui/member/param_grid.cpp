/*
 * Keeps a parameter grid in memory: a header at row 0, the data rows, and a blank last row that
 * takes the next entry. The node's kind and language fix the columns at initialisation, and
 * filling a row must follow the same choice. A data row carries an object with its database keys
 * and index; header and blank row have none, so searches and key accessors pass over them. The key
 * accessors act on the single selected row. Revision counts changes to rows, cells and selection,
 * but not to keys.
 */
#include "projectui/member/param_grid.h"

#include "shared/format.h"
#include "shared/language_facts.h"

#include <algorithm>

namespace zelk {

namespace {

bool ListsOwnVariables(TMemberType kind) {
    return kind == etResource || kind == etconfiguration || kind == etTypeProgram;
}

}  // namespace

void TParamGrid::InitializeAllParams(TMemberType kind, TLanguage language) {
    FKind = kind;
    FLanguage = language;
    // The range test relies on the declaration order of TMemberType: a kind inserted between the
    // two bounds gets these three columns, and the branches below are not reached for it.
    if ((kind >= etTypeForeignFB && kind <= etTypeProgram) || kind == etResource ||
        kind == etconfiguration || kind == etFunction)
        FHeader = {"NAME", "DATATYPE", "USAGE"};
    else if (kind == etTypeStructure || kind == etInstanceStructure)
        FHeader = {"NAME", "DATATYPE", LanguageFacts(language).StepSeven() ? "BITPOSITION" : "USAGE"};
    else
        FHeader = {"ACTUAL", "FORMAL", "DATATYPE", "USAGE"};
    // Two rows are the empty state: the header and the blank row that SetcbParams fills first.
    // Both start without an object.
    FRows.assign(2, TParamRow{std::vector<std::string>(FHeader.size()), std::nullopt});
    FRows[0].Cells = FHeader;
    FTop = FBottom = -1;
    ++Revision;
}

void TParamGrid::ClearAllParams() { InitializeAllParams(FKind, FLanguage); }

// Fills the blank last row, then appends a new blank one, and returns the row filled. On a fresh
// grid the first call returns 1 and leaves three rows.
int TParamGrid::SetcbParams(const TParamTexts& texts, std::int32_t accessKey,
                            std::int32_t variablesKey, std::int32_t formalAccessKey,
                            std::int32_t formalVariablesKey, std::int32_t msrIndex) {
    if (FRows.empty())
        InitializeAllParams(FKind, FLanguage);
    const std::string name = texts.Name == IsConnectedText ? "Is Connected..." : texts.Name;
    // The cells must match the header in number and order, so these branches mirror the choices in
    // InitializeAllParams.
    std::vector<std::string> cells;
    if (ShowsActuals())
        cells = {name, texts.FormalName, texts.DataType, texts.Usage};
    else if (FKind == etTypeStructure || FKind == etInstanceStructure)
        cells = {texts.FormalName, texts.DataType, LanguageFacts(FLanguage).StepSeven() ? texts.Address : texts.Usage};
    else if (ListsOwnVariables(FKind))
        cells = {name, texts.DataType, texts.Usage};
    else
        cells = {texts.FormalName, texts.DataType, texts.Usage};
    const int row = RowCount() - 1;
    // The index is stored as given; it equals the row number only once RenumberRows has run.
    FRows[static_cast<std::size_t>(row)] = TParamRow{
        std::move(cells), TSerialNoObject{accessKey, variablesKey, formalAccessKey,
                                          formalVariablesKey, msrIndex, -1}};
    FRows.push_back(TParamRow{std::vector<std::string>(FHeader.size()), std::nullopt});
    ++Revision;
    return row;
}

std::string TParamGrid::Cell(int col, int row) const {
    if (row < 0 || row >= RowCount() || col < 0)
        return {};
    const std::vector<std::string>& cells = FRows[static_cast<std::size_t>(row)].Cells;
    return col < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(col)]
                                                : std::string();
}

// The header cannot be changed, but the blank last row can; text put there gets no object and is
// overwritten by the next SetcbParams.
void TParamGrid::SetCell(int col, int row, const std::string& text) {
    if (row <= 0 || row >= RowCount() || col < 0 || col >= ColCount())
        return;
    FRows[static_cast<std::size_t>(row)].Cells[static_cast<std::size_t>(col)] = text;
    ++Revision;
}

bool TParamGrid::ShowsActuals() const { return FHeader.size() == 4; }

bool TParamGrid::IsNoneRow(int row) const {
    return ShowsActuals() && row > 0 &&
           UpperCase(Cell(0, row)).find("NONE") != std::string::npos;
}

bool TParamGrid::RowsMovable() const {
    return FKind == etTypeStructure || FKind == etInstanceStructure;
}

// --- Selection -------------------------------------------------------------------------

void TParamGrid::SetSelection(int top, int bottom) {
    // Out-of-range values are clamped, and the bottom never lies above the top: with three rows,
    // (5, 1) becomes (2, 2). A top below 0 becomes -1.
    FTop = std::max(-1, std::min(top, RowCount() - 1));
    FBottom = std::max(FTop, std::min(bottom, RowCount() - 1));
    ++Revision;
}

void TParamGrid::SetSingleSelection(int row) { SetSelection(row, row); }

const TSerialNoObject* TParamGrid::Selected() const {
    if (!SingleSelection())
        return nullptr;
    const auto& object = FRows[static_cast<std::size_t>(FTop)].Object;
    return object ? &*object : nullptr;
}

// The cast is sound because this overload runs only on a non-const grid; it keeps the lookup in
// one place.
TSerialNoObject* TParamGrid::Selected() {
    return const_cast<TSerialNoObject*>(std::as_const(*this).Selected());
}

// The getters return -1 when no single data row is selected, which looks the same as a stored key
// of -1; the setters then do nothing.
std::int32_t TParamGrid::GetAccessID() const { return Selected() ? Selected()->AccessID : -1; }
std::int32_t TParamGrid::GetVariablesID() const {
    return Selected() ? Selected()->VariablesID : -1;
}
std::int32_t TParamGrid::GetFormalAccessID() const {
    return Selected() ? Selected()->FormalAccessID : -1;
}
std::int32_t TParamGrid::GetFormalVariablesID() const {
    return Selected() ? Selected()->FormalVariablesID : -1;
}
std::int32_t TParamGrid::GetActualMemID() const {
    return Selected() ? Selected()->ActualMemID : -1;
}
void TParamGrid::SetAccessID(std::int32_t key) {
    if (TSerialNoObject* o = Selected()) o->AccessID = key;
}
void TParamGrid::SetVariablesID(std::int32_t key) {
    if (TSerialNoObject* o = Selected()) o->VariablesID = key;
}
void TParamGrid::SetFormalAccessID(std::int32_t key) {
    if (TSerialNoObject* o = Selected()) o->FormalAccessID = key;
}
void TParamGrid::SetFormalVariablesID(std::int32_t key) {
    if (TSerialNoObject* o = Selected()) o->FormalVariablesID = key;
}
void TParamGrid::SetActualMemID(std::int32_t key) {
    if (TSerialNoObject* o = Selected()) o->ActualMemID = key;
}

int TParamGrid::RowOfVariablesID(std::int32_t variablesKey) const {
    for (int row = 1; row < RowCount(); ++row) {
        const auto& object = FRows[static_cast<std::size_t>(row)].Object;
        if (object && object->VariablesID == variablesKey)
            return row;
    }
    return -1;
}

// --- Order -------------------------------------------------------------------------------

void TParamGrid::MoveRow(int from, int to) {
    // With only header and blank row this is 0, so every move is refused.
    const int last = RowCount() - 2;  // the last data row
    if (from < 1 || from > last || to < 1 || to > last || from == to)
        return;
    TParamRow row = std::move(FRows[static_cast<std::size_t>(from)]);
    FRows.erase(FRows.begin() + from);
    // The target is the row's final position, since the erase has already closed the gap: moving 1
    // to 3 turns A, B, C into B, C, A. The selection keeps its row numbers and does not follow the
    // row.
    FRows.insert(FRows.begin() + to, std::move(row));
    RenumberRows();
}

void TParamGrid::RenumberRows() {
    for (int row = 1; row < RowCount(); ++row)
        if (auto& object = FRows[static_cast<std::size_t>(row)].Object)
            object->MSRIndex = row;
    ++Revision;
}

std::vector<TMsrGridRow> TParamGrid::MSRRows() const {
    std::vector<TMsrGridRow> rows;
    // The key handed out is the formal variable's, not VariablesID.
    for (int row = 1; row < RowCount(); ++row)
        if (const auto& object = FRows[static_cast<std::size_t>(row)].Object)
            rows.push_back({Cell(0, row), object->FormalVariablesID, object->MSRIndex});
    return rows;
}

// Finds text anywhere in the first column, from start on, with a start below 1 raised to 1;
// returns -1 if nothing matches.
int TParamGrid::FindcbParamsIndex(const std::string& text, int start, bool caseSensitive) const {
    const std::string wanted = caseSensitive ? text : UpperCase(text);
    for (int row = std::max(1, start); row < RowCount(); ++row) {
        const std::string cell = caseSensitive ? Cell(0, row) : UpperCase(Cell(0, row));
        if (!FRows[static_cast<std::size_t>(row)].Object)
            continue;
        if (cell.find(wanted) != std::string::npos)
            return row;
    }
    return -1;
}

// Groups the lines by usage, inputs first, then outputs, then in-outs, keeping grid order within
// each group. It reads column 2 as the usage, which holds for the NAME, DATATYPE, USAGE layout.
std::vector<std::string> TParamGrid::InOutLines() const {
    std::vector<std::string> lines;
    for (const TStorageType usage : {ioIn, ioOut, ioInAndOut}) {
        const std::string text = strStorageType[usage];
        const std::string tabs = usage == ioInAndOut ? "\t" : "\t\t";
        for (int row = 1; row < RowCount(); ++row)
            if (Cell(2, row) == text)
                lines.push_back(text + tabs + Cell(1, row) + "\t" + Cell(0, row) + "\t");
    }
    return lines;
}

}  // namespace zelk
