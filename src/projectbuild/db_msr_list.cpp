/*
 * Turns a member's variable rows into list entries with resolved data types, tested initial values
 * and, for derived types, parameters. The member type picks the path: a function loads its formula
 * first, a structure type takes just its fields, and other members read their variables. Variables
 * come before formulas, because a formula is attached to an entry that must already be in the
 * list. Two values steer later steps: FFunctionBody filters the variables of a function, and the
 * row of the function flag sets the formula key that AddVariableFunctions compares with. FLookups
 * keeps types, functions, instances and rows already read for the life of the list.
 */
#include "projectbuild/db_msr_list.h"

#include "projectdb/db_zelk_data.h"
#include "shared/box_text.h"
#include "projectbuild/db_msr_list_lookups.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "shared/interaction/user_interaction.h"
#include "statemachine/statements.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zelk {

namespace {

constexpr const char* LineBreak = BoxLineBreak;
// The value a missing language entry reads as.
constexpr char NoEntry[] = "x";
constexpr std::int32_t HelpContextStringType = 119;
constexpr std::int32_t HelpContextNoFunctionBody = 193;

// The member types a derived variable type may name, and those of the
// instances whose fields a structure variable takes.
const TMemberTypes DerivedTypeKinds{etTypeForeignFB, etTypePrapFB, etTypeSystemFB,
                                    etTypeProgram,   etTypeStructure, etFunction};
const TMemberTypes InstanceKinds{etInstanceFB, etInstanceProgram, etResource,
                                 etInstanceStructure};

// The three block types are handled alike: an instance of any of them is etInstanceFB, and
// AddDerivedMemberParams gives it the formal parameters of its type.
bool IsBlockType(TMemberType type) {
    return type == etTypeForeignFB || type == etTypePrapFB || type == etTypeSystemFB;
}

// The kind of an instance of a type member.
TMemberType InstanceKindOf(TMemberType type) {
    // Types outside this mapping give etNotSpecified. The pair etFunction and etCallFunction
    // matters to AddDerivedMemberParams, which recognises a called function by it.
    if (IsBlockType(type)) return etInstanceFB;
    switch (type) {
        case etTypeProgram: return etInstanceProgram;
        case etTypeStructure: return etInstanceStructure;
        case etFunction: return etCallFunction;
        default: return etNotSpecified;
    }
}

// A STRING type may stand as a structure type only in these languages.
bool StringTypesAllowed(TLanguage language) {
    return LanguageFacts(language).StringStructureTypes();
}

std::string WrongTimerOrCounterText(const std::string& name, const std::string& memberName,
                                    bool timer) {
    return BoxLines(
        {std::string("Delete a wrong ") + (timer ? "TIMER" : "COUNTER") + " Variable \"" + name +
             "\" in following way:",
         "1. Open in ZeLk Manager VIEW | Variables", "2. Mark the field \"Member\"",
         "3. Choose the member " + memberName,
         "4. Click the button \"A Filter OFF\" to get \"A Filter ON\"",
         "5. Now test all variables (left side).",
         std::string("   The correct variable has the DATA TYPE \"") + (timer ? "TON" : "CTUD") +
             "\"",
         "                            the KIND      \"Variable\"",
         std::string("                            the FUNCTION  \"") +
             (timer ? "Create Timer" : "Create Counter") + "\"",
         timer ? "6. Delete that which has other KIND or/and FUNCTION"
               : "6. Delete that which has an other KIND or/and FUNCTION",
         timer ? "                by right mouse down | Delete Variable"
               : "                 by right mouse down | Delete Variable"});
}

// The data type of the function's result: line 0 of its stored declaration
// is its variable list as one comma text, in which the output named like the
// function gives it. False when there is no such output.
bool ResultType(const std::string& declaration, const std::string& functionName,
                TDataType& dataType) {
    TStringList lines;
    lines.SetText(declaration);
    if (lines.Empty()) return false;
    TStringList variables;
    variables.SetCommaText(lines[0]);
    for (const std::string& variable : variables) {
        TStringList fields;
        fields.SetCommaText(variable);
        // The count is tested first, so that a short item is skipped instead of being read past
        // its end. For a function "Scale", the output item with "INT" and "Scale" in fields 1 and
        // 2 gives the type of "INT". Without a match dataType keeps the caller's value.
        if (fields.Count() > 2 && fields[0] == strStorageType[ioOut] &&
            fields[2] == functionName) {
            dataType = Str2DataType(fields[1]);
            return true;
        }
    }
    return false;
}

}  // namespace

