// The net panel's internal data ("Data"): a net interface script kept as
// bytes beside the drawing, loaded from a file or a stream (at most 4096
// bytes), saved to a stream, compared with another panel's, turned into
// the bound model or cleared.

#include "neteditor/net_panel.h"

#include "netmodel/net_data_field_graph.h"
#include "shared/user_interaction.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace zelk {

namespace {

// The box of a refused read; true when the bytes were read.
bool Accepted(TLimitedRead read, const std::string& fileName) {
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

bool TNetPanel::LoadFromFile(const std::string& fileName) {
    std::vector<std::uint8_t> data;
    if (!Accepted(ReadLimitedFile(fileName, data), fileName)) return false;
    FInternalData = std::move(data);
    return true;
}

bool TNetPanel::LoadFromStream(std::istream& stream) {
    std::vector<std::uint8_t> data;
    if (!Accepted(ReadLimited(stream, data), "")) return false;
    FInternalData = std::move(data);
    return true;
}

void TNetPanel::SaveToStream(std::ostream& stream) const {
    if (Empty()) return;
    stream.write(reinterpret_cast<const char*>(FInternalData.data()),
                 static_cast<std::streamsize>(FInternalData.size()));
}

bool TNetPanel::Equal(const TNetPanel* other) const {
    if (!other) return false;
    if (Empty() || other->Empty()) return Empty() && other->Empty();
    return FInternalData == other->FInternalData;
}

void TNetPanel::LoadInternalData() {
    TStringList lines;
    lines.SetText(std::string(FInternalData.begin(), FInternalData.end()));
    TNetDataFieldGraph model(FNetKind);
    model.Assign(lines);
    LoadInterfaceList(&model);
}

void TNetPanel::SetDataName(const std::string& name) {
    if (name.empty()) {
        FInternalDataModel.clear();
        ClearInternalData();
        return;
    }
    FInternalDataModel = name;
    std::error_code error;
    if (std::filesystem::is_regular_file(name, error)) LoadFromFile(name);
}

void TNetPanel::ClearInternalData() {
    if (MessageDlg("You`re sure deleting internal Data-Model?", mtConfirmation, mbOKCancel()) !=
        mrOk)
        return;
    FInternalData.clear();
    // The elements go first: they draw fields of the model.
    ClearAll();
    if (TNetDataFieldGraph* model = Model()) model->Clear();
    GetStaProData();
    Repaint();
}

}  // namespace zelk
