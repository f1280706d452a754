// The sections elements write into and read from the net graph file: one
// per node, named by its object number, and one per edge, named "K" + its
// number. Counted keys (Items, PreLines, PostLines, WayPoints) are read as
// far as they are present within their count.

#include "neteditor/elements/graph_file_section.h"
#include "neteditor/elements/net_edge.h"
#include "neteditor/elements/net_element.h"
#include "neteditor/elements/net_nodes.h"
#include "shared/controller/inter_field.h"
#include "shared/format.h"
#include "shared/mapped_ini_file.h"

#include <string>

namespace zelk {

namespace {

// The object numbers of the nodes, joined by "," (empty when none).
std::string NodeNumbers(const TGraphicReferencList& nodes) {
    // The comma is set only when the text already holds a number, so null entries leave no gap:
    // nodes 3, null, 5 give "3,5".
    std::string text;
    for (int i = 0; i < nodes.Count(); ++i) {
        const TNetObject* node = nodes.GetItem(i);
        if (!node) continue;
        if (!text.empty()) text += ",";
        text += IntToStr(node->GetObjNr());
    }
    return text;
}

void WriteNumbers(TMappedIniFile& ini, const std::string& section, const std::string& count,
                  const std::string& key, const TIntegerList& numbers) {
    // The count goes under its own key and the values under key0 to key<count - 1>, the layout
    // Counted expects: the numbers 4 and 9 in PreLines give PreLines=2, PreLine0=4, PreLine1=9.
    ini.WriteInteger(section, count, numbers.Count());
    for (int i = 0; i < numbers.Count(); ++i)
        ini.WriteInteger(section, key + IntToStr(i), numbers.GetValue(i));
}

// The values of key0 .. key<count - 1> that are present.
std::vector<TGraphFileSection::TNumberedValue> Counted(const TGraphFileSection& section,
                                                       const std::string& count,
                                                       const std::string& key) {
    // The count is widened to 64 bits before 1 is taken off, so even the smallest 32-bit value
    // cannot overflow. A count of 3 asks for indexes 0 to 2; a missing, zero or negative count
    // puts the last index below the first, and Numbered then gives nothing.
    return section.Numbered(key, 0, std::int64_t{section.ReadInteger(count, 0)} - 1);
}

void ReadNumbers(const TGraphFileSection& section, const std::string& count,
                 const std::string& key, TIntegerList& numbers) {
    // Entries are appended to what the list already holds. A value that is no integer becomes -1
    // instead of being dropped.
    for (const auto& entry : Counted(section, count, key)) numbers.Add(StrToIntDef(entry.Value, -1));
}

}  // namespace

// Writes the keys that nodes and edges share; the caller picks the section name and adds its own
// keys afterwards. ReadElementKeys has to use the same key names.
void TNetObject::WriteElementKeys(TMappedIniFile& ini, const std::string& section) const {
    ini.WriteString(section, "Name", FObjName);
    ini.WriteInteger(section, "X", FPosition.X());
    ini.WriteInteger(section, "Y", FPosition.Y());
    ini.WriteInteger(section, "Xrel", FRelTextPosition.X());
    ini.WriteInteger(section, "Yrel", FRelTextPosition.Y());
    ini.WriteInteger(section, "Items", FContents.Count());
    for (int i = 0; i < FContents.Count(); ++i)
        ini.WriteString(section, "Item" + IntToStr(i), FContents.Strings(i));
}

void TNetObject::ReadElementKeys(const TGraphFileSection& section) {
    // The defaults stand in for missing keys and, with the numbers, for values that are no
    // integer. A name that is present but empty stays empty.
    FObjName = section.ReadString("Name", "###");
    FPosition.SetX(section.ReadInteger("X", -1));
    FPosition.SetY(section.ReadInteger("Y", -1));
    FRelTextPosition.SetX(section.ReadInteger("Xrel", -1));
    FRelTextPosition.SetY(section.ReadInteger("Yrel", -1));
    // Without this a second read would add to the items of the first. Items that are missing close
    // up: with Items=3 but no Item1, the value of Item2 lands at position 1.
    FContents.Clear();
    for (const auto& item : Counted(section, "Items", "Item")) FContents.Add(item.Value);
}

void TNetObject::WriteToFile(TMappedIniFile& ini) const {
    const std::string section = IntToStr(FObjNr);
    WriteElementKeys(ini, section);
    WriteNumbers(ini, section, "PreLines", "PreLine", PreLines);
    WriteNumbers(ini, section, "PostLines", "PostLine", PostLines);
    // The ancestor's field type goes before the node's own, so FFieldType is written just for a
    // node without an ancestor.
    ini.WriteString(section, "NodeType",
                    StrFieldTypes[FAncestor ? FAncestor->FieldType() : FFieldType]);
    ini.WriteInteger(section, "Ancestor", FAncestor ? FAncestor->ID() : -1);
    ini.WriteString(section, "Instance", Instance ? "TRUE" : "FALSE");
    // ReadFromFile takes the line numbers back but does not read these two keys.
    ini.WriteString(section, "PreObjects", NodeNumbers(PreObjects));
    ini.WriteString(section, "PostObjects", NodeNumbers(PostObjects));
}

// FObjNr has to be set before the call, since it names the section to read.
void TNetObject::ReadFromFile(const TMappedIniFile& ini) {
    const TGraphFileSection section(ini, IntToStr(FObjNr));
    ReadElementKeys(section);
    ReadNumbers(section, "PreLines", "PreLine", PreLines);
    ReadNumbers(section, "PostLines", "PostLine", PostLines);
    FFieldType = Str2FieldTypes(section.ReadString("NodeType", ""));
    // An existing ancestor takes on the ID, type and name of the file, so FObjName and FFieldType
    // must have been read by now. Without an ancestor the key is not looked at, and none is
    // created here.
    if (FAncestor) {
        FAncestor->SetID(section.ReadInteger("Ancestor", -1));
        FAncestor->SetFieldType(FFieldType);
        FAncestor->SetName(FObjName);
    }
    Instance = UpperCase(section.ReadString("Instance", "FALSE")) == "TRUE";
}

void TNetConnector::WriteToFile(TMappedIniFile& ini) const {
    TNetObject::WriteToFile(ini);
    const std::string section = IntToStr(FObjNr);
    ini.WriteString(section, "Opponent", Opponent);
    ini.WriteInteger(section, "OpponentNr", OpponentNr);
}

void TNetConnector::ReadFromFile(const TMappedIniFile& ini) {
    TNetObject::ReadFromFile(ini);
    // The base class keeps its parsed section to itself, so the same section is read once more for
    // the connector's own two keys.
    const TGraphFileSection section(ini, IntToStr(FObjNr));
    Opponent = section.ReadString("Opponent", "###");
    OpponentNr = section.ReadInteger("OpponentNr", 0);
}

void TNetEdge::WriteToFile(TMappedIniFile& ini) const {
    const std::string section = "K" + IntToStr(FObjNr);
    WriteElementKeys(ini, section);
    ini.WriteString(section, "IsInhibit", IsInhibit ? "Y" : "N");
    // The number of a linked node goes before the stored PreLink or PostLink, which count only
    // while that end has no node.
    ini.WriteInteger(section, "PreLink", FPreObject ? FPreObject->GetObjNr() : PreLink);
    ini.WriteInteger(section, "PostLink", FPostObject ? FPostObject->GetObjNr() : PostLink);
    ini.WriteInteger(section, "WayPoints", WayPoints.Count());
    for (int i = 0; i < WayPoints.Count(); ++i)
        ini.WriteString(section, "WayPoint" + IntToStr(i), WayPoints.GetWayPointAsString(i));
}

void TNetEdge::ReadFromFile(const TMappedIniFile& ini) {
    const TGraphFileSection section(ini, "K" + IntToStr(FObjNr));
    ReadElementKeys(section);
    // Must follow ReadElementKeys: SetEdgeProp also puts the mark into item 0 of the contents,
    // which the clearing and refilling there would undo. The comparison minds case, unlike the one
    // for Instance.
    SetEdgeProp(section.ReadString("IsInhibit", "N") == "Y");
    // Just the numbers are restored; FPreObject and FPostObject stay as they are.
    PreLink = section.ReadInteger("PreLink", -1);
    PostLink = section.ReadInteger("PostLink", -1);
    for (const auto& point : Counted(section, "WayPoints", "WayPoint")) WayPoints.Add(point.Value);
}

}  // namespace zelk
