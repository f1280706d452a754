#pragma once
// Reads the rows of a work query into the stores' typed rows: each column
// is found once by its name, every cell then by its place, so that column
// names stay inside the stores that wrote the statement.

#include "projectdb/work_query.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

class TRowReader {
public:
    explicit TRowReader(const TWorkQuery& query) : FQuery(query) {}

    int Count() const { return FQuery.RecordCount(); }
    // The place of the column; EDatabaseError when the query has none.
    int Column(const char* name) const;
    // The text of the cell, empty for NULL.
    const std::string& Text(int row, int column) const;
    bool IsNull(int row, int column) const { return FQuery.IsNull(row, column); }
    // The cell as a 32-bit integer; def for NULL or a text that is none.
    std::int32_t Int(int row, int column, std::int32_t def = -1) const;
    // The same with std::nullopt for NULL or a text that is none.
    std::optional<std::int32_t> OptionalInt(int row, int column) const;

    // Every row as the typed row make(row) gives, in the query's order.
    template <class Make>
    auto Rows(Make make) const {
        std::vector<decltype(make(0))> rows;
        rows.reserve(static_cast<std::size_t>(Count()));
        for (int row = 0; row < Count(); ++row) rows.push_back(make(row));
        return rows;
    }

private:
    const TWorkQuery& FQuery;
};

}  // namespace zelk
