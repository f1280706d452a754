#include "translator/targets/c_cpp/c_cpp_program_entry.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/integer_list.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "translator/targets/c_cpp/c_cpp_texts.h"

#include <algorithm>
#include <vector>

namespace zelk {

namespace {

// The list of the build's user data type includes, made here when the
// compiler keeps none.
TStringList& DdtList() {
    static std::unique_ptr<TStringList> owned;
    TGlobalSettings& g = Globals();
    if (!g.DDT_List) {
        owned = std::make_unique<TStringList>();
        g.DDT_List = owned.get();
    }
    return *g.DDT_List;
}

// The default length of a STRING without one.
constexpr char DefaultStringBounds[] = "[255]";

// "[n]" of a STRING type name "STRING[n]", the default bounds without one.
std::string StringBounds(const std::string& typeName) {
    const std::size_t open = typeName.find('[');
    return open == std::string::npos ? DefaultStringBounds : typeName.substr(open);
}

// The text of a STRING variable's initial value; raises Exception when it
// is longer than the variable's characters hold with their closing zero.
std::string FittingStringText(const TMsr& v) {
    const std::string text = CStringText(v.InitialValue());
    const std::string bounds = StringBounds(v.TypeName);
    std::int32_t size = 0;
    if (TryStrToInt(bounds.substr(1, bounds.size() - 2), size) &&
        static_cast<std::int32_t>(text.size()) >= size)
        throw Exception(Format("The initial value \"%s\" of \"%s\" is longer than its %s holds "
                               "in C and C++.",
                               v.InitialValue(), v.Name, v.TypeName));
    return text;
}

// The dimensions of an array declaration "ARRAY[l..u, l..u] OF E": the
// element type and the bounds (lower, upper) as written. False when the
// text is no such declaration.
struct TArrayDeclaration {
    std::string ElementType;
    std::vector<std::pair<std::string, std::string>> Bounds;
};

bool ReadArrayDeclaration(const std::string& text, TArrayDeclaration& array) {
    const std::size_t of = text.find("OF ");
    const std::size_t open = text.find('[');
    const std::size_t close = text.find(']');
    if (of == std::string::npos || open == std::string::npos || close == std::string::npos ||
        close < open || of < close)
        return false;
    array.ElementType = Trim(text.substr(of + 3));
    std::string dims = text.substr(open + 1, close - open - 1);
    while (true) {
        const std::size_t comma = dims.find(',');
        const std::string dim = Trim(dims.substr(0, comma));
        const std::size_t dots = dim.find("..");
        if (dots == std::string::npos) return false;
        array.Bounds.emplace_back(Trim(dim.substr(0, dots)), Trim(dim.substr(dots + 2)));
        if (comma == std::string::npos) break;
        dims = dims.substr(comma + 1);
    }
    return !array.ElementType.empty();
}

// The element count of a dimension 0..u; -1 when u is no number.
std::int32_t ElementCount(const std::string& upper) {
    std::int32_t u = 0;
    if (!TryStrToInt(upper, u) || u < 0 || u == INT32_MAX) return -1;
    return u + 1;
}

// "[n1][n2]" of an array whose dimensions all start at 0; empty otherwise.
std::string ZeroBasedDimensions(const TArrayDeclaration& array) {
    std::string dims;
    for (const auto& [lower, upper] : array.Bounds) {
        const std::int32_t count = ElementCount(upper);
        if (lower != "0" || count < 0) return std::string();
        dims += "[" + IntToStr(count) + "]";
    }
    return dims;
}

} // namespace

// ---------------------------------------------------------------- names

std::string TProgramEntry_Custom_C_Cpp::DeclarationName() const {
    return CFileStem(GetName()) + DeclarationFileExt();
}

std::string TProgramEntry_Custom_C_Cpp::Guard() const {
    const std::string name = GetName();
    return name.substr(0, name.rfind('.')) + "_H";
}

namespace {

// The first line of the list named Name, compared without letter case
// (Windows file names do not tell it); -1 if none. The build keeps its list
// sorted: the lines named so begin with "<name>=" and stand together from
// where that text would be inserted, so the line is found by halving and
// not by a walk over the file names of all members built before.
int NamedLine(const TStringList& names, const std::string& name) {
    if (!names.Sorted()) {
        for (int i = 0; i < names.Count(); ++i)
            if (SameText(names.Names(i), name)) return i;
        return -1;
    }
    int at = 0;
    names.Find(name + "=", at);
    return at < names.Count() && SameText(names.Names(at), name) ? at : -1;
}

// The path with its file name cut and the extension set.
std::string CutFileName(const std::string& path, const std::string& extension) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string file = path.substr(start);
    if (const std::size_t dot = file.rfind('.'); dot != std::string::npos) file.erase(dot);
    return path.substr(0, start) + CFileStem(file) + extension;
}

} // namespace

