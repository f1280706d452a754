/*
 * Turns a drawing into ini text and back. A store clears the held text and writes Main, then the
 * index sections, then the element sections. A load runs the other way inside TGraphLoader, which
 * fills a drawing of its own: nodes first, then edges, then the links between them, because links
 * are stored as object numbers and need finished nodes to point to. Trouble on the way is thrown
 * as TRefusal or EConvertError up to RetrieveData, which shows one box and returns null, so the
 * caller's net kind changes only after a whole load.
 */
#include "neteditor/document/net_graph_file.h"

#include "neteditor/elements/graph_file_section.h"
#include "neteditor/surface/graph_paint_box.h"
#include "neteditor/surface/view_state.h"
#include "netmodel/net_data_field_graph.h"
#include "netmodel/net_interface.h"
#include "shared/clock.h"
#include "shared/controller/inter_field.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <unordered_map>
#include <vector>

namespace zelk {

namespace {

const std::string Main = "Main";

// Zero-padded with the largest unit first, so that comparing two of these texts as strings also
// orders them in time.
std::string NowText() {
    const TLocalDateTime now = NowLocal();
    return Format("%.4d-%.2d-%.2d %.2d:%.2d:%.2d", now.Year, now.Month, now.Day, now.Hour,
                  now.Minute, now.Second);
}

// Null for any other kind, and the callers then write no NetKind key. After a full store the load
// falls back to "PETRINET"; after a header update an earlier entry stays as it was.
const char* NetKindText(TKindOfNet kind) {
    switch (kind) {
        case knPetri: return "PETRINET";
        case knPRAP: return "PRAP";
        default: return nullptr;
    }
}

// Writes one index section, key + 1, 2, ... with the element's name in it,
// into the file just cleared (each key new: appended without a look-up).
template <class List, class Text>
void WriteIndex(TMappedIniFile& ini, const std::string& section, const std::string& key,
                const List& list, Text text) {
    if (list.Count() == 0) return;
    TStringList& lines = ini.AddSection(section);
    // Keys count from 1 while the list counts from 0: a first place with object number 12 becomes
    // "Position1=12".
    for (int i = 0; i < list.Count(); ++i)
        lines.Add(key + IntToStr(i + 1) + "=" + text(*list.GetItem(i)));
}

std::string NumberText(const TNetObject& element) { return IntToStr(element.GetObjNr()); }

// A coordinate moved by the legacy shift, kept within the 32-bit range.
std::int32_t Shifted(std::int32_t value, std::int32_t shift) {
    // The sum is formed in double because adding two 32-bit values near the limit, such as
    // 2147483647 + 16, would overflow; a double holds that sum exactly.
    return RoundHalfEven(static_cast<double>(value) + shift);
}

// The file cannot be loaded.
struct TRefusal {};

// One load of a file into a new drawing.
class TGraphLoader {
public:
    // The loader keeps references to the file, paint box, model and settings, so all four must
    // outlive it. The model must have a data field graph, since the number of its module 0 is read
    // here once for all fields.
    TGraphLoader(const TMappedIniFile& ini, TGraphPaintBox& box, TNetInterface& model,
                 const TGraphLoadSettings& settings, TKindOfNet kind, std::int32_t size,
                 std::int32_t shift)
        : FIni(ini),
          FMain(ini, Main),
          FBox(box),
          FModel(model),
          FSettings(settings),
          FKind(kind),
          FSize(size),
          FShift(shift),
          FModul(IntToStr(model.DataFieldGraph()->ModulAdressNumber(0))),
          FDrawing(std::make_unique<TNetDrawing>()) {}

    // Raises TRefusal or EConvertError when the file cannot be loaded.
    std::unique_ptr<TNetDrawing> Load() {
        // The order matters: IndexNodes needs all three node lists complete, and the two steps
        // after it find their nodes only through its map. JoinEdgeEnds also needs the edges
        // loaded.
        LoadPlaces();
        LoadTransitions();
        LoadConnectors();
        LoadEdges();
        IndexNodes();
        JoinEdgeEnds();
        BuildConnections();
        return std::move(FDrawing);
    }

private:
    // The object numbers listed in an index section: entries 1 to the
    // count + 1, absent and "none" entries skipped.
    template <class Each>
    void ForEachEntry(const std::string& section, const std::string& key, const std::string& count,
                      Each each) {
        const TGraphFileSection index(FIni, section);
        // Widened to 64 bits before adding, so a count of 2147483647 cannot overflow. A missing
        // count reads as 0 and still lets entry 1 be looked at.
        const std::int64_t last = std::int64_t{FMain.ReadInteger(count, 0)} + 1;
        for (const auto& entry : index.Numbered(key, 1, last)) each(entry);
    }

