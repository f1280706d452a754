#pragma once
// Members for the C and C++ targets' tests, built as the compiler hands them
// over: a variable list, its formulas, its instances; and the entry of the
// target that translates it.

#include "shared/controller/prap_graph.h"
#include "shared/integer_list.h"
#include "shared/string_list.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "statemachine/node_fixture.h"
#include "statemachine/prap_fixture.h"
#include "translator/targets/c_cpp/c_program_entry.h"
#include "translator/targets/c_cpp/cpp_program_entry.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace zelk::fixtures {

// Whether the text holds the part.
inline bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

template <class TEntry>
class TMemberOf {
public:
    TMemberOf(const std::string& name, TMemberType memberType)
        : Msr(name, "", memberType, "", false, false, false), MemberType(memberType) {}

    // A variable; its key is given out here.
    TMsr& Var(const std::string& name, TStorageType storage, TDataType type,
              const std::string& initialValue = "", const std::string& address = "",
              const std::string& comment = "") {
        const std::int32_t key = NextKey();
        Msr.AddMsr(name, address, initialValue, comment, "", storage, type, strDataType[type], key,
                   etNotSpecified);
        return *Msr.GetMsrByVarKey(key);
    }

    // A variable of a user block or function type with its parameters
    // (name, data type, storage), as the compiler gives them; a function's
    // data type is that of its value. The parameter list carries the member
    // type of the block's type.
    TMsr& BlockVar(const std::string& name, const std::string& type, TMemberType memberType,
                   const std::vector<std::tuple<std::string, TDataType, TStorageType>>& params,
                   TDataType dataType = dtNotSpecified, TMemberType typeKind = etTypeSystemFB) {
        auto list = std::make_unique<TMsrList>(name, "", typeKind, "", false, false, false);
        std::int32_t paramKey = 0;
        for (const auto& [param, dataType, storage] : params)
            list->Add(std::make_unique<TMsrParam>(nullptr, name, param, "", dataType, storage,
                                                  ++paramKey));
        const std::int32_t key = NextKey();
        Msr.AddMsr(name, "", "", "", "", ioLocalStatic, dataType, type, key, memberType,
                   std::move(list));
        return *Msr.GetMsrByVarKey(key);
    }

    // An instance of a member type.
    TInstanceEntry& Instance(const std::string& name, const std::string& type,
                             TMemberType memberType) {
        const std::int32_t key = Instances.Count() + 1;
        Instances.Add(std::make_unique<TInstanceEntry>(name, type, "", "", 1, key, 0, memberType,
                                                       key, "an instance", false, false, false));
        return *Instances.FindByMemberKey(key);
    }

    // A formal parameter of an instance bound to a variable of this member.
    void Bind(TInstanceEntry& instance, const std::string& formal, TDataType type,
              TStorageType storage, const TMsr& actual) {
        instance.Add(std::make_unique<TFormalParam>(formal, NextKey(), type, strDataType[type],
                                                    actual.VarKey, 0, storage, ""));
    }

    // Formulas of the member; any variable of the list may be named.
    void Formula(const std::string& formula) {
        TIntegerList keys;
        for (int i = 0; i < 200; ++i)
            keys.Add(-1);
        Msr.AddToPostStatementList(formula, keys);
    }

    // Translates the member as the compiler does for its member type.
    TEntry& Translate(TCompilerMessages messages = nullptr) {
        Entry = TProgramEntry::Create<TEntry>(
            MemberType, &Msr, nullptr, &Instances, nullptr, 0, "1.0", std::move(messages), true);
        Entry->Compile();
        switch (MemberType) {
        case etTypeProgram: Entry->TranslateTypeProgram(true); break;
        case etResource: {
            bool noOnline = true;
            Entry->TranslateResource(noOnline);
            break;
        }
        case etTypeStructure: Entry->TranslateStructures(); break;
        default: Entry->TranslateFunction(true); break;
        }
        return *Entry;
    }

    // Translates the member as a PRAP function-block type whose net is one
    // operation, setting the operation variable "Out10", that it never
    // leaves. The member needs its LOCAL STATIC FirstRun variable.
    TEntry& TranslateOneStateBlock(TCompilerMessages messages = nullptr) {
        Msr.AddMsrPVarOpVar("Out10", "", "", "", "", ioOut, ltOVar, 10, NextKey());
        MakeGraph({{1, {10}, {}, {}}}, {}, Graph, Relation);
        Entry = TProgramEntry::Create<TEntry>(etTypePrapFB, &Msr, &Graph, &Instances, &Relation, 1,
                                              "1.0", std::move(messages), true);
        Entry->Compile();
        Entry->TranslatePrAP(true);
        return *Entry;
    }

    // The source lines without their indentation, each once per line.
    std::vector<std::string> Code() const {
        std::vector<std::string> lines;
        for (const std::string& line : *Entry->Implementation) {
            const auto start = line.find_first_not_of('\t');
            lines.push_back(start == std::string::npos ? std::string() : line.substr(start));
        }
        return lines;
    }
    std::string CodeText() const {
        std::string text;
        for (const std::string& line : Code())
            text += line + "\n";
        return text;
    }
    std::string HeaderText() const {
        std::string text;
        for (const std::string& line : *Entry->Declaration)
            text += line + "\n";
        return text;
    }

    TMsrList Msr;
    TInstancesDict Instances;
    TPrapSrcOpDict Graph;
    TEquivalenceRelation Relation;
    TMemberType MemberType;
    std::unique_ptr<TEntry> Entry;

private:
    std::int32_t NextKey() { return ++FKey; }
    std::int32_t FKey = 0;
};

using TCMember = TMemberOf<TProgramEntry_C>;
using TCppMember = TMemberOf<TProgramEntry_Cpp>;

} // namespace zelk::fixtures
