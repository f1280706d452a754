/*
 * Builds the header and source text of one member, line by line, in the Declaration and
 * Implementation lists. The Translate methods check the file name and then write both. One choice
 * runs through the code: a member, block or instance is either a class or of C form, and that
 * settles how its data is reached, declared, started and called. Variables get their text from
 * AccessText, which tells process-image addresses, literals, parts of blocks and plain names
 * apart, so generated statements and the data structure agree on where a value lies.
 */
#include "translator/targets/c_cpp/cpp_program_entry.h"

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

// Serves as the class member, the ending of the structure type and the parameter of C-form
// functions. The texts "Data.", "Data->" and ".Data." below spell it out, so they must change
// together with it.
constexpr char DataName[] = "Data";

// The block a parameter or a dotted name "block.part" belongs to, with the
// part's name; null when the name names no block of the list.
const TMsr* OwnerBlock(const TMsr& v, const TMsrList& list, std::string& part) {
    // A parameter that knows its owner needs no lookup, so this also works for a block the list
    // does not hold.
    if (const auto* param = dynamic_cast<const TMsrParam*>(&v); param && param->Owner) {
        part = param->ParamName;
        return param->Owner;
    }
    // The first dot splits the name: "A.B.C" gives the block A and the part "B.C".
    const std::size_t dot = v.Name.find('.');
    if (dot == std::string::npos) return nullptr;
    const TMsr* block = list.GetMsrByName(v.Name.substr(0, dot));
    // AccessText calls itself for the block returned here; a variable returned as its own block
    // would make it recurse without end.
    if (!block || block == &v || !block->IsFB()) return nullptr;
    part = v.Name.substr(dot + 1);
    return block;
}

