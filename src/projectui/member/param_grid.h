#pragma once
// The parameter grid of the member dialog (cbParams1) without its window:
// a header row, the data rows from row 1 on and one empty last row. Its
// columns follow the kind of the edited node; every data row carries the
// keys of the variable it shows (TSerialNoObject). The selection is a range
// of rows; the header row is never a selection. A window shows it through a
// model and hands clicks and moves back.

#include "projectui/member/member_write_back.h"
#include "shared/domain_enums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// The six keys of a grid row; -1 for none.
struct TSerialNoObject {
    std::int32_t AccessID = -1;
    std::int32_t VariablesID = -1;
    std::int32_t FormalAccessID = -1;
    std::int32_t FormalVariablesID = -1;
    // The row's point-of-automation index (MSRINDEX).
    std::int32_t MSRIndex = -1;
    std::int32_t ActualMemID = -1;
};

struct TParamRow {
    std::vector<std::string> Cells;
    std::optional<TSerialNoObject> Object;
};

// What a row shows, as SetcbParams takes it.
struct TParamTexts {
    std::string Name;
    std::string FormalName;
    std::string DataType;
    std::string Usage;
    // The address or, for a structure in STEP 7, the bit position.
    std::string Address;
};

inline constexpr char IsConnectedText[] = "Is Connected";

class TParamGrid {
public:
    // The layout of the kind: the header, one empty row, no selection.
    void InitializeAllParams(TMemberType kind, TLanguage language);
    // Frees the rows and lays the grid out again for the same kind.
    void ClearAllParams();

    // Adds a data row before the empty last row; the row's object gets the
    // five keys and no actual member. Gives the row's number.
    int SetcbParams(const TParamTexts& texts, std::int32_t accessKey, std::int32_t variablesKey,
                    std::int32_t formalAccessKey, std::int32_t formalVariablesKey,
                    std::int32_t msrIndex);

    TMemberType Kind() const { return FKind; }
    TLanguage Language() const { return FLanguage; }
    // Rows with the header row (0) and the empty last row.
    int RowCount() const { return static_cast<int>(FRows.size()); }
    int ColCount() const { return static_cast<int>(FHeader.size()); }
    const std::vector<std::string>& Header() const { return FHeader; }
    const TParamRow& Row(int row) const { return FRows.at(static_cast<std::size_t>(row)); }
    // The cell's text; the header's for row 0; empty outside the grid.
    std::string Cell(int col, int row) const;
    void SetCell(int col, int row, const std::string& text);
    // Rows of instances and calls whose first cell holds "none" (any case).
    bool IsNoneRow(int row) const;
    // Instances, calls and others: the columns of actual and formal.
    bool ShowsActuals() const;
    // Structure types and instances: rows may be moved.
    bool RowsMovable() const;

    // --- Selection ----------------------------------------------------------
    void SetSelection(int top, int bottom);
    void SetSingleSelection(int row);
    void ClearSelection() { FTop = FBottom = -1; }
    int SelectionTop() const { return FTop; }
    int SelectionBottom() const { return FBottom; }
    bool SingleSelection() const { return FTop > 0 && FTop == FBottom; }
    bool MultipleSelection() const { return FTop > 0 && FTop < FBottom; }
    // The object of the single selected row; nullptr without one.
    const TSerialNoObject* Selected() const;
    TSerialNoObject* Selected();

    std::int32_t GetAccessID() const;
    std::int32_t GetVariablesID() const;
    std::int32_t GetFormalAccessID() const;
    std::int32_t GetFormalVariablesID() const;
    std::int32_t GetActualMemID() const;
    void SetAccessID(std::int32_t key);
    void SetVariablesID(std::int32_t key);
    void SetFormalAccessID(std::int32_t key);
    void SetFormalVariablesID(std::int32_t key);
    void SetActualMemID(std::int32_t key);
    // The data row that holds the variables key; -1 for none.
    int RowOfVariablesID(std::int32_t variablesKey) const;

    // --- Order ----------------------------------------------------------------
    // A data row moved: every row's index becomes its row number.
    void MoveRow(int from, int to);
    void RenumberRows();
    // The data rows with an object: name, formal variables key, index.
    std::vector<TMsrGridRow> MSRRows() const;

    // The first data row at or after start whose first column holds the
    // text; -1 for none.
    int FindcbParamsIndex(const std::string& text, int start, bool caseSensitive) const;
    // The Input, Output and Input/Output rows as the I/O window lists
    // them: usage, tabs, data type, tab, name, tab; one line each.
    std::vector<std::string> InOutLines() const;

    // Counts the changes, so that a view shows the grid again only after
    // one.
    unsigned Revision = 0;

private:
    TMemberType FKind = etNotSpecified;
    TLanguage FLanguage = spr_none_Language;
    std::vector<std::string> FHeader;
    std::vector<TParamRow> FRows;
    int FTop = -1;
    int FBottom = -1;
};

}  // namespace zelk
