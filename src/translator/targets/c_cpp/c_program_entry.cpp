/*
 * Generates the C header and source text of one member as functions that work on a structure named
 * after the member plus "Data". The header is written before the source; it forward-declares that
 * structure, includes what its fields need and gives the prototypes. AccessText is the common base
 * for reaching a variable, and DataAccessText puts the pointer in front of it for the cold start
 * and for actual parameters. The cold start initialises nested instances first and the member's
 * own variables after them. A resource also gets the input and output calls around its cycle and a
 * main function. An address or value that cannot be written in C ends the translation with an
 * Exception.
 */
#include "translator/targets/c_cpp/c_program_entry.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "translator/targets/c_cpp/c_cpp_texts.h"

namespace zelk {

namespace {

// Name of the pointer parameter in the generated functions. WriteHeaderStart also uses it as the
// suffix of the forward-declared structure, while the other format strings spell out "%sData", so
// a new value here needs the same change in those strings.
constexpr char DataName[] = "Data";

} // namespace

// ---------------------------------------------------------------- access texts

std::string TProgramEntry_C::AccessText(const TMsr& v, std::string& addressText) {
    // Cleared first so that a variable without an address returns it empty; WriteDefaultValues
    // takes empty as nothing to test.
    addressText.clear();
    const TStorageType storage = v.StorageType;
    if (!IsAddressedStorage(storage)) {
        // A literal constant is replaced by its C value; other constants go on below and are
        // reached by name.
        if (storage == ioConstant && IsLiteral(v))
            return CValue(v.InitialValue(), v.DataType, v.Name);
        std::string name = v.Name;
        // A block parameter is a field of its owner: parameter PT of owner T1 becomes "T1.PT".
        if (const auto* param = dynamic_cast<const TMsrParam*>(&v); param && param->Owner)
            name = Format("%s.%s", param->Owner->Name, param->ParamName);
        // The range test depends on the order of TStorageType. A storage type outside it gives an
        // empty text here, not an Exception.
        return storage >= ioConstant && storage <= ioLocalTemp ? name : std::string();
    }

    const TGlobalSettings& g = Globals();
    std::string address = DeleteSpace(v.Address);
    std::string byte, rest;
    // An empty address also counts as a place holder, but without the global setting nothing is
    // filled in, rest stays empty and the test below raises the Exception.
    const bool placeHolder = address.empty() || g.AddressPlaceHolder;
    if (placeHolder) {
        if (g.AddressPlaceHolder)
            address = storage == ioAddrIn    ? strInAddr
                      : storage == ioAddrOut ? strOutAddr
                                             : strStoreAddr;
        addressText = address;
        byte = "9999";
        rest = address;
    } else {
        const char first = static_cast<char>(UpperCase(address.substr(0, 1))[0]);
        // The area letter is dropped only when a digit follows. "I0.3" becomes "0.3", so byte is
        // "0" and rest is "3"; "MW10.0" stays as it is and its byte text "MW10" goes to the digit
        // test. The area itself comes from the storage type, not from this letter.
        if (address.size() > 1 && std::string("AEIMOQTZ").find(first) != std::string::npos &&
            address[1] >= '0' && address[1] <= '9')
            address.erase(0, 1);
        addressText = address;
        const std::size_t dot = address.find('.');
        byte = address.substr(0, dot);
        rest = dot == std::string::npos ? std::string() : address.substr(dot + 1);
    }
    const std::string area = storage == ioAddrIn ? "I." : storage == ioAddrOut ? "Q." : "M.";
    // The part after the dot is required for all widths, though only BOOL uses it: a word at
    // "10.0" passes, at "10" it fails.
    if (rest.empty())
        throw Exception(
            Format("No or wrong address %s given for variable \"%s\"", v.Address, v.Name));
    if (!placeHolder && !StringDigitTest(byte, false))
        throw Exception(
            Format("No or wrong byteaddress (%s) given for variable \"%s\"", v.Address, v.Name));

    std::string width, bit, prefix = area;
    switch (v.DataType) {
    case dtBOOL: {
        width = "X";
        const char r = rest[0];
        // A rest that starts with one of these letters is appended unchanged, without ".Bit" and
        // without the range test.
        if (r == 'I' || r == 'O' || r == 'S') {
            bit = rest;
        } else {
            // Only the text up to a second dot counts, and for a real address it must be one digit
            // from 0 to 7. An input at "I0.3" ends as "ioplc_data.I.X[0].Bit3"; "0.8" and "0.10"
            // are refused.
            const std::string number = rest.substr(0, rest.find('.'));
            if (!placeHolder && (number.size() != 1 || number[0] < '0' || number[0] > '7'))
                throw Exception(Format("No or wrong bitaddress (%s) given for variable \"%s\"",
                                       v.Address, v.Name));
            bit = Format(".Bit%s", number);
        }
        break;
    }
    case dtBYTE:
    case dtSINT: width = "B"; break;
    case dtWORD:
    case dtINT: width = "W"; break;
    case dtDWORD:
    case dtDINT:
    case dtREAL:
    case dtTIME: width = "D"; break;
    // These blocks have arrays of their own, named after the type and kept in the M area even when
    // the storage type is an input or output.
    case dtTON:
    case dtCTUD:
        width = strDataType[v.DataType];
        prefix = "M.";
        break;
    default: throw Exception(Format("Datatype %s not implemented", v.GetDataTypeAsString()));
    }
    // A place holder as it is, an address as the build's overlap test reads it.
    addressText = placeHolder ? prefix.substr(0, 1) + width + addressText
                              : OverlapAddress(prefix, width, byte, bit);
    // The index is the byte number as given, whatever the width: an INT in memory at "M10.0"
    // becomes "ioplc_data.M.W[10]".
    return Format("ioplc_data.%s%s[%s]%s", prefix, width, byte, bit);
}

// Passes AccessText itself, so that the refusal rests on the same tests as the generated text.
std::string TProgramEntry_C::AddressRefusal(const TMsr& v) { return AccessRefusal(&AccessText, v); }

// Fields of the member's structure get the pointer in front, so a static Count becomes
// "Data->Count". Constants, temporaries and addressed variables live outside the structure and
// stay without it. AccessText runs first, so a bad address is reported before a bad storage type.
std::string TProgramEntry_C::DataAccessText(const TMsr& v) {
    std::string address;
    const std::string access = AccessText(v, address);
    switch (v.StorageType) {
    case ioConstant:
    case ioLocalTemp:
    case ioAddrIn:
    case ioAddrOut:
    case ioAddrMem: return access;
    case ioIn:
    case ioOut:
    case ioInAndOut:
    case ioLocalStatic: return std::string(DataName) + "->" + access;
    default:
        throw Exception(
            Format("Storagetype of variable %s is \"%s\" ", v.Name, strStorageType[v.StorageType]));
    }
}

std::string TProgramEntry_C::FormatVariablenName(const TMsr& v, std::string& addressText) const {
    return AccessText(v, addressText);
}

std::string TProgramEntry_C::GetFBTypeString(const TMsr& v) {
    if (v.DataType == dtString)
        throw Exception(Format("The data type STRING of \"%s\" cannot be called in C.", v.Name));
    if (v.GetIsStandardFB()) return strDataType[v.DataType];
    if (v.IsFB()) return v.TypeName;
    throw Exception("Wrong DataType in \"TProgramEntry_C.GetFBTypeString\"");
}

std::string TProgramEntry_C::GetDataTypStr(const TMsr& v) const {
    // Standard blocks follow the same "<type>Data" naming as the generated members, but C needs
    // the struct keyword before it.
    if (v.GetIsStandardFB()) return Format("struct %sData", GetFBTypeString(v));
    return TProgramEntry_Custom_C_Cpp::GetDataTypStr(v);
}

std::string TProgramEntry_C::ConstantLine(const TMsr& constant, const std::string& value) const {
    // The brackets keep a value whole inside an expression: with -5, "x-K" becomes "x-(-5)". The
    // comment must stay on this line, since a line break or a trailing backslash in it would
    // affect the next one.
    return Format("#define %s (%s) //%s", constant.Name, value, CLineComment(constant.Comment));
}

std::string TProgramEntry_C::StringConstantLine(const TMsr& constant) const {
    // Static gives each source that contains the line its own copy, so the linker sees no
    // duplicate definition.
    return Format("static const char %s[] = %s;", constant.Name,
                  CValue(constant.InitialValue(), dtString, constant.Name));
}

// ---------------------------------------------------------------- translate

void TProgramEntry_C::TranslateTypeProgram(bool noOnline) {
    CheckFileName();
    WriteDeclaration();
    WriteImplementation();
    OnlinePresentation.RecordOnlineStream(noOnline);
}

void TProgramEntry_C::TranslateResource(bool& noOnline) {
    CheckFileName();
    // Must come before the writing, because WriteImplementation calls WriteOnlineStream for a
    // resource; a type program instead records its stream after both parts are written.
    OnlinePresentation.PlanOnlineStream(noOnline);
    WriteDeclaration();
    WriteImplementation();
}

// ---------------------------------------------------------------- header

void TProgramEntry_C::WriteInstances() {
    for (std::int32_t i = 0; i < Instances->Count(); ++i) {
        const TInstanceEntry& instance = *Instances->GetInstanceEntry(i);
        // A user structure is declared under its plain type name, whereas blocks and programs are
        // held as their "<type>Data" structure. Instances must be set before this is called.
        if (IsStructureInstance(instance))
            Declaration->Add(Format("struct %s %s;", instance.TypeName, instance.MemberName));
        else
            Declaration->Add(Format("struct %sData %s;", instance.TypeName, instance.MemberName));
    }
}

void TProgramEntry_C::WriteColdStartPrototype() {
    // Must agree with the definition line in WriteColdStart, or the generated source does not
    // compile.
    Declaration->Add(
        Format("void %s_cold_start(struct %sData *%s);", GetName(), GetName(), DataName));
}

void TProgramEntry_C::WriteHeaderStart(bool userTypes) {
    TStringList& d = *Declaration;
    // Opens the include guard; WriteDeclaration and WriteFunctionDeclaration each close it with
    // their final "#endif".
    d.Add("#ifndef " + Guard());
    d.Add("#define " + Guard());
    d.Add("");
    // Comes before the data structure because C needs the complete type of an instance that is
    // embedded as a field.
    WriteIncludeInstancesHeaders();
    // Every member includes the standard blocks: a foreign block may hold them too.
    d.Add("#include \"iec1131/iec1131_std_fb.h\"");
    d.Add("#include \"iec1131/iec1131_std_types.h\"");
    d.Add("#include \"ioplc/ioplc.h\"");
    if (userTypes) WriteDDT_IncludeTypeDef();
    // Declared before any use, also when the member has no data of its own.
    d.Add(Format("struct %s%s;", GetName(), DataName));
    d.Add("");
    WriteAllEnumTypDefs();
    d.Add("");
}

void TProgramEntry_C::WriteDeclaration() {
    TStringList& d = *Declaration;
    const std::string member = GetName();
    WriteHeaderStart(MemberType == etTypeForeignFB || MemberType == etTypePrapFB ||
                     MemberType == etTypeProgram);
    WriteDataStructure(nullptr, true);
    d.Add("");
    d.Add("");
    d.Add(Format("void %s(struct %sData *%s);", member, member, DataName));
    WriteColdStartPrototype();
    // Declares the process image that the address texts of AccessText refer to.
    d.Add("extern struct ioplcData ioplc_data;");
    d.Add("#endif");
}

void TProgramEntry_C::WriteFunctionDeclaration() {
    TStringList& d = *Declaration;
    const std::string member = GetName();
    WriteHeaderStart(true);
    WriteDataStructure("/* Local Function Blocks*/", true);
    d.Add(Format("void %s(struct %sData *%s);", member, member, DataName));
    // A program cold-starts its block instances, foreign and system ones too.
    if (MemberType == etTypeForeignFB || MemberType == etTypeSystemFB) WriteColdStartPrototype();
    d.Add("#endif");
}

// ---------------------------------------------------------------- source

void TProgramEntry_C::WriteImplementation() {
    TStringList& m = *Implementation;
    const std::string member = GetName();
    const bool resource = MemberType == etResource;
    WriteSourceStart();
    WriteColdStart();
    m.Add(Format("void %s(struct %sData *%s){", member, member, DataName));
    m.Add("");
    if (resource) {
        m.Add("//IO - access functions must be defined by programmer -> see ioplc functions");
        // Inputs are read before the member's code and outputs written after it, so the code in
        // between works on one image of the process.
        m.Add("  ioplc_readIO();/*reading process IO*/");
    }
    WriteImplementationRunMethod();
    if (resource) {
        m.Add("  ioplc_writeIO();/*writing process IO*/");
        OnlinePresentation.WriteOnlineStream();
        FreeResourceHandOver();
    }
    m.Add("  }");
    m.Add("");
    if (resource) {
        m.Add("int main(int argc, char* argv[]) {");
        // Static, so that what the cold start leaves alone starts as zero.
        m.Add(Format("  static struct %sData data;", member));
        // The order matters: the cold start writes initial values to the data and to ioplc_data,
        // and it must do so once, before the loop starts changing them.
        m.Add("  ioplc_init();");
        m.Add(Format("  %s_cold_start(&data);/*%s*/", member, "Initialisierung"));
        m.Add(Format("  while(1) { %s(&data);/*%s*/ }", member,
                     "Aufruf des Hauptprogramms in Endlosschleife"));
        m.Add("  return 0;");
        m.Add("  }");
        m.Add("");
    }
}

void TProgramEntry_C::WriteColdStart() {
    TStringList& m = *Implementation;
    const std::string member = GetName();
    m.Add(Format("void %s_cold_start(struct %sData *%s){", member, member, DataName));
    // Without instances only the member's own values are written.
    if (Instances)
        for (std::int32_t i = 0; i < Instances->Count(); ++i) {
            const TInstanceEntry& instance = *Instances->GetInstanceEntry(i);
            // Blocks and, in a resource, programs have a cold start; functions
            // and structures have none.
            if (instance.MemberType == etInstanceFB ||
                (MemberType == etResource && instance.MemberType == etInstanceProgram))
                m.Add(Format("%s_cold_start(&%s->%s);", instance.TypeName, DataName,
                             instance.MemberName));
        }
    // Comes after the nested cold starts, so where both write the same place in ioplc_data, the
    // member's value remains.
    WriteDefaultValues();
    m.Add("  }");
    m.Add("");
}

void TProgramEntry_C::WriteFunctionImplementation() {
    TStringList& m = *Implementation;
    const std::string member = GetName();
    WriteSourceStart();
    if (MemberType == etTypeForeignFB) WriteColdStart();
    m.Add(Format("void %s(struct %sData *%s){", member, member, DataName));
    m.Add("");
    WriteImplementationRunMethod();
    m.Add("}");
    m.Add("");
}

// Writes the initialisation lines of the cold start, one pass over the variable list. Where no
// initial value is given, an explicit "false" or "0" is still assigned, so that a repeated cold
// start resets the variable as well.
void TProgramEntry_C::WriteDefaultValues() {
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        const TDataType t = v.DataType;
        const TStorageType storage = v.StorageType;
        // Only what the member's data or the process image holds.
        if (!(storage >= ioIn && storage <= ioLocalStatic) && !IsAddressedStorage(storage))
            continue;
        if (v.Name.find('.') != std::string::npos) continue;
        // A user block or function is an instance of the data, cold-started
        // as such.
        if (v.MemberType == etCallFunction || v.GetIsDerivedFB()) continue;
        if (t == dtString && !v.InitialValue().empty()) {
            // Tested before DataAccessText is called, since AccessText has no width for a STRING
            // and would fail with a less helpful message.
            if (IsAddressedStorage(storage))
                throw Exception(Format("The STRING \"%s\" on an address cannot get its initial "
                                       "value in C.",
                                       v.Name));
            Implementation->Add(StringInitialisation(v, DataAccessText(v)));
            continue;
        }
        // Both ranges depend on the order of TDataType; a new type placed inside them reaches the
        // switch below and its default branch.
        if (!((t >= dtBOOL && t <= dtTIME) || (t >= dtTON && t <= dtRF_Trig))) continue;
        const std::string initial = v.InitialValue();
        std::string value;
        switch (t) {
        case dtBOOL: value = initial.empty() ? "false" : CValue(initial, t, v.Name); break;
        case dtTON:
        case dtCTUD:
        case dtR_Trig:
        case dtF_Trig:
            // Blocks are set up by a function that takes their address: a static T1 of a type
            // named TON gives "ton_init(&Data->T1);". The continue moves on to the next variable,
            // so neither the assignment nor the address test below is reached.
            Implementation->Add(
                Format("%s_init(&%s);", LowerCase(strDataType[t]), DataAccessText(v)));
            continue;
        case dtRF_Trig:
        // These get no line and keep what their storage holds, which is zero in the static data of
        // main.
        case dtEnum: continue;
        case dtBCD:
            throw Exception(Format("internal error in \"TProgramEntry_Cpp."
                                   "WriteImplementationInitMethod;\" cannot handle datatype "
                                   "\"%s\"",
                                   v.GetDataTypeAsString()));
        default: value = initial.empty() ? "0" : CValue(initial, t, v.Name); break;
        }
        std::string address;
        // Called for the address alone; the returned text is dropped. The result is empty for a
        // variable in the data structure, which then skips the overlap test.
        AccessText(v, address);
        Implementation->Add(Format("%s = %s;", DataAccessText(v), value));
        if (!address.empty()) Custom_AddressTest(v.Name, address);
    }
}

// ---------------------------------------------------------------- instances

std::string TProgramEntry_C::FormatFunctionCallBody(const TInstanceEntry& instance) const {
    // Passes the instance by address, as the generated functions take a pointer: instance P1 of
    // type Pump gives "Pump(&Data->P1);".
    return Format("%s(&%s->%s);", instance.TypeName, DataName, instance.MemberName);
}

std::string TProgramEntry_C::ActualText(const TMsr& actual) const {
    // An actual parameter is evaluated inside the calling member, so it needs that member's
    // pointer; a storage type DataAccessText does not handle fails here too.
    return DataAccessText(actual);
}

} // namespace zelk