// The access text of a variable of the process image.
std::string AddressAccessText(const TMsr& v, std::string& addressText) {
    const TGlobalSettings& g = Globals();
    const TStorageType storage = v.StorageType;
    const bool placeHolder = g.AddressPlaceHolder;
    std::string a = DeleteSpace(v.Address);
    std::int32_t db = -1, byte = -1, bit = -1;
    const auto wrongByte = [&v]() {
        // The message quotes the address as the engineer wrote it, not the shortened working copy
        // in a.
        return Exception(
            Format("No or wrong byteaddress (%s) given for variable \"%s\"", v.Address, v.Name));
    };
    if (v.DBAddressValues(db, byte, bit)) {
        // A data-block address gives its byte and bit itself.
        if (byte < 0) throw wrongByte();
    } else if (!a.empty() && !placeHolder) {
        // Traced for "IW4": the area letter goes, leaving "W4"; without a dot the width letter
        // goes too, and byte becomes 4. For "I10.3" the text before the dot, "10", is the byte.
        // The area letter is merely dropped here, because the storage type picks the area further
        // down.
        const char first = static_cast<char>(UpperCase(a.substr(0, 1))[0]);
        if (std::string("AEIMOQTZ").find(first) != std::string::npos) a.erase(0, 1);
        const std::size_t dot = a.find('.');
        const bool widthLetter = !a.empty() && std::string("BWbw").find(a[0]) != std::string::npos;
        const std::string byteText =
            dot == std::string::npos && widthLetter ? a.substr(1) : a.substr(0, dot);
        if (!StringDigitTest(byteText, false) || !TryStrToInt(byteText, byte)) throw wrongByte();
    } else if (placeHolder) {
        // A place holder has no number: byte 0 gives index 0, and the bit and alignment tests
        // below are skipped for it.
        a = storage == ioAddrIn ? strInAddr : storage == ioAddrOut ? strOutAddr : strStoreAddr;
        byte = 0;
    } else {
        throw Exception(
            Format("No or wrong address %s given for variable \"%s\"", v.Address, v.Name));
    }
    std::string bitText = bit >= 0 ? Format(".Bit%d", bit) : std::string();
    const char* area = storage == ioAddrIn ? "I" : storage == ioAddrOut ? "Q" : "M";
    std::string width;
    std::int32_t index = byte;
    // A word or double word: its element of the table, at a byte the table's
    // elements start at.
    const auto element = [&](std::int32_t size, const char* name) {
        // A word at byte 4 is W[2], a double word at byte 8 is D[2]. A double word at byte 6 is
        // refused, since 6 / 4 would round down to D[1], which starts at byte 4.
        if (!placeHolder && byte % size != 0)
            throw Exception(
                Format("Byteindex of \"%s\" must be aligned on %s boundary !", v.Name, name));
        index = byte / size;
    };
    // The data type alone picks the table and its element size; a width letter in the address has
    // no say. Bits and bytes keep the byte number as index, words and double words rescale it by
    // element().
    switch (v.DataType) {
    case dtBOOL:
        width = "X";
        // bitText is already set when the data-block address carried a bit.
        if (bitText.empty() && !placeHolder) {
            if (!a.empty() && std::string("IOSxym").find(a[0]) != std::string::npos) {
                bitText = a;
            } else {
                // The bit follows the byte: "10.3".
                const std::size_t dot = a.find('.');
                // For "10.3" rest is "3" and the bit is 3. "10", "10.8" and "10.12" raise the
                // exception, as one digit from 0 to 7 is required; text after a second dot is not
                // looked at.
                const std::string rest = dot == std::string::npos ? "" : a.substr(dot + 1);
                const std::string number = rest.substr(0, rest.find('.'));
                if (number.size() != 1 || number[0] < '0' || number[0] > '7')
                    throw Exception(Format("No or wrong bitaddress (%s) given for variable \"%s\"",
                                           v.Address, v.Name));
                bitText = Format(".Bit%s", number);
            }
        }
        break;
    case dtBYTE:
    case dtSINT:
    case dtUSINT: width = "B"; break;
    case dtWORD:
    case dtINT:
    case dtUINT:
        width = "W";
        element(2, "WORD");
        break;
    case dtDWORD:
    case dtDINT:
    case dtUDINT:
    case dtREAL:
    case dtTIME:
        width = "D";
        element(4, "DWORD");
        break;
    // These tables are indexed by the number in the address itself, without scaling.
    case dtTON:
    case dtCTUD: width = strDataType[v.DataType]; break;
    default: throw Exception(Format("Datatype %s not implemented", v.GetDataTypeAsString()));
    }
    // A place holder as it is, an address as the build's overlap test reads it.
    addressText = placeHolder ? area + width + a
                              : TProgramEntry_Custom_C_Cpp::OverlapAddress(
                                    area, width, IntToStr(byte), bitText);
    // A REAL output at byte 8 gives "ioplc.Data.Q.D[2]", while the address text above is built
    // from byte 8: element numbers of tables with different widths could not be compared with each
    // other.
    return Format("ioplc.Data.%s.%s[%d]%s", area, width, index, bitText);
}

} // namespace

// ---------------------------------------------------------------- access texts

bool TProgramEntry_Cpp::IsCFormMember(TMemberType memberType) {
    // DataPrefix() and IsCFormBlock() both rest on this test, so a member's own code and the code
    // that calls it change form together.
    return memberType == etFunction || memberType == etTypeForeignFB ||
           memberType == etTypeSystemFB;
}

// The standard-block test comes first and wins over the others. A block without a parameter list
// counts as a class.
bool TProgramEntry_Cpp::IsCFormBlock(const TMsr& block) {
    if (block.GetIsStandardFB()) return false;
    if (block.MemberType == etCallFunction) return true;
    const auto* fb = dynamic_cast<const TMsrFunctionBlock*>(&block);
    return fb && fb->Params && IsCFormMember(fb->Params->MemberType);
}

// The address path needs neither the variable list nor a data prefix, so an address can be tested
// without a member at hand.
std::string TProgramEntry_Cpp::AddressRefusal(const TMsr& v) {
    return IsAddressedStorage(v.StorageType) ? AccessRefusal(&AddressAccessText, v) : std::string();
}

