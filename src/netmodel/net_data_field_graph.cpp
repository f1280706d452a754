/*
 * Turns the lines of a net interface script into a model of modules and writes the model back as
 * such lines. Reading fills a module list: each module holds its condition or step fields, one
 * list of operations (PRAP) or transitions (Petri), and its equivalence classes. Listeners of
 * OnBuild are told to clear before the reading and to build after it. The queries then answer from
 * that list, mostly by positions, for operations also by number through an index that is renewed
 * when field keys change. Pointers they return belong to the model and end when it is cleared or
 * read anew.
 */
#include "netmodel/net_data_field_graph.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/interaction/user_interaction.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <unordered_set>

namespace zelk {

namespace {

// A number written behind a section text: the position part when it is a
// whole number of 0 or more, else the fallback.
std::int32_t SectionNumber(const std::string& part, std::int32_t fallback) {
    // For example "12" gives 12, while "-3" or a text that is no number gives the fallback.
    std::int32_t value = 0;
    return TryStrToInt(part, value) && value >= 0 ? value : fallback;
}

void AddLines(TStringList& lines, const std::vector<std::string>& block) {
    for (const auto& line : block) lines.Add(line);
}

std::string KeyLine(const std::string& key, const std::string& value) {
    return Format(KeyValue_Str, key, value);
}

}  // namespace

// ---------------------------------------------------------------- TNetDict

TInterField* TNetDict::find(TFieldTypes fieldType) const {
    // The first field of the type in list order wins; later ones of the same type are not reached
    // this way.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FieldType() == fieldType) return Items(i);
    return nullptr;
}

TInterField* TNetDict::find(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->Name(), name)) return Items(i);
    return nullptr;
}

// Unlike Items, this accepts a bad index and answers null, so callers may pass an index they have
// not checked.
TInterField* TNetDict::GeTInterField(int index) const {
    return index >= 0 && index < Count() ? Items(index) : nullptr;
}

// ---------------------------------------------------------------- entries

TTransition::TTransition(const TInterField& field)
    : TInterField(field),
      PrePlaces(std::make_unique<TNetDict>()),
      PostPlaces(std::make_unique<TNetDict>()) {}

// The number is held twice: the base entry takes it as its operation number, and the entry owns
// its own copy of the field with the ID. Both start equal but are separate values afterwards,
// which GetobjOperationIndx has to reckon with.
TNetOperation::TNetOperation(const TInterField& field)
    : TPrapSrcOpEntry(field.ID()), FField(std::make_unique<TInterField>(field)) {}

// ---------------------------------------------------------------- TCustomObjectList

int TCustomObjectList::Add(std::unique_ptr<TTransition> transition) {
    if (!transition) return -1;
    // An entry holds either a transition or an operation, and the other pointer stays null.
    // Transitions do not enter the index, so unlike operations they may repeat an ID.
    FItems.push_back({std::move(transition), nullptr});
    return Count() - 1;
}

void TCustomObjectList::Clear() {
    FItems.clear();
    // The index goes together with the items, since its positions would point past the end of the
    // emptied list. Recording the current key count marks the empty index as up to date.
    FOpIndex.clear();
    FIndexedAt = TInterField::KeyChanges();
}

// Takes ownership and returns the new position, or -1 for null or for an ID already in the list. A
// refused operation is destroyed with the parameter, so callers must copy what they still need of
// it beforehand.
int TCustomObjectList::Add(std::unique_ptr<TNetOperation> operation) {
    if (!operation) return -1;
    const std::int32_t id = operation->Field().ID();
    // Brings the index up to date, so the new entry keeps it exact.
    if (findIndxByKey(knPRAP, id) >= 0) return -1;
    operation->Field().SetKeyed(true);
    FItems.push_back({nullptr, std::move(operation)});
    // The new entry is the last one, so no other position moves and one insertion is enough; a
    // full rebuild is not needed here.
    FOpIndex.emplace(id, Count() - 1);
    return Count() - 1;
}

// Null has two meanings here: the index is out of range, or the entry at that position is an
// operation. Loops over a list therefore test each result instead of relying on Count().
TTransition* TCustomObjectList::GetTransition(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return FItems[static_cast<size_t>(index)].Transition.get();
}

TNetOperation* TCustomObjectList::GetNetOperation(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return FItems[static_cast<size_t>(index)].Operation.get();
}

// Finds an operation's position by the ID of its field. The index is compared with the global key
// count first and rebuilt if any key changed since, because a field's ID can be altered from
// outside without this list being told. Other net kinds have no index and get -1.
int TCustomObjectList::findIndxByKey(TKindOfNet kind, std::int32_t id) const {
    if (kind != knPRAP) return -1;
    if (FIndexedAt != TInterField::KeyChanges()) Reindex();
    const auto it = FOpIndex.find(id);
    return it == FOpIndex.end() ? -1 : it->second;
}

void TCustomObjectList::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    // Erasing shifts all later entries down by one, so their stored positions are wrong until the
    // rebuild below.
    FItems.erase(FItems.begin() + index);
    Reindex();
}

