// The drawing written into the net model (a PRAP net's
// stability paths, destinations and classes), and the commands that carry an
// edited field or a launch operation into drawing and model.

#include "neteditor/document/net_model_link.h"

#include "netmodel/net_data_field_graph.h"
#include "shared/controller/inter_field.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

namespace {

// What the path search of one drawn operation found.
struct TOperationPaths {
    TNetTransition* Transition = nullptr;
    // Paths and Targets run in parallel: entry k of Targets tells where path k ends.
    TPathList Paths;
    // The value sorts the path: the operation's own object number means a stability path, another
    // number from OperationNumberBase up a destination, and a negative one a wrong path that stops
    // the conversion.
    TIntegerList Targets;
};

}  // namespace

// Only reports; the path search that calls it gets no answer back.
void TNetModelLink::DoOnDupNotifyEvent(TNetPlace* Sender) {
    if (Sender)
        FDocument.DoOnStatusInformation(flError,
                              "[Error] Death-Path with Process Variable : " + Sender->GetObjName());
}

// Returns whether a search was run, not whether it went well; the search's own result comes back
// in unclear. On false, paths and targets are as the caller passed them. A place is searched
// directly, a connector through the single place behind its partner, and any other object gives
// false.
bool TNetModelLink::RunPathSearch(TNetObject& start, TPathList& paths, TIntegerList& targets,
                              bool& unclear) {
    unclear = false;
    TNetPlace* place = dynamic_cast<TNetPlace*>(&start);
    if (auto* connector = dynamic_cast<TNetConnector*>(&start)) {
        if (connector->OpponentNr <= 0) return false;
        const TNetConnector* partner = Drawing().Connectors.FindObject(connector->OpponentNr);
        // Exactly one object must follow the partner, since the search can start from one place
        // only.
        if (!partner || partner->PostObjects.Count() != 1) return false;
        place = dynamic_cast<TNetPlace*>(partner->PostObjects.GetItem(0));
    }
    // Catches both a start that is neither place nor connector and a partner followed by something
    // other than a place.
    if (!place) return false;
    unclear = place->GetPathInfo(
        TPath{}, paths, targets,
        [this](std::int32_t n) { return FDocument.DoOnGetKantenInstanceByNumber(n); },
        [this](TNetPlace* p) { DoOnDupNotifyEvent(p); },
        [this](std::int32_t n) { return Drawing().Connectors.FindObject(n); });
    return true;
}

// Rewrites the path in place from the object numbers of places to the IDs of their conditions,
// keeping the sign: with place 12 standing for condition 7, -12 becomes -7. Values without a place
// or field stay. It must run once per path, since an ID taken for an object number could be
// translated again. The result is true in every case; findings go out as status messages.
bool TNetModelLink::CorrectPathID(TPath* Path) {
    if (!Path || Path->Count() == 0) return true;
    for (int i = 0; i < Path->Count(); ++i) {
        const std::int32_t v = Path->GetValue(i);
        const TNetPlace* place = Drawing().Places.FindObject(std::abs(v));
        if (place && place->GetAncestor())
            Path->SetValue(i, v < 0 ? -place->GetAncestor()->ID() : place->GetAncestor()->ID());
    }
    // The translation above is done for every path; only the search for contradictions depends on
    // a complete check.
    if (!FState.CompleteCheck) return true;
    for (int i = 0; i < Path->Count(); ++i) {
        const std::int32_t v = Path->GetValue(i);
        // A condition found with both signs contradicts itself. A path holding 7 and -7 gives two
        // warnings, one for each entry.
        if (!Path->has(-v)) continue;
        const TPlaceList& places = Drawing().Places;
        // The values are condition IDs by now, so the place is looked up by its ancestor's number
        // and no longer by its object number.
        const TNetPlace* place = places.GetItem(places.IndxStelleByAncestorNumber(std::abs(v)));
        const std::string name =
            place && place->GetAncestor() ? place->GetAncestor()->Name() : std::string();
        FDocument.DoOnStatusInformation(flWarning,
                              Format("[Warning] Death-Path with Process Variable :%s in Path (%s)",
                                     name.c_str(), Path->GetOnlyValuesAsString().c_str()));
    }
    return true;
}

