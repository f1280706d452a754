#pragma once
// Whether a file is a shared object that the system loader of this machine
// can map: its ELF header names a shared object of this machine's class,
// byte order and processor, and its program headers, every segment they
// describe and its section headers lie within the file. A file cut short would otherwise be mapped
// and end the process when the loader touches the missing pages.

#include <string>

namespace zelk {

// True when the file at path can be loaded; else false with the reason.
bool LoadableSharedObject(const std::string& path, std::string& why);

}  // namespace zelk