    // Starts with ID -1, which LoadPlaces takes as "no ancestor stored". A model that returns no
    // field ends the whole load here, so callers need no null check.
    std::unique_ptr<TInterField> NewField(TFieldTypes type) {
        auto field = FModel.BuildInterfaceField(-1, "", type, -1, false, nsoNotSpecified);
        if (!field) throw TRefusal();
        return field;
    }

    // Gives the node its field, with the node's type, so that the type check
    // of the ancestor finds nothing to report before the section is read.
    static void GiveField(TNetObject& node, TInterField& field) {
        node.SetFieldType(field.FieldType());
        node.SetAncestor(&field);
    }

    void Shift(TNetObject& node) const {
        if (FShift == 0) return;
        node.Position().SetX(Shifted(node.Position().X(), FShift));
        node.Position().SetY(Shifted(node.Position().Y(), FShift));
    }

    // Refused when it would equal a neighbour.
    void ShiftWayPoint(TWayPoints& points, int index) const {
        if (FShift == 0) return;
        const TWayPoint* point = points.GetItem(index);
        points.ReplaceWorld(Shifted(point->X(), FShift), Shifted(point->Y(), FShift), index);
    }

    // The nodes listed in an index section: each made with its number, read
    // (with its entry number), moved by the legacy shift and appended.
    template <class Node, class List, class Read>
    void LoadNodes(const std::string& section, const std::string& key, const std::string& count,
                   const TNetColorsRect& colors, List& list, Read read) {
        ForEachEntry(section, key, count, [&](const auto& entry) {
            // Text that is no number, and -1 itself, passes the entry over. Edges differ: there a
            // malformed number refuses the file.
            const std::int32_t number = StrToIntDef(entry.Value, -1);
            if (number == -1) return;
            auto node = std::make_unique<Node>(FBox, colors, FSize, FSettings.PictureEvent, FKind);
            // The number must be set before the read: ReadFromFile gets only the file, and a
            // node's section is named by its object number.
            node->SetObjNr(number);
            read(*node, IntToStr(entry.Index));
            Shift(*node);
            // Tested after the shift, so the limit applies to the position the node ends up with.
            // One node outside refuses the whole file.
            if (!InsideDrawing(*node)) throw TRefusal();
            list.Add(std::move(node));
        });
    }

    // Places that stand for the same condition end up sharing one field. With two places of ID 7,
    // the first hands its field to the drawing; the second reads into a temporary field, is then
    // pointed at the first one's, and the temporary is dropped.
    void LoadPlaces() {
        // The field of each condition drawn so far, by its ID. A place
        // stored without ancestor (ID -1) keeps a field of its own.
        std::unordered_map<std::int32_t, TInterField*> conditions;
        const auto read = [&](TNetPlace& place, const std::string& entry) {
            std::unique_ptr<TInterField> field = NewField(ft_Condition);
            GiveField(place, *field);
            place.ReadFromFile(FIni);
            // Taken only after ReadFromFile, which fills the ID through the place's ancestor;
            // before that it is still -1.
            const std::int32_t id = field->ID();
            const auto drawn = id == -1 ? conditions.end() : conditions.find(id);
            if (drawn != conditions.end()) {
                // The place must leave its temporary field here, because that field is destroyed
                // when this lambda returns and the ancestor pointer would dangle.
                place.SetAncestor(drawn->second);
            } else {
                TInterField* own = FDrawing->AdoptField(std::move(field));
                if (id != -1) conditions.emplace(id, own);
            }
            place.GetAncestor()->SetModulNrStr(FModul);
            // A shared field is written once per place, so the last entry wins: places at entries
            // 1 and 4 with one condition leave "4".
            place.GetAncestor()->SetTransitionNrStr(entry);
        };
        LoadNodes<TNetPlace>("Positions", "Position", "NumberOfPositions", FSettings.PlaceColors,
                             FDrawing->Places, read);
    }

