#pragma once
// TVarGrid: the table of one instance's online variables as the live
// display shows it (name, address or actual variable, value, data type,
// usage, and on request the variable's place in the controller area and in
// the read buffer), without its widget. Row 0 holds the titles; the
// variable with index i of the instance is row i + 1. The cells keep their
// texts and colours here: the refresh reads its own cells back.
//
// The formal/actual list it works on is the resource's online variable
// list: pairs of lines, "<instance>.<formal>" at an even index, then
// "<member>.<actual>,<value>". Its key lines and the actual names before
// the comma are never rewritten; writes change values only. Look-ups go
// through an index of both, made anew whenever the list is another one or
// its length changed.

#include "runtimelink/instance.h"
#include "runtimelink/online_variables.h"
#include "runtimelink/resource.h"
#include "shared/domain_enums.h"
#include "shared/string_list.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelk {

// The font colour of a cell.
enum TCellColor : std::uint8_t { ccDefault, ccGreen, ccBlue };

struct TGridCell {
    std::string Text;
    TCellColor Color = ccDefault;
};

// The look-ups of a formal/actual list.
class TFormalActualIndex {
public:
    // The index of the key line (even index), -1 when the list has none.
    int KeyLine(const TStringList& list, const std::string& key);
    // The odd lines whose text before the first comma is the actual name,
    // ignoring case (the caller compares exactly where it must).
    const std::vector<int>& ActualLines(const TStringList& list, const std::string& actual);

private:
    void Follow(const TStringList& list);

    const TStringList* FList = nullptr;
    int FCount = -1;
    std::unordered_map<std::string, int> FKeys;
    std::unordered_map<std::string, std::vector<int>> FActuals;
};

// The text before and after the first comma of a line (a formal/actual
// list's actual variable and value).
void SplitAtComma(const std::string& line, std::string& before, std::string& after);

// The storage type of the line of the resource's variable list (its first
// line the count line) whose name is the name; false when none has it.
bool ResourceVariableStorage(const TStringList& variableList, const std::string& name,
                             TStorageType& storage);

// The address column's text of a variable: the address, for addressed
// inputs, outputs and memory with the prefix of the project language and
// the data type (S7: "E", "EB", ...; Structured Text: "%I", "%IB", ...).
std::string GridAddressText(const TMsr& variable);

class TVarGrid {
public:
    static constexpr std::int32_t ColName = 0;
    static constexpr std::int32_t ColAddress = 1;
    static constexpr std::int32_t ColValue = 2;
    static constexpr std::int32_t ColDataType = 3;
    static constexpr std::int32_t ColUsage = 4;
    static constexpr std::int32_t ColHWStartBit = 5;
    static constexpr std::int32_t ColBufferStartBit = 6;

    // The grid with its five titled columns, for a font of fontHeight
    // pixels and fontSize points.
    explicit TVarGrid(std::int32_t fontHeight = 13, std::int32_t fontSize = 10);

    // --- Content -------------------------------------------------------------
    void SetInstance(TInstance* instance);
    TInstance* Instance() const { return FInstance; }
    bool ExtendedDataView() const { return FExtendedDataView; }
    void SetExtendedDataView(bool value);
    bool AsByteDoBit() const { return FAsByteDoBit; }
    void SetAsByteDoBit(bool value);
    // Names, addresses, data types and usages of the instance's variables;
    // without an instance, the resource's variable list with the values of
    // a resource at rest.
    void InitGrid();
    // Values and actual variables: executed is the executed-variables text
    // (",5,12," names the operation variables of the list numbers 5 and 12,
    // as the net's script numbers them), list the formal/actual list (null:
    // none given).
    void UpdateValues(const std::string& executed, TStringList* list);
    // Writes value into every line of the actual variable in the list and
    // marks couplings ("CC"); gives the value written.
    std::string Value2AllVars(const std::string& actual, TStringList& list,
                              TMemberType memberType, TStorageType storageType,
                              const std::string& value);