std::string TProgramEntry_Custom_C_Cpp::FormatDeclarationFileName(const std::string& path) const {
    return CutFileName(path, DeclarationFileExt());
}

std::string
TProgramEntry_Custom_C_Cpp::FormatImplementationFileName(const std::string& path) const {
    return CutFileName(path, ImplementationFileExt());
}

void TProgramEntry_Custom_C_Cpp::CheckFileName() const {
    TStringList* names = Globals().C_Cpp_FileNames;
    if (!names) return;
    const std::string member = GetName();
    const std::string stem = CFileStem(member);
    if (const int at = NamedLine(*names, stem); at >= 0) {
        const std::string other = names->ValueFromIndex(at);
        if (other == member) return;
        throw Exception(Format("The files of member \"%s\" would have the name \"%s\" of the files "
                               "of member \"%s\": C and C++ file names keep the first %d "
                               "characters of a member name, in which the two must differ.",
                               member, stem, other, static_cast<int>(CFileNameLength)));
    }
    names->Add(stem + "=" + member);
}

// ---------------------------------------------------------------- types

std::string TProgramEntry_Custom_C_Cpp::GetDataTypStr(const TMsr& v) const {
    switch (v.DataType) {
    case dtEnum:
        // The enumeration variable and a variable of its type both name the
        // enumeration's tag.
        return "enum " + v.TypeName;
    case dtString:
        if (v.InitialValue().empty()) return "char " + v.Name + StringBounds(v.TypeName);
        if (v.StorageType == ioConstant)
            return "char *" + v.Name + " = " + CValue(v.InitialValue(), dtString, v.Name);
        return "char " + v.Name + StringBounds(v.TypeName) + " = " +
               CStringLiteral(FittingStringText(v));
    case dtArray: {
        // "Type::=ARRAY[...] OF E" names the user type; "ARRAY[0..u] OF E" is
        // declared in place.
        const std::size_t named = v.TypeName.find("::=");
        if (named != std::string::npos) return v.TypeName.substr(0, named) + " " + v.Name;
        TArrayDeclaration array;
        if (ReadArrayDeclaration(v.TypeName, array)) {
            const std::string dims = ZeroBasedDimensions(array);
            if (dims.empty())
                throw Exception(Format("The languages C and C++ require \"0\" as the first index: "
                                       "variable \"%s\" of type \"%s\".",
                                       v.Name, v.TypeName));
            return array.ElementType + " " + v.Name + dims;
        }
        const std::size_t open = v.TypeName.find('[');
        if (open == std::string::npos) return v.TypeName + " " + v.Name;
        return v.TypeName.substr(0, open) + " " + v.Name + v.TypeName.substr(open);
    }
    default: return v.TypeName;
    }
}

std::string TProgramEntry_Custom_C_Cpp::Declarator(const TMsr& v) const {
    if (v.DataType == dtString) return "char " + v.Name + StringBounds(v.TypeName);
    if (v.DataType == dtArray) return GetDataTypStr(v);
    return GetDataTypStr(v) + " " + v.Name;
}

// ---------------------------------------------------------------- translate