// Works in two phases. The first searches the paths of every drawn operation without touching the
// model; the second brings each module's conditions, operations, paths and equivalence classes in
// line with the drawing. False means another net kind, no model or a wrong path, and the model is
// then unchanged. Other findings are reported while the conversion goes on.
bool TNetModelLink::GraphicNet2IntModel() {
    TNetDataFieldGraph* model = FDocument.Model();
    if (FDocument.NetKind() != knPRAP || !model) return false;
    TNetDrawing& d = Drawing();
    const auto error = [this](const std::string& text) { FDocument.DoOnStatusInformation(flError, text); };

    // Every path is searched first: a wrong one stops the conversion before
    // the model is touched.
    std::vector<TOperationPaths> found(static_cast<std::size_t>(d.Transitions.Count()));
    for (int i = 0; i < d.Transitions.Count(); ++i) {
        TOperationPaths& f = found[static_cast<std::size_t>(i)];
        TNetTransition* t = d.Transitions.GetItem(i);
        // Set before any continue below, because the second phase dereferences it for each entry,
        // also for those without paths.
        f.Transition = t;
        // An operation with no or several followers keeps empty lists. The second phase then
        // clears its paths in the model and reports them as not found.
        if (t->PostObjects.Count() != 1) continue;
        TNetObject* next = t->PostObjects.GetItem(0);
        const std::int32_t n = t->GetObjNr() - OperationNumberBase;
        if (auto* connector = dynamic_cast<TNetConnector*>(next);
            connector && connector->OpponentNr <= 0) {
            error("[ERROR] Connector of Operation (" + t->GetObjName() + ")(" + IntToStr(n) +
                  ") has no Partner!");
            continue;
        }
        bool unclear = false;
        // Reported only for a place that follows directly, not for one reached through a
        // connector, and it does not stop the conversion.
        if (RunPathSearch(*next, f.Paths, f.Targets, unclear) && unclear &&
            dynamic_cast<TNetPlace*>(next))
            error("[ERROR] Situation unclear with Operation No: " + IntToStr(n) +
                  ", Name: " + t->GetObjName());
        for (int k = 0; k < f.Targets.Count(); ++k)
            if (f.Targets.GetValue(k) < 0) {
                const std::int32_t id = t->GetAncestor() ? t->GetAncestor()->ID() : n;
                error("[ERROR] A stability path of operation " + IntToStr(id) + " is wrong!");
                // The only finding that stops the conversion; nothing has been written to the
                // model up to here.
                return false;
            }
    }

    // A model without modules gets one, with a header of ID -1 that names no launch operation yet,
    // so that the loop below has something to fill.
    if (model->GetNrofModuls() == 0) {
        TInterField header;
        header.SetID(-1);
        header.SetFieldType(ft_Initial_Operation);
        header.SetModulNrStr("0");
        model->AddModul(std::make_unique<TModuls>(knPRAP, header), 0);
    }
    for (int m = 0; m < model->GetNrofModuls(); ++m) {
        TModuls& modul = *model->GetobjModulByIndx(m);
        // Conditions: names follow the drawing, drawn ones are added, and
        // conditions no place stands for any more go.
        for (int p = 0; p < d.Places.Count(); ++p) {
            const TInterField* ancestor = d.Places.GetItem(p)->GetAncestor();
            if (!ancestor) continue;
            if (TInterField* held = modul.Steps->find(ancestor->ID())) {
                // The module may hold the very field the place uses; then there is no name to
                // carry over.
                if (held != ancestor) held->SetName(ancestor->Name());
            } else {
                // A copy, so that module and drawing each own their field. Places sharing a
                // condition add it once: the second finds it already held.
                modul.Steps->Add(std::make_unique<TInterField>(*ancestor));
            }
        }
        // Runs backwards because Remove moves up the entries behind the removed one, and a forward
        // walk would skip the next.
        for (int k = modul.Steps->Count() - 1; k >= 0; --k) {
            const std::int32_t id = modul.Steps->GetKey(k);
            if (d.Places.IndxStelleByAncestorNumber(id) < 0) modul.Steps->Remove(id);
        }
        // Operations and their paths.
        for (TOperationPaths& f : found) {
            TNetTransition& t = *f.Transition;
            const TInterField* ancestor = t.GetAncestor();
            if (!ancestor) continue;
            const std::int32_t n = t.GetObjNr() - OperationNumberBase;
            // Looked up by the field's ID, not by the transition's object number; without a match
            // the operation is created below.
            TNetOperation* op =
                modul.GetNetOperation(modul.Transitions->findIndxByKey(knPRAP, ancestor->ID()));
            if (!op) {
                // The script holds every operation as an operation; the
                // module's header names the launch operation.
                auto made = std::make_unique<TNetOperation>(*ancestor);
                made->Field().SetFieldType(ft_Operation);
                op = modul.GetNetOperation(modul.AddNetOperation(std::move(made)));
                if (!op) continue;
            }
            // Both lists are rebuilt from the search, so converting the same drawing twice does
            // not double the paths.
            op->StabilityPaths->Clear();
            op->Destinations->Clear();
            // Either mark is enough, the transition's type or its field's. The module's header
            // then takes name and ID from the operation held in the model.
            if (t.GetFieldType() == ft_Initial_Operation ||
                ancestor->FieldType() == ft_Initial_Operation) {
                modul.SetName(op->Field().Name());
                modul.SetID(op->Field().ID());
                modul.SetFieldType(ft_Initial_Operation);
            }
            // Marks the paths already placed, so that each is filed once: first as stability path,
            // then under its destination.
            std::vector<bool> taken(static_cast<std::size_t>(f.Targets.Count()), false);
            for (int k = 0; k < f.Targets.Count(); ++k) {
                if (f.Targets.GetValue(k) != t.GetObjNr()) continue;
                // Copied because CorrectPathID changes the path in place, while the found paths
                // serve every module. Without the copy a second module would get paths translated
                // twice.
                auto path = std::make_unique<TPath>(*f.Paths.GetPath(k));
                CorrectPathID(path.get());
                op->StabilityPaths->Add(std::move(path));
                taken[static_cast<std::size_t>(k)] = true;
            }
            // Groups the remaining paths by target. For targets A, B, A the first round files
            // paths 0 and 2 under A, the second files path 1 under B, and the third finds its path
            // taken.
            for (int k = 0; k < f.Targets.Count(); ++k) {
                if (taken[static_cast<std::size_t>(k)]) continue;
                const std::int32_t v = f.Targets.GetValue(k);
                taken[static_cast<std::size_t>(k)] = true;
                // Numbers below the base belong to no operation, so such a path gets no
                // destination entry.
                if (v < OperationNumberBase) continue;
                auto entry = std::make_unique<TDestOpEntry>(v - OperationNumberBase);
                for (int j = k; j < f.Targets.Count(); ++j) {
                    if (f.Targets.GetValue(j) != v) continue;
                    taken[static_cast<std::size_t>(j)] = true;
                    auto path = std::make_unique<TPath>(*f.Paths.GetPath(j));
                    CorrectPathID(path.get());
                    entry->Paths->Add(std::move(path));
                }
                if (entry->Paths->Count() > 0) op->Destinations->Add(std::move(entry));
            }
            if (op->StabilityPaths->Count() == 0) {
                // Only a missing stability path raises CheckError; a missing destination below is
                // reported without it.
                FState.CheckError = true;
                error("[ERROR] For Operation (" + t.GetObjName() + ")(" + IntToStr(n) +
                      ") no Stability Path found!");
            }
            if (op->Destinations->Count() == 0)
                error("[ERROR]  For Operation (" + t.GetObjName() + ")(" + IntToStr(n) +
                      ") no Destination Path found!");
        }
        // Operations no transition draws any more go; one a transition still
        // draws stays, its field being that transition's.
        if (modul.Transitions->Count() > d.Transitions.Count())
            for (int k = modul.Transitions->Count() - 1; k >= 0; --k) {
                // Walks backwards so that Delete(k) leaves the indexes still to visit unchanged.
                const TNetOperation* op = modul.GetNetOperation(k);
                if (!op) continue;
                bool drawn = false;
                for (int i = 0; i < d.Transitions.Count() && !drawn; ++i) {
                    const TInterField* a = d.Transitions.GetItem(i)->GetAncestor();
                    // The ID is compared too, because an operation created above holds a copy of
                    // the transition's field and not the same object.
                    drawn = a && (a == &op->Field() || a->ID() == op->Field().ID());
                }
                if (!drawn) modul.Transitions->Delete(k);
            }
        // Classes of mutually exclusive operations, computed anew.
        modul.Equivalences->Clear();
        TIntListList classes;
        // Has to follow the updates above, since the classes are asked of the module as it now
        // stands.
        model->GetEquivalencerelations(m, classes);
        if (classes.Count() > 0) {
            modul.AddEquivalence(classes);
            FDocument.DoOnStatusInformation(flInfo, Format("[INFO] %d Equivalence relations found",
                                                 classes.Count()));
            for (int c = 0; c < classes.Count(); ++c)
                FDocument.DoOnStatusInformation(
                    flInfo, Format("[INFO] Equivalence relation (%d): (%s)", c,
                                   classes.GetIntegerList(c)->GetOnlyValuesAsString().c_str()));
        }
    }
    return true;
}

