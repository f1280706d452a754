/*
 * Builds and refreshes the rows of a variable table, either for one instance or, with none set,
 * for the variable list of the Resource. InitGrid makes the rows, and UpdateValues fills them from
 * live variables, the executed numbers and the formal/actual list. That list holds pairs: an even
 * line names the formal variable, the odd line after it reads "actual,value". Output rows can
 * write their value back into the list, where a "CC" mark flags a coupled actual, so rows further
 * down see it. TFormalActualIndex speeds up the look-ups and depends on these writes leaving the
 * names alone.
 */
#include "online/var_grid.h"

#include "online/online_texts.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/language_facts.h"
#include "shared/tools.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zelk {

namespace {

constexpr char InStart[] = "  - - -  ";
constexpr char OutStart[] = "  . . .";

const TGridCell EmptyCell{};

// The number by which the net's script names a variable: the list number
// of an operation or process variable, the var key of any other.
std::int32_t NetNumberOf(const TMsr& variable) {
    return variable.ListType == ltOVar || variable.ListType == ltPVar ? variable.Number
                                                                       : variable.VarKey;
}

// Both commas belong to the search, so 7 is found in ",3,7,12," but not in ",17,". The list
// therefore needs a comma before its first and after its last number.
bool IsIn(const std::string& executed, std::int32_t varKey) {
    std::string key(1, ',');
    key += IntToStr(varKey);
    key += ',';
    return executed.find(key) != std::string::npos;
}

const char* TrueFalse(bool value) { return value ? strTRUE : strFALSE; }

// The fields of a variable line cut at commas; a field that begins with a
// double quote loses its first and last character when unquote is set.
std::vector<std::string> Fields(const std::string& line, bool unquote) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        std::string field = line.substr(start, comma - start);
        if (unquote && !field.empty() && field.front() == '"')
            field = field.size() >= 2 ? field.substr(1, field.size() - 2) : std::string();
        fields.push_back(std::move(field));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

std::string Unquoted(const std::string& field) {
    if (!field.empty() && field.front() == '"')
        return field.size() >= 2 ? field.substr(1, field.size() - 2) : std::string();
    return field;
}

// The value a resource at rest shows for a data type: "False", "0" or
// "0.0"; empty for the others.
std::string RestValue(TDataType type) {
    if (type == dtBOOL) return strFALSE;
    // A range test, so it relies on the order of the data types from dtBYTE to dtULINT.
    if (type >= dtBYTE && type <= dtULINT) return "0";
    if (type == dtREAL) return "0.0";
    return {};
}

// "CCTRUE" shows as "True": the coupling mark goes, the first letter stays
// and the others are lower case.
std::string WithoutCoupling(const std::string& value) {
    // The result has to match strTRUE or strFALSE letter for letter, since SetVarValue picks the
    // colour by an exact comparison.
    if (!StartsWith(value, "CC")) return value;
    std::string shown = value.substr(2);
    for (std::size_t i = 1; i < shown.size(); ++i)
        shown[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(shown[i])));
    return shown;
}

}  // namespace

// ------------------------------------------------------------ the index

void TFormalActualIndex::Follow(const TStringList& list) {
    // The index is rebuilt when another list object or another line count comes in; a text changed
    // in place goes unnoticed. Code that writes to the list must therefore keep the key lines and
    // the part before the comma, and change just the value.
    if (FList == &list && FCount == list.Count()) return;
    FList = &list;
    FCount = list.Count();
    FKeys.clear();
    FActuals.clear();
    for (int i = 0; i < list.Count(); ++i) {
        if (i % 2 == 0) {
            FKeys.emplace(LowerCase(list[i]), i);
        } else {
            std::string actual;
            std::string value;
            SplitAtComma(list[i], actual, value);
            FActuals[LowerCase(actual)].push_back(i);
        }
    }
}

int TFormalActualIndex::KeyLine(const TStringList& list, const std::string& key) {
    Follow(list);
    const auto found = FKeys.find(LowerCase(key));
    return found == FKeys.end() ? -1 : found->second;
}