void TProgramEntry_Custom_C_Cpp::TranslatePrAP(bool noOnline) {
    CheckFileName();
    WriteDeclaration();
    WriteImplementation();
    OnlinePresentation.RecordOnlineStream(noOnline);
}

void TProgramEntry_Custom_C_Cpp::TranslateFunction(bool noOnline) {
    CheckFileName();
    WriteFunctionDeclaration();
    if (LanguageObject) WriteFunctionImplementation();
    OnlinePresentation.RecordOnlineStream(noOnline);
}

void TProgramEntry_Custom_C_Cpp::TranslateStructures() {
    CheckFileName();
    const std::string name = GetName();
    const std::string section = LanguageShortCut(Globals().ProjectLanguage);
    std::string baseType, declaration;
    if (MsrList->LanguageDefinitions) {
        TStringList keys;
        MsrList->LanguageDefinitions->ReadSection(section, keys);
        if (!keys.Empty()) {
            baseType = keys[0];
            declaration = MsrList->LanguageDefinitions->ReadString(section, baseType, "");
        }
    }
    TStringList& ddt = DdtList();
    const std::string include = "#include \"" + DeclarationName() + "\"";
    TStringList& d = *Declaration;
    d.Add("#ifndef " + Guard());
    d.Add("#define " + Guard());
    if (!ContainsLine(ddt, include)) ddt.Add(include);
    switch (Str2DataType(baseType)) {
    case dtEnum: {
        const std::string members =
            declaration.size() >= 2 ? declaration.substr(1, declaration.size() - 2) : "";
        d.Add("");
        d.Add("typedef ");
        // The tag and the type name are the same, so either form declares a
        // variable of it, in C and in C++ ("enum Name" names a tag only).
        d.Add("enum " + name + "{" + members + "} " + name + ";");
        break;
    }
    case dtString: {
        const std::size_t at = declaration.find(strDataType[dtString]);
        std::string bounds =
            at == std::string::npos
                ? ""
                : Trim(declaration.substr(at + std::string(strDataType[dtString]).size()));
        if (bounds.empty() || bounds[0] != '[') bounds = DefaultStringBounds;
        d.Add("");
        d.Add("typedef ");
        d.Add("char " + name + bounds + ";");
        break;
    }
    case dtStruct:
        d.Add("#include \"iec1131/iec1131_std_types.h\"");
        d.Add("");
        d.Add("typedef ");
        // With its tag, so "struct Name" names it as well as "Name".
        d.Add("struct " + name + " {");
        for (std::int32_t i = 0; i < MsrList->Count(); ++i)
            WriteVariableInStruct(i, true);
        d.Add("} " + name + ";");
        break;
    case dtArray: {
        TArrayDeclaration array;
        if (!ReadArrayDeclaration(declaration, array))
            throw Exception(Format("The declaration \"%s\" of the derived data type %s is no "
                                   "array.",
                                   declaration, name));
        if (array.Bounds.size() > 2) {
            const std::string text = "Multidimensional Arrays higher than two not yet "
                                     "implemented, please ask for doing this.";
            MessageDlg(text, mtError, mbOKOnly());
            // A typedef without its line would not compile.
            throw Exception(text);
        }
        const std::string dims = ZeroBasedDimensions(array);
        if (dims.empty()) {
            const std::string text =
                "The languages C and C++ require \"0\" as the first index.\n\r"
                "Look for the derived data type " +
                name + " with " + MsrList->LanguageDefinitions->ReadString(section, "ARRAY", "") +
                "\n\rThe compiler will make a wrong result!";
            MessageDlg(text, mtError, mbOKOnly());
            throw Exception(text);
        }
        d.Add("#include \"iec1131/iec1131_std_types.h\"");
        d.Add("");
        d.Add("typedef ");
        // The declarator form of C, which C++ shares.
        d.Add(array.ElementType + " " + name + dims + ";");
        break;
    }
    default: break;
    }
    d.Add("");
    d.Add("#endif // " + Guard());
}

// ---------------------------------------------------------------- constants and types