// Rebuilds the map from field ID to position. It is const because lookups trigger it. If two
// operations have come to share an ID through a later change, emplace keeps the first, so the
// lower position is found.
void TCustomObjectList::Reindex() const {
    FIndexedAt = TInterField::KeyChanges();
    FOpIndex.clear();
    for (int i = 0; i < Count(); ++i)
        if (const TNetOperation* op = GetNetOperation(i)) FOpIndex.emplace(op->Field().ID(), i);
}

// ---------------------------------------------------------------- TModuls, TModulList

TModuls::TModuls(TKindOfNet kind, const TInterField& field)
    : TInterField(field),
      Steps(std::make_unique<TNetDict>()),
      Transitions(std::make_unique<TCustomObjectList>()),
      Equivalences(std::make_unique<TIntListList>()),
      FKindOfNet(kind) {}

// Returns -1 when the operation's ID is already present in this module; ReadPrap uses that to
// report an operation written twice.
int TModuls::AddNetOperation(std::unique_ptr<TNetOperation> operation) {
    return Transitions->Add(std::move(operation));
}

int TModuls::AddNetOperation(std::unique_ptr<TTransition> transition) {
    return Transitions->Add(std::move(transition));
}

TNetOperation* TModuls::GetNetOperation(int index) const {
    return Transitions->GetNetOperation(index);
}

TTransition* TModuls::GetTransition(int index) const { return Transitions->GetTransition(index); }

// Replaces the module's classes as a whole and does not append to them. The copy is complete
// before the old list is released, so a failure while copying leaves the old classes in place.
void TModuls::AddEquivalence(const TIntListList& classes) {
    auto copy = std::make_unique<TIntListList>();
    copy->Copy(&classes);
    Equivalences = std::move(copy);
}

int TModulList::Add(std::unique_ptr<TModuls> modul) {
    if (!modul) return -1;
    FItems.push_back(std::move(modul));
    return Count() - 1;
}

// The modules are held through unique_ptr, so a pointer or reference taken here stays valid while
// further modules are added; both readers rely on that within their loops.
TModuls* TModulList::GetModuls(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return FItems[static_cast<size_t>(index)].get();
}

// ---------------------------------------------------------------- life cycle

TNetDataFieldGraph::TNetDataFieldGraph(TKindOfNet kind)
    : FKindOfNet(kind), FModulList(std::make_unique<TModulList>()) {}

TNetDataFieldGraph::~TNetDataFieldGraph() = default;

void TNetDataFieldGraph::Clear() {
    // The model, its list of module numbers and the cached classes go together with the script
    // lines of the base, so none of them describes a net that is no longer there.
    FModulList->Clear();
    FModulNumbers.clear();
    FClassCache.clear();
    TNetInterfaceList::Clear();
}

void TNetDataFieldGraph::DoBuild(TGraphFlags flag) {
    if (OnBuild) OnBuild(this, flag);
}

// ---------------------------------------------------------------- reading

bool TNetDataFieldGraph::ReadDataFieldGraph(TGraphFlags flag) {
    // Listeners drop what they built from the old model before that model is replaced. After a
    // successful read, a PRAP net has its stored classes compared with the computed ones, and only
    // then does OnBuild get the caller's flag. A failed read, or another net kind, ends with the
    // error message and false.
    DoBuild(flClear);
    DoOnStatusInformation(flHint, "[Hint] Reading Interface and Modelbuilding...");
    bool done = false;
    if (FKindOfNet == knPRAP || FKindOfNet == knPetri) {
        done = ReadInterface(FKindOfNet);
        if (done) {
            if (FKindOfNet == knPRAP) ShowEquivalenceRelations(0);
            DoBuild(flag);
            DoOnStatusInformation(flHint, "[Hint] Modelbuilding ready....");
        }
    }
    if (!done) DoOnStatusInformation(flError, "[ERROR] None Model existing...");
    return done;
}

bool TNetDataFieldGraph::ReadInterface(TKindOfNet kind) {
    switch (kind) {
    case knPRAP: return ReadPrap();
    case knPetri: return ReadPetri();
    // Other net kinds have nothing to read here and count as done.
    default: return true;
    }
}