// The look-up ignores case, so a caller that needs the exact name must compare again. The
// reference holds until the index is rebuilt.
const std::vector<int>& TFormalActualIndex::ActualLines(const TStringList& list,
                                                        const std::string& actual) {
    static const std::vector<int> none;
    Follow(list);
    const auto found = FActuals.find(LowerCase(actual));
    return found == FActuals.end() ? none : found->second;
}

// ------------------------------------------------------------ addresses

std::string GridAddressText(const TMsr& variable) {
    // Plain inputs and outputs show the address as it is stored. The addressed kinds get area and
    // width in front, so an INT in memory with the address "10" becomes areas[2], "W" and "10"; a
    // type without a width gives an empty text.
    switch (variable.StorageType) {
    case ioIn:
    case ioOut:
    case ioInAndOut:
        return variable.Address;
    case ioAddrIn:
    case ioAddrOut:
    case ioAddrMem:
        break;
    default:
        return {};
    }
    const char* const* areas = LanguageFacts(Globals().ProjectLanguage).AddressAreas();
    if (areas == nullptr) return variable.Address;
    int width = -1;
    switch (variable.DataType) {
    case dtBOOL: width = 0; break;
    case dtBYTE: case dtSINT: case dtUSINT: width = 1; break;
    case dtWORD: case dtINT: case dtUINT: width = 2; break;
    case dtDWORD: case dtDINT: case dtUDINT: case dtREAL: case dtTIME: width = 3; break;
    default: return {};
    }
    static const char* const widths[] = {"", "B", "W", "D"};
    const char* area = nullptr;
    if (variable.StorageType == ioAddrIn) area = areas[0];
    else if (variable.StorageType == ioAddrOut) area = areas[1];
    else area = areas[2];
    return std::string(area) + widths[width] + variable.Address;
}

// ------------------------------------------------------------ the grid

TVarGrid::TVarGrid(std::int32_t fontHeight, std::int32_t fontSize)
    : FDefaultRowHeight(std::abs(fontHeight) + 4), FFirstColWidth(10 * std::abs(fontSize)) {
    SetRowCount(1);
    At(ColName, 0).Text = "Name";
    At(ColAddress, 0).Text = "Address";
    At(ColValue, 0).Text = "Value";
    At(ColDataType, 0).Text = "DataType";
    At(ColUsage, 0).Text = "Usage";
}

TGridCell& TVarGrid::At(std::int32_t col, std::int32_t row) {
    return FCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

// The checked way in for readers: a cell outside the rows or the shown columns reads as an empty
// one, whereas At does not check its range.
const TGridCell& TVarGrid::Cell(std::int32_t col, std::int32_t row) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= FColCount) return EmptyCell;
    return FCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

bool TVarGrid::LeftAligned(std::int32_t col) const {
    return FExtendedDataView && (col == ColHWStartBit || col == ColBufferStartBit);
}

// Row 0 stays even for a count of 0. Each row has all seven cells whatever FColCount says, so the
// bit cells can be written while five columns are shown.
void TVarGrid::SetRowCount(std::int32_t rows) {
    FCells.resize(static_cast<std::size_t>(std::max(rows, 1)));
    for (auto& row : FCells) row.resize(7);
}

void TVarGrid::SetColCount(std::int32_t cols) { FColCount = cols; }

void TVarGrid::SetTitles(const char* first, const char* second) {
    At(ColName, 0).Text = first;
    At(ColAddress, 0).Text = second;
}

void TVarGrid::Changed() {
    if (OnChanged) OnChanged();
}

void TVarGrid::Error(const std::string& text) {
    if (OnMessages) OnMessages(flError, text);
}

void TVarGrid::SetInstance(TInstance* instance) {
    FInstance = instance;
    InitGrid();
}

// Changes the column count and the two titles. The start bits of the rows are written by InitGrid,
// so it has to run with the flag set before they appear.
void TVarGrid::SetExtendedDataView(bool value) {
    FExtendedDataView = value;
    SetColCount(value ? 7 : 5);
    if (value) {
        At(ColHWStartBit, 0).Text = "HWStartBit";
        At(ColBufferStartBit, 0).Text = "BufferStartBit";
    }
    Changed();
}