    void LoadTransitions() {
        const auto read = [&](TNetTransition& transition, const std::string& entry) {
            // Unlike conditions, operations are not merged by ID: each transition keeps a field of
            // its own, which the drawing owns from before the read.
            TInterField* field = FDrawing->AdoptField(NewField(ft_Operation));
            GiveField(transition, *field);
            field->SetModulNrStr(FModul);
            transition.ReadFromFile(FIni);
            // Set again so that the module number stands whatever the section put into the field
            // during the read.
            field->SetModulNrStr(FModul);
            field->SetTransitionNrStr(entry);
        };
        LoadNodes<TNetTransition>("Transitions", "Transition", "NumberOfTransitions",
                                  FSettings.TransitionColors, FDrawing->Transitions, read);
    }

    // Connectors get no field from the model, and their entry number is not used.
    void LoadConnectors() {
        const auto read = [&](TNetConnector& connector, const std::string&) {
            connector.ReadFromFile(FIni);
        };
        LoadNodes<TNetConnector>("Connectors", "Connector", "NumberOfConnectors",
                                 FSettings.ConnectorColors, FDrawing->Connectors, read);
    }

    void LoadEdges() {
        ForEachEntry("Lines", "Line", "NumberOfLines", [&](const auto& entry) {
            // Has to come before the number is parsed: "nix" would lose its first letter and fail
            // as a number, refusing the file.
            if (entry.Value == "nix") return;
            auto edge = std::make_unique<TNetEdge>(FBox, FSettings.EdgeColors, FSize,
                                                   FSettings.ArrowSize, FKind, FSettings.FitNodes);
            // The first character is dropped unread, so "K12" gives 12. An empty entry goes to
            // StrToInt as it is and raises EConvertError, which RetrieveData catches; substr(1) on
            // it would throw std::out_of_range, which it does not.
            edge->SetObjNr(StrToInt(entry.Value.empty() ? entry.Value : entry.Value.substr(1)));
            edge->ReadFromFile(FIni);
            // The first and the last way point (one point moves once).
            TWayPoints& points = edge->WayPoints;
            if (points.Count() > 0) ShiftWayPoint(points, 0);
            if (points.Count() > 1) ShiftWayPoint(points, points.Count() - 1);
            if (!InsideDrawing(*edge)) throw TRefusal();
            FDrawing->Edges.Add(std::move(edge));
        });
    }

    // Object number -> node: places first, then transitions, then
    // connectors, each the first of its list with that number.
    void IndexNodes() {
        // emplace leaves an existing key alone, and that alone gives the precedence: if a place
        // and a connector both carry 12, the number leads to the place.
        const auto add = [this](const TGraphicItemList& list) {
            for (int i = 0; i < list.Count(); ++i)
                FNodes.emplace(list.GetItem(i)->GetObjNr(), list.GetItem(i));
        };
        add(FDrawing->Places);
        add(FDrawing->Transitions);
        add(FDrawing->Connectors);
    }

    TNetObject* Node(std::int32_t number) const {
        const auto found = FNodes.find(number);
        return found == FNodes.end() ? nullptr : found->second;
    }

    // An end that names no node does not refuse the file. It stays unset and adds a line such as
    // "K5: PostLink=99" to one text, so that many bad ends still give a single box.
    void JoinEdgeEnds() {
        std::string unknown;
        for (int i = 0; i < FDrawing->Edges.Count(); ++i) {
            TNetEdge* edge = FDrawing->Edges.GetItem(i);
            const std::string name = "K" + IntToStr(edge->GetObjNr());
            if (TNetObject* node = Node(edge->PreLink)) edge->SetPreObject(node);
            else unknown += "\n" + name + ": PreLink=" + IntToStr(edge->PreLink);
            if (TNetObject* node = Node(edge->PostLink)) edge->SetPostObject(node);
            else unknown += "\n" + name + ": PostLink=" + IntToStr(edge->PostLink);
        }
        if (!unknown.empty())
            MessageBox("Should never be seen" + unknown, "Error?", mtError, mbOKOnly());
    }

    void Connect(TNetObject& node, const std::string& key, TGraphicReferencList& objects) const {
        // The default "nix" makes a missing key and a stored "nix" the same: no connections.
        const std::string text = FIni.ReadString(IntToStr(node.GetObjNr()), key, "nix");
        if (text == "nix") return;
        TIntegerList numbers;
        numbers.ImportList(text);
        // Numbers without a node are passed over silently; the others keep the order of the stored
        // list.
        for (const std::int32_t number : numbers.Values())
            if (TNetObject* other = Node(number)) objects.Add(other);
    }