std::string TProgramEntry_Custom_C_Cpp::ConstantLine(const TMsr& constant,
                                                     const std::string& value) const {
    return Format("const %s %s = %s; //%s", GetDataTypStr(constant), constant.Name, value,
                  CLineComment(constant.Comment));
}

std::string TProgramEntry_Custom_C_Cpp::StringConstantLine(const TMsr& constant) const {
    // A constant array of characters: a string literal may not be changed.
    return Format("const char %s[] = %s;", constant.Name,
                  CValue(constant.InitialValue(), dtString, constant.Name));
}

void TProgramEntry_Custom_C_Cpp::WriteAllConstants(TStringList& lines) {
    bool first = true;
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        if (v.StorageType != ioConstant || v.MemberType == etResource || v.DataType == dtANY ||
            v.Measurement == "NumericalLiteral" || v.Measurement == "StringCharLiteral")
            continue;
        if (v.DataType == dtString) {
            lines.Add(StringConstantLine(v));
            continue;
        }
        const bool valued = (v.DataType >= dtBOOL && v.DataType <= dtLREAL) ||
                            v.DataType == dtEnum || v.DataType == dtTIME;
        if (!valued)
            throw Exception(Format("Internal error: cannot handele DataType \"%s\" in "
                                   "TProgramEntry_Cpp.WriteAllConstants",
                                   v.GetDataTypeAsString()));
        if (dynamic_cast<const TMsrEnumMember*>(&v)) continue;
        const std::string value = CValue(v.InitialValue(), v.DataType, v.Name);
        if (first) lines.Add("// Constants");
        first = false;
        lines.Add(ConstantLine(v, value));
    }
}

void TProgramEntry_Custom_C_Cpp::WriteEnumTypDef(std::int32_t enumVarKey) {
    const TMsr& enumeration = *MsrList->GetMsrByVarKey(enumVarKey);
    Declaration->Add(Format("%s {", GetDataTypStr(enumeration)));
    const auto members = MsrList->GetEnumMembers(enumVarKey);
    const auto keys = members->Values();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const TMsr& member = *MsrList->GetMsrByVarKey(keys[i]);
        Declaration->Add(Format("%s%s // %s", member.Name, i + 1 < keys.size() ? "," : "",
                                CLineComment(member.Comment)));
    }
    Declaration->Add("};");
}

void TProgramEntry_Custom_C_Cpp::WriteAllEnumTypDefs() {
    const auto types = MsrList->GetEnumTypes();
    for (std::int32_t key : types->Values()) {
        WriteEnumTypDef(key);
        Declaration->Add("");
    }
}

void TProgramEntry_Custom_C_Cpp::WriteIncludeInstancesHeaders() {
    if (!Instances) return;
    for (std::int32_t i = 0; i < Instances->Count(); ++i) {
        const TInstanceEntry& instance = *Instances->GetInstanceEntry(i);
        Declaration->Add(Format("#include \"%s%s\" //%s", CFileStem(instance.TypeName),
                                DeclarationFileExt(), CLineComment(instance.MemberName)));
    }
}

void TProgramEntry_Custom_C_Cpp::WriteDDT_IncludeTypeDef() {
    const TStringList* ddt = Globals().DDT_List;
    if (!ddt) return;
    for (const std::string& line : *ddt)
        Declaration->Add(line);
}

// ---------------------------------------------------------------- structure members

bool TProgramEntry_Custom_C_Cpp::HasVariablesOrInstances() const {
    return MsrList->Count() > 0 || (Instances && Instances->Count() > 0);
}

bool TProgramEntry_Custom_C_Cpp::IsStructureInstance(const TInstanceEntry& instance) {
    return instance.MemberType == etTypeStructure || instance.MemberType == etInstanceStructure;
}

bool TProgramEntry_Custom_C_Cpp::IsLiteral(const TMsr& v) {
    return v.Measurement == "NumericalLiteral" || v.Measurement == "StringCharLiteral" ||
           v.DataType == dtANY;
}