// The start bits become text when the rows are made, so a new notation needs new rows. With an
// instance set, the value cells then stay empty until the next UpdateValues.
void TVarGrid::SetAsByteDoBit(bool value) {
    FAsByteDoBit = value;
    InitGrid();
}

bool TVarGrid::ProgramOrResource() const {
    return FInstance != nullptr &&
           (FInstance->MemberType == etTypeProgram || FInstance->MemberType == etResource);
}

// Variable i of the instance goes to row i + 1, the mapping UpdateValues relies on. An instance
// without variables leaves just the title row. Dropping the old rows also drops their colours,
// which SetVarValue would keep for a text other than strTRUE and strFALSE.
void TVarGrid::InitGrid() {
    // The rows below the titles are made anew.
    FCells.resize(1);
    if (FInstance != nullptr && FInstance->Count() > 0) {
        SetRowCount(FInstance->Count() + 1);
        if (ProgramOrResource())
            SetTitles("Actual Variable", "Address");
        else
            SetTitles("Formal Variable", "Actual Variable");
        for (std::int32_t i = 0; i < FInstance->Count(); ++i) {
            const TOnlineVariable& v = *FInstance->GetOnlineVariable(i);
            const std::int32_t row = i + 1;
            SetVarName(row, v.Name);
            SetVarAddress(row, GridAddressText(v));
            SetVarDataType(row, v.GetDataTypeAsString());
            SetVarStorageType(row, strStorageType[v.StorageType]);
            if (FExtendedDataView) {
                SetVarHWStartBit(row, v.HWStartBit());
                SetVarBufferStartBit(row, v.BufferStartBit());
            }
        }
    } else if (FInstance == nullptr && Resource != nullptr &&
               Resource->VariableList.Count() > 0) {
        // Its first line is the count line: the titles stand in its row.
        const TStringList& lines = Resource->VariableList;
        // Line i fills row i: a list of 4 lines, the count line among them, gives the title row
        // and 3 variables.
        SetRowCount(lines.Count());
        SetTitles("Actual Variable", "Address");
        for (int i = 1; i < lines.Count(); ++i) {
            const std::vector<std::string> fields = Fields(lines[i], true);
            const auto field = [&](std::size_t n) {
                return n < fields.size() ? fields[n] : std::string();
            };
            const TStorageType storage = str2StorageType(field(0));
            SetVarStorageType(i, fields.empty() ? std::string() : strStorageType[storage]);
            SetVarDataType(i, field(1));
            SetVarName(i, field(2));
            SetVarAddress(i, field(3));
            const std::string rest = RestValue(Str2DataType(field(1)));
            if (!rest.empty()) SetVarValue(i, rest);
        }
    }
    Changed();
}

// ------------------------------------------------------------ cells

void TVarGrid::SetVarName(std::int32_t row, const std::string& text) {
    // ToggleValue1Click and FormalValue look the variable up by the text of this cell, as st_2_op
    // gives it, not by the Name field.
    At(ColName, row).Text = st_2_op(text);
}

void TVarGrid::SetVarAddress(std::int32_t row, const std::string& text) {
    At(ColAddress, row).Text = text;
}

void TVarGrid::SetVarDataType(std::int32_t row, const std::string& text) {
    At(ColDataType, row).Text = text;
}

void TVarGrid::SetVarStorageType(std::int32_t row, const std::string& text) {
    At(ColUsage, row).Text = text;
}

void TVarGrid::SetVarValue(std::int32_t row, const std::string& text) {
    TGridCell& cell = At(ColValue, row);
    cell.Text = text;
    // Another text, such as a number or a "CC" value, leaves the colour as it was.
    if (text == strTRUE) cell.Color = ccGreen;
    else if (text == strFALSE) cell.Color = ccBlue;
}

// The address cell takes its colour from the value cell as it stands now, which is why
// CoupledValue, LiveWithActual and FormalValue write the value before the name.
void TVarGrid::SetAddrName(std::int32_t row, const std::string& text) {
    TGridCell& cell = At(ColAddress, row);
    cell.Text = text;
    const std::string& value = At(ColValue, row).Text;
    if (value == strTRUE) cell.Color = ccGreen;
    else if (value == strFALSE) cell.Color = ccBlue;
}

