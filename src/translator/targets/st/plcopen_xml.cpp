// The PLCopen XML project of the ST Phoenix target (plcopen_xml.h).
//
// The document is not built from a model: it is collected line by line in
// the save's list XmlPous from the members' Structured Text and from the
// XML declaration each POU's program entry stored (its pou opening and
// interface; a program's interface left open for the variables read here).
// The list holds the parts of the document as items; the items that mark
// where the document stands ("<types><dataTypes />", "<pous>", ...) are
// found again by their text.
//
// Whatever the texts hold, the document stays well-formed: every name,
// comment, value and body line is escaped, types become type elements,
// and every element that is closed was opened.

#include "translator/targets/st/plcopen_xml.h"

#include "shared/domain_enums.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "translator/language_files.h"
#include "translator/source_list.h"
#include "translator/targets/st/plcopen_xml_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

namespace {

constexpr char kBr[] = "<br/>";
constexpr char kTypesEmpty[] = "<types><dataTypes />";
constexpr char kTypesOpen[] = "<types><dataTypes>";
constexpr char kPous[] = "<pous>";
constexpr char kTypesClosedPous[] = "</dataTypes><pous>";
constexpr char kWorksheetClose[] = "</div></html></datatypeWorksheet>";
constexpr char kNoInstances[] = "<instances><configurations /></instances>";
constexpr char kSender[] = "Send_OnlPres";
constexpr char kWrongProcessor[] =
    "The xml file will become wrong, not importable, resp.\n\rCheck the entry of processor in "
    "the RESOURCE.\n\rPlease build the project new and afterwords click \"safe to file\" once "
    "more.";

// The section comments of the state-machine writer, in the order the body
// of a function block is looked for.
constexpr std::array<const char*, 7> kFbSections{
    "The pre-state-machine list", "The pre calculation list", "Set of initial operation",
    "Set of initial state",       "The post-state-machine list", "Output precalculation",
    "The calculation list"};

// The text before the first mark (all of it when there is none).
std::string Before(const std::string& text, const std::string& mark) {
    return text.substr(0, text.find(mark));
}

// The text after the first mark (empty when there is none).
std::string After(const std::string& text, const std::string& mark) {
    const std::size_t at = text.find(mark);
    return at == std::string::npos ? std::string() : text.substr(at + mark.size());
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The line calls name: "name(" where name is not the tail of a longer name.
bool Calls(const std::string& line, const std::string& name) {
    if (name.empty()) return false;
    const std::string call = name + "(";
    for (std::size_t at = line.find(call); at != std::string::npos;
         at = line.find(call, at + 1))
        if (at == 0 || !IsNameChar(line[at - 1])) return true;
    return false;
}

int IndexOfTrimmed(const TStringList& lines, const std::string& text, int from = 0) {
    for (int i = from; i < lines.Count(); ++i)
        if (Trim(lines[i]) == text) return i;
    return -1;
}

std::string WorksheetOpening() {
    return Format("<datatypeWorksheet><html xmlns=\"%s\"><div xml:space=\"preserve\" "
                  "id=\"MWTDESCRIPTION\" wsName=\"UserTypes\" xmlns=\"%s\">",
                  kXhtmlNamespace, kXhtmlNamespace);
}

std::string ProjectOpening() {
    return Format("<project xmlns:xhtml=\"%s\" xmlns:xsi=\"%s\" xmlns=\"%s\" >", kXhtmlNamespace,
                  kXsiNamespace, XmlAttribute(Globals().XmlProject.Namespace));
}

// The file header and the content header, and the opening of the types.
void StartDocument(TStringList& pous, const std::string& name, const std::string& version,
                   bool withTypes) {
    const TXmlProjectSettings& s = Globals().XmlProject;
    const std::string date = XmlDateTime();
    pous.Add(Format("<fileHeader companyName=\"%s\" companyURL=\"%s\" productName=\"%s\" "
                    "productVersion=\"1\" productRelease=\"1.7\" creationDateTime=\"%s\" "
                    "contentDescription=\"%s\" />",
                    XmlAttribute(s.CompanyName), XmlAttribute(s.CompanyURL), XmlAttribute(s.ProductName),
                    date, XmlAttribute(s.ContentDescription)));
    pous.Add(Format("<contentHeader name=\"%s\" version=\"%s\" modificationDateTime=\"%s\" > "
                    "<coordinateInfo><pageSize x=\"400\" y=\"400\"/><fbd><scaling x=\"2\" "
                    "y=\"2\"/></fbd><ld><scaling x=\"2\" y=\"2\"/></ld><sfc><scaling x=\"2\" "
                    "y=\"2\"/></sfc></coordinateInfo></contentHeader><libraries />",
                    XmlAttribute(name), XmlAttribute(version), date));
    if (withTypes) {
        pous.Add(kTypesOpen);
        pous.Add(WorksheetOpening());
    } else {
        pous.Add(kTypesEmpty);
    }
}

// Closes the data types (and their worksheet) and opens the POUs, unless
// that is done.
void OpenPous(TStringList& pous) {
    if (pous.IndexOf(kPous) >= 0 || pous.IndexOf(kTypesClosedPous) >= 0) return;
    if (pous.IndexOf(kTypesOpen) >= 0) {
        pous.Add(kWorksheetClose);
        pous.Add(kTypesClosedPous);
    } else {
        if (pous.IndexOf(kTypesEmpty) < 0) pous.Add(kTypesEmpty);
        pous.Add(kPous);
    }
}

// Adds a type text (line breaks converted) to the type worksheet: its body
// merged into the type block there, or, as the first block, at the end of
// the worksheet. An empty data-type list becomes one with the worksheet.
void AddTypeText(TStringList& pous, const std::string& text) {
    if (const int empty = pous.IndexOf(kTypesEmpty); empty >= 0) {
        pous.SetStrings(empty, kTypesOpen);
        pous.Insert(empty + 1, WorksheetOpening());
        if (const int open = pous.IndexOf(kPous); open >= 0) {
            pous.SetStrings(open, kTypesClosedPous);
            pous.Insert(open, kWorksheetClose);
        }
    }
    const int open = pous.IndexOf(WorksheetOpening());
    if (open < 0) {
        // Only a document begun elsewhere lacks its types.
        pous.Add(text);
        return;
    }
    const int closed = pous.IndexOf(kTypesClosedPous);
    const int end = closed > open ? closed : pous.Count();
    for (int i = end - 1; i > open; --i) {
        const std::string& line = pous[i];
        const std::size_t endType = line.rfind("END_TYPE");
        if (endType == std::string::npos) continue;
        // The declarations between the heading line and END_TYPE.
        const std::size_t heading = text.find(kBr);
        std::string body = heading == std::string::npos ? text : text.substr(heading + 5);
        body = body.substr(0, body.rfind("END_TYPE"));
        pous.SetStrings(i, line.substr(0, endType) + body + line.substr(endType));
        return;
    }
    int close = -1;
    for (int i = open + 1; i < end && close < 0; ++i)
        if (pous[i] == kWorksheetClose) close = i;
    pous.Insert(close >= 0 ? close : end, text);
}

// One line of a declaration section: name [AT address] : type [:= value];
// (* comment *).
struct TVariableLine {
    std::string Name;
    std::string Address;
    std::string Type;
    std::string Value;
    std::string Comment;
    bool Located = false;
};

// The first place of mark that is not inside a string literal ('...' or
// "...", where "$" escapes the character after it).
std::size_t FindOutsideStrings(const std::string& text, const std::string& mark) {
    char quote = '\0';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != '\0') {
            if (c == '$')
                ++i;
            else if (c == quote)
                quote = '\0';
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (text.compare(i, mark.size(), mark) == 0) {
            return i;
        }
    }
    return std::string::npos;
}

bool ReadVariableLine(const std::string& line, TVariableLine& v) {
    v = TVariableLine();
    std::string declaration = line;
    if (const std::size_t open = FindOutsideStrings(line, "(*"); open != std::string::npos) {
        declaration = line.substr(0, open);
        std::string comment = line.substr(open + 2);
        if (const std::size_t close = comment.rfind("*)"); close != std::string::npos)
            comment.erase(close);
        v.Comment = Trim(comment);
    }
    declaration = Trim(declaration.substr(0, FindOutsideStrings(declaration, ";")));
    std::string typePart;
    if (const std::size_t at = declaration.find(" AT "); at != std::string::npos) {
        v.Located = true;
        v.Name = DeleteSpace(declaration.substr(0, at));
        const std::string rest = declaration.substr(at + 4);
        const std::size_t colon = rest.find(':');
        if (colon == std::string::npos) return false;
        v.Address = Trim(rest.substr(0, colon));
        typePart = rest.substr(colon + 1);
    } else {
        const std::size_t colon = declaration.find(':');
        if (colon == std::string::npos) return false;
        v.Name = DeleteSpace(declaration.substr(0, colon));
        typePart = declaration.substr(colon + 1);
    }
    if (const std::size_t assign = typePart.find(":="); assign != std::string::npos) {
        v.Value = Trim(typePart.substr(assign + 2));
        typePart.erase(assign);
    }
    v.Type = Trim(typePart);
    return !v.Name.empty() && !v.Type.empty();
}

// The group of a located variable by the area of its address.
std::string AddressGroup(const std::string& address) {
    const std::string upper = UpperCase(address);
    if (Contains(upper, "%I")) return "AddrInput";
    if (Contains(upper, "%Q")) return "AddrOutput";
    if (Contains(upper, "%M")) return "AddrMemory";
    return "Default";
}

std::string VariableElement(const TVariableLine& v, const std::string& group) {
    std::string element = "<variable name=\"" + XmlAttribute(v.Name) + "\" group=\"" + group + "\"";
    // A located variable keeps its address.
    if (v.Located && !v.Address.empty()) element += " address=\"" + XmlAttribute(v.Address) + "\"";
    element += "><type>" + XmlTypeElement(v.Type) + "</type>";
    if (!v.Value.empty())
        element += "<initialValue><simpleValue value=\"" + XmlInitialValue(v.Value, v.Type) +
                   "\"/></initialValue>";
    return element + XmlDocumentation(Umlaut(v.Comment, false)) + "</variable>";
}

// Hands take every variable line of the section headed by the line first,
// up to its END_VAR or the line end.
template <class F>
void ForEachVariable(const TStringList& lines, int first, int end, F take) {
    TVariableLine v;
    for (int i = first + 1; i < end; ++i) {
        if (Trim(lines[i]) == "END_VAR") break;
        if (ReadVariableLine(lines[i], v)) take(v);
    }
}

// A variable group of an interface: opened at its first element and added
// to the document as one item when closed.
struct TVarGroup {
    std::string Tag;
    TStringList Lines;

