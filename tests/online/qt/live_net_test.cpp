// The live display follows a running program. The end-to-end resource of
// the C and C++ targets (program P1 with the instances F1 and F2 of the
// PRAP block Press) is built, compiled and run as a process whose script
// walks F1 through the operations 1 -> 2 -> 3 -> 1; the test takes its
// datagrams and hands them on over UDP on loopback to the real online
// window (offscreen), each step's records at once when the step before is
// drawn, and every record the window draws must mark the operation F1 is
// in and the conditions as F1's values have them. The recorded cycles,
// stepped through afterwards, show each record's values and marks, and the
// offline check moves on from there when a condition is toggled. The same
// marks for STEP 7 and Structured Text, with datagrams laid out by their
// generated stream code.

#include "net_windows_fixture.h"

#include "neteditor/elements/net_nodes.h"
#include "online/qt/floating_windows.h"
#include "runtimelink/qt/listening_resource.h"
#include "runtimelink/qt/writer_streams.h"
#include "shared/controller/inter_field.h"
#include "translator/targets/c_cpp/c_resource_fixture.h"

#include <QMenu>
#include <QNetworkDatagram>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTreeWidget>
#include <QUdpSocket>
#include <QVariant>

#include <map>
#include <set>
#include <vector>

namespace zelk {
namespace {

using namespace fixtures;

// What the window showed when it had drawn a record of the shown instance.
struct TLiveDrawn {
    std::int32_t Operation = 0;  // what the instance's values say it is in
    std::int32_t Drawn = 0;      // what the window marked as active
    std::set<std::int32_t> Marked;
    bool ConditionsAgree = true;
    std::string Disagreement;
};

// The window's own marking, watched: whenever a record is drawn, what the
// net shows is noted against the shown instance's values.
class TLiveMarkingProbe final : public IOnlineNetMarking {
public:
    TLiveMarkingProbe(IOnlineNetMarking& inner, std::function<void()> drawn)
        : FInner(inner), FDrawn(std::move(drawn)) {}
    void StopDrawingOnPanel() override { FInner.StopDrawingOnPanel(); }
    void StartDrawingOnPanel() override {
        FInner.StartDrawingOnPanel();
        FDrawn();
    }
    void OnlineOperation(std::int32_t operation, std::int32_t& activeOp, bool active,
                         bool follow) override {
        FInner.OnlineOperation(operation, activeOp, active, follow);
    }
    void DoChangePlaceItem(std::int32_t conditionId, bool value) override {
        FInner.DoChangePlaceItem(conditionId, value);
    }
    bool HasNet() const override { return FInner.HasNet(); }
    bool HasOperation(std::int32_t operation) const override {
        return FInner.HasOperation(operation);
    }

private:
    IOnlineNetMarking& FInner;
    std::function<void()> FDrawn;
};

// The operations in order with repeats taken out.
std::vector<std::int32_t> LiveSteps(const std::vector<TLiveDrawn>& drawn) {
    std::vector<std::int32_t> steps;
    for (const TLiveDrawn& d : drawn)
        if (steps.empty() || steps.back() != d.Operation) steps.push_back(d.Operation);
    return steps;
}

class LiveNetTest : public NetWindowsFixture {
protected:
    void TearDown() override {
        if (Form && Original != nullptr) Form->View().NetMarking = Original;
        Probe.reset();
        NetWindowsFixture::TearDown();
        Globals().Reset();
    }