    void BuildConnections() const {
        // The casts give the three list types one common type, which the braced list needs to be
        // iterated over.
        for (const TGraphicItemList* list :
             {static_cast<const TGraphicItemList*>(&FDrawing->Places),
              static_cast<const TGraphicItemList*>(&FDrawing->Transitions),
              static_cast<const TGraphicItemList*>(&FDrawing->Connectors)})
            for (int i = 0; i < list->Count(); ++i) {
                TNetObject& node = *list->GetItem(i);
                Connect(node, "PreObjects", node.PreObjects);
                Connect(node, "PostObjects", node.PostObjects);
            }
    }

    const TMappedIniFile& FIni;
    const TGraphFileSection FMain;
    TGraphPaintBox& FBox;
    TNetInterface& FModel;
    const TGraphLoadSettings& FSettings;
    const TKindOfNet FKind;
    const std::int32_t FSize;
    const std::int32_t FShift;
    const std::string FModul;
    // Load moves this out, so a loader serves for one load. If Load throws, the partly filled
    // drawing is destroyed with the loader.
    std::unique_ptr<TNetDrawing> FDrawing;
    // Plain pointers to nodes that the drawing's lists own; filled by IndexNodes, after which no
    // node is added.
    std::unordered_map<std::int32_t, TNetObject*> FNodes;
};

void Refuse() {
    MessageBox("Failure loading Graphic-Script", "Refused", mtError, mbOKOnly());
}

}  // namespace

bool InsideDrawing(const TNetObject& element) {
    const auto within = [](std::int32_t v) {
        // Both limits belong to the range. Comparing against each side avoids taking the absolute
        // value of the smallest 32-bit number, which would overflow.
        return v >= -MaxWorldCoordinate && v <= MaxWorldCoordinate;
    };
    const auto at = [&](const TWayPoint& p) { return within(p.X()) && within(p.Y()); };
    if (!at(element.Position()) || !at(element.RelTextPosition())) return false;
    if (const auto* edge = dynamic_cast<const TNetEdge*>(&element))
        for (int i = 0; i < edge->WayPoints.Count(); ++i)
            if (!at(*edge->WayPoints.GetItem(i))) return false;
    return true;
}

TMappedIniFile& TNetGraphFile::HeldFile() {
    if (!FFile) FFile = std::make_unique<TMappedIniFile>(TStringList());
    return *FFile;
}

// Null lines leave the file and the header texts untouched. The identifier is not checked here but
// only in RetrieveData, so the header of a file that a load would refuse is still read.
void TNetGraphFile::SetPlexorFile(const TStringList* lines) {
    if (!lines) return;
    FFile = std::make_unique<TMappedIniFile>(*lines);
    Objects.Clear();
    const TGraphFileSection main(*FFile, Main);
    Editor = main.ReadString("Editor", "unnamed");
    Order = main.ReadString("Order", "no order");
    Project = main.ReadString("Project", "");
    const std::int32_t count = main.ReadInteger("ObjectCount", 0);
    // A count of 3 reads Object0 to Object2. Zero, a missing count or a negative one falls to the
    // single key "Object", so the list then holds one line, possibly empty.
    if (count > 0)
        for (const auto& line : main.Numbered("Object", 0, count - 1)) Objects.Add(line.Value);
    else
        Objects.Add(main.ReadString("Object", ""));
    LastAccess = main.ReadString("LastAccess", "");
}

void TNetGraphFile::GetPlexorFile(TStringList* lines) const {
    if (FFile && lines) FFile->GetStrings(*lines);
}

// Overwrites key by key and removes nothing. In a header update that goes from three object lines
// to one, Object1 and Object2 stay in the text, but ObjectCount keeps the reader from them.
void TNetGraphFile::WritePrapHeader(TMappedIniFile& ini) const {
    ini.WriteString(Main, "Editor", Editor);
    ini.WriteString(Main, "Order", Order);
    ini.WriteString(Main, "Project", Project);
    ini.WriteInteger(Main, "ObjectCount", Objects.Count());
    for (int i = 0; i < Objects.Count(); ++i)
        ini.WriteString(Main, Format("Object%d", i), Objects.Strings(i));
    ini.WriteString(Main, "LastAccess", LastAccess);
}

void TNetGraphFile::StoreData(const TNetDrawing& drawing, TKindOfNet netKind) {
    TMappedIniFile& ini = HeldFile();
    // Without this, sections of elements no longer drawn would survive, and WriteIndex, which
    // appends without looking for existing keys, would double its lines.
    ini.Clear();
    if (netKind == knPRAP) LastAccess = NowText();
    ini.WriteString(Main, "Remark1", "Dies ist eine automatisch generierte Datei.");
    ini.WriteString(Main, "Remark2", "Sie darf nicht editiert werden.");
    ini.WriteString(Main, "Remark3", "This is a automatically generated file.");
    ini.WriteString(Main, "Remark4", "It should be never edited.");
    ini.WriteString(Main, "Project", "Net Graphic");
    ini.WriteInteger(Main, "GUID", GraphFileID);
    ini.WriteInteger(Main, "Check", 1000);
    ini.WriteString(Main, "Version", FormatVersion);
    if (const char* kind = NetKindText(netKind)) ini.WriteString(Main, "NetKind", kind);
    // Must follow the general lines above: for a PRAP net it replaces the Project value "Net
    // Graphic" with the project's own text.
    if (netKind == knPRAP) WritePrapHeader(ini);
    ini.WriteInteger(Main, "NumberOfPositions", drawing.Places.Count());
    ini.WriteInteger(Main, "NumberOfTransitions", drawing.Transitions.Count());
    ini.WriteInteger(Main, "NumberOfConnectors", drawing.Connectors.Count());
    ini.WriteInteger(Main, "NumberOfLines", drawing.Edges.Count());

    WriteIndex(ini, "Positions", "Position", drawing.Places, NumberText);
    WriteIndex(ini, "Transitions", "Transition", drawing.Transitions, NumberText);
    WriteIndex(ini, "Connectors", "Connector", drawing.Connectors, NumberText);
    // The "K" keeps the section of edge 12 apart from that of node 12; LoadEdges strips it again.
    WriteIndex(ini, "Lines", "Line", drawing.Edges,
               [](const TNetObject& edge) { return "K" + NumberText(edge); });
    drawing.Places.WriteToFile(ini);
    drawing.Transitions.WriteToFile(ini);
    drawing.Connectors.WriteToFile(ini);
    drawing.Edges.WriteToFile(ini);
}

// Does not clear the file, so index and element sections stay. For a net other than PRAP at most
// the NetKind entry changes.
void TNetGraphFile::StoreGraphicInformation(TKindOfNet netKind) {
    TMappedIniFile& ini = HeldFile();
    if (const char* kind = NetKindText(netKind)) ini.WriteString(Main, "NetKind", kind);
    if (netKind != knPRAP) return;
    LastAccess = NowText();
    ini.WriteString(Main, "LastAccess", LastAccess);
    WritePrapHeader(ini);
}

std::unique_ptr<TNetDrawing> TNetGraphFile::RetrieveData(TGraphPaintBox& paintBox,
                                                         TNetInterface& model,
                                                         const TGraphLoadSettings& settings,
                                                         TKindOfNet& netKind) const {
    if (!FFile) return nullptr;
    const TGraphFileSection main(*FFile, Main);
    // Compared as text, so a missing entry, one that is no number and even "0815" are all refused
    // without a conversion that could throw.
    if (main.ReadString("GUID", "-1") != IntToStr(GraphFileID)) {
        Refuse();
        return nullptr;
    }
    const std::string version = main.ReadString("Version", "1.1.0.1");
    const std::string kindText = main.ReadString("NetKind", "PETRINET");
    // Begins with the caller's kind, which remains when the file names an unknown one. A file
    // without the key counts as a Petri net.
    TKindOfNet kind = netKind;
    if (kindText == "PETRINET") kind = knPetri;
    if (kindText == "PRAP") kind = knPRAP;
    const std::int32_t size = settings.Raster * settings.ObjectSize;
    const std::int32_t shift = version == ShiftedVersion ? size / 2 : 0;
    std::unique_ptr<TNetDrawing> drawing;
    try {
        drawing = TGraphLoader(*FFile, paintBox, model, settings, kind, size, shift).Load();
    } catch (const TRefusal&) {
        Refuse();
        return nullptr;
    } catch (const EConvertError&) {
        Refuse();
        return nullptr;
    }
    // Assigned only here, past every refusal, so a failed load leaves the caller's kind alone.
    netKind = kind;
    return drawing;
}

}  // namespace zelk
