// The Function Block Report of a PRAP type with 2,000 variables (1,000
// operation variables, 500 process variables and 500 others, every fourth
// with a formula of two operands) and a net of 200 operations: the report's
// data (every query with its master-detail queries per row and the operation
// filter over the net's operations), and the same laid out and written as a
// PDF file. The project is made once; only the report is measured.

#include "projectdb/db_zelk_data.h"
#include "projectdb/qt/report_pages.h"
#include "projectdb/qt/report_template.h"
#include "projectdb/report_module.h"

#include "../netmodel/prap_script.h"
#include "bench_project.h"
#include "offscreen_application.h"

#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace zelk {
namespace {

using bench::CreateProject;
using bench::OpenProject;
using bench::TBenchFolder;

constexpr int Operations = 200;
constexpr int OperationVariables = 1000;
constexpr int ProcessVariables = 500;
constexpr int OtherVariables = 500;

// The report engine's own steps without its preview window: the template
// filled, and with a file name laid out and written as PDF.
class TBenchReport final : public TReportEngine {
public:
    void LoadFromFile(const std::string& name) override {
        QFile file(QStringLiteral(":/reports/") + QString::fromStdString(name) +
                   QStringLiteral(".xml"));
        if (!file.open(QIODevice::ReadOnly))
            throw EReportError("no template " + name);
        FTemplate = ParseReportTemplate(file.readAll(), QString::fromStdString(name));
    }
    void ShowReport() override {
        Content = FillReport(FTemplate, *this);
        if (!PdfFile.empty())
            ExportReportPdf(Content, PdfFile);
    }
    std::string PdfFile;
    TReportContent Content;

private:
    TReportTemplate FTemplate;
};

// Fonts for the PDF need an application object.
void StartApplication() { bench::StartOffscreenApplication("projectdb_bench_report"); }

// The project with the member; its key.
std::int32_t CreateMember(TDBZelkData& data) {
    const std::int32_t member = data.Members().InsertInMember("Filler", "", etTypePrapFB, 0, 0, 0, 0,
                                                    "Res", ptEntry, 0, spr_none_Language, "",
                                                    ptEntry, 0, "Conf");
    if (member < 0 || !data.MemberTexts().SetStructurefile(member, bench::MakeScript(Operations, 20, true)))
        throw std::runtime_error("the member was not made");
    data.SetLockMode(lmUser);
    std::int32_t last = -1;
    const auto add = [&](const std::string& name, TListType kind, std::int32_t index,
                         std::int32_t formula) {
        last = data.Variables().InsertInVariables(name, "comment of " + name, "", "", "", dtBOOL,
                                                  false, ioOut, member, false, index, kind,
                                                  fcNotSpecified, formula, -1);
        if (last < 0)
            throw std::runtime_error("a variable was not made");
    };
    for (int i = 0; i < ProcessVariables; ++i)
        add("P" + std::to_string(i), ltPVar, i + 1, -1);
    for (int i = 0; i < OperationVariables + OtherVariables; ++i) {
        const bool operation = i < OperationVariables;
        std::int32_t formula = -1;
        if (i % 4 == 0 && last > 0)
            formula = data.Formulas().InsertFormula({last, last - 1}, "X := A AND B;");
        add((operation ? "O" : "V") + std::to_string(i), operation ? ltOVar : ltVar,
            operation ? i + 1 : -1, formula);
    }
    data.SetLockMode(lmUnlocked);
    return member;
}

void FunctionBlockReport(benchmark::State& state, bool pdf) {
    StartApplication();
    TBenchFolder folder;
    const std::string path = folder.File("project.fdb");
    CreateProject(path);
    TDBZelkData data;
    OpenProject(data, path);
    auto engine = std::make_unique<TBenchReport>();
    TBenchReport& report = *engine;
    if (pdf)
        report.PdfFile = folder.File("report.pdf");
    TReportModule module(std::move(engine));
    module.SetDataModule(&data);
    module.MemberKey = CreateMember(data);
    module.ProjectName = "bench";
    for (auto _ : state)
        module.ShowReport(etTypePrapFB);
    std::size_t rows = 0;
    for (const TReportBlock& block : report.Content.Blocks)
        rows += block.Rows.size();
    if (rows != ProcessVariables + OperationVariables + OtherVariables)
        throw std::runtime_error("the report misses rows");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows));
}

void BM_FunctionBlockReportData(benchmark::State& state) { FunctionBlockReport(state, false); }
BENCHMARK(BM_FunctionBlockReportData)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FunctionBlockReportPdf(benchmark::State& state) { FunctionBlockReport(state, true); }
BENCHMARK(BM_FunctionBlockReportPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zelk