// Builds the PRAP model from the script: modules, their conditions, operations with paths and
// destinations, then the equivalence classes. Returns false only when the change is refused.
bool TNetDataFieldGraph::ReadPrap() {
    SetState(piInsert);
    // The permission is asked before anything is cleared, so a refusal leaves the module list as
    // it was. The guard below does not exist yet at this point, hence the state is set back by
    // hand.
    if (!AskChange(piInsert, nullptr)) {
        SetState(piInactive);
        return false;
    }
    // The editing state goes back to piInactive however the reading ends.
    struct StateGuard {
        TNetDataFieldGraph& model;
        ~StateGuard() {
            // The destructor may run while another exception is unwinding the stack, and a second
            // one leaving it would end the program; it is therefore swallowed.
            try {
                model.SetState(piInactive);
            } catch (...) {
            }
        }
    } guard{*this};
    TBusyCursor cursor;
    FModulList->Clear();
    FModulNumbers.clear();
    FKindOfNet = knPRAP;
    const int modules = GetNumOfPetriNets();
    // A script without modules or of another kind ends as a successful read with an empty module
    // list.
    if (modules == 0 || GetNetKind() != knPRAP) return true;

    for (int i = 0; i < modules; ++i) {
        const std::int32_t m = ModulAdressNumber(i);
        // One number is added per module added, so entry i here belongs to module i of the list.
        FModulNumbers.push_back(m);
        std::unique_ptr<TInterField> header = ReadInterfaceField(m, 0, gntModul, 0);
        if (!header) header = std::make_unique<TInterField>();
        TModuls& modul = *FModulList->GetModuls(
            FModulList->Add(std::make_unique<TModuls>(knPRAP, *header)));

        const int conditions = GetNumofConditions(m);
        // Sections within a module count from 1, the model's lists from 0: condition k lands at
        // position k - 1. A condition that cannot be read is replaced by an empty field, so the
        // later ones keep their positions.
        for (int k = 1; k <= conditions; ++k) {
            std::unique_ptr<TInterField> field = ReadInterfaceField(m, 0, gntCondition, k);
            if (!field) field = std::make_unique<TInterField>();
            if (field->FieldType() == ft_not_specified) field->SetFieldType(ft_Condition);
            modul.Steps->Add(std::move(field));
        }

        const int operations = GetNumofOperation(m);
        for (int j = 1; j <= operations; ++j) {
            // The address number n, not the running number j, selects all further data of this
            // operation.
            const std::int32_t n = OperationAdressNumber(m, j);
            std::unique_ptr<TInterField> field = ReadInterfaceField(m, n, gntOperation, 1);
            if (!field) field = std::make_unique<TInterField>();
            if (field->FieldType() == ft_not_specified) field->SetFieldType(ft_Operation);
            auto op = std::make_unique<TNetOperation>(*field);

            auto executed = ReadRawData(m, n, 0, gntOccupancy);
            // The executable list is taken only from a single line; with none or several the list
            // stays as it was constructed. The field gets the same numbers, so both views of the
            // operation agree after reading.
            if (executed && executed->Count() == 1) {
                op->OpVarList->ImportList(executed->Strings(0));
                op->Field().Numbers().Copy(op->OpVarList.get());
            }
            // Unreadable paths come back as null from ReadPath and are skipped; the remaining ones
            // close up, so a path's position can be lower than its line's.
            if (auto stability = ReadRawData(m, n, 0, gntStabilityPath))
                for (int s = 0; s < stability->Count(); ++s)
                    if (auto path = ReadPath(stability->Strings(s), m, op->OpNr))
                        op->StabilityPaths->Add(std::move(path));
            const int destinations = GetNumofDestination(m, n);
            for (int k = 1; k <= destinations; ++k) {
                const std::int32_t d = DestinationAdressNumber(m, n, k);
                // The check comes before the paths are read, so a repeated destination adds
                // nothing to the first one, neither merged paths nor a second entry.
                if (op->Destinations->occurs(d)) {
                    DoOnStatusInformation(
                        flError, Format("[ERROR] Destination %d of Operation %d is written twice "
                                        "in Modul %d: the later one is not read",
                                        d, op->OpNr, m));
                    continue;
                }
                auto dest = std::make_unique<TDestOpEntry>(d);
                if (auto paths = ReadRawData(m, n, d, gntTransitionPath))
                    for (int s = 0; s < paths->Count(); ++s)
                        if (auto path = ReadPath(paths->Strings(s), m, op->OpNr))
                            dest->Paths->Add(std::move(path));
                op->Destinations->Add(std::move(dest));
            }
            // Saved for the message below, because op is empty once it has been moved into the
            // module.
            const std::int32_t id = op->OpNr;
            if (modul.AddNetOperation(std::move(op)) < 0)
                DoOnStatusInformation(
                    flError, Format("[ERROR] Operation %d is written twice in Modul %d: the "
                                    "later one is not read",
                                    id, m));
        }

        // Equivalence classes belong to the module, so they are asked for with operation and
        // destination 0. Each line becomes one class, in the order that ShowEquivalenceRelations
        // later compares by position.
        if (auto classes = ReadRawData(m, 0, 0, gntEqual))
            for (int c = 0; c < classes->Count(); ++c) {
                auto cls = std::make_unique<TIntegerList>();
                cls->ImportList(classes->Strings(c));
                modul.Equivalences->Add(std::move(cls));
            }
    }
    return true;
}

// Turns one line into a path, or reports it and returns null. Code further down takes std::abs of
// path entries, which is undefined for the lowest 32-bit value; refusing it here keeps it out of
// the paths that are read. One such entry drops the whole path.
std::unique_ptr<TPath> TNetDataFieldGraph::ReadPath(const std::string& text, int m,
                                                   std::int32_t opNr) {
    auto path = std::make_unique<TPath>();
    path->ImportList(text);
    // A path entry is a signed condition number; the lowest 32-bit value has
    // no positive counterpart, so no condition can stand behind it.
    for (std::int32_t v : path->Values())
        if (v == std::numeric_limits<std::int32_t>::min()) {
            DoOnStatusInformation(flError,
                                  Format("[ERROR] Path entry %d of Operation %d in Modul %d is no "
                                         "condition number: the path is not read",
                                         v, opNr, m));
            return nullptr;
        }
    return path;
}