// The result of the conversion is not looked at: WriteInterface also runs for a net other than
// PRAP, where the conversion returns at once. FindingsRenewed comes first, ahead of the messages
// the conversion sends.
void TNetModelLink::WriteDrawingToModel() {
    TNetDataFieldGraph* model = FDocument.Model();
    if (!model) return;
    FHost.FindingsRenewed();
    GraphicNet2IntModel();
    model->WriteInterface(FDocument.NetKind());
}

// --- Fields edited by the user ---------------------------------------------------------

std::vector<std::string> TNetModelLink::SplitFieldName(const std::string& name) {
    // Three characters: a backslash, the letter n and a space, not a line break. The name "Pump\n
    // on" splits into "Pump" and "on".
    static const std::string separator = "\\n ";
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = name.find(separator); at != std::string::npos;
         at = name.find(separator, start)) {
        lines.push_back(name.substr(start, at - start));
        start = at + separator.size();
    }
    // A name without separator, even an empty one, gives one line. A separator at the very end
    // adds no empty line after it.
    if (start == 0 || start < name.size()) lines.push_back(name.substr(start));
    return lines;
}

// Carries the edited field to every drawn element whose ancestor has the same ID, and an
// operation's variables into the model as well. A field whose module number is no number or
// negative changes no element; the drawing is only repainted.
void TNetModelLink::DataAccess(TInterField* Field, bool* Modified) {
    TNetDataFieldGraph* model = FDocument.Model();
    if (FDocument.NetKind() != knPRAP || !Field || !model) return;
    FDocument.DoOnStatusInformation(flHint, "[Hint] Editing Field: (" + Field->Name() + " )");
    // The editing state always comes back to inactive.
    struct TStateGate {
        TNetInterface& Gate;
        // Runs on each way out, an exception included, because the gate is built before the state
        // is set to piChange.
        ~TStateGate() { Gate.DoStateChange(piInactive); }
    } gate{*FDocument.GetNetInterface()};
    FDocument.GetNetInterface()->DoStateChange(piChange);
    const std::int32_t module = StrToIntDef(Field->GetModulNrStr(), -1);
    if (module >= 0) {
        TStringList text;
        for (const std::string& line : SplitFieldName(Field->Name())) text.Add(line);
        const auto apply = [&](TGraphicItemList& list) {
            for (int i = 0; i < list.Count(); ++i) {
                TNetObject& element = *list.GetItem(i);
                if (!element.GetAncestor() || element.GetAncestor()->ID() != Field->ID())
                    continue;
                element.SetObjName(Field->Name());
                element.SetContents(text);
            }
        };
        if (Field->FieldType() == ft_Initial_Operation || Field->FieldType() == ft_Operation) {
            apply(Drawing().Transitions);
            // The operation executes the field's variables.
            const int m = model->GetNrofModuls() > 0 ? std::min(module, model->GetNrofModuls() - 1)
                                                     : -1;
            // The module index is held within the modules there are: number 5 with two modules
            // gives 1. Without modules it is 0, and a null result leaves the variables alone.
            if (TNetOperation* op = model->GetobjOperationByID(std::max(m, 0), Field->ID())) {
                // Must be compared before the copy below makes both lists equal. The flag is only
                // ever raised: a caller that passes true keeps it.
                if (Modified && !*Modified) *Modified = !op->OpVarList->IsIdentical(&Field->Numbers());
                op->OpVarList->Copy(&Field->Numbers());
            }
        } else if (Field->FieldType() == ft_Condition)
            apply(Drawing().Places);
    }
    FHost.Repaint();
}

