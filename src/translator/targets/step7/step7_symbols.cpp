// The STEP 7 symbol table: one row of four quoted fields per symbol
// (symbol, address, data type, comment), the absolute addresses of its
// rows, and the block numbers a build gives out.

#include "translator/targets/step7/step7_program_entry.h"

#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "translator/targets/s7_entries.h"

#include <algorithm>
#include <cctype>

namespace zelk {

namespace {

// The library functions a block may call, with their row.
struct TLibraryFunction {
    // Searched for between double quotes in the generated code, so it must match the name in the
    // CALL line letter for letter.
    const char* Symbol;
    // Digits only. WriteLibraryRows puts "FC " in front for the row and passes "FC" to UseBlock
    // separately.
    const char* Number;
    const char* Comment;
};
// A further library function needs just one more entry here, because WriteLibraryRows walks the
// whole table.
constexpr TLibraryFunction kLibraryFunctions[] = {
    {"TIM_S5TI", "40", "IEC Function Blocks: TIME to S5TIME"},
    {"S5TI_TIM", "33", "IEC Function Blocks: S5TIME to TIME"},
};

// A field of a row: no double quote (it ends the field) and no line break.
std::string Field(std::string text) {
    // Each character is replaced one for one, so the text keeps its length: 5" pipe becomes 5'
    // pipe, and a CR LF pair becomes two blanks.
    for (char& c : text) {
        if (c == '"') c = '\'';
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

// Memory variables that get a row: elementary ones and the standard blocks.
bool MemoryRowType(TDataType t) {
    // The ranges rest on the order of the enumerators in TDataType. A type inserted between two of
    // these bounds gets rows without any change here.
    return (t >= dtBOOL && t <= dtLREAL) || t == dtTIME || (t >= dtTON && t <= dtRF_Trig);
}

}  // namespace

// ---------------------------------------------------------------- rows and numbers

std::string TProgramEntry_Step7::SymbolRow(const std::string& symbol, const std::string& address,
                                           const std::string& dataType,
                                           const std::string& comment) {
    // Only the comment is cut to MaxCommentLength. Symbol, address and data type go out at full
    // length.
    return Format("\"%s\",\"%s\",\"%s\",\"%s\"", Field(symbol), Field(address), Field(dataType),
                  Field(comment).substr(0, MaxCommentLength));
}

// Enters a block number for a symbol and tells the caller whether to write its row. True means the
// number was new, false that the same symbol already holds it, so a second row would be a
// duplicate. A number held by another symbol throws an Exception with the caller's failure text.
bool TProgramEntry_Step7::UseBlock(const std::string& kind, const std::string& number,
                                   const std::string& symbol, const std::string& failure) {
    // The list in the global settings lets clashes show up across members. When there is none, the
    // entry creates its own list on first use, and a clash is then found only among the numbers
    // this entry gives out.
    TStringList* used = Globals().FB_FC_DB_Test;
    if (!used) {
        if (!FOwnBlocks) FOwnBlocks = std::make_unique<TStringList>();
        used = FOwnBlocks.get();
    }
    // The kind is part of the key, so FB 12 and DB 12 can stand side by side. The entry for FB 12
    // reads FB12=Motor, with the symbol as its value.
    const std::string block = kind + number;
    const int at = used->IndexOfName(block);
    if (at < 0) {
        used->Add(block + "=" + symbol);
        return true;
    }
    if (used->ValueFromIndex(at) == symbol) return false;
    throw Exception(failure);
}

// Finds the calls by searching the finished text in Implementation, so the code of the member must
// have been written before this runs.
void TProgramEntry_Step7::WriteLibraryRows() {
    for (const TLibraryFunction& function : kLibraryFunctions) {
        // The two blanks after CALL are part of the search text. A call written with a single
        // blank is not found and gets no row.
        const std::string call = Format("CALL  \"%s\"", function.Symbol);
        const bool called = std::any_of(
            Implementation->begin(), Implementation->end(),
            [&](const std::string& line) { return line.find(call) != std::string::npos; });
        if (!called) continue;
        const std::string address = std::string("FC ") + function.Number;
        const std::string failure =
            Format("The FC number \"%s\" of the library function \"%s\" is given to another "
                   "block too. Correct immediately!",
                   function.Number, function.Symbol);
        if (UseBlock("FC", function.Number, function.Symbol, failure))
            Declaration->Add(SymbolRow(function.Symbol, address, address, function.Comment));
    }
}

// ---------------------------------------------------------------- members

void TProgramEntry_Step7::WriteDeclarationFB() {
    const std::string name = GetName();
    const std::string multiple = "There are multiple used marks. Please correct immediately!\n\r";
    // Becomes true only when this call has entered the program's FC number and written its row.
    // The check of the local variables at the end depends on it.
    bool asFunction = false;
    if (MemberType == etTypeForeignFB || MemberType == etTypePrapFB ||
        MemberType == etTypeProgram) {
        const std::string fb = S7Key("FBNumber");
        const std::string fc = S7Key("FCNumber");
        if (!fb.empty()) {
            // The FB number takes precedence: a program that has both an FB and an FC number is
            // entered as an FB, and its FC number is not looked at.
            if (UseBlock("FB", fb, name,
                         multiple + "FB" + fb + " in member \"" + name + "\"."))
                Declaration->Add(SymbolRow(name, "FB " + fb, "FB " + fb, MsrList->Description));
        } else if (MemberType == etTypeProgram && !fc.empty()) {
            if (UseBlock("FC", fc, name, multiple + "FC" + fc + " in member \"" + name + "\".")) {
                Declaration->Add(SymbolRow(name, "FC " + fc, "FC " + fc, MsrList->Description));
                asFunction = true;
            }
        }
    } else if (MemberType == etResource) {
        std::string db = S7Key("DBNumber");
        // A resource without a DB number of its own still needs a block for the online stream and
        // takes fDBmax. With neither a number nor a stream it gets no row.
        if (db.empty() && WithOnlineStream()) db = IntToStr(Globals().S7.fDBmax);
        if (!db.empty() &&
            UseBlock("DB", db, name, multiple + ", DB" + db + " in member \"" + name + "\"."))
            Declaration->Add(SymbolRow(name, "DB " + db, "DB " + db,
                                       S7Key("Processor") + " / " + MsrList->Description));
    }

    // Runs for every member type that comes here, including those that got no block row above.
    WriteAddressRows();

    // An S7 function has no instance data block in which static values could last from one call to
    // the next, so only a program entered as an FC is checked.
    if (!asFunction) return;
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        // Names with a dot and variables without a data type are passed over. Each remaining local
        // variable brings up its own message, and the translation goes on afterwards.
        if ((v.StorageType == ioLocalStatic || v.StorageType == ioLocalTemp) &&
            v.DataType != dtNotSpecified && v.Name.find('.') == std::string::npos)
            MessageDlg("Local declared variables are senseless in the Program\n\rthat is "
                       "translated into a Function.\n\rPROGRAM: \"" +
                           name + "\"",
                       mtError, mbOKOnly());
    }
}

void TProgramEntry_Step7::WriteDeclarationFC() {
    const std::string name = GetName();
    if (MemberType == etFunction) {
        const std::string fc = S7Key("FCNumber");
        if (UseBlock("FC", fc, name,
                     "The FC number \"" + fc + "\" already exists. Correct immediately!"))
            Declaration->Add(SymbolRow(name, "FC " + fc, "FC " + fc, MsrList->Description));
    } else if (MemberType == etTypeSystemFB) {
        // FCSyNumber decides the kind of block: when it is set the row names an FC, otherwise an
        // SFC with the number from SFCNumber.
        const std::string fc = S7Key("FCSyNumber");
        const std::string kind = fc.empty() ? "SFC" : "FC";
        const std::string number = fc.empty() ? S7Key("SFCNumber") : fc;
        if (UseBlock(kind, number, name,
                     "The " + kind + " number \"" + number +
                         "\" already exists. Correct immediately!"))
            Declaration->Add(
                SymbolRow(name, kind + " " + number, kind + " " + number, MsrList->Description));
        // A system block gets no address rows, while the other member types go on to
        // WriteAddressRows.
        return;
    }
    WriteAddressRows();
}

// The rows of the address variables, under the symbols the code names them
// by; a program with its own data block names none.
void TProgramEntry_Step7::WriteAddressRows() {
    const std::string name = GetName();
    const bool program = MemberType == etTypeProgram;
    if (program && !S7Key("DBNumber").empty()) return;
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        if (!IsAddressedStorage(v.StorageType)) continue;
        const std::size_t dot = v.Name.find('.');
        // The type test applies to memory variables only. Inputs and outputs go on to
        // GetAddressString whatever their type.
        if (v.StorageType == ioAddrMem && (dot != std::string::npos || !MemoryRowType(v.DataType)))
            continue;
        if (program && dot != std::string::npos) continue;
        // Name_Length gets the variable's name and its owner's. A dotted name is split at the
        // first dot: Pump.Valve.Open is passed as Valve.Open with the owner Pump. This happens
        // before the address is known, so it also covers variables that end up without a row.
        if (dot == std::string::npos)
            Name_Length(v.Name, name);
        else
            Name_Length(v.Name.substr(dot + 1), v.Name.substr(0, dot));
        const std::string address = GetAddressString(v);
        if (address.empty()) continue;  // no row without an address
        // The member name stands in front because SymbolRow cuts a long comment at its end. The
        // origin of the variable is thus kept longest.
        Declaration->Add(SymbolRow(v.Name, address, Step7TypeText(v, strDataType[v.DataType], false), name + ": " + v.Comment));
    }
}

void TProgramEntry_Step7::WriteDeclarationUDT() {
    const std::string number =
        IntToStr(MsrList->LanguageDefinitions->ReadInteger(Section, "UDTNumber", -1));
    const std::string name = GetName();
    if (UseBlock("UDT", number, name,
                 "Regarding member \"" + name + "\":\n\rThe UDT Number \"" + number +
                     "\" already exists. Correct immedeately!"))
        Declaration->Add(
            SymbolRow(name, "UDT " + number, "UDT " + number, MsrList->Description));
}

// Gives each numbered instance a row whose data type field names the block type behind it. An
// instance Pump1 with DB 20 of a type with FB 5 gets the address "DB 20" and the data type "FB 5".
void TProgramEntry_Step7::WriteDeclarationDB() {
    if (!Instances) return;
    const bool asFunction = !S7Key("FCNumber").empty();
    for (std::int32_t i = 0; i < Instances->Count(); ++i) {
        const TInstanceEntry& instance = *Instances->GetInstanceEntry(i);
        const std::string& name = instance.MemberName;
        const std::string db = InstanceKey(instance, "DBNumber");
        // Without a DB number there is no block to enter. For an FB instance this is accepted
        // unless the owner is translated into a function.
        if (db.empty()) {
            // A function holds no multi-instances.
            if (instance.MemberType == etInstanceFB && asFunction)
                MessageDlg("Each FB instance should have a DB-NUMBER!\n\rDo it now with \"" +
                               name + "\"!",
                           mtError, mbOKOnly());
            continue;
        }
        switch (instance.MemberType) {
        case etInstanceFB:
        case etInstanceProgram:
            if (UseBlock("DB", db, name,
                         "Regarding member \"" + name + "\":\n\rThe DB Number >" + db +
                             "< already exists. Correct immedeately!"))
                Declaration->Add(SymbolRow(name, "DB " + db, "FB " + TypeKey(instance, "FBNumber"),
                                           instance.Description));
            break;
        case etInstanceStructure:
            // Instances of one structure type share its UDT number.
            if (UseBlock("DB", db, name,
                         "Regarding member \"" + name + "\":\n\rThe DB Number \"" + db +
                             "\" already exists. Correct immedeately!"))
                Declaration->Add(SymbolRow(name, "DB " + db,
                                           "UDT " + TypeKey(instance, "UDTNumber"),
                                           instance.Description));
            break;
        default: break;
        }
    }
}

void TProgramEntry_Step7::WriteInstanceDeclarationFC() {
    if (!Instances) return;
    for (std::int32_t i = 0; i < Instances->Count(); ++i) {
        const TInstanceEntry& instance = *Instances->GetInstanceEntry(i);
        const std::string fc = InstanceKey(instance, "FCNumber");
        // Of the instance list only function calls matter here, and only those that carry an FC
        // number.
        if (instance.MemberType != etCallFunction || fc.empty()) continue;
        Declaration->Add(
            SymbolRow(instance.MemberName, "FC " + fc, "FC " + fc, instance.Description));
    }
}

// ---------------------------------------------------------------- addresses

namespace {

// The text in types brings its own quotes, since some callers name several types in it.
std::string Mismatch(const std::string& prefix, const std::string& address, const char* types) {
    return Format("Prefix %s in address %s must be declared with Data Type %s.", prefix, address,
                  types);
}

// The type check of an address that names its area and width itself: the
// mismatch text, empty when the type fits or the address is not tested.
std::string AddressTypeMismatch(const std::string& address, TDataType t) {
    // The letters are the German S7 mnemonics: E for inputs, A for outputs, M for memory, T for
    // timers and Z for counters. EW4 has the area E and the width W, so it fits WORD or INT.
    const std::string area = address.substr(0, 1);
    if (area == "T") return t == dtTON ? std::string() : Mismatch(area, address, "\"TON\"");
    if (area == "Z") return t == dtCTUD ? std::string() : Mismatch(area, address, "\"CTUD\"");
    // Addresses of other areas, such as PEW256, are not tested and count as fitting. The
    // comparison is case-sensitive.
    if (area != "A" && area != "E" && area != "M") return std::string();
    const char width = address.size() > 1 ? address[1] : '\0';
    // A digit right after the area means a bit address such as E0.1, which fits BOOL only.
    if (width >= '0' && width <= '9')
        return t == dtBOOL ? std::string() : Mismatch(area, address, "\"BOOL\"");
    const std::string prefix = address.substr(0, 2);
    switch (width) {
    case 'B':
        return t == dtBYTE || t == dtSINT ? std::string()
                                          : Mismatch(prefix, address, "\"BYTE\" or \"SINT\"");
    case 'W':
        return t == dtWORD || t == dtINT ? std::string()
                                         : Mismatch(prefix, address, "\"WORD\" or \"INT\"");
    case 'D':
        return t == dtDWORD || t == dtDINT || t == dtREAL || t == dtTIME
                   ? std::string()
                   : Mismatch(prefix, address, "\"DWORD\", \"DINT\", \"REAL\" or \"TIME\"");
    // Reached when neither a digit nor B, W or D follows the area, as in an address that consists
    // of the letter E alone.
    default: return "No Data Type assigned!";
    }
}

// Area and width in front of an address given by its numbers only.
std::string AddressPrefix(TStorageType storage, TDataType t) {
    // Timers and counters are decided by data type before the storage is looked at, because their
    // areas have no width letter.
    if (t == dtTON) return "T";
    if (t == dtCTUD) return "Z";
    std::string prefix;
    switch (storage) {
    case ioAddrIn: prefix = "E"; break;
    case ioAddrOut: prefix = "A"; break;
    case ioAddrMem: prefix = "M"; break;
    default: break;
    }
    switch (t) {
    case dtBYTE:
    case dtSINT: return prefix + "B";
    case dtWORD:
    case dtINT: return prefix + "W";
    case dtDWORD:
    case dtDINT:
    case dtREAL:
    case dtTIME: return prefix + "D";
    // BOOL ends up here and keeps the bare area letter, so the input 0.1 becomes "E 0.1", while an
    // INT at 4 becomes "EW 4".
    default: return prefix;
    }
}

}  // namespace

// Builds the address for a symbol row. An empty result tells WriteAddressRows to leave the row
// out.
std::string TProgramEntry_Step7::GetAddressString(const TMsr& variable) const {
    const TGlobalSettings& globals = Globals();
    // The placeholder depends on the storage type alone. The type check and the test for crossing
    // addresses are both skipped.
    if (globals.AddressPlaceHolder) return S7PlaceHolderAddress(variable.StorageType);
    const std::string& address = variable.Address;
    if (address.empty()) return std::string();

    std::string prefix;
    // The first character decides: a leading digit means that area and width come from the
    // declaration. Otherwise the address must name them itself and is checked against the data
    // type.
    if (address[0] >= '0' && address[0] <= '9') {
        prefix = AddressPrefix(variable.StorageType, variable.DataType);
    } else if (const std::string mismatch = AddressTypeMismatch(address, variable.DataType);
               !mismatch.empty()) {
        MessageDlg("Regarding variable \"" + variable.Name + "\" with Data Type \"" +
                       variable.GetDataTypeAsString() + "\":\n\r" + mismatch,
                   mtError, mbOKOnly());
        return std::string();
    }
    // Without the lists of the addresses given so far no row is written.
    if (!globals.InValueList || !globals.OutValueList || !globals.MemValueList)
        return std::string();
    // AddressTest stands first in the condition so that it runs even when no message handler is
    // set. A crossing address only brings a warning and is still returned. For an address that
    // names its own area the prefix is empty, so the tested text starts with a blank.
    if (!AddressTest(prefix + " " + address) && OnMessages)
        OnMessages(flWarning,
                   Format("ATTENTION: Variable \"%s\" with its Usage \"%s\" and Address \"%s\" is "
                          "crossing another variable address.",
                          variable.Name, strStorageType[variable.StorageType], address));
    if (!prefix.empty()) return Format("%s %s", prefix, address);
    // An address that names its area: area and number with one blank, as
    // the symbol table writes them ("EW 4" for "EW4").
    std::size_t digits = 0;
    // The cast is needed because isalpha is undefined for negative char values, which characters
    // outside ASCII can have.
    while (digits < address.size() && std::isalpha(static_cast<unsigned char>(address[digits])))
        ++digits;
    // Trim removes a blank that is already there, so "EW4" and "EW 4" both give "EW 4".
    return Format("%s %s", address.substr(0, digits), Trim(address.substr(digits)));
}

}  // namespace zelk