// --- Creation -----------------------------------------------------------------

TDBMsrList::TDBMsrList(const std::string& memberName, std::int32_t memberKey,
                       std::int32_t parentKey, const std::string& parentName,
                       TDBZelkData& database, const std::string& languageDefinitions,
                       TMemberType memberType, const std::string& description,
                       bool insertBySection, bool sortBySize, bool caseSensitive)
    : TMsrList(memberName, languageDefinitions, memberType, description, insertBySection,
               sortBySize, caseSensitive),
      FDatabase(database), FMemberKey(memberKey), FParentKey(parentKey), FParentName(parentName),
      FMemberName(memberName), FLookups(std::make_unique<TLookups>()) {
    // The reading runs in the constructor body, when the key, parent and lookups it uses are set.
    // ReadFunctionFromDB goes on to ReadVarDataFromDB itself, so a function's variables are read
    // too. An exception from any path means that no list comes into being.
    switch (memberType) {
        case etTypeForeignFB:
        case etFunction: ReadFunctionFromDB(); break;
        case etTypeStructure: ReadAllStructFieldsFromDB(); break;
        default: ReadVarDataFromDB(); break;
    }
}

// Reads nothing: the list starts empty, and rows can be put in through VarData. The parent key -1
// lets the row of the function flag look the parent up later.
TDBMsrList::TDBMsrList(const std::string& memberName, std::int32_t memberKey,
                       TDBZelkData& database, TMemberType memberType, bool insertBySection,
                       bool sortBySize, bool caseSensitive)
    : TMsrList(memberName, "", memberType, "", insertBySection, sortBySize, caseSensitive),
      FDatabase(database), FMemberKey(memberKey), FParentKey(-1), FMemberName(memberName),
      FLookups(std::make_unique<TLookups>()) {}

// Defined here, where TLookups is a complete type, because the unique_ptr needs that to delete it.
TDBMsrList::~TDBMsrList() = default;

// --- Reading ------------------------------------------------------------------

void TDBMsrList::ReadVarDataFromDB() {
    // The member's own rows are asked for without a list type, and AddVariable sorts them by kind.
    // From the parent just the ltVar rows are wanted.
    const std::vector<TVariableRow> own =
        FDatabase.Variables().GetVarData(FMemberKey, ltNotSpecified);
    // Comes before AddRows, so that AddDerivedMemberParams finds the name and type of each
    // variable without a query of its own.
    NoteMemberOfRows(own, FMemberKey);
    AddRows(own, "");
    std::vector<TVariableRow> parent;
    // Tested after the member's own rows, since the row of the function flag may just have set
    // FParentKey and FParentName.
    if (FParentKey > 0) {
        parent = FDatabase.Variables().GetVarData(FParentKey, ltVar);
        NoteMemberOfRows(parent, FParentKey);
        AddRows(parent, FParentName + ".");
    }
    // The formulas may name the parent's variables: they are read when every
    // variable is in the list.
    AddVariableFunctions(own);
    // When there is no parent the rows are empty and this does nothing.
    AddVariableFunctions(parent);
}