std::string TProgramEntry_Custom_C_Cpp::OverlapAddress(const std::string& area,
                                                       const std::string& width,
                                                       const std::string& byte,
                                                       const std::string& bitText) {
    std::string text = area.substr(0, 1) + width + byte;
    if (bitText.compare(0, 4, ".Bit") == 0) text += "." + bitText.substr(4);
    return text;
}

std::string TProgramEntry_Custom_C_Cpp::AccessRefusal(TAccessTextOf accessText,
                                                     const TMsr& variable) {
    try {
        std::string address;
        accessText(variable, address);
        return std::string();
    } catch (const Exception& e) {
        return e.Message();
    }
}

bool TProgramEntry_Custom_C_Cpp::ContainsLine(const TStringList& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void TProgramEntry_Custom_C_Cpp::WriteVariableInStruct(std::int32_t index, bool bitField) {
    const TMsr& v = *MsrList->GetMsr(index);
    if (v.MemberType == etCallFunction || v.Name.find('.') != std::string::npos) return;
    const TDataType t = v.DataType;
    const bool member =
        (t >= dtBOOL && t <= dtTIME) || t == dtString || (t >= dtTON && t <= dtRF_Trig);
    if (!member) return;
    const std::string comment = CLineComment(v.Comment);
    // A structure member takes no initial value: a string is declared with
    // its length.
    const std::string line = t == dtString ? Format("%s; // %s", Declarator(v), comment)
                                           : Format("%s %s%s; // %s", GetDataTypStr(v), v.Name,
                                                    bitField && t == dtBOOL ? ":1" : "", comment);
    if (!ContainsLine(*Declaration, line)) Declaration->Add(line);
}

void TProgramEntry_Custom_C_Cpp::WriteAllVariablesByStorageType(TStorageType storage,
                                                                bool bitField) {
    for (std::int32_t i = 0; i < MsrList->Count(); ++i)
        if (MsrList->GetMsr(i)->StorageType == storage) WriteVariableInStruct(i, bitField);
}

void TProgramEntry_Custom_C_Cpp::WriteStructByStorageType(TStorageType storage,
                                                          const std::string&) {
    if (!HasStorage(storage)) return;
    switch (storage) {
    case ioIn: Declaration->Add("// Input"); break;
    case ioOut: Declaration->Add("// Output"); break;
    case ioInAndOut: Declaration->Add("// Input and Output"); break;
    case ioLocalStatic: Declaration->Add("// Local"); break;
    default: break;
    }
    WriteAllVariablesByStorageType(storage, true);
}

void TProgramEntry_Custom_C_Cpp::WriteLocalTempVariables() {
    if (HasStorage(ioLocalTemp)) {
        Implementation->Add("// Local Temporary Variables");
        for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
            const TMsr& v = *MsrList->GetMsr(i);
            if (v.StorageType != ioLocalTemp) continue;
            const std::string declarator =
                v.DataType == dtString ? GetDataTypStr(v) : Declarator(v);
            Implementation->Add(Format("%s; // %s", declarator, CLineComment(v.Comment)));
        }
    }
    Implementation->Add("");
}

void TProgramEntry_Custom_C_Cpp::WriteDataStructure(const char* instancesComment,
                                                    bool emptyLineAtEnd) {
    TStringList& d = *Declaration;
    d.Add(Format("struct %sData {", GetName()));
    for (TStorageType storage : {ioIn, ioOut, ioInAndOut, ioLocalStatic})
        WriteStructByStorageType(storage, "Data");
    if (Instances && Instances->Count() > 0) {
        if (instancesComment) d.Add(instancesComment);
        WriteInstances();
    }
    if (emptyLineAtEnd) d.Add("");
    d.Add("};");
}

void TProgramEntry_Custom_C_Cpp::WriteSourceStart() {
    Implementation->Add(Format("#include \"%s\"", DeclarationName()));
    Implementation->Add("");
    WriteAllConstants(*Implementation);
    Implementation->Add("");
}