// The order of the cases matters: an address wins over the name, and a part of a block is resolved
// before the storage type is looked at. For "T1.Q" with the timer T1 in the static data and the
// prefix "Data.", the call for T1 gives "Data.T1" and the result is "Data.T1.Data.Q".
std::string TProgramEntry_Cpp::AccessText(const TMsr& v, const TMsrList& list,
                                          const std::string& dataPrefix,
                                          std::string& addressText) {
    addressText.clear();
    const TStorageType storage = v.StorageType;
    if (IsAddressedStorage(storage)) return AddressAccessText(v, addressText);
    // A named constant is no literal and goes on to the switch below, which returns its bare name.
    if (storage == ioConstant && IsLiteral(v))
        return CValue(v.InitialValue(), v.DataType, v.Name);

    // A part of a block lies in the block's data: "T1.Data.Q" of a class,
    // "P.start" of a block of C form, wherever the block lies.
    std::string part;
    // The block's own address is dropped, because it is not the address of the part; addressText
    // stays empty.
    if (const TMsr* block = OwnerBlock(v, list, part)) {
        std::string blockAddress;
        return AccessText(*block, list, dataPrefix, blockAddress) +
               (IsCFormBlock(*block) ? "." : ".Data.") + part;
    }
    std::string name = v.Name;
    if (const auto* param = dynamic_cast<const TMsrParam*>(&v)) {
        // Of a block this list does not hold: a class, as blocks are.
        name = name.substr(0, name.find('.')) + ".Data." + param->ParamName;
    } else if (v.DataType == dtBOOL && name.size() > 2 &&
               name.compare(name.size() - 2, 2, ".Q") == 0) {
        // The output of a timer or edge outside this list.
        name = name.substr(0, name.size() - 2) + ".Data.Q";
    }
    // Constants and temporaries are not members of the data structure, so they take no prefix. A
    // storage type not listed here is refused rather than written as a name that may not compile.
    switch (storage) {
    case ioConstant:
    case ioLocalTemp: return name;
    case ioIn:
    case ioOut:
    case ioInAndOut:
    case ioLocalStatic: return dataPrefix + name;
    default:
        throw Exception(
            Format("Storagetype of variable %s is \"%s\" ", v.Name, strStorageType[storage]));
    }
}

std::string TProgramEntry_Cpp::StreamAccessText(const TMsr& v) const {
    std::string address;
    return AccessText(v, *MsrList, "", address);
}

std::string TProgramEntry_Cpp::BlockPartText(const std::string& block,
                                             const std::string& part) const {
    return block + ".Data." + part;
}

std::string TProgramEntry_Cpp::DataPrefix() const {
    return IsCFormMember(MemberType) ? "Data->" : "Data.";
}

std::string TProgramEntry_Cpp::FormatVariablenName(const TMsr& v, std::string& addressText) const {
    return AccessText(v, *MsrList, DataPrefix(), addressText);
}

// ---------------------------------------------------------------- translate

void TProgramEntry_Cpp::TranslateTypeProgram(bool noOnline) {
    // A clash of file names raises here, before a line of this member is written.
    CheckFileName();
    WriteDeclaration();
    WriteImplementation();
    OnlinePresentation.RecordOnlineStream(noOnline);
}

void TProgramEntry_Cpp::TranslateResource(bool& noOnline) {
    CheckFileName();
    // The stream is planned before the writers run, because WriteImplementation() already puts its
    // lines into Run(). A type or program records its stream after writing instead.
    OnlinePresentation.PlanOnlineStream(noOnline);
    WriteDeclaration();
    WriteImplementation();
}

// ---------------------------------------------------------------- header

bool TProgramEntry_Cpp::IsCFormInstance(const TInstanceEntry& instance) const {
    // A called function is known by its member type. Other instances are judged by the variable of
    // the same name; without one the instance counts as a class.
    if (instance.MemberType == etCallFunction) return true;
    const TMsr* block = MsrList->GetMsrByName(instance.MemberName);
    return block && IsCFormBlock(*block);
}

// For an instance A of type P the three lines are "struct P A;" for a structure, "struct PData A;"
// for C form and "P A;" for a class. Instances lie in the data by value, so the headers of their
// types must be included before it.
void TProgramEntry_Cpp::WriteInstances() {
    for (std::int32_t i = 0; i < Instances->Count(); ++i) {
        const TInstanceEntry& instance = *Instances->GetInstanceEntry(i);
        if (IsStructureInstance(instance))
            Declaration->Add(Format("struct %s %s;", instance.TypeName, instance.MemberName));
        else if (IsCFormInstance(instance))
            Declaration->Add(Format("struct %sData %s;", instance.TypeName, instance.MemberName));
        else
            Declaration->Add(Format("%s %s;", instance.TypeName, instance.MemberName));
    }
}