// Builds the Petri net model from the script: per module the steps, then each transition with its
// pre-places and post-places. Unlike ReadPrap it asks no permission and sets no editing state.
bool TNetDataFieldGraph::ReadPetri() {
    TBusyCursor cursor;
    FModulList->Clear();
    FModulNumbers.clear();
    FKindOfNet = knPetri;
    DoBuild(flClear);
    const int modules = GetNumOfPetriNets();
    for (int i = 0; i < modules; ++i) {
        const std::int32_t m = ModulAdressNumber(i);
        FModulNumbers.push_back(m);
        std::unique_ptr<TInterField> header = ReadInterfaceField(m, 0, gntModul, 0);
        if (!header) header = std::make_unique<TInterField>();
        auto created = std::make_unique<TModuls>(knPetri, *header);
        // Listeners hear of the module before it is in the list and before its steps and
        // transitions are read, so they can rely on the ID text alone.
        if (OnModulNotification) OnModulNotification(flInfo, header->GetIDAsString());
        TModuls& modul = *FModulList->GetModuls(FModulList->Add(std::move(created)));

        const int steps = GetNumofSteps(m);
        // A step that cannot be read is left out, with no empty field in its place, so from there
        // on list positions fall behind the script's numbers.
        for (int k = 1; k <= steps; ++k)
            if (auto field = ReadInterfaceField(m, 0, gntStep, k)) modul.Steps->Add(std::move(field));

        const int transitions = GetNumofTransitions(m);
        for (int j = 1; j <= transitions; ++j) {
            const std::int32_t t = TransitionAdressNumber(m, j);
            std::unique_ptr<TInterField> field = ReadInterfaceField(m, t, gntTransition, 0);
            // A transition that cannot be read still gets an entry with an empty field, and its
            // places are read all the same. Places without a readable field are dropped.
            if (!field) field = std::make_unique<TInterField>();
            auto transition = std::make_unique<TTransition>(*field);
            const int pre = GetNumofPrePlaces(m, t);
            for (int k = 1; k <= pre; ++k)
                if (auto place = ReadInterfaceField(m, t, gntPrePlace, k))
                    transition->PrePlaces->Add(std::move(place));
            const int post = GetNumofPostPlaces(m, t);
            for (int k = 1; k <= post; ++k)
                if (auto place = ReadInterfaceField(m, t, gntPostPlace, k))
                    transition->PostPlaces->Add(std::move(place));
            modul.AddNetOperation(std::move(transition));
        }
    }
    return true;
}

// ---------------------------------------------------------------- writing

bool TNetDataFieldGraph::WriteInterface(TKindOfNet) {
    // The kind written is the one the model has; the argument is not used. Other kinds return
    // before the script is touched.
    if (FKindOfNet != knPRAP && FKindOfNet != knPetri) return false;
    // The script is composed apart and taken over at once, so the lines and
    // their index change once, not per line.
    TStringList lines;
    bool written = true;
    try {
        if (FKindOfNet == knPRAP)
            WritePrap(lines);
        else
            WritePetri(lines);
    } catch (const Exception& e) {
        DoOnStatusInformation(flError, "[ERROR] Writing the net interface failed: " + e.Message());
        written = false;
    }
    // This also runs after a caught failure: the script then holds the lines composed up to it,
    // and the result is false. An exception of another type leaves the function earlier, with the
    // old script still in place.
    ClearInterfaceOnly();
    AddStrings(lines);
    return written;
}