// Binds every place of condition Old to the field that the first place with condition New uses.
// That field is looked for first, so an unknown New gives a warning and changes no place.
void TNetModelLink::ChangeAncestor(std::int32_t Old, std::int32_t New) {
    TPlaceList& places = Drawing().Places;
    TInterField* target = nullptr;
    for (int i = 0; i < places.Count() && !target; ++i)
        if (const TInterField* a = places.GetItem(i)->GetAncestor(); a && a->ID() == New)
            target = places.GetItem(i)->GetAncestor();
    if (!target) {
        MessageDlg("The choosen Variable is not bind to a Process Variable!", mtWarning,
                   mbOKOnly());
        return;
    }
    // Comes after the search on purpose of order: equal numbers that no place carries still give
    // the warning.
    if (Old == New) return;
    for (int i = 0; i < places.Count(); ++i) {
        TNetPlace& place = *places.GetItem(i);
        if (place.GetAncestor() && place.GetAncestor()->ID() == Old) place.SetAncestor(target);
    }
}

// Gives the transition and its field the same type without changing a field the drawing does not
// own. The transition's own type is set even when it has no field.
void TNetModelLink::RetypeOperation(TNetTransition& transition, TFieldTypes type) {
    transition.SetFieldType(type);
    TInterField* field = transition.GetAncestor();
    if (!field || field->FieldType() == type) return;
    if (!Drawing().Keeps(field)) {
        // The drawing's own copy answers to nobody: the model's field keeps
        // its type, whatever the model allows.
        auto own = std::make_unique<TInterField>(*field);
        // The copy also took over the handler, which would otherwise be told of the type change
        // below.
        own->OnChange = nullptr;
        field = Drawing().AdoptField(std::move(own));
    }
    // Set before the field is given to the transition, so that both already agree in type when
    // SetAncestor runs.
    field->SetFieldType(type);
    transition.SetAncestor(field);
}

