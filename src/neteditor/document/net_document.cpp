/*
 * Keeps the state behind a net panel and answers questions about it from two sources: the drawing
 * it owns and the net model reached through a bound interface it does not own. Model queries go
 * through Model(), so an unbound document answers with null, 0 or -1 and drops status lines
 * instead of failing. Look-ups in the drawing search its element lists by object number. Apart
 * from both, it holds a block of bytes that can be loaded, compared, saved and split into lines.
 */
#include "neteditor/document/net_document.h"

#include "neteditor/surface/limited_data.h"
#include "shared/controller/inter_field.h"
#include "shared/interaction/user_interaction.h"

#include <ostream>
#include <utility>

namespace zelk {

namespace {

// The box of a refused read; true when the bytes were read.
bool Accepted(TLimitedRead read, const std::string& fileName) {
    // Both refusals show their box here, so the loaders just return false; other results pass as
    // read.
    switch (read) {
        case lrNotOpened:
            MessageBox("Cannot open file " + fileName + "!", "Error", mtError, mbOKOnly());
            return false;
        case lrTooLarge:
            MessageBox(DataTooLargeText, "Error", mtError, mbOKOnly());
            return false;
        default: return true;
    }
}

}  // namespace

// Made at once because Drawing() dereferences the pointer without a test.
TNetDocument::TNetDocument() : FDrawing(std::make_unique<TNetDrawing>()) {}

// After the swap the parameter holds the former drawing, whose ownership passes to the caller.
// Once the caller lets it go, references taken earlier from Drawing() dangle.
std::unique_ptr<TNetDrawing> TNetDocument::ReplaceDrawing(std::unique_ptr<TNetDrawing> drawing) {
    std::swap(FDrawing, drawing);
    return drawing;
}

// --- The bound model -----------------------------------------------------------------

TNetDataFieldGraph* TNetDocument::Model() const {
    return FNetInterface ? FNetInterface->DataFieldGraph() : nullptr;
}

// A missing model and a negative number from the model both become 0, so the result is not
// negative.
std::int32_t TNetDocument::ModelModule() const {
    const TNetDataFieldGraph* model = Model();
    const std::int32_t m = model ? model->ModulAdressNumber(0) : -1;
    return m < 0 ? 0 : m;
}

void TNetDocument::DoOnStatusInformation(TGraphFlags kind, const std::string& text) {
    if (FNetInterface) FNetInterface->DoOnStatusInformation(kind, text);
}

// --- Model access ------------------------------------------------------------------

TInterField* TNetDocument::GetInterfaceComponent(int index, TKindType kind, int subIndex) const {
    TNetDataFieldGraph* model = Model();
    if (!model) return nullptr;
    // TI_step passes no subIndex on, TI_1step neither index nor subIndex. TI_operations,
    // TI_destinations and TI_conditions are kinds for counting: GetInterfaceCount answers them,
    // while here they fall to the default and give null.
    switch (kind) {
        case TI_all:
            return model->GeTInterField(
                0, index, model->KindOfNet() == knPRAP ? gntOperation : gntTransition, subIndex);
        case TI_pre: return model->GeTInterField(0, index, gntPrePlace, subIndex);
        case TI_post: return model->GeTInterField(0, index, gntPostPlace, subIndex);
        case TI_step: return model->GeTInterField(0, gntStep, index);
        case TI_1step: return model->GetStartPlaceID(0);
        case TI_initial_operation:
            return model->GeTInterField(0, index, gntInitialOperation, subIndex);
        case TI_operations_content: return model->GeTInterField(0, index, gntOperation, subIndex);
        case TI_condition_content: return model->GeTInterField(0, index, gntCondition, subIndex);
        default: return nullptr;
    }
}

int TNetDocument::GetInterfaceCount(TKindType kind, int index) const {
    const TNetDataFieldGraph* model = Model();
    if (!model) return 0;
    // index matters for the pre and post places and TI_destinations; the other kinds count over
    // the whole module.
    switch (kind) {
        case TI_all:
        case TI_operations: return model->GetNrofTransition(0);
        case TI_pre:
        case TI_destinations: return model->GetNrofPrePlaces(0, index);
        case TI_post: return model->GetNrofPostPlaces(0, index);
        case TI_step:
        case TI_1step:
        case TI_conditions: return model->GetNrofSteps(0);
        default: return 0;
    }
}

// TI_pre gives 0 here, although GetInterfaceCount treats it like TI_destinations; a caller with an
// identifier has to ask for TI_destinations.
int TNetDocument::GetInterfaceCountByID(TKindType kind, std::int32_t id) const {
    const TNetDataFieldGraph* model = Model();
    if (!model) return 0;
    switch (kind) {
        case TI_post: return model->GetNrofPostPlacesByID(0, id);
        case TI_destinations: return model->GetNrofPrePlacesByID(0, id);
        default: return 0;
    }
}

TInterField* TNetDocument::FieldOf(TEditSelection kind, int index) const {
    const TNetDataFieldGraph* model = Model();
    if (!model) return nullptr;
    const TKindOfNet netKind = model->KindOfNet();
    if (netKind != knPRAP && netKind != knPetri) return nullptr;
    if (kind == esTransitionDetect) {
        const TNetTransition* transition = FDrawing->Transitions.GetItem(index);
        if (!transition) return nullptr;
        const std::int32_t number = transition->GetObjNr();
        // PRAP operations carry OperationNumberBase in their object number, which the model is not
        // given: base + 4 asks for 4. In a Petri net the object number 4 asks for 4 directly.
        return model->GeTInterFieldFromTransition(
            0, netKind == knPRAP ? number - OperationNumberBase : number);
    }
    if (kind != esPlaceDetect) return nullptr;
    const TNetPlace* place = FDrawing->Places.GetItem(index);
    if (!place) return nullptr;
    // Petri places are looked up by object number, PRAP places by the identifier of their
    // ancestor; without an ancestor the answer is null.
    if (netKind == knPetri) return model->GeTInterFieldFromSteps(0, place->GetObjNr());
    return place->GetAncestor() ? model->GeTInterFieldFromSteps(0, place->GetAncestor()->ID())
                                : nullptr;
}

std::int32_t TNetDocument::GetMaxAncestorID(TFieldTypes FieldType) const {
    const TNetDataFieldGraph* model = Model();
    if (!model) return -1;
    if (FieldType == ft_Operation) return model->GetMaxAncestorID(0, gntOperation);
    if (FieldType == ft_Condition) return model->GetMaxAncestorID(0, gntCondition);
    return -1;
}

// --- The drawing and the graph file ------------------------------------------------

void TNetDocument::ClearAll() { FDrawing->ClearAll(); }

void TNetDocument::SetPlexorFile(const TStringList* lines) { FGraphFile.SetPlexorFile(lines); }

void TNetDocument::GetPlexorFile(TStringList* lines) const { FGraphFile.GetPlexorFile(lines); }

// --- Look-ups in the drawing ---------------------------------------------------------

int TNetDocument::GetStelleByNumber(std::int32_t number) const {
    return FDrawing->Places.FindObjectIndex(number);
}

int TNetDocument::GetTransitionByNumber(std::int32_t number) const {
    return FDrawing->Transitions.FindObjectIndex(number);
}

int TNetDocument::GetConnectorByNumber(std::int32_t number) const {
    return FDrawing->Connectors.FindObjectIndex(number);
}

int TNetDocument::GetKanteByNumber(std::int32_t number) const {
    return FDrawing->Edges.FindObjectIndex(number);
}

// Edges are not asked, so a number that just an edge carries gives false.
bool TNetDocument::CheckObjectNumber(std::int32_t number) const {
    return GetStelleByNumber(number) >= 0 || GetTransitionByNumber(number) >= 0 ||
           GetConnectorByNumber(number) >= 0;
}

TNetEdge* TNetDocument::DoOnGetKantenInstanceByNumber(std::int32_t Number) const {
    return FDrawing->Edges.FindObject(Number);
}

// --- Internal data -------------------------------------------------------------------

bool TNetDocument::LoadFromFile(const std::string& fileName) {
    // Read into a local first, so that a refused read cannot touch FInternalData.
    std::vector<std::uint8_t> data;
    if (!Accepted(ReadLimitedFile(fileName, data), fileName)) return false;
    FInternalData = std::move(data);
    return true;
}

bool TNetDocument::LoadFromStream(std::istream& stream) {
    std::vector<std::uint8_t> data;
    if (!Accepted(ReadLimited(stream, data), "")) return false;
    FInternalData = std::move(data);
    return true;
}

void TNetDocument::SaveToStream(std::ostream& stream) const {
    if (Empty()) return;
    stream.write(reinterpret_cast<const char*>(FInternalData.data()),
                 static_cast<std::streamsize>(FInternalData.size()));
}

// Compares the bytes alone; the drawing and the name in InternalDataModel play no part.
bool TNetDocument::Equal(const TNetDocument* other) const {
    if (!other) return false;
    if (Empty() || other->Empty()) return Empty() && other->Empty();
    return FInternalData == other->FInternalData;
}

TStringList TNetDocument::InternalDataLines() const {
    TStringList lines;
    lines.SetText(std::string(FInternalData.begin(), FInternalData.end()));
    return lines;
}

// --- Junctions -----------------------------------------------------------------------

void TNetDocument::DoOnDetectFitNodes(std::int32_t X, std::int32_t Y, std::int32_t EdgeNumber,
                                   bool& Accept) const {
    Accept = false;
    const TEdgeList& edges = Drawing().Edges;
    const TNetEdge* asking = edges.FindObject(EdgeNumber);
    if (!asking) return;
    const int j = asking->WayPoints.WayPointExists(X, Y);
    // An index of 0 or below has no way point before it, and the comparison needs that
    // predecessor.
    if (j <= 0) return;
    const TWayPoint* askingBefore = asking->WayPoints.GetItem(j - 1);
    for (int e = 0; e < edges.Count(); ++e) {
        const TNetEdge* other = edges.GetItem(e);
        if (other == asking || other->GetObjNr() == EdgeNumber) continue;
        const int i = other->WayPoints.WayPointExists(X, Y);
        if (i <= 0) continue;
        const TWayPoint* before = other->WayPoints.GetItem(i - 1);
        // What counts is where the two edges come from. If the asking edge runs from (0, 0) to
        // (50, 50), another from (100, 0) to (50, 50) is accepted; one that also comes from (0, 0)
        // is not, and the search goes on.
        if (before->X() != askingBefore->X() || before->Y() != askingBefore->Y()) {
            Accept = true;
            return;
        }
    }
}

// The lambda holds this, so the document has to outlive whatever keeps the event.
TOnDetectFitNodes TNetDocument::FitNodesEvent() const {
    return [this](std::int32_t X, std::int32_t Y, std::int32_t number, bool& accept) {
        DoOnDetectFitNodes(X, Y, number, accept);
    };
}

}  // namespace zelk
