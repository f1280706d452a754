// The net panel's internal data ("Data"): a net interface script kept as
// bytes beside the drawing, loaded from a file or a stream (at most 4096
// bytes), saved to a stream, compared with another panel's, turned into
// the bound model or cleared.

#include "neteditor/net_panel.h"

#include "netmodel/net_data_field_graph.h"
#include "shared/interaction/user_interaction.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace zelk {

namespace {

// The box of a refused read; true when the bytes were read.
}  // namespace

void TNetPanel::LoadInternalData() {
    TNetDataFieldGraph model(FDocument.NetKind());
    model.Assign(FDocument.InternalDataLines());
    LoadInterfaceList(&model);
}

void TNetPanel::SetDataName(const std::string& name) {
    if (name.empty()) {
        FDocument.SetInternalDataModel({});
        ClearInternalData();
        return;
    }
    FDocument.SetInternalDataModel(name);
    std::error_code error;
    if (std::filesystem::is_regular_file(name, error)) FDocument.LoadFromFile(name);
}

void TNetPanel::ClearInternalData() {
    if (MessageDlg("You`re sure deleting internal Data-Model?", mtConfirmation, mbOKCancel()) !=
        mrOk)
        return;
    FDocument.ClearInternalBytes();
    // The elements go first: they draw fields of the model.
    FDocument.ClearAll();
    if (TNetDataFieldGraph* model = FDocument.Model()) model->Clear();
    FLayout->GetStaProData();
    View().Repaint();
}

}  // namespace zelk
