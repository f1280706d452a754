#pragma once
// What the windowed programs read of their own program file.

#include <string>

namespace zelk {

// The date and time of the running program file's last change, as the
// locale's date-and-time text (short form); empty when the file cannot be
// read.
std::string ProgramFileDateText();

}  // namespace zelk
