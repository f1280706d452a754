#pragma once
// A compiler whose database side is held in memory, for the compiler tests
// and the build benchmark: members with their variables, formulas, net
// interface scripts and language definitions, and what a build stores back.
// Beside it an echo program entry over the echo target, which writes every
// member kind in a few lines, and a generator of PRAP net scripts.
//
// The echo entry stands in for the target writers: the memory compiler
// uses it for the languages in EchoLanguages and the real language switch
// for all others. A program type's echo counts the bytes of the key
// "StreamBytes" of its section "Echo" into the online presentation stream
// during the pre-pass, as a writer counts the bytes of its variables.

#include "shared/domain_enums.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/integer_list.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "statemachine/binary_operator.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"
#include "translator/compiler.h"
#include "translator/language_switch.h"
#include "translator/program_entry.h"
#include "translator/source_list.h"

#include "translator/echo_target.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zelk::fixtures {

// The echo target writing each assignment as its formula.
class TEchoWriter : public TEchoTarget {
public:
    using TEchoTarget::TEchoTarget;
    void WriteAssignmentStatement(TAssignmentStatement& statement) override {
        Ausgabe(statement.Assignment->GetFormula(":="), "", true, true);
    }
};

class TEchoEntry : public TProgramEntry {
public:
    using TProgramEntry::TProgramEntry;

    TSprache0Class GetPrapTypeSprachClass() const override {
        return TSprache0Class::Of<TEchoWriter>();
    }
    void TranslatePrAP(bool) override {
        Declaration->Add("FUNCTION_BLOCK " + GetName());
        LanguageObject->WritePrap();
    }
    void TranslateFunction(bool) override {
        Declaration->Add("FUNCTION " + GetName());
        if (LanguageObject) LanguageObject->WriteFunction();
    }
    void TranslateTypeProgram(bool noOnline) override {
        Implementation->Add("PROGRAM " + GetName());
        TGlobalSettings& g = Globals();
        if (!noOnline && !g.TaskDataDone)
            g.ByteCount += MsrList->LanguageDefinitions->ReadInteger("Echo", "StreamBytes", 0);
    }
    // A resource's "SoftwareConfig" of section "Echo" is taken as the link
    // the S7 resource writer settles in the pre-pass.
    void TranslateResource(bool&) override {
        Implementation->Add("RESOURCE " + GetName());
        const std::int32_t config =
            MsrList->LanguageDefinitions->ReadInteger("Echo", "SoftwareConfig", 0);
        if (config != 0) Globals().S7.SoftwareConfig = config;
    }
    void TranslateStructures() override { Declaration->Add("TYPE " + GetName()); }
};

// A formula of a member: its text and the variables it names, in order.
struct TMemoryFormula {
    std::string Text;
    std::vector<std::string> Variables;
    bool Post = false;
};

struct TMemoryMember {
    std::string Name;
    std::int32_t Key = 0;
    TMemberType MemberType = etNotSpecified;
    std::int32_t ParentKey = 0;
    std::int32_t TypeKey = 0;
    std::int32_t VerticalPos = 0;
    double CompileDate = 0;
    double StructureDate = 0;
    double VariableAccessDate = 0;
    std::string Description;
    // The language text of a resource.
    std::string Language;
    // Ini text, lines separated by CR LF.
    std::string LanguageDefinitions;
    // The net interface script of a PRAP function-block type.
    std::string Script;
    // The net graph text of a PRAP function-block type.
    std::string Graphic;
    std::function<void(TMsrList&)> Variables;
    std::vector<TMemoryFormula> Formulas;
    // The instances of a program type or resource with their parameters;
    // none when not set.
    std::function<std::unique_ptr<TInstancesDict>()> Instances;
    // The script and the formulas when many members share them (the build
    // benchmark's function-block types), in place of Script and Formulas:
    // one copy in memory, as a project database keeps them on disk and a
    // build reads them member by member.
    std::shared_ptr<const std::string> SharedScript;
    std::shared_ptr<const std::vector<TMemoryFormula>> SharedFormulas;
    const std::string& ScriptText() const { return SharedScript ? *SharedScript : Script; }
    const std::vector<TMemoryFormula>& FormulaList() const {
        return SharedFormulas ? *SharedFormulas : Formulas;
    }