// Makes the given operation the launch operation, or with a null field only removes the present
// one. The old header goes first, then the drawn launch operation is turned back into an ordinary
// one, and then the new one is entered in drawing and model. A model without content raises
// ERangeError before anything is changed.
void TNetModelLink::SetObjectAdjective(TInterField* Field) {
    TNetDataFieldGraph* model = FDocument.Model();
    if (FDocument.NetKind() != knPRAP || !model) return;
    if (model->Count() == 0) throw ERangeError("To Change Initial Operation, please save first!");
    // The field must be an operation the drawing shows, checked before
    // anything changes.
    TTransitionList& transitions = Drawing().Transitions;
    TNetTransition* launch = nullptr;
    if (Field) {
        // Matches the field's ID against the drawn number less the base, not against the ID of the
        // transition's field.
        for (int i = 0; i < transitions.Count() && !launch; ++i)
            if (transitions.GetItem(i)->GetObjNr() - OperationNumberBase == Field->ID())
                launch = transitions.GetItem(i);
        if (!launch) {
            FDocument.DoOnStatusInformation(flError, "[ERROR] Access Violation!");
            return;
        }
    }
    // The editing state always comes back to inactive.
    struct TStateGate {
        TNetDataFieldGraph& Model;
        // Also resets the state when a model call below throws, as the gate exists before the
        // first SetState.
        ~TStateGate() { Model.SetState(piInactive); }
    } gate{*model};
    if (const TInterField* header = model->GeTInterField(0, 0, gntInitialOperation, 0)) {
        // The header is read-only here; the copy can be given module number "0" when it has none.
        TInterField old(*header);
        if (old.GetModulNrStr().empty()) old.SetModulNrStr("0");
        model->SetState(piDelete);
        model->DeleteField(old, gntInitialOperation);
        model->SetState(piInactive);
    }
    if (Field) {
        // Demotes before promoting, so that one launch operation remains. If the chosen one was
        // already the launch operation, it is demoted and promoted again.
        for (int i = 0; i < transitions.Count(); ++i)
            if (transitions.GetItem(i)->GetFieldType() == ft_Initial_Operation)
                RetypeOperation(*transitions.GetItem(i), ft_Operation);
        RetypeOperation(*launch, ft_Initial_Operation);
        model->SetState(piInsert);
        // The field carries the launch type while it is inserted; unless the drawing uses it, it
        // becomes an ordinary operation again below.
        Field->SetFieldType(ft_Initial_Operation);
        model->InsertField(gntInitialOperation, StrToIntDef(Field->GetModulNrStr(), 0), *Field);
        model->SetOperationAdjective(0, 0, gntInitialOperation, *Field);
        // The drawn launch operation's own field keeps its new type: the
        // stored drawing and the check read it.
        if (Field != launch->GetAncestor()) Field->SetFieldType(ft_Operation);
        model->SetState(piInactive);
    }
    FHost.Repaint();
    if (Field) FDocument.DoOnStatusInformation(flHint, "[Hint] Editing: (" + Field->Name() + ")");
}