void TVarGrid::SetVarHWStartBit(std::int32_t row, std::int32_t bit) {
    // With FAsByteDoBit set, bit 19 shows as "2.3", byte 2 and bit 3; otherwise it shows as 19.
    At(ColHWStartBit, row).Text = FAsByteDoBit ? Format("%d.%d", bit / 8, bit % 8) : IntToStr(bit);
}

void TVarGrid::SetVarBufferStartBit(std::int32_t row, std::int32_t bit) {
    At(ColBufferStartBit, row).Text =
        FAsByteDoBit ? Format("%d.%d", bit / 8, bit % 8) : IntToStr(bit);
}

void TVarGrid::ToggleValue1Click() {
    const std::int32_t row = ClickedRow;
    // ClickedRow is -1 after a click beside the rows or a finished toggle, and the grid can have
    // shrunk since the click.
    if (row < 1 || row >= RowCount()) return;
    // Without an instance the row stands for a resource variable, and being a BOOL is enough. In
    // an instance the variable must also have a VarKey of -1 or be of list type ltPVar.
    bool toggleable = FInstance == nullptr;
    if (FInstance != nullptr) {
        const TOnlineVariable* v = FInstance->GetVarByName(At(ColName, row).Text);
        toggleable = v != nullptr && (v->VarKey == -1 || v->ListType == ltPVar);
    }
    if (At(ColDataType, row).Text != "BOOL" || !toggleable) {
        MessageDlg(ToggleNotAllowedText, mtError, mbOKOnly());
        return;
    }
    if (OnToggleValue)
        OnToggleValue(*this, ClickedCol, row, ColAddress, ColValue, ColUsage, FInstance);
    ClickedCol = -1;
    ClickedRow = -1;
}

void TVarGrid::StringGrid1MouseDown(bool rightButton, std::int32_t col, std::int32_t row) {
    if (!rightButton) return;
    ClickedCol = col;
    ClickedRow = row;
}

// ------------------------------------------------------------ values

std::string TVarGrid::KeyOf(const TMsr& variable) const {
    return FInstance->MemberName + "." + variable.Name;
}

bool TVarGrid::KeyValue(TStringList& list, const std::string& key, std::string& actual,
                        std::string& value, int* valueLine) {
    const int line = FIndex.KeyLine(list, key);
    if (line < 0 || line + 1 >= list.Count()) return false;
    SplitAtComma(list[line + 1], actual, value);
    if (valueLine != nullptr) *valueLine = line + 1;
    return true;
}

bool TVarGrid::HasLine(TStringList& list, const std::string& actual, const char* value) {
    const std::string wanted = LowerCase(actual + "," + value);
    for (int i : FIndex.ActualLines(list, actual))
        if (LowerCase(list[i]) == wanted) return true;
    return false;
}

void TVarGrid::UpdateValues(const std::string& executed, TStringList* list) {
    if (FInstance == nullptr) {
        if (list != nullptr) UpdateWithoutInstance(*list);
        Changed();
        return;
    }
    const std::int32_t rows = std::min<std::int32_t>(FInstance->Count(), RowCount() - 1);
    // The order of the rows matters: CoupledValue and Value2AllVars can change the list that the
    // rows below read. Changed follows once at the end, so the display refreshes once per update.
    for (std::int32_t i = 0; i < rows; ++i)
        UpdateRow(i + 1, *FInstance->GetOnlineVariable(i), executed, list);
    Changed();
}

