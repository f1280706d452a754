#pragma once
// TNetInterface: the component through which windows and the translator use a
// net model. It owns one TNetDataFieldGraph, answers the model's handlers and
// publishes events with which the host vetoes or follows every change of the
// net interface script.
//
// Its state gate (DoDataChange) decides, for each change the model or one of
// its fields asks for, whether it may happen in the current gate state. The
// gate state follows the model's editing state (the model calls DoStateChange
// on every SetState) and the host's acceptances while inactive; it returns to
// piInactive after every insertion and deletion made through the component.
// Refusals only clear the answer; the model reports them in its own words.

#include "shared/controller/inter_field.h"
#include "shared/io_const.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zelk {

class TNetDataFieldGraph;

// An event that only names its sender (passed as an opaque pointer).
using TNotifyEvent = std::function<void(void* Sender)>;

class TNetInterface {
public:
    // Enabled, auto-editing, gate state piInactive, an empty model whose
    // handlers lead to this component; no events assigned.
    TNetInterface();
    TNetInterface(const TNetInterface&) = delete;
    TNetInterface& operator=(const TNetInterface&) = delete;
    // Raises no OnStateChange while tearing down; empties and frees the model.
    ~TNetInterface();

    // The owned model; never null while the component lives.
    TNetDataFieldGraph* DataFieldGraph() const { return FModel.get(); }
    // The gate state.
    TNetInterfaceState State() const { return FState; }

    bool Enabled() const { return FEnabled; }
    // Stores the value, then reports the resulting state (DoUpdateData).
    void SetEnabled(bool value);
    bool AutoEdit = true;

    // While designing (a form designer hosts the component) every change is
    // accepted and no event is raised.
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool value) { FDesigning = value; }

    // DoStateChange with the model's editing state when enabled, else piInactive.
    void DoUpdateData();
    // Moves the gate state and raises OnStateChange when it differs.
    void DoStateChange(TNetInterfaceState state);
    // The state gate: may the change to the requested state happen?
    void DoDataChange(TNetInterfaceState state, TInterField* field, bool& accept);
    void DoOnStatusInformation(TGraphFlags kind, const std::string& text);
    void DoOnUpDateData(void* sender);
    // The base name the host gives for the field; empty without OnGetBaseFlagname.
    std::string DoOnGetBaseFlagName(TInterField* field);
    // "PETRI-NET", "ZUVI-ZEZ" or the empty text, from the model's net kind.
    std::string DoGetKindOfNet() const;
    std::string GetKindOfNetAsString() const { return DoGetKindOfNet(); }

    // Empties the owned model (modules and lines); when another model is
    // given its lines are copied in (the modules are not: read them again).
    void SetDataSet(const TNetDataFieldGraph* model);

    // False when disabled; otherwise the model's Edit(field, AutoEdit).
    bool Edit(TInterField& field);
    // Insert a field under the gate state piInsert; a disabled component says
    // "[Info] Access permited!" and gives false. The gate ends piInactive.
    bool Insert(TGraphicNodeType nodeType, std::int32_t m, TInterField& field);
    bool Insert(const std::string& sectionText, std::int32_t m, TInterField& field);
    // Delete a field under the gate state and editing state piDelete; false
    // when disabled. The gate ends piInactive.
    bool Delete(TInterField& field, TGraphicNodeType nodeType);
    // A new field read from the script (the caller owns it), null when none.
    std::unique_ptr<TInterField> GetField(const std::string& text);
    std::unique_ptr<TInterField> GetField(std::int32_t number);
    // A new field built by the model under the gate (null when refused).
    std::unique_ptr<TInterField> BuildInterfaceField(std::int32_t id, const std::string& name,
                                                     TFieldTypes fieldType, std::int32_t condID,
                                                     bool condState, TNodeSource source);

    // Events, all unassigned after creation. Sender is this component.
    TNotifyEvent OnStateChange;
    TNetInterfaceChange OnDataChange;
    TNotifyEvent OnUpdateData;
    TStatusInformation OnStatusInformation;
    TNetGetBaseIDName OnGetBaseFlagname;

private:
    // OnDataChange's answer, starting from the given one; that one without a handler.
    bool AskHost(TNetInterfaceState state, TInterField* field, bool unassigned);
    // Runs a change and puts the gate back to piInactive, also on failure.
    template <class F>
    bool Gated(F&& change);
    bool InsertGated(const std::function<bool()>& insert);

    std::unique_ptr<TNetDataFieldGraph> FModel;
    bool FEnabled = true;
    bool FDesigning = false;
    TNetInterfaceState FState = piInactive;
};

}  // namespace zelk