// Shows the paths from the last chosen transition, one box per path. Only its first following
// object is searched, whereas the conversion passes over operations with several.
void TNetModelLink::GetOperationInfo() {
    constexpr const char* Caption = "Refused";
    if (FDocument.NetKind() != knPRAP) {
        MessageBox("Only for PRAP nets!", Caption, mtWarning, mbOKOnly());
        return;
    }
    TNetTransition* operation = Drawing().Transitions.GetItem(FState.LastTransition);
    if (!operation) {
        MessageBox("Only for Operations!", Caption, mtWarning, mbOKOnly());
        return;
    }
    if (operation->PostObjects.Count() == 0) {
        MessageBox("This Operation has no following Process Variable!", Caption, mtWarning,
                   mbOKOnly());
        return;
    }
    TPathList paths;
    TIntegerList targets;
    bool unclear = false;
    // A connector leads on through its partner, as the conversion does.
    if (!RunPathSearch(*operation->PostObjects.GetItem(0), paths, targets, unclear)) return;
    for (int i = 0; i < paths.Count() && i < targets.Count(); ++i) {
        const std::string target = IntToStr(targets.GetValue(i));
        // Drops the first two digits and shows up to three: 10005 appears as "005". The length
        // test keeps substr from starting beyond the end of a one-digit number.
        MessageBox(paths.GetPath(i)->GetOnlyValuesAsString(),
                   "Way to Target Operation " + (target.size() > 2 ? target.substr(2, 3) : ""),
                   mtInformation, mbOKOnly());
    }
}

// Writes the model as it stands, without converting the drawing first; false without a model.
bool TNetModelLink::StoreInterface() {
    TNetDataFieldGraph* model = FDocument.Model();
    return model && model->WriteInterface(FDocument.NetKind());
}

}  // namespace zelk