// The storage type picks the source of a row, and MultiDebug, SentValues() and the data type
// decide between the live variable and the list. Input and output rows first get a placeholder as
// address, which stays when no branch below supplies a name or address.
void TVarGrid::UpdateRow(std::int32_t row, TOnlineVariable& v, const std::string& executed,
                         TStringList* list) {
    const bool fb = FInstance->ContainerType == cntFBInstance;
    std::string actual;
    std::string value;
    switch (v.StorageType) {
    case ioNotSpecified:
    case ioExternal:
        return;
    case ioConstant:
        if (v.DataType != dtEnum) SetVarValue(row, v.GetValue());
        return;
    case ioLocalTemp:
        SetVarValue(row, "VAR_TEMP");
        return;
    case ioLocalStatic:
    case ioAddrMem:
        if (!executed.empty() && v.ListType == ltOVar && FInstance->MemberType == etTypePrapFB) {
            SetVarValue(row, TrueFalse(IsIn(executed, NetNumberOf(v))));
        } else if (v.Name.find("Operation ") != std::string::npos) {
            // The three digits after "Operation ".
            const std::size_t at = v.Name.find("Operation ") + 10;
            const std::string digits = v.Name.substr(at, 3);
            const bool three = digits.size() == 3 &&
                               std::all_of(digits.begin(), digits.end(), [](char c) {
                                   return std::isdigit(static_cast<unsigned char>(c)) != 0;
                               });
            if (!three) {
                Error(Format("The operation variable \"%s\" names no operation number.", v.Name));
                return;
            }
            // "Operation 025" gives 25 and shows strTRUE while ActiveOperation is 25.
            const std::int32_t number = StrToInt(digits);
            SetVarValue(row, TrueFalse(number == FInstance->ActiveOperation));
        } else if (!SentValues() && list != nullptr) {
            FormalValue(row, v, *list);
        } else {
            SetVarValue(row, v.GetValue());
        }
        return;
    case ioIn:
    case ioInAndOut:
    case ioAddrIn:
        SetAddrName(row, InStart);
        if (FInstance->MultiDebug && list != nullptr) {
            if (!KeyValue(*list, KeyOf(v), actual, value)) return;
            if (fb) {
                SetAddrName(row, actual);
                // The mark goes for the display, and Value2AllVars puts it back if a line of this
                // actual carries it: "CCTRUE" shows as "True" and is stored as "CCTRUE" again.
                value = WithoutCoupling(value);
                SetVarValue(row, value);
                Value2AllVars(actual, *list, etTypePrapFB, v.StorageType, value);
            } else {
                FormalValue(row, v, *list);
            }
        } else if (v.DataType == dtBOOL && (FInstance->MultiDebug || SentValues())) {
            // Without a list the Resource's own formal/actual list takes its place, so the actual
            // names can still be looked up.
            TStringList* formalActual =
                list != nullptr ? list : Resource != nullptr ? &Resource->FormalActualVarList
                                                             : nullptr;
            if (SentValues()) {
                if (ProgramOrResource()) {
                    SetAddrName(row, GridAddressText(v));
                } else if (formalActual != nullptr &&
                           KeyValue(*formalActual, KeyOf(v), actual, value)) {
                    SetAddrName(row, actual);
                }
                SetVarValue(row, v.GetValue());
            } else {
                CoupledValue(row, v, executed, formalActual);
            }
        } else if (v.DataType == dtBOOL) {
            CoupledValue(row, v, executed, list);
        } else {
            LiveWithActual(row, v, list);
        }
        return;
    case ioOut:
    case ioAddrOut:
        SetAddrName(row, OutStart);
        if (FInstance->MultiDebug && fb) {
            // With an empty executed text, CoupledValue would turn an ioOut row that has a var key
            // into strFALSE, so the live value is shown instead.
            if (executed.empty() || v.DataType != dtBOOL)
                SetVarValue(row, v.GetValue());
            else
                CoupledValue(row, v, executed, list);
        } else if (v.DataType == dtBOOL) {
            CoupledValue(row, v, executed, list);
        } else {
            LiveWithActual(row, v, list);
        }
        return;
    }
}

void TVarGrid::LiveWithActual(std::int32_t row, TOnlineVariable& v, TStringList* list) {
    SetVarValue(row, v.GetValue());
    std::string actual;
    std::string value;
    if (list != nullptr && KeyValue(*list, KeyOf(v), actual, value)) SetAddrName(row, actual);
}