// Opens the include guard; the caller must close it with "#endif" as its last line.
void TProgramEntry_Cpp::WriteHeaderStart(bool standardBlocks) {
    TStringList& d = *Declaration;
    d.Add("#ifndef " + Guard());
    d.Add("#define " + Guard());
    d.Add("");
    WriteIncludeInstancesHeaders();
    d.Add("#include \"iec1131/iec1131_std_types.h\"");
    if (standardBlocks) d.Add("#include \"iec1131/iec1131_std_fb.h\"");
    d.Add("#include \"ioplc/ioplc.h\"");
    // The user data types the member's variables may be of.
    WriteDDT_IncludeTypeDef();
    d.Add("");
    WriteAllEnumTypDefs();
    d.Add("");
}

// The data structure has to stand before the class, which holds it by value and so needs the
// complete type. The object ioplc is just declared here; its definition must exist once in the
// finished program.
void TProgramEntry_Cpp::WriteDeclaration() {
    TStringList& d = *Declaration;
    const std::string member = GetName();
    WriteHeaderStart(true);
    WriteDataStructure("// Local Function Blocks", false);
    d.Add("");
    d.Add(Format("class %s{", member));
    d.Add("public:");
    d.Add(Format("%s();", member));
    d.Add(Format("~%s();", member));
    d.Add("void Init();");
    d.Add("void Run();");
    d.Add(Format("struct %s%s %s;", member, DataName, DataName));
    d.Add("};");
    d.Add("extern IOPLC ioplc;");
    d.Add("#endif");
}

// The name is compared again letter for letter, as C++ tells upper and lower case apart. The range
// test relies on the order of the data type enumeration: a type inserted between dtBOOL and dtTIME
// would count as one that can be returned.
const TMsr* TProgramEntry_Cpp::FunctionResult() const {
    if (MemberType != etFunction) return nullptr;
    const TMsr* result = MsrList->GetMsrByName(GetName());
    if (!result || result->Name != GetName() || result->StorageType == ioConstant) return nullptr;
    // A value C++ can give back: not an array, a string or a block.
    return result->DataType >= dtBOOL && result->DataType <= dtTIME ? result : nullptr;
}

void TProgramEntry_Cpp::WriteFunctionDeclaration() {
    TStringList& d = *Declaration;
    const std::string member = GetName();
    WriteHeaderStart(false);
    WriteDataStructure("// Local Function Blocks", true);
    const TMsr* result = FunctionResult();
    d.Add(Format("%s %s(struct %s%s *%s);", result ? GetDataTypStr(*result) : "void", member,
                 member, DataName, DataName));
    // A block's instance starts by its cold start, as in C.
    if (MemberType != etFunction)
        d.Add(Format("void %s_cold_start(struct %s%s *%s);", member, member, DataName, DataName));
    d.Add("#endif");
}

// ---------------------------------------------------------------- source

void TProgramEntry_Cpp::WriteInstanceInits() {
    if (!Instances) return;
    const std::string data = DataPrefix();
    for (std::int32_t i = 0; i < Instances->Count(); ++i) {
        const TInstanceEntry& instance = *Instances->GetInstanceEntry(i);
        // Other instances have nothing to start: a function, for example, is declared without a
        // cold start, so a call of one would not compile.
        if (instance.MemberType != etInstanceFB && instance.MemberType != etInstanceProgram)
            continue;
        if (IsCFormInstance(instance))
            Implementation->Add(
                Format("%s_cold_start(&%s%s);", instance.TypeName, data, instance.MemberName));
        else
            Implementation->Add(Format("%s%s.Init();", data, instance.MemberName));
    }
}