    // --- Cells -----------------------------------------------------------------
    void SetVarName(std::int32_t row, const std::string& text);
    void SetVarAddress(std::int32_t row, const std::string& text);
    void SetVarDataType(std::int32_t row, const std::string& text);
    void SetVarStorageType(std::int32_t row, const std::string& text);
    // The value; "True" turns its font green, "False" blue.
    void SetVarValue(std::int32_t row, const std::string& text);
    // The address column; its font follows the row's value ("True" green,
    // "False" blue).
    void SetAddrName(std::int32_t row, const std::string& text);
    void SetVarHWStartBit(std::int32_t row, std::int32_t bit);
    void SetVarBufferStartBit(std::int32_t row, std::int32_t bit);

    std::int32_t RowCount() const { return static_cast<std::int32_t>(FCells.size()); }
    std::int32_t ColCount() const { return FColCount; }
    // The cell; an empty one outside the grid.
    const TGridCell& Cell(std::int32_t col, std::int32_t row) const;
    // Whether the column's texts stand at the left.
    bool LeftAligned(std::int32_t col) const;
    std::int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
    std::int32_t FirstColWidth() const { return FFirstColWidth; }

    // --- Mouse -----------------------------------------------------------------
    // A mouse press on a cell: the right button makes it the clicked cell.
    void StringGrid1MouseDown(bool rightButton, std::int32_t col, std::int32_t row);
    std::int32_t ClickedCol = -1;
    std::int32_t ClickedRow = -1;
    // "Toggle Value" on the clicked row: only a Boolean that a formula
    // assigns (var key -1), a process variable, or any Boolean of a grid
    // without instance; others get an error box. The toggle itself is
    // OnToggleValue's; the clicked cell is forgotten after it.
    void ToggleValue1Click();

    // Toggles the clicked row: the grid, the clicked column and row, the
    // address, value and usage columns, and the grid's instance.
    std::function<void(TVarGrid& grid, std::int32_t col, std::int32_t row, std::int32_t addressCol,
                       std::int32_t valueCol, std::int32_t usageCol, TInstance* instance)>
        OnToggleValue;

    // The resource of the open file; null while none is open. Not owned.
    TResource* Resource = nullptr;
    // Error lines (kind flError) of the refresh.
    TOnlineMessages OnMessages;
    // The cells changed (texts, colours or their number).
    std::function<void()> OnChanged;

private:
    TGridCell& At(std::int32_t col, std::int32_t row);
    void SetRowCount(std::int32_t rows);
    void SetColCount(std::int32_t cols);
    void SetTitles(const char* first, const char* second);
    void Changed();
    void Error(const std::string& text);
    bool ProgramOrResource() const;
    std::string KeyOf(const TMsr& variable) const;
    // The value after the key's line, and the actual variable before its
    // comma; false when the key is not in the list.
    bool KeyValue(TStringList& list, const std::string& key, std::string& actual,
                  std::string& value, int* valueLine = nullptr);
    void UpdateRow(std::int32_t row, TOnlineVariable& variable, const std::string& executed,
                   TStringList* list);
    // The live value, and the key's actual variable in the address cell.
    void LiveWithActual(std::int32_t row, TOnlineVariable& variable, TStringList* list);
    void CoupledValue(std::int32_t row, TOnlineVariable& variable, const std::string& executed,
                      TStringList* list);
    void FormalValue(std::int32_t row, TOnlineVariable& variable, TStringList& list);
    void UpdateWithoutInstance(TStringList& list);
    bool HasLine(TStringList& list, const std::string& actual, const char* value);
    // The values a controller sent are shown: live, or a recorded cycle.
    bool SentValues() const {
        return Resource != nullptr && (Resource->VisuOnline() || Resource->ShowsRecordedCycle());
    }

    TInstance* FInstance = nullptr;
    bool FExtendedDataView = false;
    bool FAsByteDoBit = false;
    std::int32_t FColCount = 5;
    std::int32_t FDefaultRowHeight;
    std::int32_t FFirstColWidth;
    std::vector<std::vector<TGridCell>> FCells;
    TFormalActualIndex FIndex;
};

}  // namespace zelk
