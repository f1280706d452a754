/*
 * Forwards column and cell lookups to the referenced query, which must outlive the reader; Int
 * folds missing numbers into def, while OptionalInt keeps them distinguishable.
 */
#include "projectdb/stores/row_reader.h"

namespace zelk {

int TRowReader::Column(const char* name) const { return FQuery.Column(name); }

const std::string& TRowReader::Text(int row, int column) const {
    return FQuery.Text(row, column);
}

std::int32_t TRowReader::Int(int row, int column, std::int32_t def) const {
    return FQuery.OptionalInt(row, column).value_or(def);
}

std::optional<std::int32_t> TRowReader::OptionalInt(int row, int column) const {
    return FQuery.OptionalInt(row, column);
}

}  // namespace zelk