// Writes constructor, destructor, Init() and Run(). The default values are set in the constructor
// alone, so calling the generated Init() again restarts the instances and sets FirstRun but leaves
// the member's other variables as they are.
void TProgramEntry_Cpp::WriteImplementation() {
    TStringList& m = *Implementation;
    const std::string member = GetName();
    const bool resource = MemberType == etResource;
    WriteSourceStart();
    // The data starts zeroed, whatever storage the object has; then the
    // initial values.
    m.Add(Format("%s::%s() : %s(){", member, member, DataName));
    WriteDefaultValues();
    // Follows the default values, so the FirstRun assignment in Init() has the last word.
    m.Add("Init();");
    m.Add("};");
    m.Add("");
    m.Add(Format("%s::~%s(){", member, member));
    m.Add("};");
    m.Add("");
    m.Add(Format("void %s::Init(){", member));
    WriteInstanceInits();
    if (const TMsr* firstRun = MsrList->GetMsrByName(strFirstrun);
        firstRun && firstRun->Name == strFirstrun) {
        // FirstRun holds on the first cycle unless the engineer says otherwise.
        const std::string initial = firstRun->InitialValue();
        std::string address;
        m.Add(Format("%s = %s;", FormatVariablenName(*firstRun, address),
                     initial.empty() ? "true" : CValue(initial, dtBOOL, firstRun->Name)));
    }
    m.Add("};");
    m.Add("");
    m.Add(Format("void %s::Run(){", member));
    m.Add("");
    // The inputs are read before the member's code and the outputs written after it, so one cycle
    // works on one state of the process image.
    if (resource) {
        m.Add("//IO - access functions must be defined by programmer -> see ioplc class");
        m.Add("ioplc.ReadIO();//reading process IO");
    }
    WriteImplementationRunMethod();
    if (resource) {
        m.Add("ioplc.WriteIO();//writing process IO");
        OnlinePresentation.WriteOnlineStream();
        FreeResourceHandOver();
    }
    m.Add("}");
    m.Add("");
}

void TProgramEntry_Cpp::WriteFunctionImplementation() {
    TStringList& m = *Implementation;
    const std::string member = GetName();
    WriteSourceStart();
    if (MemberType != etFunction) {
        m.Add(Format("void %s_cold_start(struct %s%s *%s){", member, member, DataName, DataName));
        WriteInstanceInits();
        WriteDefaultValues();
        m.Add("}");
        m.Add("");
    }
    // Declaration and definition both ask FunctionResult(), because C++ rejects two functions that
    // differ only in their return type.
    const TMsr* result = FunctionResult();
    m.Add(Format("%s %s(struct %s%s *%s){", result ? GetDataTypStr(*result) : "void", member,
                 member, DataName, DataName));
    m.Add("");
    WriteImplementationRunMethod();
    // The result is read after the body has run; for a function F with its result in the data the
    // line is "return Data->F;".
    if (result) {
        std::string address;
        m.Add(Format("return %s;", FormatVariablenName(*result, address)));
    }
    m.Add("}");
    m.Add("");
}

// ---------------------------------------------------------------- instances

std::string TProgramEntry_Cpp::FormatFunctionCallBody(const TInstanceEntry& instance) const {
    // The prefix follows the form of the calling member, the shape of the call that of the
    // instance. A class calls a C-form instance A of type P by "P(&Data.A);".
    if (IsCFormInstance(instance))
        return Format("%s(&%s%s);", instance.TypeName, DataPrefix(), instance.MemberName);
    return Format("%s%s.Run();", DataPrefix(), instance.MemberName);
}

std::string TProgramEntry_Cpp::InstanceDataText(const TInstanceEntry& instance) const {
    return instance.MemberName + (IsCFormInstance(instance) ? "." : ".Data.");
}

std::string TProgramEntry_Cpp::ProgramDataText(const std::string& program) const {
    return Format("%s.%s.%s.", DataName, program, DataName);
}

// Just the first dot is a step into an instance: "X.Y.Z" becomes "Data.X.Data.Y.Z".
std::string TProgramEntry_Cpp::ActualByNameText(const std::string& actual) const {
    const std::size_t dot = actual.find('.');
    if (dot == std::string::npos) return Format("%s.%s", DataName, actual);
    return Format("%s.%s.%s.%s", DataName, actual.substr(0, dot), DataName,
                  actual.substr(dot + 1));
}

} // namespace zelk