    void DoubleClick(const char* name) {
        const QList<QTreeWidgetItem*> found = Form->TreeView1->findItems(
            QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << name;
        Form->TreeView1->setCurrentItem(found[0]);
        emit Form->TreeView1->itemDoubleClicked(found[0], 0);
    }
    // From now on every record drawn of the instance is noted; operationOf
    // tells from its values which operation it is in.
    void Watch(const std::string& name, std::function<std::int32_t(TInstance&)> operationOf) {
        Original = Form->View().NetMarking;
        Probe = std::make_unique<TLiveMarkingProbe>(*Original, [this, name, operationOf] {
            TInstance& instance = Instance(name);
            TLiveDrawn d;
            d.Operation = operationOf(instance);
            d.Drawn = Form->View().DrawnOperation;
            const TNetDrawing& drawing = Form->NetPanel1->Panel().Drawing();
            for (int i = 0; i < drawing.Transitions.Count(); ++i) {
                const TNetTransition& t = *drawing.Transitions.GetItem(i);
                if (t.GetStatusFlag(flSignaled)) d.Marked.insert(t.GetObjNr() - OperationNumberBase);
            }
            // Every place of a condition (its copies too) shows its value.
            for (int i = 0; i < drawing.Places.Count(); ++i) {
                const TNetPlace& place = *drawing.Places.GetItem(i);
                if (place.GetAncestor() == nullptr) continue;
                const std::int32_t id = place.GetAncestor()->ID();
                const TOnlineVariable* v = ProcessVariable(instance, id);
                if (v == nullptr || v->GetBOOL() != place.GetStatusFlag(flSignaled)) {
                    d.ConditionsAgree = false;
                    d.Disagreement = Format("condition %d", static_cast<int>(id));
                }
            }
            Drawn.push_back(d);
        });
        Form->View().NetMarking = Probe.get();
    }
    static const TOnlineVariable* ProcessVariable(const TInstance& instance, std::int32_t number) {
        for (std::int32_t i = 0; i < instance.Count(); ++i) {
            const TOnlineVariable* v = instance.GetOnlineVariable(i);
            if (v->ListType == ltPVar && v->Number == number) return v;
        }
        return nullptr;
    }
    // Waits until the window has drawn what it read.
    void DrawnAll() {
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return !Form->View().LiveRefreshPending(); }, WaitMs));
    }
    // Every record drawn marks the operation the values name, that one
    // only, and the conditions as the values have them.
    void ExpectEveryRecordDrawnAsSent() {
        for (std::size_t i = 0; i < Drawn.size(); ++i) {
            SCOPED_TRACE("record drawn " + std::to_string(i));
            const TLiveDrawn& d = Drawn[i];
            EXPECT_EQ(d.Drawn, d.Operation);
            EXPECT_EQ(d.Marked, std::set<std::int32_t>{d.Operation});
            EXPECT_TRUE(d.ConditionsAgree) << d.Disagreement;
        }
    }
    const TGridCell& VarCell(const std::string& caption, const std::string& name,
                             std::int32_t col = TVarGrid::ColValue) {
        static const TGridCell none{};
        for (int i = 0; i < Form->FloatingVarGridCount(); ++i) {
            TVarGrid& grid = Form->GetFloatingVarGrids(i)->Grid();
            if (Form->GetFloatingVarGrids(i)->windowTitle().toStdString() != caption) continue;
            for (std::int32_t row = 1; row < grid.RowCount(); ++row)
                if (grid.Cell(TVarGrid::ColName, row).Text == name) return grid.Cell(col, row);
        }
        ADD_FAILURE() << "no row " << name << " in " << caption;
        return none;
    }

    IOnlineNetMarking* Original = nullptr;
    std::unique_ptr<TLiveMarkingProbe> Probe;
    std::vector<TLiveDrawn> Drawn;
};

// --- C and C++: the compiled resource as a process -------------------------------------

// F1's steps: operation 1 from the first cycle, 2 once p1 (I0.0) held for
// a cycle, 3 once p2 (I0.1) did, 1 again once p3 (I0.2) did; each step
// held for kLiveHold cycles of kLiveCycleMs milliseconds.
constexpr int kLiveHold = 15;
constexpr int kLiveCycles = 4 * kLiveHold;
constexpr int kLiveCycleMs = 20;

const TResourceInputs& LiveInputs() {
    static const TResourceInputs inputs = {
        {kLiveHold, {{"I0.0", 1}}},         {kLiveHold + 1, {{"I0.0", 0}}},
        {2 * kLiveHold, {{"I0.1", 1}}},     {2 * kLiveHold + 1, {{"I0.1", 0}}},
        {3 * kLiveHold, {{"I0.2", 1}}},     {3 * kLiveHold + 1, {{"I0.2", 0}}},
    };
    return inputs;
}