    void Add(const std::string& element) {
        if (Lines.Empty()) Lines.Add("<" + Tag + " retain=\"false\">");
        Lines.Add(element);
    }
    void CloseInto(TStringList& document) {
        if (Lines.Empty()) return;
        Lines.Add("</" + Tag + ">");
        document.Add(Lines.Text());
    }
};

// The POU's name from the first line of its text: after the keyword, before
// a comment, without blanks, before a ":" (a function's result type).
std::string PouName(const std::string& text) {
    const std::string first = text.substr(0, text.find_first_of("\r\n"));
    const std::size_t blank = first.find(' ');
    if (blank == std::string::npos) return std::string();
    std::string name = DeleteSpace(Before(first.substr(blank + 1), "(*"));
    return Before(name, ":");
}

// The pou opening where the program entry stored no declaration.
std::string PouOpening(const std::string& text) {
    const std::string name = XmlAttribute(PouName(text));
    if (StartsWith(text, "FUNCTION_BLOCK"))
        return "<pou name=\"" + name + "\" pouType=\"functionBlock\">";
    if (StartsWith(text, "FUNCTION "))
        return "<pou name=\"" + name + "\" pouType=\"function\">";
    return "<pou name=\"" + name + "\" pouType=\"program\"><interface>";
}

// The writer of one member's part of the project.
class TPhoenixXml {
public:
    TPhoenixXml(const TSourceList& sources, const std::string& name, const std::string& version,
                TStringList& implementation, TStringList& declaration, TStringList& pous,
                std::string& typeName, std::string& instanceName, std::string& instances)
        : FSources(sources), FName(name), FVersion(version), FImplementation(implementation),
          FDeclaration(declaration), FPous(pous), FTypeName(typeName),
          FInstanceName(instanceName), FInstances(instances) {}