// Composes the PRAP script: three header lines, then one section per module with its field,
// conditions, operations and classes. An opening and its closing section line must carry the same
// number, which is why m and n are computed once.
void TNetDataFieldGraph::WritePrap(TStringList& lines) {
    lines.Add(KeyLine(Version_Str, "1.1.1.0"));
    lines.Add(KeyLine(NetKind_Str, knPRAP_Str));
    lines.Add(KeyLine(StrGraphicNodeType[gntTranslation], TimeStamp()));
    for (int i = 0; i < FModulList->Count(); ++i) {
        TModuls& modul = *FModulList->GetModuls(i);
        const std::int32_t m = SectionNumber(modul.GetModulNrStr(), i);
        // Writing changes the model here. A module with ID -1 is typed as initial operation; any
        // other ID is looked up among the module's operations, and the module takes the name of
        // the one found. If none is found, it keeps its name.
        if (modul.ID() == -1) {
            modul.SetFieldType(ft_Initial_Operation);
        } else {
            const int launch = modul.Transitions->findIndxByKey(knPRAP, modul.ID());
            if (launch >= 0) modul.SetName(modul.GetNetOperation(launch)->Field().Name());
        }
        lines.Add(SectionText(stMODUL, m));
        AddLines(lines, FieldLines(modul, false));

        if (modul.Steps->Count() > 0) {
            lines.Add(SectionText(stCONDITION, m));
            for (int k = 0; k < modul.Steps->Count(); ++k)
                AddLines(lines, FieldLines(*modul.Steps->Items(k), true));
            lines.Add(SectionText(stCONDITION_END, m));
        }

        for (int j = 0; j < modul.Transitions->Count(); ++j) {
            const TNetOperation* op = modul.GetNetOperation(j);
            if (!op) continue;
            // The number kept in the field's position text has priority; the operation number
            // steps in only if that text gives none.
            const std::int32_t n = SectionNumber(op->Field().GetTransitionNrStr(), op->OpNr);
            lines.Add(SectionText(stSOURCE, n));
            AddLines(lines, FieldLines(op->Field(), true));
            lines.Add(KeyLine(StrGraphicNodeType[gntOccupancy], op->OpVarList->GetValuesAsString()));
            for (int s = 0; s < op->StabilityPaths->Count(); ++s)
                lines.Add(KeyLine(StrGraphicNodeType[gntStabilityPath],
                                  op->StabilityPaths->GetPath(s)->GetValuesAsString()));
            for (int k = 0; k < op->Destinations->Count(); ++k) {
                const TDestOpEntry& dest = *op->Destinations->GetDestOpEntry(k);
                // Destinations use their operation number directly, the same value that ReadPrap
                // uses to recognise a repeated destination.
                lines.Add(SectionText(stDESTINATION, dest.OpNr));
                for (int s = 0; s < dest.Paths->Count(); ++s)
                    lines.Add(KeyLine(StrGraphicNodeType[gntTransitionPath],
                                      dest.Paths->GetPath(s)->GetValuesAsString()));
                lines.Add(SectionText(stDESTINATION_END, dest.OpNr));
            }
            lines.Add(SectionText(stSOURCE_END, n));
        }

        // Each module keeps its own classes, read back from its own lines.
        for (int c = 0; c < modul.Equivalences->Count(); ++c)
            lines.Add(KeyLine(StrGraphicNodeType[gntEqual],
                              modul.Equivalences->GetIntegerList(c)->GetValuesAsString()));
        lines.Add(SectionText(stMODUL_END, m));
    }
}

// Composes the Petri net script, per module the steps and then the transitions with their places.
// It writes no header lines, unlike WritePrap.
void TNetDataFieldGraph::WritePetri(TStringList& lines) {
    for (int i = 0; i < FModulList->Count(); ++i) {
        TModuls& modul = *FModulList->GetModuls(i);
        const std::int32_t m = SectionNumber(modul.GetModulNrStr(), i);
        // The module's own field would follow here in the short form, which
        // the cleared script (no NETKIND line) leaves out.
        lines.Add(SectionText(stMODUL, m));
        if (modul.Steps->Count() > 0) {
            lines.Add(SectionText(stSTEP, m));
            for (int k = 0; k < modul.Steps->Count(); ++k)
                AddLines(lines, FieldLines(*modul.Steps->Items(k), true));
            lines.Add(SectionText(stSTEP_END, m));
        }
        for (int j = 0; j < modul.Transitions->Count(); ++j) {
            const TTransition* transition = modul.GetTransition(j);
            if (!transition) continue;
            const std::int32_t t = SectionNumber(transition->GetTransitionNrStr(), transition->ID());
            lines.Add(SectionText(stTRANSITION, t));
            AddLines(lines, FieldLines(*transition, true));
            // Place sections carry the number of the last field written before them.
            std::int32_t last = t;
            auto places = [&](const TNetDict& dict, TStructureType head, TStructureType end) {
                if (dict.Count() == 0) return;
                // Fixed before the loop because last moves on with each place, while both section
                // lines need one number. Example: for transition 3 with pre-places numbered 5 and
                // 7, the pre-place section is written as 3 and the following post-place section as
                // 7. An empty dictionary writes nothing and leaves last alone.
                const std::int32_t number = last;
                lines.Add(SectionText(head, number));
                for (int k = 0; k < dict.Count(); ++k) {
                    AddLines(lines, FieldLines(*dict.Items(k), true));
                    last = SectionNumber(dict.Items(k)->GetTransitionNrStr(), last);
                }
                lines.Add(SectionText(end, number));
            };
            places(*transition->PrePlaces, stPRE_PLACES, stPRE_PLACES_END);
            places(*transition->PostPlaces, stPOST_PLACES, stPOST_PLACES_END);
            // The transition closes with its own number t, whatever the place sections have made
            // of last.
            lines.Add(SectionText(stTRANSITION_END, t));
        }
        lines.Add(SectionText(stMODUL_END, m));
    }
}