// F1's operation and inputs in each cycle, by the model of the net.
struct TLiveCycle {
    int Operation;
    bool P1, P2, P3, P8;
};
std::vector<TLiveCycle> LiveModel() {
    std::vector<TLiveCycle> cycles;
    std::map<std::string, int> image;
    TPressModel f1;
    for (int c = 0; c < kLiveCycles; ++c) {
        if (const auto at = LiveInputs().find(c); at != LiveInputs().end())
            for (const auto& [address, value] : at->second) image[address] = value;
        f1.Cycle(c * 10, image["I0.0"], image["I0.1"], image["I0.2"], image["I0.3"]);
        cycles.push_back({f1.Op, image["I0.0"] != 0, image["I0.1"] != 0, image["I0.2"] != 0,
                          image["I0.3"] != 0});
    }
    return cycles;
}

// The operation F1's outputs show: Out1n is set in operation n.
std::int32_t OutputsOperation(TInstance& f1) {
    std::int32_t operation = 0;
    for (std::int32_t n = 1; n <= 3; ++n)
        if (f1.GetVarByName("Out1" + std::to_string(n - 1))->GetBOOL()) operation = n;
    return operation;
}

class LiveProgramTest : public LiveNetTest, public ::testing::WithParamInterface<TLanguage> {};