    void Run();

private:
    bool SplitOnlinePresentation(const std::string& text);
    int ProgramStart(bool sender) const;
    int FirstCallLine() const;
    int AfterLastEndVar() const;
    void ProgramInterface(int start);
    void WriteBody(int start, const std::string& name);
    void WriteXMLInstances(const std::string& resource);
    void WriteGlobals(const TStringList& resource);

    const TSourceList& FSources;
    const std::string& FName;
    const std::string& FVersion;
    TStringList& FImplementation;
    TStringList& FDeclaration;
    TStringList& FPous;
    std::string& FTypeName;
    std::string& FInstanceName;
    std::string& FInstances;

    // The current member's text as lines, turned into the pou body.
    TStringList FBody;
    TStringList FInstancesList;
};

void TPhoenixXml::Run() {
    // The current member's text is the last item: every member of the
    // build order appends one.
    const std::string text =
        FImplementation.Empty() ? std::string() : FImplementation[FImplementation.Count() - 1];
    if (FPous.Empty()) StartDocument(FPous, FName, FVersion, StartsWith(text, "TYPE "));

    bool sender = false;
    if (StartsWith(text, "TYPE ") && Contains(text, "TONLPRES_ARRAY"))
        sender = SplitOnlinePresentation(text);
    const bool type = !sender && StartsWith(text, "TYPE ");
    const bool resource = !sender && StartsWith(text, "RESOURCE ");

    if (sender) {
        OpenPous(FPous);
        FPous.Add(Format("<pou name=\"%s\" pouType=\"program\">", kSender));
        FPous.Add("<interface>");
    } else if (!text.empty() && !type) {
        OpenPous(FPous);
        if (!resource) {
            const std::string declaration =
                FDeclaration.Empty() ? std::string() : FDeclaration[FDeclaration.Count() - 1];
            FPous.Add(Trim(declaration).empty() ? PouOpening(text) : declaration);
            FBody.SetText(text);
        }
    }

    int start = 0;
    if (StartsWith(text, "FUNCTION ")) {
        // The body of a function follows its last declaration section.
        start = AfterLastEndVar();
    } else if (StartsWith(text, "FUNCTION_BLOCK")) {
        start = -1;
        for (const char* section : kFbSections)
            if ((start = IndexOfTrimmed(FBody, std::string("(* ") + section + " *)")) >= 0) break;
        if (start < 0) start = AfterLastEndVar();
    } else if (sender || StartsWith(text, "PROGRAM ")) {
        start = ProgramStart(sender);
        ProgramInterface(start);
    }

    if (resource) {
        FBody.SetText(text);
        WriteXMLInstances(text);
    } else if (!FBody.Empty() && !type) {
        WriteBody(start, sender ? std::string(kSender) : PouName(text));
        // The resource's instances follow the program that came with it.
        if (sender) WriteXMLInstances(FImplementation[FImplementation.Count() - 1]);
    } else if (type) {
        AddTypeText(FPous, XmlLineBreaks(text));
    }
    if (!FInstancesList.Empty()) FInstances = FInstancesList.Text();
}

// The resource text with online presentation is a TYPE block, the program
// Send_OnlPres and the RESOURCE block: the type goes to the worksheet and
// before the other members in the Structured Text, the program and the
// resource become items of their own. False when the text is not made so.
bool TPhoenixXml::SplitOnlinePresentation(const std::string& text) {
    const std::size_t program = text.find("PROGRAM");
    if (program == std::string::npos) return false;
    const std::string typePart = text.substr(0, program);
    const std::string rest = text.substr(program + 7);
    const std::size_t resource = rest.find("RESOURCE");
    if (resource == std::string::npos) return false;

    std::string converted = XmlLineBreaks(typePart);
    if (converted.size() >= 5 && converted.compare(converted.size() - 5, 5, kBr) == 0)
        converted.erase(converted.size() - 5);
    // A type block that comes first in the file stands before every other
    // member; a later one is merged into the first by the save.
    if (FPous.IndexOf(kTypesEmpty) >= 0)
        FImplementation.Insert(0, typePart);
    else
        FImplementation.Insert(FImplementation.Count() - 1, typePart);
    AddTypeText(FPous, converted);

    FImplementation.SetStrings(FImplementation.Count() - 1, "PROGRAM " + rest.substr(0, resource));
    FImplementation.Add("RESOURCE" + rest.substr(resource + 8));
    FBody.SetText(FImplementation[FImplementation.Count() - 2]);
    return true;
}

// The first line of a program's code.
int TPhoenixXml::ProgramStart(bool sender) const {
    int start = -1;
    if (sender) {
        start = IndexOfTrimmed(FBody, "(*Header SEND*)");
        if (start < 0) start = IndexOfTrimmed(FBody, "IF ConnValid THEN Count:=Count+1; END_IF;");
    } else {
        start = FirstCallLine();
    }
    // A program that calls nothing: its code follows its declarations.
    if (start < 0) return AfterLastEndVar();
    // The offset assignments of the online presentation belong to the code.
    const std::string resourceOffset = std::string(strOffSetResource) + ":=";
    const std::string programOffset = std::string(strOffSetPgm) + ":=";
    for (int i = start - 1; i >= 0; --i) {
        if (Contains(FBody[i], resourceOffset)) return i;
        if (Trim(FBody[i]) == "END_VAR") {
            if (start >= 2 && Contains(FBody[start - 2], programOffset)) return start - 2;
            break;
        }
    }
    return start;
}

// The first line that calls an FB instance or a function of the resource:
// the first instance (and the first function) of the build order that a
// line but the last calls.
int TPhoenixXml::FirstCallLine() const {
    const TIntegerList& order = FSources.SourceOrderList();
    int first = -1;
    for (TMemberType kind : {etInstanceFB, etCallFunction}) {
        for (int p = 0; p < order.Count(); ++p) {
            const std::int32_t v = order.GetValue(p);
            const TSourceEntry* entry = FSources.FindByID(v < 0 ? -v : v);
            if (!entry || entry->MemberType != kind) continue;
            int line = -1;
            for (int i = 0; i + 1 < FBody.Count() && line < 0; ++i)
                if (Calls(FBody[i], entry->Name)) line = i;
            if (line < 0) continue;
            if (first < 0 || line < first) first = line;
            break;
        }
    }
    return first;
}

int TPhoenixXml::AfterLastEndVar() const {
    for (int i = FBody.Count() - 1; i >= 0; --i)
        if (Trim(FBody[i]) == "END_VAR") return i + 1;
    return std::min(1, FBody.Count());
}

// The variables of a program's interface that its text declares before its
// code: the local ones, the located ones, its parameters and the external
// ones.
void TPhoenixXml::ProgramInterface(int start) {
    TVarGroup locals{"localVars"}, located{"externalPgVars"};
    const int local = IndexOfTrimmed(FBody, "VAR");
    if (local >= 0 && start > local)
        ForEachVariable(FBody, local, start, [&](const TVariableLine& v) {
            if (v.Located && v.Address.rfind('%', 0) == 0)
                located.Add(VariableElement(v, AddressGroup(v.Address)));
            else
                locals.Add(VariableElement(v, "LocalVars"));
        });
    locals.CloseInto(FPous);
    located.CloseInto(FPous);
    // The sections of the program's parameters and its external variables,
    // each as its group; a program's inputs and outputs are part of its
    // interface as much as its locals.
    static const struct {
        const char* Section;
        const char* Element;
        const char* Group;
    } kSections[] = {
        {"VAR_INPUT", "inputVars", "InputVars"},
        {"VAR_OUTPUT", "outputVars", "OutputVars"},
        {"VAR_IN_OUT", "inOutVars", "InOutVars"},
        {"VAR_EXTERNAL", "externalVars", "ExternalVars"},
    };
    for (const auto& section : kSections) {
        const int first = IndexOfTrimmed(FBody, section.Section);
        if (first < 0 || start <= first) continue;
        TVarGroup variables{section.Element};
        ForEachVariable(FBody, first, FBody.Count(), [&](const TVariableLine& v) {
            variables.Add(VariableElement(v, section.Group));
        });
        variables.CloseInto(FPous);
    }
    FPous.Add("</interface>");
}

// The code from line start on as the pou's Structured Text body, every line
// escaped and ended by a break, and the pou closed.
void TPhoenixXml::WriteBody(int start, const std::string& name) {
    TStringList lines;
    for (int i = std::max(start, 0); i < FBody.Count(); ++i) lines.Add(FBody[i]);
    while (!lines.Empty() && Trim(lines[lines.Count() - 1]).empty())
        lines.Delete(lines.Count() - 1);
    if (!lines.Empty()) {
        const std::string last = Trim(lines[lines.Count() - 1]);
        if (last == "END_FUNCTION_BLOCK" || last == "END_FUNCTION" || last == "END_PROGRAM")
            lines.Delete(lines.Count() - 1);
    }
    for (int i = 0; i < lines.Count(); ++i)
        if (!lines[i].empty()) lines.SetStrings(i, XmlEscape(lines[i]) + kBr);
    const std::string escapedName = XmlAttribute(name);
    lines.Insert(0, Format("<body><ST><worksheet name=\"%s\"><html xmlns=\"%s\"><p "
                           "xml:space=\"preserve\" xmlns=\"%s\">",
                           escapedName, kXhtmlNamespace, kXhtmlNamespace));
    lines.Add("</p></html></worksheet></ST></body>");
    lines.Add(Format("<documentation><html xmlns=\"%s\"><div xmlns=\"%s\" xml:space=\"preserve\" "
                     "id=\"MWTDESCRIPTION\" wsName=\"%sT\"/></html></documentation>",
                     kXhtmlNamespace, kXhtmlNamespace, escapedName));
    lines.Add("</pou>");
    FPous.Add(lines.Text());
}

// One TASK line of the resource.
struct TTaskLine {
    std::string Name;
    std::string Single;
    std::string Interval;
    std::string Priority;
    bool Written() const { return !Single.empty() || !Interval.empty(); }
};

// One program instance line: instance WITH task: type.
struct TInstanceLine {
    std::string Name;
    std::string Task;
    std::string Type;
};

// The interval in milliseconds as clock text; empty for none (0).
std::string IntervalText(const std::string& value) {
    const std::string ms = DeleteSpace(value);
    std::int32_t n = 0;
    if (TryStrToInt(ms, n)) return n == 0 ? std::string() : TIME2IECstring(n, true);
    return ms;
}

bool ReadTaskLine(const std::string& line, TTaskLine& task) {
    const std::string text = Trim(Before(line, "(*"));
    if (!StartsWith(text, "TASK ")) return false;
    const std::size_t open = text.find('(');
    if (open == std::string::npos) return false;
    task = TTaskLine();
    task.Name = Trim(text.substr(5, open - 5));
    std::string fields = text.substr(open + 1);
    fields = fields.substr(0, fields.rfind(')'));
    while (!fields.empty()) {
        std::string field;
        CutFirstDataField(",", fields, field);
        const std::string key = UpperCase(Trim(Before(field, ":=")));
        const std::string value = After(field, ":=");
        if (key == "SINGLE") {
            task.Single = Trim(value);
            // A trigger of the controller's system variables is named in
            // its "@" form.
            if (value.find("spg") != std::string::npos && value.find("spg") > 0) {
                task.Single = "@" + DeleteSpace(value);
                if (task.Single.size() >= 4) task.Single.insert(4, "@");
            }
        } else if (key == "INTERVAL") {
            task.Interval = IntervalText(value);
        } else if (key == "PRIORITY") {
            task.Priority = DeleteSpace(value);
        }
    }
    return !task.Name.empty();
}

bool ReadInstanceLine(const std::string& line, TInstanceLine& instance) {
    const std::string text = Before(line, "(*");
    const std::size_t with = text.find("WITH ");
    if (with == std::string::npos || with == 0 || IsNameChar(text[with - 1])) return false;
    const std::string rest = text.substr(with + 5);
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos) return false;
    instance.Name = DeleteSpace(text.substr(0, with));
    instance.Task = Trim(rest.substr(0, colon));
    const std::string type = rest.substr(colon + 1);
    instance.Type = DeleteSpace(type.substr(0, type.find_first_of(";(")));
    return !instance.Name.empty() && !instance.Type.empty();
}