void TProgramEntry_Custom_C_Cpp::WriteImplementationRunMethod() {
    WriteLocalTempVariables();
    if (LanguageObject) {
        if (LanguageObject->IsFunctionOnly)
            LanguageObject->WriteFunction();
        else
            LanguageObject->WritePrap();
    }
    if ((MemberType == etTypeProgram || MemberType == etResource) && Instances &&
        Instances->Count() > 0)
        WriteInstancesDict();
}

// ---------------------------------------------------------------- values and addresses

void TProgramEntry_Custom_C_Cpp::Custom_AddressTest(const std::string& name,
                                                    const std::string& address) const {
    const TGlobalSettings& g = Globals();
    if (!g.InValueList || !g.OutValueList || !g.MemValueList || g.AddressPlaceHolder) return;
    if (!AddressTest(address) && OnMessages)
        OnMessages(flWarning, Format("ATTENTION: Variable %s with its Address %s is crossing "
                                     "another variable address.",
                                     name, address));
}

std::string TProgramEntry_Custom_C_Cpp::StringInitialisation(const TMsr& v,
                                                             const std::string& access) const {
    return Format("{ static const char init[] = %s; for (unsigned int i = 0; i < sizeof init && "
                  "i < sizeof %s; ++i) %s[i] = init[i]; }",
                  CStringLiteral(FittingStringText(v)), access, access);
}

void TProgramEntry_Custom_C_Cpp::WriteDefaultValues() {
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        const TDataType t = v.DataType;
        if (v.StorageType == ioConstant || v.StorageType == ioLocalTemp ||
            v.Name.find('.') != std::string::npos)
            continue;
        // A called function's or a user block's data is its instance, which
        // gets its values as such.
        if (v.MemberType == etCallFunction || v.GetIsDerivedFB()) continue;
        if (t == dtString && !v.InitialValue().empty()) {
            std::string address;
            const std::string access = FormatVariablenName(v, address);
            if (!address.empty())
                throw Exception(Format("The STRING \"%s\" on an address cannot get its initial "
                                       "value in C++.",
                                       v.Name));
            Implementation->Add(StringInitialisation(v, access));
            continue;
        }
        if (!((t >= dtBOOL && t <= dtTIME) || (t >= dtTON && t <= dtF_Trig))) continue;
        if (t >= dtTON && t <= dtF_Trig) continue;
        std::string value;
        const std::string initial = v.InitialValue();
        if (t == dtBOOL) {
            const std::string upper = UpperCase(initial);
            value = upper == "TRUE" || upper == "1" ? "true" : "false";
        } else if (t == dtBCD) {
            throw Exception(Format("internal error in \"TProgramEntry_Cpp."
                                   "WriteImplementationInitMethod;\" cannot handle datatype "
                                   "\"%s\"",
                                   v.GetDataTypeAsString()));
        } else if (t == dtEnum) {
            if (dynamic_cast<const TMsrEnumMember*>(&v)) continue;
            value = initial.empty() ? Format("(%s)0", v.TypeName) : initial;
        } else {
            value = initial.empty() ? "0" : CValue(initial, t, v.Name);
        }
        std::string address;
        Implementation->Add(Format("%s = %s;", FormatVariablenName(v, address), value));
        if (!address.empty()) Custom_AddressTest(v.Name, address);
    }
}

// ---------------------------------------------------------------- instances

std::string TProgramEntry_Custom_C_Cpp::StreamAccessText(const TMsr& v) const {
    std::string address;
    return FormatVariablenName(v, address);
}

std::string TProgramEntry_Custom_C_Cpp::BlockPartText(const std::string& block,
                                                       const std::string& part) const {
    return block + "." + part;
}

std::string TProgramEntry_Custom_C_Cpp::DataPrefix() const { return "Data->"; }

std::string TProgramEntry_Custom_C_Cpp::InstanceDataText(const TInstanceEntry& instance) const {
    return instance.MemberName + ".";
}

std::string TProgramEntry_Custom_C_Cpp::ProgramDataText(const std::string& program) const {
    return DataPrefix() + program + ".";
}