TEST_P(LiveProgramTest, TheNetFollowsTheRunningProgramAndItsRecordedCycles) {
    const TLanguage language = GetParam();
    Globals().Reset();
    const int port = FreePort();
    TCResourceBuild build(language);
    build.Compiler.Member(TCResourceBuild::kPress).Graphic = PrapGraph(PressScript());
    {
        TScriptedUserInteraction buildUI;
        ASSERT_TRUE(build.Translate(true)) << buildUI.LastText();
    }
    // The live display listens where the resource's options say.
    build.Compiler.Member(TCResourceBuild::kRes).LanguageDefinitions =
        "[" + LanguageShortCut(language) + "]\r\nPortLabel=" + std::to_string(port) +
        "\r\nIP=127.0.0.1\r\n";
    build.SaveWithOnlineData();
    const std::string program = build.Folder.File("Res");
    std::vector<std::string> sources = build.Sources;
    if (language == Lng_Cpp) sources.push_back(CppHarness(build.Folder, kLiveCycles));
    const TRunResult link =
        language == Lng_C ? LinkC(sources, program) : LinkCpp(sources, program);
    ASSERT_EQ(link.Status, 0) << link.Output;
    RunScript(LiveInputs(), kLiveCycles, 10).SaveToFile(build.Folder.File("script"));
    Globals().Reset();

    // Opened, connected, logging and online; F1 debugged in the main panel.
    OpenFile(build.Folder.File("Res.onl"));
    Form->btnConnectToHardware->trigger();
    ASSERT_TRUE(Form->btnConnectToHardware->isChecked()) << Form->View().Messages().Text();
    Form->btnLogging->trigger();
    Form->btnVisuOnline->trigger();
    DoubleClick("F1");
    ASSERT_NE(Form->View().ShownInstance(), nullptr);
    ASSERT_GT(Form->NetPanel1->Panel().Drawing().Transitions.Count(), 0);
    Watch("F1", OutputsOperation);

    // The program sends to the test. Which records the window draws depends
    // on when it reads them (it draws the newest as often as a viewer can
    // follow): a window that gets no time while a step lasts reads the
    // whole step at once and rightly draws only the newest record, of the
    // step after. So the test hands the records on itself, each step's in
    // one burst, the next once the window has drawn the one before, however
    // the processes are scheduled.
    QUdpSocket received;
    ASSERT_TRUE(received.bind(QHostAddress::LocalHost, 0));
    received.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(1 << 20));
    std::vector<std::vector<std::uint8_t>> records;
    const auto take = [&] {
        while (received.hasPendingDatagrams()) {
            const QByteArray bytes = received.receiveDatagram().data();
            records.emplace_back(bytes.begin(), bytes.end());
        }
    };
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("IOPLC_SCRIPT", QString::fromStdString(build.Folder.File("script")));
    environment.insert("IOPLC_ONLPRES", QString("127.0.0.1:%1").arg(received.localPort()));
    environment.insert("IOPLC_CYCLE_MS", QString::number(kLiveCycleMs));
    run.setProcessEnvironment(environment);
    run.start(QString::fromStdString(program), {});
    ASSERT_TRUE(run.waitForStarted(WaitMs));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            take();
            return run.state() == QProcess::NotRunning;
        },
        20000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    take();
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kLiveCycles));
    // Each burst holds kLiveHold records and ends in the step it stands for.
    TCppResource& r = dynamic_cast<TCppResource&>(Res());
    for (int step = 0; step < kLiveCycles / kLiveHold; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::int64_t read = r.PlcLink->ReadDatagrams;
        for (int k = step * kLiveHold; k < (step + 1) * kLiveHold; ++k)
            SendTo(port, records[static_cast<std::size_t>(k)]);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return r.PlcLink->ReadDatagrams >= read + kLiveHold; }, WaitMs));
        DrawnAll();
    }
    // Every datagram read and logged; the newest drawn.
    EXPECT_EQ(Res().GetDataCount(), kLiveCycles);

    // Each step of the walk drawn, each record drawn as it was sent.
    EXPECT_EQ(LiveSteps(Drawn), (std::vector<std::int32_t>{1, 2, 3, 1}))
        << testing::PrintToString(LiveSteps(Drawn));
    ExpectEveryRecordDrawnAsSent();
    // Far fewer records drawn than read.
    EXPECT_LT(Drawn.size(), static_cast<std::size_t>(kLiveCycles));
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();

    // Offline, each recorded cycle shows its operation, its conditions and
    // in F1's variable window its values.
    Form->btnVisuOnline->trigger();
    ASSERT_FALSE(Res().VisuOnline());
    const std::vector<TLiveCycle> model = LiveModel();
    Drawn.clear();
    for (int k = 0; k < kLiveCycles; ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        Form->sldPosSeq->setValue(k);
        ASSERT_EQ(Res().GetVisuSequence(), k);
        const TLiveCycle& m = model[static_cast<std::size_t>(k)];
        EXPECT_EQ(Form->View().DrawnOperation, m.Operation);
        ASSERT_FALSE(Drawn.empty());
        EXPECT_EQ(Drawn.back().Operation, m.Operation);
        EXPECT_EQ(VarCell("F1", "p1").Text, m.P1 ? "True" : "False");
        EXPECT_EQ(VarCell("F1", "p2").Text, m.P2 ? "True" : "False");
        EXPECT_EQ(VarCell("F1", "p3").Text, m.P3 ? "True" : "False");
    }
    ExpectEveryRecordDrawnAsSent();

    // The offline check, automatic, from record 0 (operation 1): p1
    // toggled on moves the situation to 2, where it is stable.
    Form->sldPosSeq->setValue(0);
    ASSERT_EQ(Form->View().DrawnOperation, 1);
    Form->GraphCheck1->trigger();
    ASSERT_TRUE(Form->View().AutoSituationChange);
    // What a right click on the condition's place hands over: the net
    // model's field of condition 1.
    TInterField* p1 = Form->View().NetInterface1().DataFieldGraph()->GeTInterFieldFromSteps(0, 1);
    ASSERT_NE(p1, nullptr);
    bool accept = true;
    Form->View().NetPanel1RightButtonDown(p1, {0, 0}, TGraphicTypes{gntStep}, accept, false);
    ASSERT_EQ(Form->View().SelectedField, p1);
    Form->PopupObject->close();
    Form->ToggleValue1->trigger();
    EXPECT_TRUE(Instance("F1").GetVarByName("p1")->GetBOOL());
    EXPECT_EQ(Form->View().DrawnOperation, 2);
    EXPECT_EQ(Drawn.back().Marked, std::set<std::int32_t>{2});
    EXPECT_TRUE(Drawn.back().ConditionsAgree) << Drawn.back().Disagreement;
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
}