void TDBMsrList::ReadFunctionFromDB() {
    const std::int32_t formulaKey = FDatabase.Formulas().GetFunctionByMember(FMemberKey);
    // A negative key means that the function has no formula at all; the case below is a formula
    // without operands, which the user is told about before the exception.
    if (formulaKey < 0) throw EFormulaException(fcArithmetic);
    TFormulaType function = fcNotSpecified;
    const std::vector<TFormulaOperand> formula =
        FDatabase.Formulas().GetFormula(formulaKey, function);
    if (formula.empty()) {
        MessageDlg("No formula is assigned to the function " + FMemberName + LineBreak +
                       "Click HELP Button and see what is to do.",
                   mtError, {mbOK, mbHelp}, HelpContextNoFunctionBody);
        throw EFormulaException(formulaKey, function);
    }
    // Must be set before the variables are read: AddVariable then leaves out those whose names do
    // not occur in this text.
    FFunctionBody = formula.front().Formula;
    ReadVarDataFromDB();
}

// The fields describe a type, not variables with storage, so they get running local keys instead
// of their database keys, and no address, initial value or comment. Formulas and the parent's
// variables are not read for a structure type.
void TDBMsrList::ReadAllStructFieldsFromDB() {
    for (const TVariableRow& field : FDatabase.Variables().GetVarData(FMemberKey, ltVar))
        AddMsr(field.Name, "", "", "", "", ioLocalStatic, Str2DataType(field.DataType),
               field.DataType, GetNextLocalVarKey(), etNotSpecified);
}

// Records for each row's key who owns the variable and what its name and type are.
// CalledMemberInFormula reads the first, AddDerivedMemberParams the second; a key met again takes
// the newer values.
void TDBMsrList::NoteMemberOfRows(const std::vector<TVariableRow>& rows,
                                  std::int32_t memberKey) {
    for (const TVariableRow& row : rows) {
        FLookups->MemberOfVariable[row.VariablesKey] = memberKey;
        FLookups->AccessOfVariable[row.VariablesKey] = {row.Name, row.DataType};
    }
}

// Takes rows the caller already has. They are not noted in the lookups here, so a later question
// about their owner or type may cost a query.
void TDBMsrList::VarData(const std::vector<TVariableRow>& rows, const std::string& prefix) {
    AddRows(rows, prefix);
    AddVariableFunctions(rows);
}

void TDBMsrList::AddRows(const std::vector<TVariableRow>& rows, const std::string& prefix) {
    for (const TVariableRow& row : rows) AddVariable(row, prefix);
}

void TDBMsrList::AddVariableFunctions(const std::vector<TVariableRow>& rows) {
    // In the order of the rows: the body of a function once, at its flag;
    // every other formula as the function of the variable that owns it,
    // when that variable is in the list (a function's variable that its
    // body does not name is not).
    for (const TVariableRow& row : rows) {
        const std::int32_t formulaKey = row.FormulaKey;
        // A key of 0 or below means that the variable has no formula.
        if (formulaKey <= 0) continue;
        // FFunctionFormulaKey gets its value in AddVariable, so this test works because the rows
        // were added first. The comparison with 0 keeps an unset key from matching.
        if (FFunctionFormulaKey > 0 && formulaKey == FFunctionFormulaKey) {
            // FBodyAdded belongs to the list, not to this call, so the body is also not added
            // again when the parent's rows follow.
            if (!FBodyAdded) ReadFunctionBodyFromDB(FFunctionFormulaKey, row.VariablesKey);
            FBodyAdded = true;
            continue;
        }
        const std::int32_t owner = row.VariablesKey;
        if (occurs(owner)) ReadFormulaFromDB(formulaKey, owner);
    }
}

