// The live display fed by a controller: 1,000 datagrams a second for ten
// seconds over UDP on loopback into the real online window (offscreen),
// with a function block of a PRAP net of 20 operations and 10 conditions
// shown in its net panel and its variable window open, logging on.
//
// BM_LiveDisplay/1 runs with the live display on, BM_LiveDisplay/0 with it
// off (every datagram read and logged, nothing drawn). Counters: the
// datagrams sent, read by the link and logged, those that did not arrive
// ("dropped"), the records the window drew, and the share of a core the
// window's thread used ("main_thread_cores"); the difference of the two
// runs' shares is what drawing costs.

#include "offscreen_application.h"
#include "online/prap_graph.h"
#include "online/qt/online_view_form.h"
#include "runtimelink/cpp_datagrams.h"
#include "runtimelink/online_fixture.h"
#include "runtimelink/qt/plc_link.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "translator/memory_compiler.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTreeWidget>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zelk;
using namespace zelk::fixtures;

constexpr int Operations = 20;
constexpr int Conditions = 10;
constexpr int PerSecond = 1000;
constexpr int Seconds = 10;

// The C++ resource of the tests with the block "Ring": its conditions,
// the status variables of its operations (shown as "Operation NNN") and
// a counter.
TOnlSpec RingSpec() {
    TOnlSpec spec = CppSpec();
    TStringList text;
    text.Add(Format("variables count: %d", Conditions + Operations + 1));
    for (int c = 1; c <= Conditions; ++c)
        text.Add(TStringList{strStorageType[ioIn], "BOOL", "p" + std::to_string(c), "", "", "", "",
                             IntToStr(c), strListType[ltPVar], IntToStr(c)}
                     .CommaText());
    for (int op = 1; op <= Operations; ++op)
        text.Add(Var(ioLocalStatic, "BOOL", Format("st_Efz_%.3d_%.3d", op, op), 100 + op));
    text.Add(Var(ioLocalStatic, "DINT", "count", 200));
    TTypeSpec block;
    block.Key = 300;
    block.Name = "Ring";
    block.Variables = text.Text();
    block.Instances = {{"R1", 100}};
    block.Script = RingScript(Operations, Conditions);
    block.Graph = PrapGraph(*block.Script);
    spec.Blocks.push_back(block);
    return spec;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_LiveDisplay(benchmark::State& state) {
    const bool online = state.range(0) != 0;
    bench::StartOffscreenApplication<QApplication>("online_bench_live_display");
    TScriptedUserInteraction ui;
    TOnlFixture fx;
    Globals().AddressPlaceHolder = false;
    const std::string file = fx.Write(RingSpec());

    for (auto _ : state) {
        TOnlineViewForm form(TOnlineLinks{PlcLinkFactory(), {}, {}});
        form.resize(1200, 800);
        form.show();
        form.OpenDialog1 = [file] { return std::optional<std::string>(file); };
        form.actOpenFileExecute();
        TCppResource& resource = dynamic_cast<TCppResource&>(*form.View().OnlineResource());
        QTreeWidgetItem* item =
            form.TreeView1->findItems("R1", Qt::MatchExactly | Qt::MatchRecursive).value(0);
        form.TreeView1->setCurrentItem(item);
        emit form.TreeView1->itemDoubleClicked(item, 0);
        form.View().DisplayVariables1Click();
        QCoreApplication::processEvents();
        const int port = [] {
            const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof a;
            ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
            ::close(s);
            return static_cast<int>(ntohs(a.sin_port));
        }();
        if (!resource.Connect(std::to_string(port), "127.0.0.1")) {
            state.SkipWithError("the window cannot listen");
            return;
        }
        resource.SetLogging(true);
        if (online) form.btnVisuOnline->trigger();
        int refreshes = 0;
        form.View().OnRefresh = [&refreshes] { ++refreshes; };

        // The block's data: every datagram one more count, the operation
        // and its conditions moving on every 50 datagrams.
        const std::int32_t windows = static_cast<std::int32_t>(resource.ExpectedWindowBytes());
        const std::int32_t blocks = static_cast<std::int32_t>(resource.ExpectedBlockBytes());
        TInstance& ring = *resource.Instances.GetInstances(resource.Instances.Count() - 1);
        const auto bitOf = [&ring](const std::string& name) {
            return ring.GetVarByName(name)->HWStartBit();
        };
        std::vector<std::int32_t> conditionBits, operationBits;
        for (int c = 1; c <= Conditions; ++c) conditionBits.push_back(bitOf("p" + std::to_string(c)));
        for (int op = 1; op <= Operations; ++op)
            operationBits.push_back(bitOf(Format("Operation %.3d", op)));
        const std::int32_t countBit = bitOf("count");
        const auto datagram = [&](int k) {
            std::vector<std::uint8_t> d(16 + static_cast<std::size_t>(windows + blocks), 0);
            const auto word = [&d](int at, std::uint32_t v) {
                for (int i = 0; i < 4; ++i) d[static_cast<std::size_t>(at + i)] = v >> (8 * i) & 0xFF;
            };
            word(8, static_cast<std::uint32_t>(windows));
            word(12, static_cast<std::uint32_t>(blocks));
            const int base = 16 + windows;
            const auto set = [&](std::int32_t bit) {
                d[static_cast<std::size_t>(base + bit / 8)] |= static_cast<std::uint8_t>(1 << bit % 8);
            };
            const int op = k / 50 % Operations;
            set(operationBits[static_cast<std::size_t>(op)]);
            if (k % 50 == 49) set(conditionBits[static_cast<std::size_t>(op % Conditions)]);
            word(base + countBit / 8, static_cast<std::uint32_t>(k));
            return d;
        };

        std::atomic<bool> done{false};
        const int total = PerSecond * Seconds;
        const double cpuBefore = ThreadSeconds();
        const auto start = std::chrono::steady_clock::now();
        std::thread sender([&] {
            const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            to.sin_port = htons(static_cast<std::uint16_t>(port));
            for (int k = 0; k < total; ++k) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * k /
                                                                                PerSecond));
                const std::vector<std::uint8_t> d = datagram(k);
                ::sendto(s, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            }
            ::close(s);
            done = true;
        });
        // The window's event loop, as the program runs it, until every
        // datagram is in (or five seconds after the last was sent).
        const auto deadline = start + std::chrono::seconds(Seconds + 5);
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if ((done && resource.PlcLink->ReadDatagrams >= total) ||
                std::chrono::steady_clock::now() > deadline)
                loop.quit();
        });
        check.start(20);
        loop.exec();
        check.stop();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                                .count();
        const double cpu = ThreadSeconds() - cpuBefore;
        sender.join();

        const auto read = static_cast<double>(resource.PlcLink->ReadDatagrams);
        state.counters["sent"] = total;
        state.counters["read"] = read;
        state.counters["logged"] = resource.GetDataCount();
        state.counters["dropped"] = total - read + static_cast<double>(resource.PlcLink->DroppedDatagrams);
        state.counters["refused"] = static_cast<double>(resource.RefusedDatagrams);
        state.counters["records_drawn"] = refreshes;
        state.counters["main_thread_cores"] = cpu / wall;
        state.SetIterationTime(wall);
    }
}
BENCHMARK(BM_LiveDisplay)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