// Takes the value from the list, refreshes the list for an ioOut row, and shows value and name.
// Without a list or an entry the value cell keeps what it had.
void TVarGrid::CoupledValue(std::int32_t row, TOnlineVariable& v, const std::string& executed,
                            TStringList* list) {
    const TStorageType s = v.StorageType;
    // The value the net gives an output.
    const auto outputValue = [&]() -> std::string {
        if (IsIn(executed, NetNumberOf(v))) return strTRUE;
        if (v.VarKey >= 0) return strFALSE;
        return TrueFalse(v.GetBOOL());
    };
    if (list == nullptr) {
        SetAddrName(row, " - - -");
        return;
    }
    std::string actual;
    std::string value;
    int line = -1;
    if (!KeyValue(*list, KeyOf(v), actual, value, &line)) return;
    if (s == ioOut) {
        // With a var key the executed numbers decide: strTRUE when the net number is among them,
        // otherwise strFALSE. Without one the value in the list stands.
        if (v.VarKey >= 0) value = outputValue();
        // This puts the plain value over the row's own line. In MultiDebug, Value2AllVars then
        // finds a mark left on another line of the same actual and sets it on all of them again.
        list->SetStrings(line, actual + "," + value);
    }
    switch (s) {
    case ioIn:
    case ioAddrIn:
    case ioAddrMem:
        SetVarValue(row, value);
        break;
    case ioOut:
    case ioAddrOut:
        SetVarValue(row, SentValues() ? v.GetValue() : value);
        // A value held by a coupling is written as its plain value: the
        // coupling's mark is set again by the write itself.
        if (FInstance->MultiDebug)
            Value2AllVars(actual, *list, FInstance->MemberType, s, WithoutCoupling(value));
        break;
    default:
        return;  // in-and-out rows are left as they are
    }
    SetAddrName(row, ProgramOrResource() ? GridAddressText(v) : actual);
}

// In a program or resource the variable is looked up as a formal key, anywhere else as an actual
// named "member.variable", with strFALSE tried before strTRUE. Where no entry is found the live
// value is shown. Types other than BOOL get just the address here.
void TVarGrid::FormalValue(std::int32_t row, TOnlineVariable& v, TStringList& list) {
    if (v.DataType == dtBOOL) {
        const std::string key = FInstance->MemberName + "." + At(ColName, row).Text;
        if (ProgramOrResource()) {
            std::string actual;
            std::string value;
            if (!KeyValue(list, key, actual, value)) {
                SetVarValue(row, v.GetValue());
            } else if (value == strFALSE || value == strCCFALSE) {
                SetVarValue(row, strFALSE);
            } else if (value == strTRUE || value == strCCTRUE) {
                SetVarValue(row, strTRUE);
            }
        } else if (HasLine(list, key, strFALSE) || HasLine(list, key, strCCFALSE)) {
            SetVarValue(row, strFALSE);
        } else if (HasLine(list, key, strTRUE) || HasLine(list, key, strCCTRUE)) {
            SetVarValue(row, strTRUE);
        } else {
            SetVarValue(row, v.GetValue());
        }
    }
    SetAddrName(row, GridAddressText(v));
}

void TVarGrid::UpdateWithoutInstance(TStringList& list) {
    // The formal/actual lines, "~", the variable list and the resource's
    // name in the last line.
    const int marker = list.IndexOf("~");
    if (marker < 0 || list.Count() < marker + 3) return;
    const std::string resourceName = list[list.Count() - 1];
    const std::string& countLine = list[marker + 1];
    std::int32_t count = 0;
    const std::size_t colon = countLine.find(':');
    if (colon == std::string::npos ||
        !TryStrToInt(Trim(countLine.substr(colon + 1)), count) || count < 0) {
        Error(Format("The variable list of the online data has no count: \"%s\".", countLine));
        return;
    }
    // The formal/actual part's lines in lower case, for the look-ups.
    std::unordered_map<std::string, bool> lines;
    for (int i = 0; i < marker; ++i) lines.emplace(LowerCase(list[i]), true);
    const auto has = [&](const std::string& key, const char* value) {
        return lines.count(LowerCase(key + "," + value)) > 0;
    };
    for (std::int32_t i = 1; i <= count; ++i) {
        const int at = marker + 1 + i;
        // Stops before the name line and at the end of the grid, should the count promise more
        // variables than there are.
        if (at >= list.Count() - 1 || i >= RowCount()) break;
        // The quotes stay on here, since the name enters the key just as the line has it; the
        // address loses them when it is shown.
        const std::vector<std::string> fields = Fields(list[at], false);
        if (fields.size() < 4) {
            Error(Format("The variable line %d of the online data has fewer than four fields: "
                         "\"%s\".",
                         i, list[at]));
            continue;
        }
        const std::string key = resourceName + "." + fields[2];
        const TDataType type = Str2DataType(fields[1]);
        if (type == dtBOOL) {
            if (has(key, strFALSE) || has(key, strCCFALSE))
                SetVarValue(i, strFALSE);
            else if (has(key, strTRUE) || has(key, strCCTRUE))
                SetVarValue(i, strTRUE);
        } else if (!RestValue(type).empty()) {
            SetVarValue(i, RestValue(type));
        }
        SetAddrName(i, Unquoted(fields[3]));
    }
}