// The steps build on each other: the structure lookup settles the data type, the initial value is
// tested against that type, and then the row's kind decides where the variable goes. An ltVar row
// may still be left out, as the function flag or as a name the function body does not contain.
void TDBMsrList::AddVariable(const TVariableRow& row, const std::string& prefix) {
    const TStorageType storageType = str2StorageType(row.Usage);
    std::string comment = row.Comment;
    std::string initial = row.Initial;
    // The upper-case form serves to recognise the elementary types; typeName keeps the spelling of
    // the row.
    TDataType dataType = Str2DataType(UpperCase(row.DataType));
    std::string typeName = row.DataType;
    // May replace the type name and the data type and extend the comment; for an elementary type
    // all three stay as they are.
    LookUpStructureType(row.DataType, typeName, dataType, comment);

    // An empty initial value is no error and is not tested. Values of types not named here pass
    // unchanged.
    if (!initial.empty()) {
        if (dataType == dtSINT || dataType == dtINT || dataType == dtDINT)
            initial = IntegerTest(dataType, initial, row.Name, FMemberName);
        else if (dataType == dtREAL)
            initial = RealTest(initial, row.Name, FMemberName);
        else if (dataType == dtTIME)
            initial = ConvertTime(initial, row.Name);
    }

    switch (row.Kind) {
        case ltOVar:
        case ltPVar:
            // The report does not stop anything: the variable is added all the same, and the call
            // below passes no data type.
            if (dataType != dtBOOL) ReportNotBool(row.Name, row.DataType, dataType);
            AddMsrPVarOpVar(row.Name, row.Address, initial, comment, row.Measurement,
                            storageType, row.Kind, row.ListIndex.value_or(-1), row.VariablesKey);
            return;
        case ltVar: break;
        // Rows of other kinds do not enter the list.
        default: return;
    }

    // The flag is not added as a variable; its row tells that the member has a function body and
    // triggers the lookup of that formula's key. A list created without a parent also gets one
    // here, and FParentName then becomes the prefix of the parent's variables in
    // ReadVarDataFromDB.
    if (row.Name == FunctionFlagName) {
        FFunctionFormulaKey = FDatabase.Formulas().GetFunctionByMember(FMemberKey);
        if (FParentKey < 0) {
            // A member without parent has none (-1).
            if (const std::optional<TMemberRecord> member =
                    FDatabase.Members().GetMemberDefinitionsByIndex(FMemberKey))
                FParentKey = member->ParentKey > 0 ? member->ParentKey : -1;
            FDatabase.Members().GetResourceNameByMemberIndx(FParentKey, FParentName);
        }
        return;
    }

    TMemberType memberKind = etNotSpecified;
    std::unique_ptr<TMsrList> params;
    // A variable named like its type calls a function of the project.
    const std::string* declaration =
        row.Name == typeName ? FunctionDeclaration(row.Name) : nullptr;
    // On success dataType is now the function's result type. Otherwise a warning goes out and
    // reading continues with the type found so far. A function with an empty declaration also ends
    // in the warning, since a pointer to an empty text is not null.
    if (declaration && !ResultType(*declaration, row.Name, dataType))
        FDatabase.DoOnStatusInformation(
            flWarning,
            Format("[Warning] The function \"%s\" keeps no output \"%s\" in its stored variable "
                   "list: translate the function first.",
                   row.Name, row.Name));
    // A type is treated as derived when its name is not elementary or when the structure lookup
    // could not settle a data type. A row without a type is not looked up.
    if (!row.DataType.empty() &&
        (Str2DataType(typeName) == dtNotSpecified || dataType == dtNotSpecified))
        params = AddDerivedMemberParams(row.VariablesKey, typeName, memberKind);
    // Comes after the derived lookup, which sets memberKind anew. A prefix is given for the
    // parent's variables, and those without a kind of their own are marked as the resource's.
    if (!prefix.empty() && memberKind == etNotSpecified) memberKind = etResource;

    if (!FFunctionBody.empty()) {
        const std::string name = prefix + row.Name;
        // This is a text search, not a comparison of whole names: "X1" counts as named when the
        // body holds "X10". The prefix takes part, so a parent's variable must appear with its
        // parent's name.
        const bool named = CaseSensitive
                               ? FFunctionBody.find(name) != std::string::npos
                               : UpperCase(FFunctionBody).find(UpperCase(name)) != std::string::npos;
        if (!named) return;
    }
    AddMsr(prefix + row.Name, row.Address, initial, comment, row.Measurement, storageType,
           dataType, typeName, row.VariablesKey, memberKind, std::move(params));
}

