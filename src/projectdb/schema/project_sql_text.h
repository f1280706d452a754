#pragma once
// Inside the schema creation only: display texts written into SQL text.

#include <string>

namespace zelk::schemadetail {

// The text with every "#token#" replaced by the quoted display text it names
// (for example "#lt_var#" by 'Variable'); the texts come from the shared
// enumerations, so the stored values and the procedure bodies always agree.
std::string WithLiterals(std::string sql);

}  // namespace zelk::schemadetail
