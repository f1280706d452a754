#include "projectdb/stores/row_reader.h"

#include "shared/format.h"

namespace zelk {

int TRowReader::Column(const char* name) const {
    const int column = FQuery.FieldIndex(name);
    if (column < 0)
        throw EDatabaseError(Format("The query has no column %s", name));
    return column;
}

const std::string& TRowReader::Text(int row, int column) const {
    static const std::string empty;
    const std::optional<std::string>& value = Cell(row, column);
    return value ? *value : empty;
}

std::int32_t TRowReader::Int(int row, int column, std::int32_t def) const {
    return OptionalInt(row, column).value_or(def);
}

std::optional<std::int32_t> TRowReader::OptionalInt(int row, int column) const {
    const std::optional<std::string>& value = Cell(row, column);
    std::int32_t result = 0;
    if (value && TryStrToInt(Trim(*value), result))
        return result;
    return std::nullopt;
}

}  // namespace zelk