// The instances part of the project from the resource text: the
// configuration and resource, its tasks with their program instances, its
// global variables and the program instances of no written task.
void TPhoenixXml::WriteXMLInstances(const std::string& resource) {
    TStringList lines;
    lines.SetText(resource);
    const std::string first = lines.Empty() ? std::string() : lines[0];
    const std::string resourceName = Trim(Before(After(first, " "), " ON "));

    // The process-wide processor stays as it is: its two parts are read
    // from a copy.
    const std::string processor = Globals().ProcessorType;
    std::string procType = DeleteSpace(Before(processor, ","));
    std::string plcType = DeleteSpace(After(processor, ","));
    const bool family = StartsWith(procType, "FC") || StartsWith(procType, "ILC") ||
                        StartsWith(procType, "RFC") || StartsWith(procType, "S-MAX") ||
                        (StartsWith(procType, "CP") && !Contains(procType, "CPU"));
    if (procType.empty() || plcType.empty() || !family) {
        MessageDlg(kWrongProcessor, mtError, mbOKOnly());
        // The file is written all the same, its processor left empty.
        procType.clear();
        plcType.clear();
    }
    FInstancesList.Add(Format("<instances><configurations><configuration name=\"STD_CNF\" "
                              "plcType=\"%s\">\r\n<resource name=\"%s\" procType=\"%s\">",
                              XmlAttribute(plcType), XmlAttribute(resourceName), XmlAttribute(procType)));

    std::vector<TTaskLine> tasks;
    std::vector<TInstanceLine> instances;
    bool inVariables = false;
    for (int i = 1; i < lines.Count(); ++i) {
        const std::string line = Trim(lines[i]);
        if (line == "VAR" || line == "VAR_GLOBAL" || StartsWith(line, "VAR_GLOBAL "))
            inVariables = true;
        if (line == "END_VAR") inVariables = false;
        if (inVariables || line == "END_VAR") continue;
        if (line == "END_RESOURCE") break;
        TTaskLine task;
        TInstanceLine instance;
        if (ReadTaskLine(line, task))
            tasks.push_back(task);
        else if (ReadInstanceLine(line, instance))
            instances.push_back(instance);
    }

    const auto pouInstance = [this](const TInstanceLine& instance) {
        FInstanceName = instance.Name;
        FTypeName = instance.Type;
        FInstancesList.Add(Format("<pouInstance name=\"%s\" type=\"program\"/>",
                                  XmlAttribute(instance.Name + ":" + instance.Type)));
    };
    std::vector<bool> placed(instances.size(), false);
    for (const TTaskLine& task : tasks) {
        if (!task.Written()) continue;
        std::string attributes = "priority=\"" + XmlAttribute(task.Priority) + "\"";
        if (!task.Single.empty()) attributes += " single=\"" + XmlAttribute(task.Single) + "\"";
        if (!task.Interval.empty()) attributes += " interval=\"" + XmlAttribute(task.Interval) + "\"";
        FInstancesList.Add(Format("<task %s name=\"%s\">", attributes, XmlAttribute(task.Name)));
        for (std::size_t k = 0; k < instances.size(); ++k) {
            if (placed[k] || instances[k].Task != task.Name) continue;
            pouInstance(instances[k]);
            placed[k] = true;
        }
        FInstancesList.Add("</task>");
    }
    WriteGlobals(lines);
    for (std::size_t k = 0; k < instances.size(); ++k)
        if (!placed[k]) pouInstance(instances[k]);
    FInstancesList.Add("</resource></configuration></configurations></instances>");
}