void TDBMsrList::ReportNotBool(const std::string& name, const std::string& varDataType,
                               TDataType dataType) {
    const auto report = [&](const std::string& text) {
        FDatabase.DoOnStatusInformation(flError, text);
    };
    // Asks how often this name occurs in the member: a timer or counter sharing its name with
    // another use gets instructions for removing the wrong one.
    const std::vector<TVariableRow> uses = FDatabase.Variables().GetAccessVarByMemIDAndName(FMemberKey, name);
    const bool several = static_cast<int>(uses.size()) > 1;
    if (several && (dataType == dtTON || dataType == dtCTUD)) {
        const bool timer = dataType == dtTON;
        for (int row = 0; row < static_cast<int>(uses.size()); ++row) {
            const TFormulaType function = Str2FormulaType(uses[row].Function);
            // For counters a range of functions is tested, so fcCounterUpOff to fcCounterReset
            // must stay together in the enumeration. Each use that matches gives its own message.
            if (timer ? function == fcTimerGoneOff
                      : function >= fcCounterUpOff && function <= fcCounterReset)
                report(WrongTimerOrCounterText(name, FMemberName, timer));
        }
        // With several uses of a timer or counter the general text below is not sent, even if no
        // use matched.
        return;
    }
    report("The variable \"" + name + "\"" + LineBreak + "is found with the data type \"" +
           varDataType + LineBreak +
           "It must be BOOL! Change it immediately, or there is a mistake in connection with \"" +
           name + "\".");
}

// --- Structure types -----------------------------------------------------------

void TDBMsrList::LookUpStructureType(const std::string& varDataType, std::string& typeName,
                                     TDataType& dataType, std::string& comment) {
    TLookups& l = *FLookups;
    // The structure types are read at the first variable and kept, each with its parsed
    // definitions, so that later variables cost no query.
    if (!l.Structures) {
        l.Structures.emplace();
        for (TMemberRecord& type : FDatabase.Members().GetMembersByType({etTypeStructure})) {
            TStringList lines;
            lines.SetText(type.LanguageDefinitions);
            // The size before push_back is the index of the element about to be added. Types with
            // the same name collect their indexes under one entry.
            l.StructuresByName[type.Name].push_back(l.Structures->size());
            // The definitions can be moved here because lines already took its copy of them for
            // the parsed form.
            l.Structures->push_back({type.Key, type.Name, std::move(type.LanguageDefinitions),
                                     std::make_unique<TMappedIniFile>(lines)});
        }
    }
    const auto named = l.StructuresByName.find(varDataType);
    // Elementary types leave here with their values unchanged. The name must match as it is
    // stored, letter case included.
    if (named == l.StructuresByName.end()) return;

    const std::string section = LanguageShortCut(Globals().ProjectLanguage);
    // All types of that name are applied in turn: a later one overrides the data type and type
    // name, and each array adds to the comment.
    for (const std::size_t at : named->second) {
        TLookups::TStructureType& structure = (*l.Structures)[at];
        const std::string& text = structure.Definitions;
        const TMappedIniFile& ini = *structure.Ini;
        // The words are looked for in the whole text and in this order, so the structure word wins
        // over array and string. A text with none of them changes nothing.
        if (text.find(strDataType[dtStruct]) != std::string::npos) {
            typeName = UpperCase(varDataType);
            dataType = Str2DataType(ini.ReadString(section, strDataType[dtStruct], NoEntry));
        } else if (text.find(strDataType[dtArray]) != std::string::npos) {
            const std::string definition = ini.ReadString(section, strDataType[dtArray], NoEntry);
            // With a type "ROW" and the definition D, a comment "speeds" becomes "speeds::=D" and
            // the type name "ROW::=D", so both carry the array's definition along.
            comment += "::=" + definition;
            dataType = dtArray;
            typeName = varDataType + "::=" + definition;
        } else if (text.find(strDataType[dtString]) != std::string::npos) {
            // For a string the entry itself becomes the type name, in place of the name of the
            // structure type.
            typeName = ini.ReadString(section, strDataType[dtString], NoEntry);
            dataType = dtString;
            // Without an entry for the current language it is taken over from another one.
            // Completed makes this happen once for each structure type.
            if (typeName == NoEntry && !structure.Completed) typeName = CompleteStringEntry(at);
        }
    }
}

