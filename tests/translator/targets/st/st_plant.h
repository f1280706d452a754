#pragma once
// A small Structured Text resource for builds through the compiler: the
// resource R (key 1) with two statics runs the program P (3) as its
// instance PI (2) in the task Main; P has an address output and a static
// and calls the instance FBI (4) of the PRAP block F (5), a ring of three
// operations.

#include "shared/domain_enums.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "statemachine/operand.h"
#include "translator/memory_compiler.h"

#include <memory>
#include <string>

namespace zelk::fixtures {

// The resource R (key 1) runs the program P (3) as its instance PI (2) in
// the task Main; P calls the instance FBI (4) of the PRAP block F (5) with
// its BOOL output Ok.
inline void FillResource(TMemoryCompiler& compiler, TLanguage language) {
    compiler.EchoLanguages.clear();
    const std::string section = LanguageShortCut(language);
    TMemoryMember& resource = compiler.Add("R", 1, etResource, 0, 1, 0);
    resource.Language = strLanguage[language];
    resource.LanguageDefinitions =
        "[ST]\r\nProcessor=ILC350PN\r\n[ST-Phoenix]\r\nProcessor=ILC 350 PN, ARM\r\n";
    resource.Variables = [](TMsrList& list) {
        list.AddMsr("Level", "", "", "", "", ioLocalStatic, dtINT, "INT", 1, etNotSpecified);
        list.AddMsr("Alarm", "", "", "", "", ioLocalStatic, dtBOOL, "BOOL", 2, etNotSpecified);
    };
    resource.Instances = [section] {
        auto dict = std::make_unique<TInstancesDict>();
        dict->TaskDict->Add(std::make_unique<TTaskEntry>(
            7, 0, "Main", etNotSpecified, "", "[" + section + "]\r\nINTERVAL=T#20ms\r\nPRIORITY=5\r\n"));
        dict->Add(std::make_unique<TInstanceEntry>("PI", "P", "", "", 3, 2, 7, etInstanceProgram,
                                                   0, "", false, false, false));
        return dict;
    };
    compiler.Add("PI", 2, etInstanceProgram, 1, 3, 1);
    TMemoryMember& program = compiler.Add("P", 3, etTypeProgram, 1, 3, 2);
    program.LanguageDefinitions = "[" + section + "]\r\nNumber=1\r\n";
    program.Variables = [](TMsrList& list) {
        list.AddMsr("Ok", "Q0.0", "", "", "", ioAddrOut, dtBOOL, "BOOL", 1, etNotSpecified);
        list.AddMsr("Count", "", "", "", "", ioLocalStatic, dtINT, "INT", 2, etNotSpecified);
    };
    program.Instances = [] {
        auto dict = std::make_unique<TInstancesDict>();
        auto fbi = std::make_unique<TInstanceEntry>("FBI", "F", "", "", 5, 4, 0, etInstanceFB, 0,
                                                    "", false, false, false);
        fbi->Add(std::make_unique<TFormalParam>("p1", 1, dtBOOL, "BOOL", 1, 0, ioIn, ""));
        dict->Add(std::move(fbi));
        return dict;
    };
    compiler.Add("FBI", 4, etInstanceFB, 3, 5, 3);
    TMemoryMember& fb = compiler.Add("F", 5, etTypePrapFB, 0, 5, 4);
    fb.LanguageDefinitions = "[" + section + "]\r\nNumber=1\r\n";
    fb.Script = RingScript(3, 2);
    fb.Variables = [](TMsrList& list) { AddRingVariables(list, 3, 2); };
}

}  // namespace zelk::fixtures
