// Reading a project as the compiler's database side does: the project tree,
// then the four texts of every member (net interface script, declaration,
// implementation, language definitions). Must stay linear in the number of
// members.

#include "projectdb/db_zelk_data.h"
#include "projectdb/records/project_tree_record.h"
#include "projectdb/firebird/fb_connection.h"

#include "bench_project.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zelk {
namespace {

namespace fs = std::filesystem;

using bench::CreateProject;
using bench::NewResource;
using bench::OpenProject;
using bench::OwnerParams;
using bench::TBenchFolder;

// A text of the given number of lines, Latin-1 bytes included.
TStringList Text(const std::string& head, int lines) {
    TStringList text;
    for (int i = 0; i < lines; ++i)
        text.Add(head + " line " + std::to_string(i) + " := \xE4\xF6\xFC;");
    return text;
}

// A project with one resource and the members, each with its four texts.
void CreateMembers(const std::string& path, int members) {
    CreateProject(path);
    TFbDatabase db(OwnerParams());
    db.Attach(path);
    TFbTransaction tr(db);
    const std::int64_t resource = NewResource(tr);
    TFbStatement insert(tr, "EXECUTE PROCEDURE INSMEMBER(?, '', 'Prap FB (Type)', ?, 0, ?, 0, ?)");
    TFbStatement texts(tr, "UPDATE MEMBER SET STRUCTURE = ?, DECLARATION = ?, "
                           "IMPLEMENTATION = ?, LANGUAGEDEFINITIONS = ? WHERE SERIALNO = ?");
    const std::string script = Text("[Field]", 200).Text();
    const std::string declaration = Text("VAR", 50).Text();
    const std::string implementation = Text("CODE", 300).Text();
    const std::string language = Text("Key", 10).Text();
    std::int64_t parent = 0;
    for (int i = 0; i < members; ++i) {
        // Ten roots with their members below them.
        const std::int64_t key = std::stoll(
            insert.Execute({"Member" + std::to_string(i), resource, std::int64_t{i},
                            i % (members / 10) == 0 ? std::int64_t{0} : parent})
                .at(0));
        if (i % (members / 10) == 0)
            parent = key;
        texts.Execute({script, declaration, implementation, language, key});
    }
    tr.Commit();
}

void BM_ReadProjectTreeAndMemberTexts(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    TBenchFolder folder;
    const std::string path = folder.File("project.fdb");
    CreateMembers(path, members);
    TDBZelkData data;
    OpenProject(data, path);
    std::size_t bytes = 0;
    for (auto _ : state) {
        TProjectDataSet& tree = data.Q_ProjectTree();
        tree.Close();
        tree.Open();
        for (tree.First(); !tree.Eof(); tree.Next()) {
            const std::int32_t key = ReadProjectTreeRow(tree).MemberKey;
            TStringList script, declaration, implementation, language;
            data.MemberTexts().GetStructurefile(key, script);
            data.MemberTexts().GetDeclarationfile(key, declaration);
            data.MemberTexts().GetImplementationfile(key, implementation);
            data.MemberTexts().GetLanguagefile(key, language);
            bytes += script.Count() + declaration.Count() + implementation.Count() +
                     language.Count();
        }
        if (tree.RecordCount() != members)
            throw std::runtime_error("the tree does not hold every member");
    }
    benchmark::DoNotOptimize(bytes);
    state.SetComplexityN(members);
    state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(BM_ReadProjectTreeAndMemberTexts)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace zelk