std::string TDBMsrList::CompleteStringEntry(std::size_t at) {
    TLookups::TStructureType& structure = (*FLookups->Structures)[at];
    const TLanguage language = Globals().ProjectLanguage;
    if (!StringTypesAllowed(language)) {
        std::string member;
        // The message names the member that uses the type, not the structure type itself.
        FDatabase.Members().GetMemberNameByIndx(FMemberKey, member);
        MessageDlg("The member \"" + member + "\" raises an exception, because" + LineBreak +
                       "the used " + strDataType[dtString] + "-datatype as a DDT " + LineBreak +
                       "is not permitted with the language " + strLanguage[language] +
                       LineBreak + "Please choose another language.",
                   mtError, mbOKOnly(), HelpContextStringType);
        throw Exception("Wrong access of datatype.");
    }
    // The last other language with an entry gives it.
    const std::string section = LanguageShortCut(language);
    std::string typeName = NoEntry;
    // The loop does not stop at a hit: if the second and the fourth language have entries, the
    // fourth overwrites the second in the parsed form and in the result. With no entry anywhere
    // the result stays "x".
    for (std::size_t other = 0; other < strLanguage.size(); ++other) {
        const std::string otherSection = LanguageShortCut(static_cast<TLanguage>(other));
        // A language without a short cut has no section name to read from.
        if (other == language || otherSection.empty()) continue;
        const std::string entry =
            structure.Ini->ReadString(otherSection, strDataType[dtString], NoEntry);
        if (entry == NoEntry) continue;
        typeName = entry;
        structure.Ini->WriteString(section, strDataType[dtString], entry);
    }
    TStringList lines;
    structure.Ini->GetStrings(lines);
    FDatabase.MemberTexts().SetLanguageFile(structure.Key, lines);
    // The raw text is searched for type words and the parsed form for entries, so both must
    // describe the same definitions after the change.
    structure.Definitions = lines.Text();
    // Set even when no language had an entry, so that further variables of this type do not repeat
    // the search and the write.
    structure.Completed = true;
    return typeName;
}

// --- Called functions and derived types ----------------------------------------------

const std::string* TDBMsrList::FunctionDeclaration(const std::string& functionName) {
    // All functions are read at the first question. Of several with the same name, try_emplace
    // keeps the first.
    TLookups& l = *FLookups;
    if (!l.FunctionDeclarations) {
        l.FunctionDeclarations.emplace();
        for (TMemberRecord& function : FDatabase.Members().GetMembersByType({etFunction}))
            l.FunctionDeclarations->try_emplace(function.Name, std::move(function.Declaration));
    }
    const auto function = l.FunctionDeclarations->find(functionName);
    // The pointer leads into the lookup, which is filled once and not changed afterwards. Null
    // tells the caller that the name is not a function of the project.
    return function == l.FunctionDeclarations->end() ? nullptr : &function->second;
}

