/*
 * Fills a TMemoryCompiler with a small project whose parts refer to one another by number.
 * AddPlant enters the resource, the program, the function block, the function and a member for
 * each instance, and hangs on them settings, script, formulas and callbacks that build variable
 * lists and instance dictionaries on demand. Two kinds of key hold it together: the enum's numbers
 * tie instances to their types and tasks, while the keys of a variable list are what the bindings
 * of a call point to. A number changed in one place must therefore be changed wherever it is
 * repeated.
 */
#pragma once
// A small S7-300 resource "Plant" for builds through the compiler with the
// online presentation (a communication processor, the stream sent from a
// cyclic interrupt OB): the PRAP function-block type "Pump" with a timer,
// the function "Scale", the program type "Filling" calling two instances of
// Pump and the function, and the resource with two tasks running the
// program's instance "Line". Built with the answers OK (online
// presentation), Yes (UDP link) and Yes (sent from the interrupt OB).

#include "shared/domain_enums.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "translator/memory_compiler.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk::fixtures {

// Member keys run from 1 to 8 and task keys start at 50, so the two ranges cannot meet when
// members are added.
enum : std::int32_t {
    kRes = 1, kProgInst = 2, kProg = 3, kPump1 = 4, kPump = 5, kPump2 = 6, kCall = 7, kScale = 8,
    kCycle = 50, kStartup = 51
};

namespace step7_plant {

// The type's text is looked up from the same enum value, so the two cannot disagree. Keys need to
// be unique only within one list: the resource and the program both start at 1.
inline void Add(TMsrList& list, const std::string& name, TDataType type, TStorageType storage,
                std::int32_t key, const std::string& address = "", const std::string& initial = "") {
    list.AddMsr(name, address, initial, "", "", storage, type, strDataType[type], key,
                etNotSpecified);
}

// Callers pass bare "name=value" lines, and the section head is put in front here. Mind the order:
// this helper takes key before typeKey, the entry's constructor typeKey before key, and a swap of
// the two integers would still compile.
inline std::unique_ptr<TInstanceEntry> Instance(const std::string& name, const std::string& type,
                                                TMemberType kind, std::int32_t key,
                                                std::int32_t typeKey, const std::string& keys,
                                                const std::string& typeKeys, std::int32_t task,
                                                const std::string& description) {
    return std::make_unique<TInstanceEntry>(name, type, "[S7]\r\n" + keys, "[S7]\r\n" + typeKeys,
                                            typeKey, key, task, kind, key, description, false,
                                            false, false);
}

// The actual is the key of a variable in the calling program's list. The formal's own number is
// 100 plus the count taken before the new parameter is added, so the numbers follow the order of
// the Bind calls.
inline void Bind(TInstanceEntry& instance, const std::string& formal, TDataType type,
                 TStorageType storage, std::int32_t actual) {
    instance.Add(std::make_unique<TFormalParam>(formal, 100 + instance.Count(), type,
                                                strDataType[type], actual, 0, storage, ""));
}

}  // namespace step7_plant