// Gives the module itself the ID, name and type of its initial operation. The ID matters most:
// WritePrap uses it to find the operation that supplies the module's name. Anything but a PRAP
// net, gntInitialOperation and an existing module is refused with false and changes nothing.
bool TNetDataFieldGraph::SetOperationAdjective(int m, int, TGraphicNodeType nodeType,
                                               const TInterField& field) {
    TModuls* modul = GetobjModulByIndx(m);
    if (FKindOfNet != knPRAP || nodeType != gntInitialOperation || !modul) return false;
    modul->SetID(field.ID());
    modul->SetName(field.Name());
    modul->SetFieldType(field.FieldType());
    return true;
}

// For another net kind the target is left untouched; for a missing module it ends up empty. The
// cast selects the copy of the base entry, so the graph receives plain entries without the
// interface field of TNetOperation.
void TNetDataFieldGraph::ExportModul2PrapGraph(int m, TPrapSrcOpDict& graph) {
    if (FKindOfNet != knPRAP) return;
    graph.Clear();
    const TModuls* modul = GetobjModulByIndx(m);
    if (!modul) return;
    for (int i = 0; i < modul->Transitions->Count(); ++i)
        if (const TNetOperation* op = modul->GetNetOperation(i))
            graph.Add(std::make_unique<TPrapSrcOpEntry>(static_cast<const TPrapSrcOpEntry&>(*op)));
}

// Compares the computed classes with the stored ones, pair by pair in list order, and reports
// deviations as messages. The result tells whether any classes were computed, not whether they
// match.
bool TNetDataFieldGraph::ShowEquivalenceRelations(int m) {
    const TModuls* modul = GetobjModulByIndx(m);
    if (!modul) return false;
    TIntListList computed;
    GetEquivalencerelations(0, computed);
    const TIntListList& stored = *modul->Equivalences;
    if (computed.Count() != stored.Count())
        DoOnStatusInformation(flError, "[Error] BUILDING EQUIVALENCE RELATIONS");
    // Bounded by both counts, since a differing number of classes is only reported above and the
    // loop still runs.
    for (int i = 0; i < computed.Count() && i < stored.Count(); ++i) {
        auto difference = computed.GetIntegerList(i)->DifferentialPart(stored.GetIntegerList(i));
        if (difference && difference->Count() > 0)
            DoOnStatusInformation(flWarning, "[Warning] Problem in " + IntToStr(i) +
                                                 ". Relation -> Difference: " +
                                                 difference->GetValuesAsString());
    }
    return computed.Count() > 0;
}

// ---------------------------------------------------------------- queries

int TNetDataFieldGraph::GetNrofSteps(int m) const {
    const TModuls* modul = GetobjModulByIndx(m);
    return modul ? modul->Steps->Count() : 0;
}

// Counts the entries of the common list, so for a PRAP net this is the number of operations.
int TNetDataFieldGraph::GetNrofTransition(int m) const {
    const TModuls* modul = GetobjModulByIndx(m);
    return modul ? modul->Transitions->Count() : 0;
}

TTransition* TNetDataFieldGraph::GetobjTransitionByIndx(int m, int i) const {
    const TModuls* modul = GetobjModulByIndx(m);
    return modul ? modul->GetTransition(i) : nullptr;
}

TNetOperation* TNetDataFieldGraph::GetobjOperationByIndx(int m, int i) const {
    const TModuls* modul = GetobjModulByIndx(m);
    return modul ? modul->GetNetOperation(i) : nullptr;
}

// Goes by the ID of the field. An unknown ID gives position -1, which GetNetOperation answers with
// null, so no test is needed in between.
TNetOperation* TNetDataFieldGraph::GetobjOperationByID(int m, std::int32_t id) const {
    const TModuls* modul = GetobjModulByIndx(m);
    return modul ? modul->GetNetOperation(modul->Transitions->findIndxByKey(knPRAP, id)) : nullptr;
}

// Finds the position by operation number, while the index knows field IDs. A hit counts only if
// the entry's OpNr agrees. Example: an entry with OpNr 5 whose field ID has become 9 is not
// accepted for 9, and for 5 the index misses it but the scan below finds it.
int TNetDataFieldGraph::GetobjOperationIndx(int m, std::int32_t number) const {
    const TModuls* modul = GetobjModulByIndx(m);
    if (!modul) return -1;
    const int index = modul->Transitions->findIndxByKey(knPRAP, number);
    if (index >= 0 && modul->GetNetOperation(index)->OpNr == number) return index;
    for (int i = 0; i < modul->Transitions->Count(); ++i) {
        const TNetOperation* op = modul->GetNetOperation(i);
        if (op && op->OpNr == number) return i;
    }
    return -1;
}

// For a PRAP net the destinations of the operation take the part of the pre-places; the index i is
// a position in both cases.
int TNetDataFieldGraph::GetNrofPrePlaces(int m, int i) const {
    if (FKindOfNet == knPRAP) {
        const TNetOperation* op = GetobjOperationByIndx(m, i);
        return op ? op->Destinations->Count() : 0;
    }
    const TTransition* transition = GetobjTransitionByIndx(m, i);
    return transition ? transition->PrePlaces->Count() : 0;
}

