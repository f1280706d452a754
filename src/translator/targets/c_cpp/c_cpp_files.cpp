// The files of C and C++ in save to file: a source and a header per type
// member and for the resource, named by the member's name cut to 32
// characters, as the core writes them (TLanguageFiles). The resource's code
// always shows itself live.

#include "translator/language_files.h"
#include "translator/targets/c_cpp/c_cpp_program_entry.h"

#include <memory>

namespace zelk {

namespace {

class TCCppFiles : public TLanguageFiles {
public:
    using TLanguageFiles::TLanguageFiles;

    std::optional<bool> EnableOnline(const TCustomIniFile&) const override { return true; }
};

}  // namespace

std::unique_ptr<TLanguageFiles> TProgramEntry_Custom_C_Cpp::CreateLanguageFiles(
    TRepositoryFileWriter& writer) const {
    return std::make_unique<TCCppFiles>(*this, writer);
}

}  // namespace zelk