std::string TProgramEntry_Custom_C_Cpp::ActualText(const TMsr& actual) const {
    std::string address;
    return FormatVariablenName(actual, address);
}

std::string TProgramEntry_Custom_C_Cpp::ActualByNameText(const std::string& actual) const {
    return DataPrefix() + actual;
}

void TProgramEntry_Custom_C_Cpp::WriteInstancesDict() {
    TStringList& m = *Implementation;
    for (std::int32_t i = 0; i < Instances->Count(); ++i) {
        const TInstanceEntry& instance = *Instances->GetInstanceEntry(i);
        if (IsStructureInstance(instance)) continue;
        WriteParamByStorageType(ioIn, instance);
        m.Add("");
        m.Add(FormatFunctionCallBody(instance));
        m.Add("");
        WriteParamByStorageType(ioOut, instance);
        m.Add("");
    }
}

void TProgramEntry_Custom_C_Cpp::WriteParamByStorageType(TStorageType storage,
                                                         const TInstanceEntry& instance) {
    TGlobalSettings& g = Globals();
    const bool in = storage == ioIn || storage == ioInAndOut;
    const bool out = storage == ioOut;

    // A program run by the resource: the lines its type left for the
    // resource's variables, now through this program instance.
    if (instance.Count() == 0 && instance.MemberType == etInstanceProgram &&
        MemberType == etResource) {
        TStringList* list = in    ? g.C_Cpp_InputVariable_ResAss
                            : out ? g.C_Cpp_OutputVariable_ResAss
                                  : nullptr;
        const std::string from = ProgramDataText(instance.TypeName);
        const std::string to = ProgramDataText(instance.MemberName);
        if (list)
            for (const std::string& line : *list) {
                const std::size_t at = line.find(from);
                if (at == std::string::npos) continue;
                Implementation->Add(line.substr(0, at) + to + line.substr(at + from.size()));
            }
    }
    TStringList& inputs = ResourceInputs();
    TStringList& outputs = ResourceOutputs();

    // In front of a formal: in the member's own code, and in its resource's.
    const std::string target = DataPrefix() + InstanceDataText(instance);
    const std::string resourceTarget = ProgramDataText(GetName()) + InstanceDataText(instance);
    for (std::int32_t i = 0; i < instance.Count(); ++i) {
        const TFormalParam& formal = *instance.GetFormalParams(i);
        const std::string& f = formal.Name;
        const bool formalIn = formal.StorageType == ioIn || formal.StorageType == ioInAndOut;
        const bool formalOut = formal.StorageType == ioOut || formal.StorageType == ioInAndOut;
        const std::int32_t key = formal.ActualVarKey;
        if (key == TFormalParam::ActualByName) {
            if (in && formalIn) {
                const std::string cast = formal.DataType == dtBOOL ? "" : CCast(formal.DataType);
                Implementation->Add(
                    Format("%s%s = %s%s;", target, f, cast, ActualByNameText(formal.ActualName)));
            }
            continue;
        }
        if (key == -1) {
            if (OnMessages)
                OnMessages(flWarning, "No VarKey:  " + instance.Description + "  /  " + f);
            continue;
        }
        if (key < 0 || key >= 10000001) continue;

        const TMsr& actual = *MsrList->GetMsrByVarKey(key);
        if (actual.DataType == dtTON || actual.DataType == dtCTUD) {
            MessageDlg("Assigned Timer and Counter, resp.:  " + actual.Name + "\n\r" +
                           "Look for the formal parameter: " + f + "." + "\n\r" +
                           "Recommendable: Change the USAGE of " + f + " to Local Static" + "\n\r" +
                           "if it differs and delete " + actual.Name,
                       mtInformation, mbOKOnly());
            continue;
        }
        const std::string n = ActualText(actual);
        // A resource's own variable is not in this member's data: the
        // resource assigns it around the call of this program.
        const bool here = actual.MemberType != etResource ||
                          IsAddressedStorage(actual.StorageType) || !actual.Address.empty();
        if (in && formalIn) {
            const bool plain = formal.DataType == dtBOOL || actual.StorageType == ioConstant ||
                               actual.StorageType == ioLocalStatic ||
                               actual.StorageType == ioLocalTemp;
            const std::string cast = plain ? "" : CCast(actual.DataType);
            if (here) {
                Implementation->Add(Format("%s%s = %s%s;", target, f, cast, n));
            } else {
                const std::string line = Format("%s%s = %s%s;", resourceTarget, f, cast, n);
                if (!ContainsLine(inputs, line)) inputs.Add(line);
            }
        } else if (out && formalOut) {
            if (here) {
                Implementation->Add(Format("%s = %s%s;", n, target, f));
            } else {
                const std::string line = Format("%s = %s%s;", n, resourceTarget, f);
                if (!ContainsLine(outputs, line)) outputs.Add(line);
            }
        } else if (!in && !out) {
            throw Exception(Format("DataType %s not supported as param in %s %s",
                                   strStorageType[storage], instance.MemberName, f));
        }
    }
}