// Cuts at the first comma, so further commas stay in after; without a comma, after is empty.
void SplitAtComma(const std::string& line, std::string& before, std::string& after) {
    const std::size_t comma = line.find(',');
    before = line.substr(0, comma);
    after = comma == std::string::npos ? std::string() : line.substr(comma + 1);
}

// Starts after the count line and compares the name exactly, without its quotes. When false is
// returned, storage is left as it was.
bool ResourceVariableStorage(const TStringList& variableList, const std::string& name,
                             TStorageType& storage) {
    for (int i = 1; i < variableList.Count(); ++i) {
        const std::vector<std::string> fields = Fields(variableList[i], true);
        if (fields.size() < 3 || fields[2] != name) continue;
        storage = str2StorageType(fields[0]);
        return true;
    }
    return false;
}

// Writes the value to each list line of the actual and returns the text written. A coupled value
// is "CC" plus the value in capitals, so "True" becomes "CCTRUE". A mark found on one line is
// carried to all; a new one is set for an ioOut value when 3 to 30000 lines share the actual, or
// when two do and the check on their owners below allows it.
std::string TVarGrid::Value2AllVars(const std::string& actual, TStringList& list,
                                    TMemberType memberType, TStorageType storageType,
                                    const std::string& value) {
    // The mark is added further down, so a marked value could come out as "CCCCTRUE"; UpdateRow
    // and CoupledValue strip it with WithoutCoupling before the call.
    if (value.find("CC") != std::string::npos)
        MessageDlg("Interner Fehler: Hier ist \"CC\" im Value, das darf nicht sein!", mtError,
                   mbOKOnly());
    std::vector<int> named;
    int coupled = -1;
    for (int i : FIndex.ActualLines(list, actual)) {
        std::string before;
        std::string after;
        SplitAtComma(list[i], before, after);
        // ActualLines ignores case, but here the name must match exactly.
        if (before != actual) continue;
        named.push_back(i);
        const std::string mark = after.substr(0, 8);
        if (mark == strCCTRUE || mark == strCCFALSE) coupled = i;
    }
    std::string written = value;
    if (coupled < 0 && storageType == ioOut) {
        bool couple = named.size() >= 3 && named.size() <= 30000;
        if (named.size() == 2 && Resource != nullptr) {
            for (int i : named) {
                const std::string& formal = list[i - 1];
                const std::string owner = formal.substr(0, formal.find('.'));
                for (std::int32_t k = 0; k < Resource->Instances.Count(); ++k) {
                    const TInstance& other = *Resource->Instances.GetInstances(k);
                    if (other.MemberName != owner) continue;
                    if ((other.MemberType == etTypePrapFB || other.MemberType == etFunction) &&
                        other.MemberType == memberType &&
                        (FInstance == nullptr || !StartsWith(formal, FInstance->MemberName)))
                        couple = true;
                    break;
                }
            }
        }
        if (couple) written = "CC" + UpperCase(value);
    } else if (coupled >= 0) {
        written = "CC" + UpperCase(value);
    }
    // Just the part after the comma changes, which keeps FIndex valid for these lines.
    for (int i : named) list.SetStrings(i, actual + "," + written);
    return written;
}

}  // namespace zelk