inline void AddPlant(TMemoryCompiler& compiler) {
    using namespace step7_plant;
    // Each reference returned by Add is finished with before the next Add, so nothing here relies
    // on it staying valid afterwards. The last argument counts the Add calls from 0 to 7.
    TMemoryMember& resource = compiler.Add("Plant", kRes, etResource, 0, kRes, 0);
    resource.Language = strLanguage[Lng_S7_300];
    resource.Description = "Filling plant";
    // DBNumber is needed because the list below holds a static, "Alarm". The interval of 100 fits
    // the interrupt mode: it is the default cycle of OB 35, which neither task uses, as they take
    // OB 1 and OB 100.
    resource.LanguageDefinitions =
        "[S7]\r\nPROCESSOR=CPU 315-2 DP EH13 CP 343-1\r\nDBNumber=2\r\nIP=127.0.0.1\r\n"
        "PortLabel=4951\r\nUDP_ConnID=1\r\nUDP_LADDR=W#16#0110\r\nONLPRS_INTERVAL=100\r\n";
    resource.Variables = [](TMsrList& list) {
        Add(list, "Alarm", dtBOOL, ioLocalStatic, 1);
        Add(list, "Start", dtBOOL, ioAddrIn, 2, "0.0");
        Add(list, "Lamp", dtBOOL, ioAddrOut, 3, "4.0");
    };
    // Every call builds a new dictionary and hands its ownership to the caller.
    resource.Instances = [] {
        auto dict = std::make_unique<TInstancesDict>();
        dict->TaskDict->Add(std::make_unique<TTaskEntry>(kCycle, 0, "Cycle", etTask, "main cycle",
                                                         "[S7]\r\nOBNumber=1\r\nPRIORITY=1\r\n"));
        dict->TaskDict->Add(std::make_unique<TTaskEntry>(
            kStartup, 0, "Startup", etTask, "restart", "[S7]\r\nOBNumber=100\r\nPRIORITY=27\r\n"));
        // kCycle attaches the instance to the task entered above. FBNumber=20 is repeated in the
        // settings of "Filling", so change both together.
        dict->Add(Instance("Line", "Filling", etInstanceProgram, kProgInst, kProg,
                           "DBNumber=10\r\n", "FBNumber=20\r\n", kCycle, "filling line"));
        return dict;
    };
    compiler.Add("Line", kProgInst, etInstanceProgram, kRes, kProg, 1);

    TMemoryMember& program = compiler.Add("Filling", kProg, etTypeProgram, kRes, kProg, 2);
    program.Description = "Filling line";
    program.LanguageDefinitions = "[S7]\r\nFBNumber=20\r\n";
    program.Variables = [](TMsrList& list) {
        Add(list, "go", dtBOOL, ioLocalStatic, 1);
        // The empty string fills the address so that "5000" lands in the initial value.
        Add(list, "wait", dtTIME, ioLocalStatic, 2, "", "5000");
        Add(list, "full", dtBOOL, ioLocalStatic, 3);
        Add(list, "Level", dtINT, ioAddrIn, 4, "2");
        Add(list, "scaled", dtINT, ioLocalStatic, 5);
    };
    program.Instances = [] {
        auto dict = std::make_unique<TInstancesDict>();
        auto pump1 = Instance("Pump1", "Pump", etInstanceFB, kPump1, kPump, "DBNumber=21\r\n",
                              "FBNumber=30\r\n", 0, "first pump");
        // Actuals 1, 2 and 3 are "go", "wait" and "full" from the list above.
        Bind(*pump1, "Run", dtBOOL, ioIn, 1);
        Bind(*pump1, "Delay", dtTIME, ioIn, 2);
        Bind(*pump1, "Done", dtBOOL, ioOut, 3);
        dict->Add(std::move(pump1));
        auto pump2 =
            Instance("Pump2", "Pump", etInstanceFB, kPump2, kPump, "", "FBNumber=30\r\n", 0,
                     "second pump");
        // Run takes 3, "full", which Pump1 writes as its Done. The second pump's delay thus starts
        // when the first one's has run out, and the order of the two entries follows that flow.
        Bind(*pump2, "Run", dtBOOL, ioIn, 3);
        Bind(*pump2, "Delay", dtTIME, ioIn, 2);
        dict->Add(std::move(pump2));
        auto call = Instance("ScaleIt", "Scale", etCallFunction, kCall, kScale, "",
                             "FCNumber=41\r\n", 0, "level in percent");
        Bind(*call, "x", dtINT, ioIn, 4);
        // The function's result is bound like an output whose formal bears the function's own
        // name. Here "Level" (4) goes in and "scaled" (5) receives the result.
        Bind(*call, "Scale", dtINT, ioOut, 5);
        dict->Add(std::move(call));
        return dict;
    };
    compiler.Add("Pump1", kPump1, etInstanceFB, kProg, kPump, 3);

    TMemoryMember& pump = compiler.Add("Pump", kPump, etTypePrapFB, 0, kPump, 4);
    pump.Description = "Pump with delay";
    pump.LanguageDefinitions = "[S7]\r\nFBNumber=30\r\n";
    pump.Script = RingScript(3, 2);
    pump.Variables = [](TMsrList& list) {
        // The arguments 3 and 2 are those given to RingScript, so keep the two calls alike.
        AddRingVariables(list, 3, 2);
        Add(list, "FirstRun", dtBOOL, ioIn, 10);
        Add(list, "Run", dtBOOL, ioIn, 11);
        Add(list, "Delay", dtTIME, ioIn, 12);
        Add(list, "T1", dtTON, ioIn, 13);
        Add(list, "Done", dtBOOL, ioOut, 14);
        Add(list, "Elapsed", dtTIME, ioOut, 15);
        Add(list, "Cycles", dtINT, ioLocalStatic, 16);
    };
    // Each formula carries the identifiers it uses in order of appearance, repeats included.
    // Formal names such as IN and PT and the parts Q and ET are left out, which is why T1 stands
    // three times in the first list.
    pump.Formulas = {
        {"T1(IN := Run, PT := Delay); Done := T1.Q; Elapsed := T1.ET;",
         {"T1", "Run", "Delay", "Done", "T1", "Elapsed", "T1"},
         true},
        {"IF Done THEN Cycles := Cycles + 1; END_IF;", {"Done", "Cycles", "Cycles"}, true}};
    compiler.Add("Pump2", kPump2, etInstanceFB, kProg, kPump, 5);
    compiler.Add("ScaleIt", kCall, etCallFunction, kProg, kScale, 6);

    TMemoryMember& scale = compiler.Add("Scale", kScale, etFunction, 0, kScale, 7);
    scale.Description = "percent";
    scale.LanguageDefinitions = "[S7]\r\nFCNumber=41\r\n";
    scale.Variables = [](TMsrList& list) {
        Add(list, "x", dtINT, ioIn, 1);
        Add(list, "Scale", dtINT, ioOut, 2);
    };
    // A level of 30 gives 60.
    scale.Formulas = {{"Scale := x * 2;", {"Scale", "x"}, true}};
}

}  // namespace zelk::fixtures