// Only a PRAP net reads i as an operation's ID; for other kinds it is a position, as in
// GetNrofPrePlaces.
int TNetDataFieldGraph::GetNrofPrePlacesByID(int m, std::int32_t i) const {
    if (FKindOfNet != knPRAP) return GetNrofPrePlaces(m, i);
    const TNetOperation* op = GetobjOperationByID(m, i);
    return op ? op->Destinations->Count() : 0;
}

int TNetDataFieldGraph::GetNrofPostPlaces(int m, int i) const {
    if (FKindOfNet == knPRAP) return 0;
    const TTransition* transition = GetobjTransitionByIndx(m, i);
    return transition ? transition->PostPlaces->Count() : 0;
}

// What i and k mean depends on the kind: i is the position of the operation or transition, k that
// of a condition, step or place within its list. The returned field is the model's own, so changes
// made through it reach the model.
TInterField* TNetDataFieldGraph::GeTInterField(int m, int i, TGraphicNodeType nodeType, int k) {
    TModuls* modul = GetobjModulByIndx(m);
    if (!modul) return nullptr;
    if (FKindOfNet == knPRAP) {
        switch (nodeType) {
        case gntOperation: {
            TNetOperation* op = modul->GetNetOperation(i);
            return op ? &op->Field() : nullptr;
        }
        case gntCondition: return modul->Steps->GeTInterField(k);
        case gntInitialOperation:
            // Asking for the initial operation is not a plain read: it types the module's own
            // field before handing it out.
            modul->SetFieldType(ft_Initial_Operation);
            return modul;
        default: return nullptr;
        }
    }
    TTransition* transition = modul->GetTransition(i);
    // Outside PRAP nets the transition must exist for every node type, so in a module without
    // transitions even gntModul and gntStep give null.
    if (!transition) return nullptr;
    switch (nodeType) {
    case gntModul: return modul;
    case gntTransition: return transition;
    case gntPrePlace: return transition->PrePlaces->GeTInterField(k);
    case gntPostPlace: return transition->PostPlaces->GeTInterField(k);
    case gntStep: return modul->Steps->GeTInterField(k);
    default: return nullptr;
    }
}

// This const overload serves steps only; any other node type gives null.
TInterField* TNetDataFieldGraph::GeTInterField(int m, TGraphicNodeType nodeType, int k) const {
    const TModuls* modul = GetobjModulByIndx(m);
    if (!modul || nodeType != gntStep) return nullptr;
    return modul->Steps->GeTInterField(k);
}

TInterField* TNetDataFieldGraph::GetStartPlaceID(int m) const {
    const TModuls* modul = GetobjModulByIndx(m);
    return modul ? modul->Steps->find(ft_start) : nullptr;
}

TInterField* TNetDataFieldGraph::GeTInterFieldFromSteps(int m, std::int32_t id) const {
    const TModuls* modul = GetobjModulByIndx(m);
    return modul ? modul->Steps->find(id) : nullptr;
}

// For a PRAP net the number is compared with OpNr through GetobjOperationIndx, not with the
// field's ID. For a Petri net the first transition with the ID is taken by a scan, as transitions
// have no index.
TInterField* TNetDataFieldGraph::GeTInterFieldFromTransition(int m, std::int32_t id) const {
    const TModuls* modul = GetobjModulByIndx(m);
    if (!modul) return nullptr;
    if (FKindOfNet == knPRAP) {
        TNetOperation* op = modul->GetNetOperation(GetobjOperationIndx(m, id));
        return op ? &op->Field() : nullptr;
    }
    for (int i = 0; i < modul->Transitions->Count(); ++i) {
        TTransition* transition = modul->GetTransition(i);
        if (transition && transition->ID() == id) return transition;
    }
    return nullptr;
}

// Returns the highest ID among the operations or conditions of a PRAP module, or -1 if there are
// none.
std::int32_t TNetDataFieldGraph::GetMaxAncestorID(int m, TGraphicNodeType nodeType) const {
    const TModuls* modul = GetobjModulByIndx(m);
    if (FKindOfNet != knPRAP || !modul) return -1;
    std::int32_t highest = -1;
    bool any = false;
    auto take = [&](std::int32_t id) {
        // The first ID is taken as it is, so lower values than the starting -1 are not lost: IDs
        // -5 and -3 give -3, where a plain maximum from -1 would give -1.
        highest = any ? std::max(highest, id) : id;
        any = true;
    };
    if (nodeType == gntOperation) {
        for (int i = 0; i < modul->Transitions->Count(); ++i)
            if (const TNetOperation* op = modul->GetNetOperation(i)) take(op->Field().ID());
    } else if (nodeType == gntCondition) {
        for (int i = 0; i < modul->Steps->Count(); ++i) take(modul->Steps->Items(i)->ID());
    }
    return any ? highest : -1;
}

TPathList* TNetDataFieldGraph::GetobjStability(int m, int i) const {
    const TNetOperation* op = GetobjOperationByIndx(m, i);
    return op ? op->StabilityPaths.get() : nullptr;
}

