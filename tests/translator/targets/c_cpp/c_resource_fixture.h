#pragma once
// A small resource built in C or C++ by the compiler, as from the project
// database: the PRAP function-block type "Press" given by its net interface
// script, the program type "Main" with two instances of it, and the
// resource "Res" that runs one instance of "Main". What the build stores is
// saved as the files of the three members. A model of the net, written from
// this description, gives what a run of the resource must print.
//
// Press steps through operations 1 -> 2 -> 3 -> 1: from 1 when p1 holds,
// from 2 when p2 holds, from 3 when p3 holds or p2 does not and p8 does.
// Operation n sets Out1n. Its timer T1 runs while Out12 is set; Done follows
// the timer's output (30 ms).
//
// Main: F1 reads I0.0 .. I0.3 into p1, p2, p3, p8 and writes Out10 .. Out12
// to Q0.0 .. Q0.2; its Done goes to the resource's variable Lamp. F2 reads
// Lamp into p1 and I1.1 .. I1.3 into p2, p3, p8, and writes Out10 .. Out12
// and Done to Q1.0 .. Q1.3. Lamp is no variable of Main's data: the
// resource hands it over around the call of its program instance.

#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "translator/language_switch.h"
#include "translator/memory_compiler.h"
#include "translator/targets/c_cpp/c_compile.h"
#include "translator/targets/c_cpp/c_program_entry.h"

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zelk::fixtures {

// The net interface script of Press; every operation is a class of its own.
inline std::string PressScript() {
    struct TOperation {
        int Nr;
        int Variable;
        std::vector<const char*> Stability;  // paths the operation stays on
        std::vector<const char*> Transition; // paths to the next one
    };
    const TOperation operations[] = {
        {1, 10, {"-1"}, {"1"}}, {2, 11, {"-2"}, {"2"}}, {3, 12, {"-3,2", "-3,-8"}, {"3", "-2,8"}}};
    std::string s = "VERSION = 1.1.1.0\r\nNETKIND = ZUVI-ZEZ\r\n";
    s += "[MODUL] 0\r\nID = 1\r\nNAME = Op 1\r\nTYPE = INITIAL_OPERATION\r\n[CONDITIONS] 0\r\n";
    for (int c : {1, 2, 3, 8})
        s += Format("ID = %d\r\nNAME = PV %d\r\nTYPE = CONDITION\r\n", c, c);
    s += "[END CONDITIONS] 0\r\n";
    for (const TOperation& op : operations) {
        const int next = op.Nr % 3 + 1;
        s += Format("[SOURCE] %d\r\nID = %d\r\nNAME = Op %d\r\nTYPE = OPERATION\r\n", op.Nr, op.Nr,
                    op.Nr);
        s += Format("EXECUTED VARIABLES IN OPERATION = %d\r\n", op.Variable);
        for (const char* path : op.Stability)
            s += Format("STABILITY PATH = %s\r\n", path);
        s += Format("[DESTINATION] %d\r\n", next);
        for (const char* path : op.Transition)
            s += Format("TRANSITION PATH = %s\r\n", path);
        s += Format("[END DESTINATION] %d\r\n[END SOURCE] %d\r\n", next, op.Nr);
    }
    for (const TOperation& op : operations)
        s += Format("EQUIVALENCE RELATIONS = %d\r\n", op.Nr);
    s += "[END MODUL] 0\r\n[NetCheck]\r\nValue = True\r\n";
    return s;
}

class TCResourceBuild {
public:
    enum : std::int32_t { kRes = 1, kProgramInstance = 2, kMain = 3, kF1 = 4, kPress = 5, kF2 = 6 };

    explicit TCResourceBuild(TLanguage language = Lng_C) : Language(language) {
        Compiler.EchoLanguages.clear();
        TMemoryMember& res = Compiler.Add("Res", kRes, etResource, 0, kRes, 0);
        res.Language = strLanguage[language];
        res.Variables = [](TMsrList& list) {
            BoolVar(list, "Lamp", ioLocalStatic, "", etResource);
        };
        res.Instances = [] {
            auto instances = std::make_unique<TInstancesDict>();
            instances->Add(std::make_unique<TInstanceEntry>("P1", "Main", "", "", kMain,
                                                            kProgramInstance, 0, etInstanceProgram,
                                                            1, "the program", false, false, false));
            return instances;
        };
        Compiler.Add("P1", kProgramInstance, etInstanceProgram, kRes, kMain, 1);
        TMemoryMember& main = Compiler.Add("Main", kMain, etTypeProgram, kRes, kMain, 2);
        main.Variables = MainVariables;
        main.Instances = MainInstances;
        Compiler.Add("F1", kF1, etInstanceFB, kMain, kPress, 3);
        Compiler.Add("F2", kF2, etInstanceFB, kMain, kPress, 4);
        TMemoryMember& press = Compiler.Add("Press", kPress, etTypePrapFB, 0, kPress, 5);
        press.LanguageDefinitions = "[" + LanguageShortCut(language) + "]\r\nNumber=1\r\n";
        press.Script = PressScript();
        press.Variables = PressVariables;
        press.Formulas = {{"T1(IN := Out12, PT := TIME#30);", {"T1", "Out12"}, true},
                          {"Done := T1.Q;", {"Done", "T1"}, true}};
    }

    // Builds the resource and saves what the build stored, one header and
    // one source per member; false when the build failed. With online
    // presentation the resource sends its datagrams to the live display at
    // 127.0.0.1, port 4951.
    bool Translate(bool online = false) {
        Globals().ProjectLanguage = Language;
        if (online)
            Compiler.Member(kRes).LanguageDefinitions =
                "[" + LanguageShortCut(Language) + "]\r\nPortLabel=4951\r\nIP=127.0.0.1\r\n";
        if (!Compiler.TranslateTree(kRes, kRes, true, !online, "")) return false;
        const std::unique_ptr<TProgramEntry> names = GetProgramEntryClass(Language).CreateShort(
            etNotSpecified, nullptr, nullptr, "", nullptr);
        std::set<std::int32_t> saved;
        for (std::int32_t key : Compiler.StoredKeys) {
            // The pre-pass of an online build stores its members once more.
            if (!saved.insert(key).second) continue;
            const TMemoryMember& member = Compiler.Member(key);
            // The build stores the variable list's text in front of the header.
            TStringList declaration, implementation;
            declaration.SetText(member.Declaration);
            declaration.Delete(0);
            implementation.SetText(member.Implementation);
            const std::string path = Folder.File(member.Name);
            declaration.SaveToFile(names->FormatDeclarationFileName(path));
            Sources.push_back(names->FormatImplementationFileName(path));
            implementation.SaveToFile(Sources.back());
        }
        return true;
    }

    // Saves the build's files with the online data file "Res.onl" into the
    // folder, as save to file does.
    void SaveWithOnlineData() {
        Compiler.SetRepository(Folder.Path().string());
        Compiler.SaveGenerated(kRes, 0, kRes, false, true, {}, "Res", false);
    }

    // What the build stored for the member.
    const std::string& Implementation(std::int32_t key) const {
        return Compiler.Member(key).Implementation;
    }

    TLanguage Language;
    TMemoryCompiler Compiler;
    std::vector<std::string> Sources;
    TTempFolder Folder;

private:
    static void BoolVar(TMsrList& list, const std::string& name, TStorageType storage,
                        const std::string& address, TMemberType memberType = etNotSpecified,
                        std::int32_t key = 0) {
        list.AddMsr(name, address, "", "", "", storage, dtBOOL, "BOOL",
                    key ? key : list.GetNextLocalVarKey(), memberType);
    }

    static void PressVariables(TMsrList& list) {
        for (int n : {1, 2, 3, 8})
            list.AddMsrPVarOpVar("p" + std::to_string(n), "", "", "", "", ioIn, ltPVar, n, 100 + n);
        for (int n : {10, 11, 12})
            list.AddMsrPVarOpVar("Out" + std::to_string(n), "", "", "", "", ioOut, ltOVar, n,
                                 200 + n);
        list.AddMsr("Done", "", "", "timer has run out", "", ioOut, dtBOOL, "BOOL", 300,
                    etNotSpecified);
        list.AddMsr("FirstRun", "", "TRUE", "", "", ioLocalStatic, dtBOOL, "BOOL", 301,
                    etNotSpecified);
        list.AddMsr("T1", "", "", "", "", ioLocalStatic, dtTON, "TON", 302, etNotSpecified);
    }

    // Main's variables and their keys: the wires of its two instances.
    struct TWire {
        const char* Instance;
        const char* Formal;
        TStorageType Storage;
        const char* Actual;
        const char* Address;
        std::int32_t Key;
    };
    static constexpr std::int32_t kLamp = 10;
    static const std::vector<TWire>& Wires() {
        static const std::vector<TWire> wires = {
            {"F1", "p1", ioIn, "a1", "I0.0", 11},      {"F1", "p2", ioIn, "a2", "I0.1", 12},
            {"F1", "p3", ioIn, "a3", "I0.2", 13},      {"F1", "p8", ioIn, "a8", "I0.3", 14},
            {"F1", "Out10", ioOut, "q10", "Q0.0", 15}, {"F1", "Out11", ioOut, "q11", "Q0.1", 16},
            {"F1", "Out12", ioOut, "q12", "Q0.2", 17}, {"F1", "Done", ioOut, "Lamp", "", kLamp},
            {"F2", "p1", ioIn, "Lamp", "", kLamp},     {"F2", "p2", ioIn, "b2", "I1.1", 21},
            {"F2", "p3", ioIn, "b3", "I1.2", 22},      {"F2", "p8", ioIn, "b8", "I1.3", 23},
            {"F2", "Out10", ioOut, "r10", "Q1.0", 24}, {"F2", "Out11", ioOut, "r11", "Q1.1", 25},
            {"F2", "Out12", ioOut, "r12", "Q1.2", 26}, {"F2", "Done", ioOut, "rDone", "Q1.3", 27},
        };
        return wires;
    }

    static void MainVariables(TMsrList& list) {
        BoolVar(list, "Lamp", ioLocalStatic, "", etResource, kLamp);
        for (const TWire& w : Wires())
            if (w.Key != kLamp)
                BoolVar(list, w.Actual, w.Storage == ioIn ? ioAddrIn : ioAddrOut, w.Address,
                        etNotSpecified, w.Key);
    }

    static std::unique_ptr<TInstancesDict> MainInstances() {
        auto instances = std::make_unique<TInstancesDict>();
        std::int32_t formalKey = 100;
        for (const auto& [name, key] : {std::pair{"F1", kF1}, std::pair{"F2", kF2}}) {
            auto instance =
                std::make_unique<TInstanceEntry>(name, "Press", "", "", kPress, key, 0,
                                                 etInstanceFB, key, "a press", false, false, false);
            for (const TWire& w : Wires())
                if (std::string(w.Instance) == name)
                    instance->Add(std::make_unique<TFormalParam>(
                        w.Formal, ++formalKey, dtBOOL, "BOOL", w.Key, kMain, w.Storage, ""));
            instances->Add(std::move(instance));
        }
        return instances;
    }
};

// The program that runs a C++ build of a resource named "Res": it creates
// the resource's object and calls its Run() for the cycles. Gives the path
// of its source in the folder.
inline std::string CppHarness(const TTempFolder& folder, int cycles) {
    const std::string harness = folder.File("harness.cpp");
    TStringList{"#include \"Res.h\"", "int main() {", "  Res res;",
                "  for (int cycle = 0; cycle < " + std::to_string(cycles) + "; ++cycle)",
                "    res.Run();", "  return 0;", "}"}
        .SaveToFile(harness);
    return harness;
}

// ---------------------------------------------------------------- the model

// One instance of Press as its net prescribes it: one step at most per
// cycle, the first cycle only takes the initial operation; Out1n shows
// operation n; Done follows a 30 ms on-delay of Out12.
struct TPressModel {
    bool FirstRun = true;
    int Op = 1;
    bool TimerRunning = false;
    int TimerStart = 0;
    bool Done = false;

    void Cycle(int now, bool p1, bool p2, bool p3, bool p8) {
        if (FirstRun) {
            FirstRun = false;
            Op = 1;
        } else if (Op == 1 && p1) {
            Op = 2;
        } else if (Op == 2 && p2) {
            Op = 3;
        } else if (Op == 3 && (p3 || (!p2 && p8))) {
            Op = 1;
        }
        if (Op != 3) {
            TimerRunning = false;
            Done = false;
        } else {
            if (!TimerRunning) TimerStart = now;
            TimerRunning = true;
            Done = now - TimerStart >= 30;
        }
    }
};

// The inputs of a run, from their cycle on (address -> value).
using TResourceInputs = std::map<int, std::map<std::string, int>>;

// What the resource prints in each cycle of a run, by the model.
inline std::string ExpectedRun(const TResourceInputs& script, int cycles, int period) {
    std::map<std::string, int> image;
    TPressModel f1, f2;
    bool lamp = false;
    std::ostringstream out;
    for (int c = 0; c < cycles; ++c) {
        if (const auto at = script.find(c); at != script.end())
            for (const auto& [address, value] : at->second)
                image[address] = value;
        const int now = c * period;
        f1.Cycle(now, image["I0.0"], image["I0.1"], image["I0.2"], image["I0.3"]);
        f2.Cycle(now, lamp, image["I1.1"], image["I1.2"], image["I1.3"]);
        lamp = f1.Done;
        out << "cycle " << c << ": Q0.0=" << (f1.Op == 1) << " Q0.1=" << (f1.Op == 2)
            << " Q0.2=" << (f1.Op == 3) << " Q1.0=" << (f2.Op == 1) << " Q1.1=" << (f2.Op == 2)
            << " Q1.2=" << (f2.Op == 3) << " Q1.3=" << f2.Done << "\n";
    }
    return out.str();
}

// The process image's script of a run (see ioplc/ioplc.h), printing the
// addresses (by default the outputs of this resource).
inline TStringList RunScript(const TResourceInputs& inputs, int cycles, int period,
                             const std::string& printed = "Q0.0 Q0.1 Q0.2 Q1.0 Q1.1 Q1.2 Q1.3") {
    TStringList lines{"cycles " + std::to_string(cycles), "period " + std::to_string(period),
                      "print " + printed};
    for (const auto& [cycle, values] : inputs) {
        std::string line = "at " + std::to_string(cycle);
        for (const auto& [address, value] : values)
            line += " " + address + "=" + std::to_string(value);
        lines.Add(line);
    }
    return lines;
}

// F1 walks 1 -> 2 -> 3; its timer runs out three cycles later, which F2
// sees one cycle after that through the resource's Lamp and follows; F2
// leaves 3 by "not p2 and p8", F1 by p3. 20 cycles of 10 ms.
inline const TResourceInputs& StepInputs() {
    static const TResourceInputs inputs = {
        {2, {{"I0.0", 1}}},
        {3, {{"I0.0", 0}}},
        {4, {{"I0.1", 1}, {"I1.1", 1}}},
        {12, {{"I0.2", 1}}},
        {13, {{"I0.2", 0}, {"I1.1", 0}}},
        {15, {{"I1.3", 1}}},
        {17, {{"I1.3", 0}, {"I0.0", 1}}},
    };
    return inputs;
}
constexpr int kStepCycles = 20;
constexpr int kStepPeriod = 10;

} // namespace zelk::fixtures