// Gives its result in two ways. Blocks and functions return a new list of formal parameters; for a
// structure the fields go straight into this list and null is returned. Null therefore does not
// mean that nothing was found: memberKind tells what the variable is.
std::unique_ptr<TMsrList> TDBMsrList::AddDerivedMemberParams(std::int32_t varKey,
                                                             const std::string& typeName,
                                                             TMemberType& memberKind) {
    TLookups& l = *FLookups;
    memberKind = etNotSpecified;
    auto access = l.AccessOfVariable.find(varKey);
    if (access == l.AccessOfVariable.end()) {
        // A key not noted so far is asked for once. If it has no row, an empty name and type are
        // remembered, which match no type member below.
        const std::optional<TVariableRow> row = FDatabase.Variables().GetAccessVar(varKey);
        TLookups::TAccess found;
        if (row.has_value())
            found = {row->Name, row->DataType};
        access = l.AccessOfVariable.emplace(varKey, std::move(found)).first;
    }
    // Copies, because adding a structure's fields may reach NoteMemberOfRows, which writes to the
    // same lookup.
    const std::string accessName = access->second.Name;
    const std::string accessType = access->second.DataType;
    // Goes on when either the type in the variable's row or the given type name is not elementary;
    // with two elementary or empty row types and a known type name there is nothing to derive.
    if (!(!accessType.empty() && Str2DataType(accessType) == dtNotSpecified) &&
        Str2DataType(typeName) != dtNotSpecified)
        return nullptr;

    if (!l.Types) {
        l.Types.emplace();
        for (const TMemberRecord& type : FDatabase.Members().GetMemberNamesByType(DerivedTypeKinds)) {
            // The map holds positions in Types, and try_emplace keeps the first of equal names, so
            // the comparison of positions below follows the order read.
            l.TypeByName.try_emplace(type.Name, l.Types->size());
            l.Types->push_back({type.Key, type.Type(), type.Name});
        }
    }
    // The first type member named like the access type or the access name.
    std::optional<std::size_t> at;
    for (const std::string* name : {&accessType, &accessName}) {
        const auto found = name->empty() ? l.TypeByName.end() : l.TypeByName.find(*name);
        // The lower position wins, whichever name led to it: with the type at 7 and the variable's
        // name at 3, the member at 3 is taken.
        if (found != l.TypeByName.end() && (!at || found->second < *at)) at = found->second;
    }
    if (!at) return nullptr;
    const TLookups::TNamedMember& type = (*l.Types)[*at];
    std::int32_t key = type.Key;
    // A member found by its own type name brings its kind along. When it is the variable's name
    // that matches, the kind is taken from typeName, for which CalledMemberInFormula passes the
    // word of etCallFunction.
    TMemberType kind = type.Name == accessName ? Str2MemberType(typeName) : type.Type;
    memberKind = InstanceKindOf(type.Type);

    if (IsBlockType(kind) || kind == etFunction) return AddFormalParams(key, accessType, kind);
    if (kind == etTypeStructure) {
        if (!l.Instances) {
            l.Instances.emplace();
            for (const TMemberRecord& instance :
                 FDatabase.Members().GetMemberNamesByType(InstanceKinds))
                l.Instances->try_emplace(
                    instance.Name,
                    TLookups::TNamedMember{instance.Key, instance.Type(), instance.Name});
        }
        // An instance named like the variable supplies the fields with its own keys and addresses;
        // without one the variables of the structure type itself are used.
        if (const auto instance = l.Instances->find(accessName); instance != l.Instances->end()) {
            key = instance->second.Key;
            kind = instance->second.Type;
        }
        AddActualParams(key, accessName, kind);
        return nullptr;
    }
    if (kind == etCallFunction) return AddFormalParams(key, accessName, etCallFunction);
    // Reached when the member is a function but typeName held a data type, as it can when
    // AddVariable calls; the function still gets its formal parameters.
    if (memberKind == etCallFunction) return AddFormalParams(key, accessName, etFunction);
    return nullptr;
}

std::unique_ptr<TMsrList> TDBMsrList::AddFormalParams(std::int32_t memberKey,
                                                      const std::string& name,
                                                      TMemberType memberType) {
    // The rows are cached for each member, and a member without parameters is remembered too. The
    // list itself is built anew each time, because the caller takes ownership of it.
    auto cached = FLookups->FormalParameters.find(memberKey);
    if (cached == FLookups->FormalParameters.end()) {
        cached = FLookups->FormalParameters
                     .emplace(memberKey,
                              FDatabase.Instances().GetFormalParameterFromMember(memberKey))
                     .first;
    }
    // No parameters gives null, not an empty list.
    if (cached->second.empty()) return nullptr;
    auto list = std::make_unique<TMsrList>(
        name, "", memberType,
        "formal parameters of called function or function block (" + name + ")", false, false,
        CaseSensitive);
    // The keys count within the new list and are not the database keys of the parameters.
    for (const TFormalParameter& p : cached->second)
        list->Add(std::make_unique<TMsrParam>(nullptr, name, p.Name, "", Str2DataType(p.DataType),
                                              str2StorageType(p.Usage),
                                              list->GetNextLocalVarKey()));
    return list;
}

