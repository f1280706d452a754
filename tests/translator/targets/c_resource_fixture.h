#pragma once
// A small C build for the tests: the PRAP function-block type "Press", the
// program type "Main" with two instances of it, and the resource "Res" that
// runs one instance of "Main". Each member is translated by the C program
// entry in build order and saved as the compiler saves it.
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

#include "shared/global_settings.h"
#include "shared/integer_list.h"
#include "shared/prap_graph.h"
#include "shared/string_list.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "statemachine/prap_fixture.h"
#include "translator/targets/c_compile.h"
#include "translator/targets/c_program_entry.h"

#include <memory>
#include <string>
#include <vector>

namespace zelk::fixtures {

inline const std::vector<OpSpec> kPress = {
    {1, {10}, {}, {{2, {{1}}}}},
    {2, {11}, {}, {{3, {{2}}}}},
    {3, {12}, {}, {{1, {{3}, {-2, 8}}}}},
};

class TCResourceBuild {
public:
    TCResourceBuild() {
        Globals().ProjectLanguage = Lng_C;
        BuildPress();
        BuildMain();
        BuildResource();
    }

    // Translates the three members and saves their files; gives the
    // entries' messages. The entries stay for the tests to read.
    void Translate() {
        const auto sink = [this](TCompilerFlags, const std::string& text) {
            Messages.push_back(text);
        };
        PressEntry = TProgramEntry::Create<TProgramEntry_C>(etTypePrapFB, &Press, &Graph, nullptr,
                                                            &Relation, 1, "1.0", sink, true);
        PressEntry->Compile();
        PressEntry->TranslatePrAP(true);
        MainEntry =
            std::make_unique<TProgramEntry_C>(etTypeProgram, &Main, &MainInstances, "1.0", sink);
        MainEntry->TranslateTypeProgram(true);
        ResEntry = std::make_unique<TProgramEntry_C>(etResource, &Res, &ResInstances, "1.0", sink);
        bool noOnline = true;
        ResEntry->TranslateResource(noOnline);
        for (const TProgramEntry* entry : {static_cast<TProgramEntry*>(PressEntry.get()),
                                           static_cast<TProgramEntry*>(MainEntry.get()),
                                           static_cast<TProgramEntry*>(ResEntry.get())})
            Sources.push_back(SaveMember(*entry, Folder));
    }

    TMsrList Press{"Press", "", etTypePrapFB, "", false, false, false};
    TPrapSrcOpDict Graph;
    TEquivalenceRelation Relation;
    TMsrList Main{"Main", "", etTypeProgram, "", false, false, false};
    TInstancesDict MainInstances;
    TMsrList Res{"Res", "", etResource, "", false, false, false};
    TInstancesDict ResInstances;

    std::unique_ptr<TProgramEntry> PressEntry;
    std::unique_ptr<TProgramEntry> MainEntry;
    std::unique_ptr<TProgramEntry> ResEntry;
    std::vector<std::string> Messages;
    std::vector<std::string> Sources;
    TTempFolder Folder;

private:
    void BuildPress() {
        for (int n : {1, 2, 3, 8})
            Press.AddMsrPVarOpVar("p" + std::to_string(n), "", "", "", "", ioIn, ltPVar, n,
                                  100 + n);
        for (int n : {10, 11, 12})
            Press.AddMsrPVarOpVar("Out" + std::to_string(n), "", "", "", "", ioOut, ltOVar, n,
                                  200 + n);
        Press.AddMsr("Done", "", "", "timer has run out", "", ioOut, dtBOOL, "BOOL", 300,
                     etNotSpecified);
        Press.AddMsr("FirstRun", "", "TRUE", "", "", ioLocalStatic, dtBOOL, "BOOL", 301,
                     etNotSpecified);
        Press.AddMsr("T1", "", "", "", "", ioLocalStatic, dtTON, "TON", 302, etNotSpecified);
        TIntegerList keys;
        for (int i = 0; i < 100; ++i)
            keys.Add(-1);
        Press.AddToPostStatementList("T1(IN := Out12, PT := TIME#30);", keys);
        Press.AddToPostStatementList("Done := T1.Q;", keys);
        MakeGraph(kPress, {}, Graph, Relation);
    }

    std::int32_t Var(TMsrList& list, const std::string& name, TStorageType storage,
                     const std::string& address, TMemberType memberType = etNotSpecified) {
        const std::int32_t key = ++FKey;
        list.AddMsr(name, address, "", "", "", storage, dtBOOL, "BOOL", key, memberType);
        return key;
    }

    void BuildMain() {
        struct TWire {
            const char* Formal;
            TStorageType Storage;
            std::int32_t Actual;
        };
        const std::int32_t lamp = Var(Main, "Lamp", ioLocalStatic, "", etResource);
        auto f1 = Instance("F1", 1);
        for (const TWire& w : {TWire{"p1", ioIn, Var(Main, "a1", ioAddrIn, "I0.0")},
                               TWire{"p2", ioIn, Var(Main, "a2", ioAddrIn, "I0.1")},
                               TWire{"p3", ioIn, Var(Main, "a3", ioAddrIn, "I0.2")},
                               TWire{"p8", ioIn, Var(Main, "a8", ioAddrIn, "I0.3")},
                               TWire{"Out10", ioOut, Var(Main, "q10", ioAddrOut, "Q0.0")},
                               TWire{"Out11", ioOut, Var(Main, "q11", ioAddrOut, "Q0.1")},
                               TWire{"Out12", ioOut, Var(Main, "q12", ioAddrOut, "Q0.2")},
                               TWire{"Done", ioOut, lamp}})
            Formal(*f1, w.Formal, w.Storage, w.Actual);
        auto f2 = Instance("F2", 2);
        for (const TWire& w :
             {TWire{"p1", ioIn, lamp}, TWire{"p2", ioIn, Var(Main, "b2", ioAddrIn, "I1.1")},
              TWire{"p3", ioIn, Var(Main, "b3", ioAddrIn, "I1.2")},
              TWire{"p8", ioIn, Var(Main, "b8", ioAddrIn, "I1.3")},
              TWire{"Out10", ioOut, Var(Main, "r10", ioAddrOut, "Q1.0")},
              TWire{"Out11", ioOut, Var(Main, "r11", ioAddrOut, "Q1.1")},
              TWire{"Out12", ioOut, Var(Main, "r12", ioAddrOut, "Q1.2")},
              TWire{"Done", ioOut, Var(Main, "rDone", ioAddrOut, "Q1.3")}})
            Formal(*f2, w.Formal, w.Storage, w.Actual);
        MainInstances.Add(std::move(f1));
        MainInstances.Add(std::move(f2));
    }

    void BuildResource() {
        Var(Res, "Lamp", ioLocalStatic, "", etResource);
        ResInstances.Add(std::make_unique<TInstanceEntry>("P1", "Main", "", "", 2, 10, 0,
                                                          etInstanceProgram, 1, "the program",
                                                          false, false, false));
    }

    std::unique_ptr<TInstanceEntry> Instance(const std::string& name, std::int32_t key) {
        return std::make_unique<TInstanceEntry>(name, "Press", "", "", 1, key, 0, etInstanceFB, key,
                                                "a press", false, false, false);
    }

    void Formal(TInstanceEntry& instance, const std::string& name, TStorageType storage,
                std::int32_t actual) {
        instance.Add(
            std::make_unique<TFormalParam>(name, ++FKey, dtBOOL, "BOOL", actual, 0, storage, ""));
    }

    std::int32_t FKey = 1000;
};

} // namespace zelk::fixtures
