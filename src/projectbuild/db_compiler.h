#pragma once
// TDBCompiler: the build driver fed from the project database. It fills the
// driver's database side: the members of the resource as the dependence
// tree, each member's variable list (TDBMsrList) with its instances and
// tasks (TDBInstancesDict), the net interface script of a PRAP
// function-block type, and the resource's language; it stores what a build
// generates in the member's row: IMPLEMENTATION, DECLARATION (the variable
// list as one comma text on line 0, then the declaration lines) and the
// current language's section of LANGUAGEDEFINITIONS.
//
// From the start of a build to its end or break the database's lock mode is
// lmCompiler, so that no dialog holds a transaction of its own meanwhile;
// leaving the build either way sets lmUnlocked, which commits what the
// build stored. The texts of one member are stored together or not at all.

#include "translator/compiler.h"

#include <cstdint>
#include <string>

namespace zelk {

class TDBZelkData;
class TMsrList;
class TStringList;
struct TMemberRecord;

class TDBCompiler : public TCompiler {
public:
    TDBCompiler();
    ~TDBCompiler() override;

    // The project database the compiler reads and writes; not owned. Every
    // operation that needs it raises EAccessViolation "DataModule not
    // initialized!" while there is none.
    TDBZelkData* DBZelkData() const { return FDBZelkData; }
    void SetDBZelkData(TDBZelkData* Value) { FDBZelkData = Value; }

    // Stores the current language's section of the list's language
    // definitions in the member's row: the stored text (Definitions) keeps
    // every other section line for line and loses every section of the
    // current language, then the list's section follows at its end with
    // each key whose value is not empty. Nothing is written when the list's
    // section is empty or the text would not change. Gives the text stored
    // afterwards; a failed write raises Exception.
    std::string WriteValuesToDataBase(std::int32_t ID, const std::string& Definitions,
                                      const TMsrList& MsrList);

    // What a build stored for the member, for saving it to files; the lists
    // are filled, not cleared. Variables (when given) receives line 0 of the
    // stored declaration as comma text (emptied when there is none); the
    // declaration's other lines are appended to Declaration as one item.
    // The implementation is appended to Implementation as one item, except
    // for a resource: in S7-200 its whole text goes first; in S7-300 and
    // S7-400 a text beginning with the resource's data block puts the data
    // block (up to its line "END_DATA_BLOCK") first and the rest last.
    void GetCodeLists(std::int32_t ID, TStringList& Implementation, TStringList& Declaration,
                      TStringList* Variables);
    void GetCodeLists(std::int32_t ID, TStringList& Implementation, TStringList& Declaration,
                      TStringList& Variables) override {
        GetCodeLists(ID, Implementation, Declaration, &Variables);
    }
    // The same with the variable list as its lines' text, the stored texts
    // handed on without a string per line.
    void GetCodeTexts(std::int32_t ID, TStringList& Implementation, TStringList& Declaration,
                      std::string& Variables) override;

protected:
    void DoOnStartCompiling() override;
    void DoOnCompilingDone() override;
    void DoOnCompilingBreak() override;

    // The resource's language from its RESOURCE row; a resource that is not
    // in the project raises Exception.
    void SetLanguageByResID(std::int32_t ID) override;
    // The members of the resource in project-tree order.
    void FillSourceList(TSourceList& List) override;
    std::unique_ptr<TMsrList> ReadMsrList(std::int32_t ID, std::int32_t ParentKey,
                                          const std::string& ParentName,
                                          bool CaseSensitive) override;
    std::unique_ptr<TInstancesDict> ReadInstances(std::int32_t ID) override;
    void GetSrcLists(std::int32_t ID, TStringList& Graphic, TStringList& Structure,
                     TStringList& LanguageDefinitions) override;
    // The same texts handed on whole, without a string per line.
    void GetSrcTexts(std::int32_t ID, std::string& Graphic, std::string& Structure,
                     std::string& LanguageDefinitions) override;
    // IMPLEMENTATION and DECLARATION together (the variables' comma text
    // inserted as line 0 of Declaration); a failed write raises Exception
    // and leaves both as they were.
    void SetCodeLists(std::int32_t ID, TStringList& Implementation, TStringList& Declaration,
                      TStringList& Variables) override;
    // WriteValuesToDataBase over the member's stored definitions.
    void WriteLanguageDefinitions(std::int32_t ID, const TMsrList& MsrList) override;

private:
    // The source texts of the member being translated, as its row was read
    // for its variable list, so that one member costs one row read.
    struct TMemberTexts {
        std::int32_t Key = -1;
        std::string Graphic;
        std::string Structure;
        std::string Definitions;
    };

    TDBZelkData& Database() const;
    // The member's source texts in FRead, read unless they are there.
    void ReadSources(std::int32_t ID);
    // The IMPLEMENTATION of the member's row appended as GetCodeLists says.
    void AddImplementation(const TMemberRecord& member, TStringList& Implementation) const;

    TDBZelkData* FDBZelkData = nullptr;
    TMemberTexts FRead;
};

}  // namespace zelk
