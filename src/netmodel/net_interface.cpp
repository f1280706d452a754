/*
 * Puts a gate between a host and the net model it owns: the model's handlers are routed into this
 * class, which answers change requests, tracks one state and passes events on to the host. A
 * request from the model reaches DoDataChange, which decides by FEnabled, FState and, where
 * needed, the host's answer. Insert and Delete open the state before calling the model and run
 * inside Gated, which closes it again afterwards.
 */
#include "netmodel/net_interface.h"

#include "netmodel/net_data_field_graph.h"

namespace zelk {

// The handlers capture this, so they hold only while this object stays alive at the same address.
TNetInterface::TNetInterface() : FModel(std::make_unique<TNetDataFieldGraph>()) {
    FModel->OnDataChange = [this](TNetInterfaceState s, TInterField* f, bool& a) {
        DoDataChange(s, f, a);
    };
    FModel->OnStatusInformation = [this](TGraphFlags k, const std::string& t) {
        DoOnStatusInformation(k, t);
    };
    FModel->OnStateChange = [this](TNetInterfaceState s) { DoStateChange(s); };
    FModel->OnGetKindOfNet = [this] { return DoGetKindOfNet(); };
    FModel->OnUpDateData = [this](void* sender) { DoOnUpDateData(sender); };
    FModel->OnGetBaseIDName = [this](TInterField* f) { return DoOnGetBaseFlagName(f); };
}

TNetInterface::~TNetInterface() {
    // Dropped first so that a state change during the clearing below no longer reaches the host.
    OnStateChange = nullptr;
    if (FModel) SetDataSet(nullptr);
    FModel.reset();
}

void TNetInterface::SetEnabled(bool value) {
    FEnabled = value;
    DoUpdateData();
}

void TNetInterface::DoUpdateData() {
    DoStateChange(FEnabled && FModel ? FModel->State() : piInactive);
}

void TNetInterface::DoStateChange(TNetInterfaceState state) {
    // A repeated state is swallowed, so the host hears of real changes only. FState is set before
    // the call, so a handler already sees the new state.
    if (FDesigning || !FModel || state == FState) return;
    FState = state;
    if (OnStateChange) OnStateChange(this);
}

// unassigned is the answer without a handler, and also the value a handler starts from and may
// leave untouched.
bool TNetInterface::AskHost(TNetInterfaceState state, TInterField* field, bool unassigned) {
    bool accept = unassigned;
    if (OnDataChange) OnDataChange(state, field, accept);
    return accept;
}

// With FState at piInactive the host must agree, and no handler means refusal. In piChange or
// piUpDate further changes pass unasked. During piInsert a piDelete request is refused without
// asking, while piChange goes to the host with true preset. A piInactive request closes an open
// state but leaves accept false; piOnline refuses everything and stays.
void TNetInterface::DoDataChange(TNetInterfaceState state, TInterField* field, bool& accept) {
    if (FDesigning) {
        accept = true;
        return;
    }
    accept = false;
    if (!FEnabled) return;
    switch (FState) {
    case piInactive:
        accept = AskHost(state, field, false);
        // Set directly, so opening the gate this way does not raise OnStateChange.
        if (accept) FState = state;
        break;
    case piChange:
    case piUpDate:
        if (state == piInactive)
            FState = piInactive;
        else
            accept = state == piChange || state == piUpDate;
        break;
    case piDelete:
    case piInsert:
        // Deleting and inserting allow their own request and the field
        // setters' piChange, each still put to the host.
        if (state == piInactive)
            FState = piInactive;
        else if (state == piChange || state == FState)
            accept = AskHost(state, field, true);
        break;
    case piOnline:
        break;
    }
}

void TNetInterface::DoOnStatusInformation(TGraphFlags kind, const std::string& text) {
    if (OnStatusInformation) OnStatusInformation(kind, text);
}

void TNetInterface::DoOnUpDateData(void* /*sender*/) {
    if (!FDesigning && FModel && OnUpdateData) OnUpdateData(this);
}

std::string TNetInterface::DoOnGetBaseFlagName(TInterField* field) {
    if (FDesigning || !FModel || !OnGetBaseFlagname) return "";
    return OnGetBaseFlagname(field);
}

std::string TNetInterface::DoGetKindOfNet() const {
    if (!FModel) return "";
    switch (FModel->KindOfNet()) {
    case knPetri: return knPetri_Str;
    case knPRAP: return knPRAP_Str;
    default: return "";
    }
}

// Null just empties the model, as the destructor needs.
void TNetInterface::SetDataSet(const TNetDataFieldGraph* model) {
    FModel->Clear();
    if (model && model != FModel.get()) FModel->AddStrings(model->Lines());
}

// Runs outside Gated, so a state opened during the edit is not closed here.
bool TNetInterface::Edit(TInterField& field) {
    if (!FEnabled) return false;
    return FModel->Edit(field, AutoEdit);
}

template <class F>
bool TNetInterface::Gated(F&& change) {
    bool result = false;
    try {
        result = change();
    } catch (...) {
        // The gate never stays open after a failing model.
        DoStateChange(piInactive);
        throw;
    }
    DoStateChange(piInactive);
    return result;
}

bool TNetInterface::InsertGated(const std::function<bool()>& insert) {
    return Gated([&] {
        if (!FEnabled) {
            DoOnStatusInformation(flInfo, "[Info] Access permited!");
            return false;
        }
        // Must precede insert: from piInactive, the model's requests would be refused when the
        // host has no OnDataChange handler.
        DoStateChange(piInsert);
        return insert();
    });
}

bool TNetInterface::Insert(TGraphicNodeType nodeType, std::int32_t m, TInterField& field) {
    return InsertGated([&] { return FModel->InsertField(nodeType, m, field); });
}

bool TNetInterface::Insert(const std::string& sectionText, std::int32_t m, TInterField& field) {
    return InsertGated([&] { return FModel->InsertField(sectionText, m, field); });
}

bool TNetInterface::Delete(TInterField& field, TGraphicNodeType nodeType) {
    return Gated([&] {
        if (!FEnabled) return false;
        DoStateChange(piDelete);
        // The model keeps its own state beside FState, so it is reset on both the normal and the
        // throwing path before Gated closes this one.
        FModel->SetState(piDelete);
        bool result = false;
        try {
            result = FModel->DeleteField(field, nodeType);
        } catch (...) {
            FModel->SetState(piInactive);
            throw;
        }
        FModel->SetState(piInactive);
        return result;
    });
}

std::unique_ptr<TInterField> TNetInterface::GetField(const std::string& text) {
    return FModel->FindField(text);
}

std::unique_ptr<TInterField> TNetInterface::GetField(std::int32_t number) {
    return FModel->FindField(number);
}

std::unique_ptr<TInterField> TNetInterface::BuildInterfaceField(std::int32_t id,
                                                                const std::string& name,
                                                                TFieldTypes fieldType,
                                                                std::int32_t condID,
                                                                bool condState,
                                                                TNodeSource source) {
    return FModel->BuildField(id, name, fieldType, condID, condState, source);
}

}  // namespace zelk