// The sign of a path entry is dropped: a first path of -12, 7 gives 12. The 0 stands for a missing
// operation, no path or an empty first path.
std::int32_t TNetDataFieldGraph::FirstOpInFirstStabiltyPath(int m, int i) const {
    const TPathList* paths = GetobjStability(m, i);
    if (!paths || paths->Count() == 0 || paths->GetPath(0)->Count() == 0) return 0;
    return std::abs(paths->GetPath(0)->GetValue(0));
}

TOpVarList* TNetDataFieldGraph::GetExecutablesByOpID(int m, std::int32_t id) const {
    const TNetOperation* op = GetobjOperationByID(m, id);
    return op ? op->OpVarList.get() : nullptr;
}

// Hands out one kind of an operation's data. Stored lists are lent and stay the model's; lists
// composed here are held by Owned, so List is valid only as long as the result lives. A result
// without list or paths means there is nothing of that kind.
TNetDataFieldGraph::TRawData TNetDataFieldGraph::GetRawDataList(int m, std::int32_t id,
                                                                TGraphicNodeType kind,
                                                                std::int32_t& d) const {
    TRawData result;
    const TModuls* modul = GetobjModulByIndx(m);
    const TNetOperation* op = GetobjOperationByID(m, id);
    if (FKindOfNet != knPRAP || !op) return result;
    switch (kind) {
    case gntOccupancy: result.List = op->OpVarList.get(); break;
    case gntStabilityPath: result.Paths = op->StabilityPaths.get(); break;
    case gntTransitionPath:
        // Here d is both input and output: it comes in as a position and leaves as the operation
        // number. With a first destination of number 14, d = 0 becomes 14, so a loop must not
        // reuse it as its counter. Out of range, d stays unchanged and no paths are returned.
        if (d >= 0 && d < op->Destinations->Count()) {
            const TDestOpEntry* dest = op->Destinations->GetDestOpEntry(d);
            d = dest->OpNr;
            result.Paths = dest->Paths.get();
        }
        break;
    case gntEqual:
        if (modul->Equivalences->Count() > 0) result.List = modul->Equivalences->GetIntegerList(0);
        break;
    case gntAllConditions: {
        auto all = std::make_unique<TIntegerList>();
        std::unordered_set<std::int32_t> seen;
        auto take = [&](const TPathList& paths) {
            for (int p = 0; p < paths.Count(); ++p)
                for (std::int32_t v : paths.GetPath(p)->Values())
                    if (seen.insert(std::abs(v)).second) all->Add(std::abs(v));
        };
        take(*op->StabilityPaths);
        for (int k = 0; k < op->Destinations->Count(); ++k)
            take(*op->Destinations->GetDestOpEntry(k)->Paths);
        if (all->Count() > 0) {
            // The pointer is taken before the move; moving the unique_ptr passes on ownership but
            // leaves the list where it is.
            result.List = all.get();
            result.Owned = std::move(all);
        }
        break;
    }
    case gntFirstCondition: {
        const std::int32_t first = FirstOpInFirstStabiltyPath(m, GetobjOperationIndx(m, op->OpNr));
        // The 0 returned for a missing path cannot be told from a value, so the path is tested
        // again and no list is made without a first entry.
        if (op->StabilityPaths->Count() > 0 && op->StabilityPaths->GetPath(0)->Count() > 0) {
            result.Owned = std::make_unique<TIntegerList>();
            result.Owned->Add(first);
            result.List = result.Owned.get();
        }
        break;
    }
    default: break;
    }
    return result;
}

// Collects the field IDs, not the operation numbers. The caller owns the list; null means no such
// module, an empty list a module without operations.
std::unique_ptr<TIntegerList> TNetDataFieldGraph::GetAllOperationAsList(int m) const {
    const TModuls* modul = GetobjModulByIndx(m);
    if (!modul) return nullptr;
    auto list = std::make_unique<TIntegerList>();
    for (int i = 0; i < modul->Transitions->Count(); ++i)
        if (const TNetOperation* op = modul->GetNetOperation(i)) list->Add(op->Field().ID());
    return list;
}

// One list per operation in module order, so list i belongs to operation i as long as the module
// holds operations alone.
std::unique_ptr<TIntListList> TNetDataFieldGraph::GetALLExecutablesAsList(int m) const {
    const TModuls* modul = GetobjModulByIndx(m);
    if (!modul) return nullptr;
    auto lists = std::make_unique<TIntListList>();
    for (int i = 0; i < modul->Transitions->Count(); ++i)
        if (const TNetOperation* op = modul->GetNetOperation(i))
            lists->CopyIntList(op->OpVarList.get());
    return lists;
}

// Takes the variable out of the executable list of each operation in the module, one occurrence
// per list at most. The numbers copied into the operation's field while reading are not changed
// here.
void TNetDataFieldGraph::ResetExecutableInOperations(int m, std::int32_t varID) {
    const TModuls* modul = GetobjModulByIndx(m);
    if (!modul) return;
    for (int i = 0; i < modul->Transitions->Count(); ++i)
        if (TNetOperation* op = modul->GetNetOperation(i)) {
            const int at = op->OpVarList->where(varID);
            if (at >= 0) op->OpVarList->Delete(at);
        }
}

}  // namespace zelk
