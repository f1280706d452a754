// The files of STEP 7 in save to file: the resource's source (".awl") and
// symbol table (".sdf"), named after the root member, as the core writes
// them (TLanguageFiles). The resource's code shows itself live where its
// processor offers a link for the online presentation stream.

#include "translator/language_files.h"
#include "translator/resource_s7.h"
#include "translator/targets/step7/step7_program_entry.h"

#include <memory>

namespace zelk {

namespace {

class TStep7Files : public TLanguageFiles {
public:
    using TLanguageFiles::TLanguageFiles;

    std::optional<bool> EnableOnline(const TCustomIniFile& definitions) const override {
        return DecideSoftwareConfig(definitions) > 0;
    }
};

}  // namespace

std::unique_ptr<TLanguageFiles> TProgramEntry_Step7::CreateLanguageFiles(
    TRepositoryFileWriter& writer) const {
    return std::make_unique<TStep7Files>(*this, writer);
}

}  // namespace zelk
