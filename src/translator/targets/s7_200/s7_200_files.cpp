// The files of S7-200 in save to file: the resource's source (".awl"),
// named after the root member, and its symbol file (".txt") only for the
// processors that import one (TProgramEntry_S7_200::HasDeclarationFile).

#include "translator/language_files.h"
#include "translator/targets/s7_200/s7_200_program_entry.h"

#include <memory>

namespace zelk {

namespace {

class TS7_200Files : public TLanguageFiles {
public:
    using TLanguageFiles::TLanguageFiles;

protected:
    TMemberFiles FilesOf(const TSourceEntry& member) const override {
        TMemberFiles files = TLanguageFiles::FilesOf(member);
        if (!TProgramEntry_S7_200::HasDeclarationFile()) files.Declaration.clear();
        return files;
    }
};

}  // namespace

std::unique_ptr<TLanguageFiles> TProgramEntry_S7_200::CreateLanguageFiles(
    TRepositoryFileWriter& writer) const {
    return std::make_unique<TS7_200Files>(*this, writer);
}

}  // namespace zelk
