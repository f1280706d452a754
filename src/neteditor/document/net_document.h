#pragma once
// TNetDocument: what a net panel edits. It owns the drawing (the element
// lists) and the net graph file text, holds the binding to the net model
// (TNetInterface, not owned) with the net kind, reads the model for the
// layouts (module 0), finds elements by their object numbers, and keeps the
// internal data: a net interface script as bytes (at most 4096 of them)
// until the panel turns it into the bound model.
//
// The document knows nothing of painting or of the mouse: the panel above it
// wires the model's notifications and repaints what the document changed.

#include "neteditor/document/net_graph_file.h"
#include "neteditor/elements/net_drawing.h"
#include "neteditor/surface/net_editor_types.h"
#include "netmodel/net_data_field_graph.h"
#include "netmodel/net_interface.h"
#include "shared/domain_enums.h"
#include "shared/string_list.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

class TInterField;

// The kinds by which the panel reads the net model (module 0).
enum TKindType : std::uint8_t {
    TI_all, TI_pre, TI_post, TI_step, TI_1step, TI_operations, TI_destinations, TI_conditions,
    TI_equivalence, TI_all_conditions, TI_first_condition, TI_initial_operation,
    TI_operations_content, TI_condition_content
};

class TNetDocument {
public:
    TNetDocument();
    TNetDocument(const TNetDocument&) = delete;
    TNetDocument& operator=(const TNetDocument&) = delete;

    TNetDrawing& Drawing() { return *FDrawing; }
    const TNetDrawing& Drawing() const { return *FDrawing; }
    // Swaps in another drawing (never none) and gives back the one held.
    std::unique_ptr<TNetDrawing> ReplaceDrawing(std::unique_ptr<TNetDrawing> drawing);
    TNetGraphFile& GraphFile() { return FGraphFile; }
    const TNetGraphFile& GraphFile() const { return FGraphFile; }

    // --- The bound model ---
    TNetInterface* GetNetInterface() const { return FNetInterface; }
    // Only notes the interface (not owned); the panel wires it.
    void SetNetInterface(TNetInterface* value) { FNetInterface = value; }
    // The bound interface's model; none unbound.
    TNetDataFieldGraph* Model() const;
    TKindOfNet NetKind() const { return FNetKind; }
    void SetNetKind(TKindOfNet value) { FNetKind = value; }
    // The model's module the panel's fields go into.
    std::int32_t ModelModule() const;
    // Forwards a status line to the bound interface.
    void DoOnStatusInformation(TGraphFlags kind, const std::string& text);

    // --- Junctions ---
    // The junction test handed to every edge: Accept when another edge of
    // the drawing reaches the world way point (X, Y) of edge EdgeNumber from
    // another way point; the edge then draws an arrow head there.
    void DoOnDetectFitNodes(std::int32_t X, std::int32_t Y, std::int32_t EdgeNumber,
                            bool& Accept) const;
    TOnDetectFitNodes FitNodesEvent() const;

    // --- Model access (module 0 of the bound model; none and 0 unbound) ---
    TInterField* GetInterfaceComponent(int index, TKindType kind, int subIndex) const;
    int GetInterfaceCount(TKindType kind, int index) const;
    int GetInterfaceCountByID(TKindType kind, std::int32_t id) const;
    // The model field an element draws (places, transitions; PRAP: from the
    // bound model); none for other elements.
    TInterField* FieldOf(TEditSelection kind, int index) const;
    // The largest model identifier of operations or conditions; -1 else.
    std::int32_t GetMaxAncestorID(TFieldTypes FieldType) const;

    // --- The drawing and the graph file ---
    // Frees every element and model field of the drawing.
    void ClearAll();
    // Holds a copy of the net graph file text and reads its PRAP header;
    // the drawing is not rebuilt.
    void SetPlexorFile(const TStringList* lines);
    // Appends the text of the file held; nothing without one or a list.
    void GetPlexorFile(TStringList* lines) const;
    // The header texts of a PRAP graph file.
    void SetCurrentEditor(const std::string& text) { FGraphFile.Editor = text; }
    void SetCurrentOrder(const std::string& text) { FGraphFile.Order = text; }
    void SetCurrentProject(const std::string& text) { FGraphFile.Project = text; }
    void SetCurrentLastAccess(const std::string& text) { FGraphFile.LastAccess = text; }
    void SetCurrentObject(const TStringList& lines) { FGraphFile.Objects = lines; }

    // --- Look-ups in the drawing ---
    // List index of the element with the object number; -1 when none.
    int GetStelleByNumber(std::int32_t number) const;
    int GetTransitionByNumber(std::int32_t number) const;
    int GetConnectorByNumber(std::int32_t number) const;
    int GetKanteByNumber(std::int32_t number) const;
    // A place, transition or connector has the object number.
    bool CheckObjectNumber(std::int32_t number) const;
    TNetEdge* DoOnGetKantenInstanceByNumber(std::int32_t Number) const;

    // --- Internal data ("Data") ---
    // The file's bytes. A file of more than 4096 bytes shows the box "Sorry,
    // only 4k available!" ("Error"), one that cannot be opened a box naming
    // it; both keep the data as it was (false).
    bool LoadFromFile(const std::string& fileName);
    // The stream's bytes up to its end, refused as LoadFromFile refuses them.
    bool LoadFromStream(std::istream& stream);
    // Writes the bytes; nothing when empty.
    void SaveToStream(std::ostream& stream) const;
    bool Empty() const { return FInternalData.empty(); }
    // False without another document; both empty, or both with the same
    // bytes.
    bool Equal(const TNetDocument* other) const;
    // The bytes as script lines.
    TStringList InternalDataLines() const;
    void ClearInternalBytes() { FInternalData.clear(); }
    // The name of the script file kept as data.
    const std::string& InternalDataModel() const { return FInternalDataModel; }
    void SetInternalDataModel(const std::string& name) { FInternalDataModel = name; }

private:
    std::unique_ptr<TNetDrawing> FDrawing;
    TNetGraphFile FGraphFile;
    TNetInterface* FNetInterface = nullptr;
    TKindOfNet FNetKind = knPetri;
    std::vector<std::uint8_t> FInternalData;
    std::string FInternalDataModel;
};

}  // namespace zelk