// ---------------------------------------------------------------- resource hand-over

namespace {

struct TResourceHandOver {
    std::unique_ptr<TStringList> Inputs;
    std::unique_ptr<TStringList> Outputs;
};

TResourceHandOver& HandOver() {
    static TResourceHandOver lists;
    return lists;
}

TStringList& HandOverList(TStringList*& global, std::unique_ptr<TStringList>& owned) {
    if (!global) {
        owned = std::make_unique<TStringList>();
        global = owned.get();
    }
    return *global;
}

} // namespace

TStringList& TProgramEntry_Custom_C_Cpp::ResourceInputs() {
    return HandOverList(Globals().C_Cpp_InputVariable_ResAss, HandOver().Inputs);
}

TStringList& TProgramEntry_Custom_C_Cpp::ResourceOutputs() {
    return HandOverList(Globals().C_Cpp_OutputVariable_ResAss, HandOver().Outputs);
}

void TProgramEntry_Custom_C_Cpp::FreeResourceHandOver() {
    TGlobalSettings& g = Globals();
    TResourceHandOver& lists = HandOver();
    for (auto [global, owned] : {std::pair{&g.C_Cpp_InputVariable_ResAss, &lists.Inputs},
                                 std::pair{&g.C_Cpp_OutputVariable_ResAss, &lists.Outputs}}) {
        if (*global && *global != owned->get()) {
            (*global)->Clear(); // the build's list stays for the build
            continue;
        }
        *global = nullptr;
        owned->reset();
    }
    DropRecordedStreamTypes();
}

// ---------------------------------------------------------------- left to the languages

void TProgramEntry_Custom_C_Cpp::WriteImplementation() {
    AbstractError("TProgramEntry_Custom_C_Cpp.WriteImplementation");
}
void TProgramEntry_Custom_C_Cpp::WriteDeclaration() {
    AbstractError("TProgramEntry_Custom_C_Cpp.WriteDeclaration");
}
void TProgramEntry_Custom_C_Cpp::WriteFunctionImplementation() {
    AbstractError("TProgramEntry_Custom_C_Cpp.WriteFunctionImplementation");
}
void TProgramEntry_Custom_C_Cpp::WriteFunctionDeclaration() {
    AbstractError("TProgramEntry_Custom_C_Cpp.WriteFunctionDeclaration");
}
void TProgramEntry_Custom_C_Cpp::WriteInstances() {
    AbstractError("TProgramEntry_Custom_C_Cpp.WriteInstances");
}
std::string TProgramEntry_Custom_C_Cpp::FormatFunctionCallBody(const TInstanceEntry&) const {
    AbstractError("TProgramEntry_Custom_C_Cpp.FormatFunctionCallBody");
}
std::string TProgramEntry_Custom_C_Cpp::FormatVariablenName(const TMsr&, std::string&) const {
    AbstractError("TProgramEntry_Custom_C_Cpp.FormatVariablenName");
}

} // namespace zelk
