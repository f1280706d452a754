#pragma once
// What the tests of the live display's net windows share: PRAP nets of
// operations leading through condition 1 to one operation when it is true
// and to another when it is false, their graph files as the net panel lays
// them out, and a resource whose function-block instances carry them.

#include "online/prap_graph.h"
#include "online_form_fixture.h"

#include "neteditor/net_panel.h"
#include "neteditor/qt/net_panel_widget.h"
#include "netmodel/net_data_field_graph.h"
#include "netmodel/net_interface.h"
#include "runtimelink/cpp_datagrams.h"
#include "runtimelink/online_fixture.h"
#include "runtimelink/qt/plc_link.h"
#include "shared/global_settings.h"
#include "shared/interaction/scripted_user_interaction.h"
#include "shared/qt/qt_test_environment.h"

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelk::fixtures {

// An operation: where condition 1 leads when it is true and when false.
struct TNetStep {
    std::int32_t Operation;
    std::int32_t IfTrue;
    std::int32_t IfFalse;
};

// The net interface script of the steps; the first is the launch operation.
inline std::string PrapScript(const std::vector<TNetStep>& steps) {
    TStringList s{"VERSION = 1.1.1.0", "NETKIND = ZUVI-ZEZ", "[MODUL] 0",
                  "ID = " + IntToStr(steps.front().Operation), "NAME = Start",
                  "TYPE = INITIAL_OPERATION", "[CONDITIONS] 0", "ID = 1", "NAME = c",
                  "TYPE = CONDITION", "[END CONDITIONS] 0"};
    for (const TNetStep& step : steps) {
        const std::string n = IntToStr(step.Operation);
        s.Add("[SOURCE] " + n);
        s.Add("ID = " + n);
        s.Add("NAME = Op " + n);
        s.Add("TYPE = OPERATION");
        // Operation 3 executed the variables 5 and 12, operation 7 the 30.
        s.Add(std::string("EXECUTED VARIABLES IN OPERATION = ") +
              (step.Operation == 3 ? "5, 12" : step.Operation == 7 ? "30" : ""));
        const auto path = [&](std::int32_t to, bool value) {
            if (to == step.Operation) {
                s.Add(std::string("STABILITY PATH = ") + (value ? "1" : "-1"));
                return;
            }
            s.Add("[DESTINATION] " + IntToStr(to));
            s.Add(std::string("TRANSITION PATH = ") + (value ? "1" : "-1"));
            s.Add("[END DESTINATION] " + IntToStr(to));
        };
        path(step.IfTrue, true);
        path(step.IfFalse, false);
        s.Add("[END SOURCE] " + n);
    }
    s.Add("[END MODUL] 0");
    return s.Text();
}

// A variable line of a process or operation variable.
inline std::string ListVar(TListType listType, const std::string& name, std::int32_t key,
                           std::int32_t number, TStorageType storage = ioLocalStatic) {
    return TStringList{strStorageType[storage], "BOOL", name, "", "", "", "", IntToStr(key),
                       strListType[listType], IntToStr(number)}
        .CommaText();
}

// A function-block type with the steps' net and its instances under the
// program type 100: the condition c (process variable 1, var key 1), the
// input in, the output out that a formula assigns (var key -1), the output
// out2 that is process variable 4, the operation variable op5 (var key 30)
// and the operation variables of operations 3 and 7.
inline TTypeSpec NetBlock(const std::vector<TNetStep>& steps,
                          const std::vector<std::string>& instances, std::int32_t key = 300,
                          const std::string& name = "FBT") {
    TTypeSpec block;
    block.Key = key;
    block.Name = name;
    block.Variables = VarText(
        {ListVar(ltPVar, "c", 1, 1), Var(ioIn, "BOOL", "in", 2), Var(ioOut, "BOOL", "out", -1),
         ListVar(ltPVar, "out2", 4, 4, ioOut), ListVar(ltOVar, "op5", 30, 5),
         Var(ioLocalStatic, "BOOL", "st_Efz_1_003", 20),
         Var(ioLocalStatic, "BOOL", "st_Efz_2_007", 21)});
    for (const std::string& instance : instances) block.Instances.push_back({instance, 100});
    block.Script = PrapScript(steps);
    block.Graph = PrapGraph(*block.Script);
    return block;
}

class NetWindowsFixture : public OnlineFormFixture<TScriptedUserInteraction> {
protected:
    // Opens the file, which must give a resource.
    void OpenFile(const std::string& file) {
        OpenThroughDialog(file);
        ASSERT_NE(Form->View().OnlineResource(), nullptr) << UI.LastText();
    }
    void Open(const TOnlSpec& spec) { OpenFile(Fx.Write(spec, "net.onl")); }
    // The instance with the name and its index.
    TInstance& Instance(const std::string& name, std::int32_t* index = nullptr) {
        for (std::int32_t i = 0; i < Res().Instances.Count(); ++i) {
            TInstance& instance = *Res().Instances.GetInstances(i);
            if (instance.MemberName != name) continue;
            if (index != nullptr) *index = i;
            return instance;
        }
        throw Exception("no instance " + name);
    }
};

}  // namespace zelk::fixtures