// Gives a reference into the lookup, not a copy. The first call for a member reads its variables,
// later ones do not.
const std::vector<TVariableRow>& TDBMsrList::VariablesOf(std::int32_t memberKey) {
    const auto known = FLookups->Variables.find(memberKey);
    if (known != FLookups->Variables.end()) return known->second;
    std::vector<TVariableRow>& variables =
        FLookups->Variables
            .emplace(memberKey, FDatabase.Variables().GetVarData(memberKey, ltNotSpecified))
            .first->second;
    // With these rows noted, further operands of the same member find their owner in
    // CalledMemberInFormula without a query for each.
    NoteMemberOfRows(variables, memberKey);
    return variables;
}

void TDBMsrList::AddActualParams(std::int32_t memberKey, const std::string& name,
                                 TMemberType memberType) {
    // A field "Speed" of a variable "M1" enters as "M1.Speed". Unlike the fields of
    // ReadAllStructFieldsFromDB it keeps its database key and address.
    for (const TVariableRow& variable : VariablesOf(memberKey))
        AddMsr(name + "." + variable.Name, variable.Address, "", "", "",
               str2StorageType(variable.Usage), Str2DataType(variable.DataType), "",
               variable.VariablesKey, memberType);
}

// Adds the result variable of a function that a formula uses but that belongs to another member.
// Operands of this member, and other variables of foreign members, are left alone.
void TDBMsrList::CalledMemberInFormula(std::int32_t operandKey) {
    TLookups& l = *FLookups;
    auto owner = l.MemberOfVariable.find(operandKey);
    // An operand without a row is remembered with the owner -1 and is skipped by the test below.
    if (owner == l.MemberOfVariable.end()) {
        const std::optional<TVariableRow> row = FDatabase.Variables().GetVariablesByIndex(operandKey);
        owner = l.MemberOfVariable
                    .emplace(operandKey,
                             row.has_value() ? row->MemberKey : -1)
                    .first;
    }
    const std::int32_t memberKey = owner->second;
    if (memberKey == FMemberKey || memberKey < 0) return;

    const std::vector<TVariableRow>& variables = VariablesOf(memberKey);
    // The lookup gave just the owner; the row itself is needed for the name, usage, type and
    // comment of the new entry.
    const auto found = std::find_if(variables.begin(), variables.end(),
                                    [&](const TVariableRow& v) { return v.VariablesKey == operandKey; });
    if (found == variables.end()) return;
    auto memberName = l.MemberNames.find(memberKey);
    if (memberName == l.MemberNames.end()) {
        const std::optional<TMemberRecord> member =
            FDatabase.Members().GetMemberDefinitionsByIndex(memberKey);
        // A member that is not found is remembered with an empty name, so it is not asked for
        // again.
        memberName =
            l.MemberNames.emplace(memberKey, member ? member->Name : std::string()).first;
    }
    // The result of a called function carries the function's name.
    const std::string& name = found->Name;
    if (name != memberName->second) return;
    TMemberType kind = etNotSpecified;
    // This word stands in for a data type and makes AddDerivedMemberParams, which finds the
    // function by the variable's name, treat it as a call.
    const std::string typeName = strMemberType[etCallFunction];
    std::unique_ptr<TMsrList> params = AddDerivedMemberParams(operandKey, typeName, kind);
    AddMsr(name, "", "", found->Comment, "", str2StorageType(found->Usage),
           Str2DataType(found->DataType), typeName,
           GetNextLocalVarKey(), kind, std::move(params));
}

}  // namespace zelk