INSTANTIATE_TEST_SUITE_P(Targets, LiveProgramTest, ::testing::Values(Lng_C, Lng_Cpp),
                         [](const auto& info) { return LanguageShortCut(info.param); });

// --- STEP 7 and Structured Text: datagrams of their stream code ---------------------

// The ring block (operations 1 -> 2 -> 3 -> 1 on p1, p2, p1): the steps
// with values of p1 and p2 that keep each operation where it is.
struct TRingStep {
    std::int32_t Operation;
    bool P1, P2;
};
const TRingStep RingWalk[] = {{1, false, false}, {2, true, false}, {3, false, true}, {1, false, true}};

// The operation the status and operation variables show as true.
std::int32_t StatusOperation(TInstance& block) {
    std::int32_t operation = 0;
    for (std::int32_t i = 0; i < block.Count(); ++i) {
        const TOnlineVariable& v = *block.GetOnlineVariable(i);
        if (v.Name.rfind("Operation ", 0) == 0 && v.StorageType != ioConstant && v.GetBOOL())
            operation = StrToInt(v.Name.substr(10, 3));
    }
    return operation;
}

class LiveWriterTest : public LiveNetTest, public ::testing::WithParamInterface<int> {};

TEST_P(LiveWriterTest, TheNetShowsEachStepAsTheStreamCodeSendsIt) {
    test::TTempFolder folder;
    const std::string graph = PrapGraph(RingScript(3, 2));
    const TWriterStream form =
        GetParam() == 2 ? PhoenixStream(folder, graph) : Step7Stream(folder, GetParam() == 1, graph);
    const char* block = GetParam() == 2 ? "FBI" : "Pump1";
    StreamSettings(form);
    OpenFile(form.File);
    // The Phoenix variant asks whether the address place holder goes on.
    UI.ClearShown();
    TCppResource& r = dynamic_cast<TCppResource&>(Res());
    const int port = FreePort();
    ASSERT_TRUE(r.Connect(std::to_string(port), "127.0.0.1"));
    Form->btnVisuOnline->trigger();
    DoubleClick(block);
    ASSERT_GT(Form->NetPanel1->Panel().Drawing().Transitions.Count(), 0);
    Watch(block, StatusOperation);

    for (const TRingStep& step : RingWalk) {
        SCOPED_TRACE("operation " + std::to_string(step.Operation));
        const std::vector<std::uint8_t> datagram =
            form.Cycle([&](const TInstance& instance, int, const auto& give) {
                for (std::int32_t i = 0; i < instance.Count(); ++i) {
                    const TOnlineVariable& v = *instance.GetOnlineVariable(i);
                    if (!v.IsPlaced()) continue;
                    std::int64_t value = 0;
                    if (instance.MemberName == block) {
                        if (v.Name == "p1") value = step.P1;
                        if (v.Name == "p2") value = step.P2;
                        if (v.Name.rfind("Operation ", 0) == 0)
                            value = StrToInt(v.Name.substr(10, 3)) == step.Operation;
                    }
                    give(v, value);
                }
            });
        const std::size_t before = Drawn.size();
        const std::int64_t read = r.PlcLink->ReadDatagrams;
        SendTo(port, datagram);
        ASSERT_TRUE(QTest::qWaitFor([&] { return r.PlcLink->ReadDatagrams > read; }, WaitMs));
        DrawnAll();
        ASSERT_GT(Drawn.size(), before);
        EXPECT_EQ(Drawn.back().Operation, step.Operation);
        EXPECT_EQ(Form->View().DrawnOperation, step.Operation);
    }
    EXPECT_EQ(LiveSteps(Drawn).back(), 1);
    ExpectEveryRecordDrawnAsSent();
    EXPECT_EQ(r.RefusedDatagrams, 0);
    EXPECT_TRUE(UI.Shown().empty()) << UI.LastText();
}

INSTANTIATE_TEST_SUITE_P(Writers, LiveWriterTest, ::testing::Values(0, 1, 2),
                         [](const auto& info) {
                             return std::string(info.param == 0   ? "Step7CP"
                                                : info.param == 1 ? "Step7PN"
                                                                  : "StructuredText");
                         });

}  // namespace
}  // namespace zelk