    // What the build stored (the declaration text begins with the line of
    // the variable list); a member that a build stored is up to date.
    std::string Implementation;
    std::string Declaration;
    int Stored = 0;
};

struct TMessage {
    TProjectMsgFlags Kind;
    std::string Text;
};

class TMemoryCompiler : public TCompiler {
public:
    TMemoryCompiler() {
        OnCompilerMessages = [this](TProjectMsgFlags kind, const std::string& text, void*) {
            Messages.push_back({kind, text});
        };
    }

    // A new member; the caller fills in the rest.
    TMemoryMember& Add(const std::string& name, std::int32_t key, TMemberType memberType,
                       std::int32_t parentKey, std::int32_t typeKey, std::int32_t verticalPos) {
        auto member = std::make_unique<TMemoryMember>();
        member->Name = name;
        member->Key = key;
        member->MemberType = memberType;
        member->ParentKey = parentKey;
        member->TypeKey = typeKey;
        member->VerticalPos = verticalPos;
        // Members cleared beside Add: the index starts again.
        if (Members.size() < FIndexed) Reindex();
        Members.push_back(std::move(member));
        if (FIndexed + 1 == Members.size()) IndexLast();
        return *Members.back();
    }
    // The first member with the key, found through an index of Members (a
    // walk would make a build of many members grow with their square).
    TMemoryMember* Find(std::int32_t key) const {
        if (FIndexed != Members.size()) Reindex();
        const auto it = FByKey.find(key);
        if (it == FByKey.end()) return nullptr;
        if (Members[it->second]->Key != key) {
            Reindex();
            return Find(key);
        }
        return Members[it->second].get();
    }
    TMemoryMember& Member(std::int32_t key) const {
        TMemoryMember* m = Find(key);
        if (!m) throw Exception(Format("No member %d in memory", key));
        return *m;
    }
    // The forwarded messages of a kind, in order.
    std::vector<std::string> Texts(TProjectMsgFlags kind) const {
        std::vector<std::string> texts;
        for (const auto& m : Messages)
            if (m.Kind == kind) texts.push_back(m.Text);
        return texts;
    }

    const TProgramEntryClass& GetProgramEntrySprachClass() const override {
        static const TProgramEntryClass echo = TProgramEntryClass::Of<TEchoEntry>();
        return EchoLanguages.count(Language()) ? echo : TCompiler::GetProgramEntrySprachClass();
    }

    std::set<TLanguage> EchoLanguages = {Lng_S7_300, Lng_S7_400, Lng_Structured_Text,
                                         Lng_ST_Phoenix};
    std::vector<std::unique_ptr<TMemoryMember>> Members;
    std::vector<TMessage> Messages;
    // The project lock of a database side: set from the start of a build to
    // its end or break.
    bool Locked = false;
    int Starts = 0;
    int Dones = 0;
    int Breaks = 0;
    // Keys in the order their results were stored.
    std::vector<std::int32_t> StoredKeys;
    // The date of the last result stored.
    double Clock = 0;

protected:
    void DoOnStartCompiling() override {
        Locked = true;
        ++Starts;
        TCompiler::DoOnStartCompiling();
    }
    void DoOnCompilingDone() override {
        TCompiler::DoOnCompilingDone();
        ++Dones;
        Locked = false;
    }
    void DoOnCompilingBreak() override {
        TCompiler::DoOnCompilingBreak();
        ++Breaks;
        Locked = false;
    }