// The global variables of the resource: the plain ones, then the located
// ones.
void TPhoenixXml::WriteGlobals(const TStringList& resource) {
    const int global = IndexOfTrimmed(resource, "VAR_GLOBAL");
    if (global < 0) return;
    TStringList located;
    bool opened = false;
    ForEachVariable(resource, global, resource.Count(), [&](const TVariableLine& v) {
        if (!opened) FInstancesList.Add("<globalVars retain=\"false\">");
        opened = true;
        if (v.Located)
            located.Add(VariableElement(v, AddressGroup(v.Address)));
        else
            FInstancesList.Add(VariableElement(v, "LocalVars"));
    });
    if (!opened) return;
    FInstancesList.AddStrings(located);
    FInstancesList.Add("</globalVars>");
}

}  // namespace

void WriteXML_PhoenixContact(const TSourceList& Sources, const std::string& Version,
                             const std::string& Name, std::int32_t, TStringList& Implementation,
                             TStringList& Declaration, TStringList& XmlPous,
                             std::string& XmlTypeName, std::string& XmlInstanceName,
                             std::string& XmlInstances) {
    TPhoenixXml(Sources, Name, Version, Implementation, Declaration, XmlPous, XmlTypeName,
                XmlInstanceName, XmlInstances)
        .Run();
}

void SavePhoenixXMLFile(TRepositoryFileWriter& Writer, const std::string& FileName,
                        const std::string& Name, const std::string& Instances,
                        TStringList& List) {
    if (List.Empty()) StartDocument(List, Name, Writer.Version(), false);
    OpenPous(List);
    List.Add("</pous></types>");
    List.Add(Instances.empty() ? std::string(kNoInstances) : Instances);
    List.Add("</project>");
    List.Insert(0, ProjectOpening());
    List.Insert(0, kXmlDeclaration);
    Writer.Write(FileName, TRepositoryFileWriter::MemberOwner(Name), List);
}

}  // namespace zelk