    void SetLanguageByResID(std::int32_t ID) override {
        const TMemoryMember* resource = Find(ID);
        SetLanguage(Str2Language(resource ? resource->Language : std::string()));
    }
    void FillSourceList(TSourceList& List) override {
        for (const auto& m : Members)
            List.Add(std::make_unique<TSourceEntry>(m->Name, m->Key, m->CompileDate,
                                                    m->StructureDate, m->VariableAccessDate,
                                                    m->MemberType, m->ParentKey, m->TypeKey, 0,
                                                    &List, m->VerticalPos));
    }
    std::unique_ptr<TMsrList> ReadMsrList(std::int32_t ID, std::int32_t, const std::string&,
                                          bool CaseSensitive) override {
        const TMemoryMember& m = Member(ID);
        auto list = std::make_unique<TMsrList>(m.Name, m.LanguageDefinitions, m.MemberType,
                                               m.Description, true, false, CaseSensitive);
        if (m.Variables) m.Variables(*list);
        for (const TMemoryFormula& formula : m.FormulaList()) {
            TIntegerList keys;
            for (const std::string& name : formula.Variables) {
                const TMsr* variable = list->GetMsrByName(name);
                if (!variable) throw Exception("No variable " + name + " in " + m.Name);
                keys.Add(variable->VarKey);
            }
            if (formula.Post)
                list->AddToPostStatementList(formula.Text, keys);
            else
                list->AddToPreStatementList(formula.Text, keys);
        }
        return list;
    }
    std::unique_ptr<TInstancesDict> ReadInstances(std::int32_t ID) override {
        const TMemoryMember& m = Member(ID);
        return m.Instances ? m.Instances() : nullptr;
    }
    void GetSrcLists(std::int32_t ID, TStringList& Graphic, TStringList& Structure,
                     TStringList& LanguageDefinitions) override {
        const TMemoryMember& m = Member(ID);
        TStringList lines;
        lines.SetText(m.Graphic);
        Graphic.AddStrings(lines);
        lines.SetText(m.ScriptText());
        Structure.AddStrings(lines);
        lines.SetText(m.LanguageDefinitions);
        LanguageDefinitions.AddStrings(lines);
    }
    void SetCodeLists(std::int32_t ID, TStringList& Implementation, TStringList& Declaration,
                      TStringList& Variables) override {
        Declaration.Insert(0, Variables.CommaText());
        StoreTexts(ID, Implementation.Text(), Declaration.Text());
    }
    // The texts kept whole, as the project database keeps them.
    void SetCodeTexts(std::int32_t ID, std::string Implementation,
                      std::string Declaration) override {
        StoreTexts(ID, std::move(Implementation), std::move(Declaration));
    }
    void StoreTexts(std::int32_t ID, std::string Implementation, std::string Declaration) {
        TMemoryMember& m = Member(ID);
        m.Implementation = std::move(Implementation);
        m.Declaration = std::move(Declaration);
        ++m.Stored;
        StoredKeys.push_back(ID);
        // Translated after its last change and after every member stored
        // before it, as the project database dates a member's result.
        Clock = std::max({Clock, m.StructureDate, m.VariableAccessDate}) + 1;
        m.CompileDate = Clock;
    }
    // As the project database gives them back: the variable list's lines,
    // the rest of the declaration as one item, the implementation as one
    // item (a STEP 7 resource's global data block inserted as the first item,
    // before every member's text; an S7-200 resource's text first).
    void GetCodeLists(std::int32_t ID, TStringList& Implementation, TStringList& Declaration,
                      TStringList& Variables) override {
        const TMemoryMember& m = Member(ID);
        TStringList declaration;
        declaration.SetText(m.Declaration);
        Variables.Clear();
        if (!declaration.Empty()) {
            Variables.SetCommaText(declaration[0]);
            declaration.Delete(0);
        }
        Declaration.Add(declaration.Text());
        AddImplementation(m, Implementation);
    }
    // The same texts without a string per line, as the project database's
    // side hands them to save to file.
    void GetSrcTexts(std::int32_t ID, std::string& Graphic, std::string& Structure,
                     std::string& LanguageDefinitions) override {
        const TMemoryMember& m = Member(ID);
        Graphic = LinesText(m.Graphic);
        Structure = LinesText(m.ScriptText());
        LanguageDefinitions = LinesText(m.LanguageDefinitions);
    }
    void GetCodeTexts(std::int32_t ID, TStringList& Implementation, TStringList& Declaration,
                      std::string& Variables) override {
        const TMemoryMember& m = Member(ID);
        std::string declaration;
        SplitStoredDeclaration(m.Declaration, Variables, declaration);
        Declaration.Add(declaration);
        AddImplementation(m, Implementation);
    }
    void WriteLanguageDefinitions(std::int32_t ID, const TMsrList& MsrList) override {
        TStringList lines;
        MsrList.LanguageDefinitions->GetStrings(lines);
        Member(ID).LanguageDefinitions = lines.Text();
    }

private:
    // The stored implementation text of m as GetCodeLists appends it.
    void AddImplementation(const TMemoryMember& m, TStringList& Implementation) const {
        const std::string& text = m.Implementation;
        if (m.MemberType == etResource && Language() == Lng_S7_200) {
            Implementation.Insert(0, text);
            return;
        }
        const std::string dataBlock = "DATA_BLOCK  \"" + m.Name;
        const std::string end = "END_DATA_BLOCK\r\n";
        const std::size_t blockEnd = text.find(end);
        if (m.MemberType == etResource && (Language() == Lng_S7_300 || Language() == Lng_S7_400) &&
            text.rfind(dataBlock, 0) == 0 && blockEnd != std::string::npos) {
            Implementation.Insert(0, text.substr(0, blockEnd + end.size()));
            Implementation.Add(text.substr(blockEnd + end.size()));
            return;
        }
        Implementation.Add(text);
    }

    void Reindex() const {
        FByKey.clear();
        FIndexed = 0;
        while (FIndexed < Members.size()) IndexLast();
    }
    void IndexLast() const {
        FByKey.emplace(Members[FIndexed]->Key, FIndexed);
        ++FIndexed;
    }

    // Key -> position in Members of the first member with the key, for the
    // first FIndexed members.
    mutable std::unordered_map<std::int32_t, std::size_t> FByKey;
    mutable std::size_t FIndexed = 0;
};

// The variables of a ring net: process variables p1 .. p<conditions>
// (numbers 1 ..) and operation variables Out1 .. Out<operations> (numbers
// 1001 ..), each operation setting its own.
inline void AddRingVariables(TMsrList& list, int operations, int conditions) {
    std::int32_t key = 0;
    for (int n = 1; n <= conditions; ++n)
        list.AddMsrPVarOpVar("p" + std::to_string(n), "", "", "", "", ioIn, ltPVar, n, ++key);
    for (int n = 1; n <= operations; ++n)
        list.AddMsrPVarOpVar("Out" + std::to_string(n), "", "", "", "", ioOut, ltOVar, 1000 + n,
                             ++key);
}

// The net interface script of a PRAP net of operations 1 .. n in a ring:
// operation i sets the operation variable 1000 + i, stays while condition
// c(i) does not hold and goes on to the next one when it holds, where c(i)
// runs through 1 .. conditions. Every operation is a class of its own; the
// launch operation is 1; the net check passed.
inline std::string RingScript(int operations, int conditions) {
    auto condition = [conditions](int op) { return (op - 1) % conditions + 1; };
    std::string s = "VERSION = 1.1.1.0\r\nNETKIND = ZUVI-ZEZ\r\n";
    s += "[MODUL] 0\r\nID = 1\r\nNAME = Op 1\r\nTYPE = INITIAL_OPERATION\r\n";
    s += "[CONDITIONS] 0\r\n";
    for (int c = 1; c <= conditions; ++c)
        s += Format("ID = %d\r\nNAME = PV %d\r\nTYPE = CONDITION\r\n", c, c);
    s += "[END CONDITIONS] 0\r\n";
    for (int op = 1; op <= operations; ++op) {
        const int next = op % operations + 1;
        s += Format("[SOURCE] %d\r\nID = %d\r\nNAME = Op %d\r\nTYPE = OPERATION\r\n", op, op, op);
        s += Format("EXECUTED VARIABLES IN OPERATION = %d\r\n", 1000 + op);
        s += Format("STABILITY PATH = -%d\r\n", condition(op));
        s += Format("[DESTINATION] %d\r\nTRANSITION PATH = %d\r\n[END DESTINATION] %d\r\n", next,
                    condition(op), next);
        s += Format("[END SOURCE] %d\r\n", op);
    }
    for (int op = 1; op <= operations; ++op) s += Format("EQUIVALENCE RELATIONS = %d\r\n", op);
    s += "[END MODUL] 0\r\n[NetCheck]\r\nValue = True\r\n";
    return s;
}

}  // namespace zelk::fixtures
