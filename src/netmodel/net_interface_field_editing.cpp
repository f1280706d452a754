// Editing single interface fields of the net interface script in place:
// building, inserting, updating and deleting fields under the editing state,
// each change first offered to the change handler.

#include "netmodel/net_interface_list.h"

#include "shared/format.h"

#include <algorithm>

namespace zelk {

namespace {

// Position part as a number; -1 when it is empty or no integer.
std::int32_t PartNumber(const std::string& text) {
    // A parsed negative number also gives -1, so callers need no test but "< 0" for a missing or
    // unusable part: "7" gives 7, while "", "x" and "-3" all give -1.
    std::int32_t value = -1;
    return !text.empty() && TryStrToInt(text, value) && value >= 0 ? value : -1;
}

// The two states in which an existing block may be rewritten; this code treats them alike.
bool IsUpdateState(TNetInterfaceState state) { return state == piChange || state == piUpDate; }

// Formats the ID line exactly as FieldLines writes it, so that a search for the text finds the
// field's block.
std::string IdLine(const TInterField& field) {
    return Format(KeyValue_Str, ID_Str, field.GetIDAsString());
}

}  // namespace

// Builds a field that stands apart from the script: no line is written here. The change handler is
// asked with a null field because none exists yet, and its refusal gives a null result.
std::unique_ptr<TInterField> TNetInterfaceList::BuildField(std::int32_t id,
                                                           const std::string& name,
                                                           TFieldTypes fieldType,
                                                           std::int32_t condID, bool condState,
                                                           TNodeSource source) {
    SetState(piInsert);
    std::unique_ptr<TInterField> field;
    if (AskChange(piInsert, nullptr)) {
        field = std::make_unique<TInterField>();
        // The handlers are attached before the values are set, so whatever the setters raise
        // already reaches the list's own handlers.
        field->OnChange = OnDataChange;
        field->OnStatusInformation = OnStatusInformation;
        try {
            field->SetName(name);
            field->SetID(id);
            field->SetSOURCE(source);
            field->SetFieldType(fieldType);
            field->SetCondID(condID);
            field->SetCondState(condState);
        } catch (const std::exception&) {
            // A handler that fails leaves the values set so far.
        }
    }
    // Reached after a refusal and after a swallowed exception alike, so the state does not stay at
    // piInsert on either path.
    SetState(piInactive);
    return field;
}

// The handler is asked first, with whatever state is current; its refusal ends the call without a
// message here. An accepted change in a state other than piChange or piUpDate is reported as an
// error. The caller must therefore have set the state beforehand.
bool TNetInterfaceList::Edit(TInterField& field) {
    if (!AskChange(FState, &field)) return false;
    if (IsUpdateState(FState)) return SetValue(field);
    DoOnStatusInformation(flError, "Changing: " + field.Name() + " not allowed!");
    return false;
}

bool TNetInterfaceList::Edit(TInterField& field, bool autoEdit) {
    if (!autoEdit) {
        Edit(field);
        return false;
    }
    // On this path the method does not call AskChange: the state alone decides whether the field
    // is written.
    if (IsUpdateState(FState)) return SetValue(field);
    DoOnStatusInformation(flInfo, "Update: " + field.Name() + " not allowed!");
    return false;
}

// Common frame of both InsertField overloads. It moves to piInsert, asks the handler, lets compose
// give the field its node type and position, writes it through SetValue and goes back to
// piInactive. SetValue reads node type and position from the field, so compose has to run first.
bool TNetInterfaceList::InsertComposed(TInterField& field, const std::function<bool()>& compose) {
    SetState(piInsert);
    bool result = false;
    if (AskChange(FState, &field)) {
        // The state is looked at again because the change handler has run since it was set; if the
        // handler moved it, nothing is inserted.
        if (FState == piInsert) {
            // A failed compose has already reported its reason, so nothing more is said here and
            // the script stays untouched.
            if (compose()) result = SetValue(field);
        } else {
            DoOnStatusInformation(flError, "Insert: " + field.Name() + " not allowed!");
        }
    }
    SetState(piInactive);
    return result;
}

bool TNetInterfaceList::InsertField(TGraphicNodeType nodeType, std::int32_t m,
                                    TInterField& field) {
    // Composing is passed as a lambda so that it runs after the handler has accepted; a refused
    // field keeps its node type and position.
    return InsertComposed(field, [&] { return ComposeField(field, m, nodeType); });
}

bool TNetInterfaceList::InsertField(const std::string& sectionText, std::int32_t m,
                                    TInterField& field) {
    return InsertComposed(field, [&] { return ComposeField(field, m, sectionText); });
}

// Sets the node type and the module part of the position from the arguments. For transitions,
// places and operations the transition part is not written here but merely tested, so the caller
// must have put it into the field before.
bool TNetInterfaceList::ComposeField(TInterField& field, std::int32_t m,
                                     TGraphicNodeType nodeType) {
    if (nodeType == gntNotSpecified) {
        DoOnStatusInformation(flError, "Error! Wrong Net Structure!");
        return false;
    }
    // The node type is stored before the position is tested, so the field keeps it even when a
    // test below fails.
    field.SetNodeType(nodeType);
    switch (nodeType) {
    case gntModul:
    case gntStep:
    case gntCondition:
        field.SetModulNrStr(IntToStr(m));
        if (!field.GetModulNrStr().empty()) return true;
        DoOnStatusInformation(flError, "Error while inserting Module!");
        return false;
    case gntTransition:
    case gntPrePlace:
    case gntPostPlace:
    case gntOperation:
    case gntInitialOperation:
    case gntSource:
        field.SetModulNrStr(IntToStr(m));
        if (!field.GetTransitionNrStr().empty()) return true;
        DoOnStatusInformation(flError, "Error!");
        return false;
    // Kinds that have no position of their own end here, for example gntTranslation.
    default:
        DoOnStatusInformation(flError, "Wrong Field-Nbr.!");
        return false;
    }
}

bool TNetInterfaceList::ComposeField(TInterField& field, std::int32_t m,
                                     const std::string& sectionText) {
    TGraphicNodeType nodeType = gntNotSpecified;
    // Empty table texts are passed over, so an empty sectionText matches nothing and is refused
    // below as gntNotSpecified.
    for (std::size_t i = 0; i < StrGraphicNodeType.size(); ++i)
        if (*StrGraphicNodeType[i] && sectionText == StrGraphicNodeType[i]) {
            nodeType = static_cast<TGraphicNodeType>(i);
            break;
        }
    if (nodeType == gntNotSpecified) {
        DoOnStatusInformation(flError, "Error! Wrong Net Structure!");
        return false;
    }
    const auto close = sectionText.find(']');
    if (close == std::string::npos) {
        DoOnStatusInformation(flError, "Error! Wrong Entry Point!");
        return false;
    }
    const std::string number = Trim(sectionText.substr(close + 1));
    field.SetNodeType(nodeType);
    switch (nodeType) {
    case gntModul:
    case gntStep:
    case gntCondition:
        field.SetModulNrStr(number);
        if (!field.GetModulNrStr().empty()) return true;
        DoOnStatusInformation(flError, "Error while inserting Module!");
        return false;
    case gntTransition:
    case gntPrePlace:
    case gntPostPlace:
    case gntSource:
        field.SetModulNrStr(IntToStr(m));
        field.SetTransitionNrStr(number);
        if (!field.GetTransitionNrStr().empty()) return true;
        DoOnStatusInformation(flError, "Error Inserting: " + sectionText + "!");
        return false;
    default:
        DoOnStatusInformation(flError, "Field-Nbr. is wrong!");
        return false;
    }
}

// Unlike the insertion, this does not move the state itself: the caller has to set piDelete before
// the call and end it afterwards. The handler is asked with the current state, and the state is
// tested after its answer.
bool TNetInterfaceList::DeleteField(TInterField& field, TGraphicNodeType nodeType) {
    if (!AskChange(FState, &field)) return false;
    if (FState == piDelete) return DeleteValue(field, nodeType);
    DoOnStatusInformation(flError, "Delete: " + field.Name() + " not allowed!");
    return false;
}

// --- Section positions -----------------------------------------------------

bool TNetInterfaceList::EvaluatePositions(TInterField& field) {
    // The reporting form names the missing sections in messages and takes the node type from the
    // field; SetValue uses it to learn whether the script is complete.
    return EvaluatePositionsImpl(field, field.NodeType(), true);
}

bool TNetInterfaceList::EvaluatePositions(TInterField& field, TGraphicNodeType nodeType) {
    // The silent form judges just the sections that nodeType needs, so a gap elsewhere in the
    // module does not count against the field.
    return EvaluatePositionsImpl(field, nodeType, false);
}

// Refills FPositions with the line numbers of the sections around the field's position, -1
// standing for a section that was looked for and not found. The search narrows from the module to
// the transition to its place lists, so a section of the same number in another module is not
// taken. The numbers hold until lines are next inserted or deleted.
bool TNetInterfaceList::EvaluatePositionsImpl(TInterField& field, TGraphicNodeType nodeType,
                                              bool report) {
    // Cleared first, so that an early return leaves no positions of a previously evaluated field
    // behind.
    FPositions = TSectionPositions();
    auto& p = FPositions;
    const std::string mText = field.GetModulNrStr();
    const std::string tText = field.GetTransitionNrStr();
    const std::int32_t m = PartNumber(mText);
    const std::int32_t t = PartNumber(tText);
    bool ok = true;
    // Notes a missing line in ok and reports it in the reporting form. The returned value lets a
    // caller skip checks that make no sense without that line, which keeps one gap from causing a
    // row of messages.
    auto need = [&](int line, const char* label, const std::string& number) {
        if (line >= 0) return true;
        if (report) DoOnStatusInformation(flError, std::string(label) + ": " + number + " not in List!");
        ok = false;
        return false;
    };

    p.ModulLine = LineOfSection(SectionText(stMODUL, m));
    // Without the module header there is no range to search in, so this is the one gap that ends
    // the evaluation at once.
    if (!need(p.ModulLine, "Modul", mText)) return false;
    p.ModulEndLine = LineOfSection(SectionText(stMODUL_END, m), p.ModulLine);
    need(p.ModulEndLine, "Modul End", mText);
    // With the module's end line missing, the search runs to the last line of the script, for
    // example 39 of 40 lines; ok is already false by then.
    const int last = p.ModulEndLine >= 0 ? p.ModulEndLine : Count() - 1;
    // A negative start means that the header was not found, so its end line is not looked for
    // either; otherwise an end line belonging to another section could be taken.
    auto inModul = [&](TStructureType kind, std::int32_t number, int from) {
        return from < 0 ? -1 : LineOfSection(SectionText(kind, number), from, last);
    };

    const TKindOfNet kind = GetNetKind();
    if (kind == knPetri) {
        p.StepLine = inModul(stSTEP, m, p.ModulLine);
        p.StepEndLine = inModul(stSTEP_END, m, p.StepLine);
        p.TransitionLine = inModul(stTRANSITION, t, p.ModulLine);
        p.TransitionEndLine = inModul(stTRANSITION_END, t, p.TransitionLine);
        // A transition without its end line is searched up to the module's end instead.
        const int tlast = p.TransitionEndLine >= 0 ? p.TransitionEndLine : last;
        auto inTransition = [&](TStructureType k, int from) {
            return from < 0 ? -1 : LineOfSection(SectionText(k, t), from, tlast);
        };
        p.PrePlacesLine = inTransition(stPRE_PLACES, p.TransitionLine);
        p.PrePlacesEndLine = inTransition(stPRE_PLACES_END, p.TransitionLine);
        p.PostPlacesLine = inTransition(stPOST_PLACES, p.TransitionLine);
        p.PostPlacesEndLine = inTransition(stPOST_PLACES_END, p.TransitionLine);
        // The reporting form ignores nodeType here and asks for step, transition and both place
        // lists. A step in a module that has no transition yet is therefore reported as
        // incomplete, and SetValue goes on to SetValueMissingSection.
        if (report) {
            if (need(p.StepLine, "STEP", mText)) {
                need(p.StepEndLine, "Step End", mText);
                if (need(p.TransitionLine, "Transition", tText)) {
                    need(p.TransitionEndLine, "Transition End", tText);
                    need(p.PrePlacesLine, "Pre-Place", tText);
                    need(p.PrePlacesEndLine, "Pre-Place End", tText);
                    need(p.PostPlacesLine, "Post-Place", tText);
                    need(p.PostPlacesEndLine, "Post-Place End", tText);
                }
            }
            return ok;
        }
        // In the silent form ok stands just for the module's end line, since need was called for
        // nothing else after the header; each case adds the sections its kind depends on.
        switch (nodeType) {
        case gntStep: return ok && p.StepLine >= 0 && p.StepEndLine >= 0;
        case gntTransition: return ok && p.TransitionLine >= 0 && p.TransitionEndLine >= 0;
        case gntPrePlace:
            return ok && p.TransitionEndLine >= 0 && p.PrePlacesLine >= 0 && p.PrePlacesEndLine >= 0;
        case gntPostPlace:
            return ok && p.TransitionEndLine >= 0 && p.PostPlacesLine >= 0 &&
                   p.PostPlacesEndLine >= 0;
        default: return ok;
        }
    }
    if (kind == knPRAP) {
        // An operation is deleted by its ID when its position names no source.
        const std::int32_t n = !report && t < 0 && nodeType == gntOperation ? field.ID() : t;
        // For example, when an operation with ID 7 and no usable transition part is to be deleted,
        // the source section of number 7 is looked up, the same one DeleteValue removes.
        p.SourceLine = inModul(stSOURCE, n, p.ModulLine);
        p.SourceEndLine = inModul(stSOURCE_END, n, p.SourceLine);
        p.ConditionsLine = inModul(stCONDITION, m, p.ModulLine);
        p.ConditionsEndLine = inModul(stCONDITION_END, m, p.ConditionsLine);
        const std::string id = IdLine(field);
        // The end line was searched from the header, so a found end line implies a found header
        // and the range is valid.
        const bool conditionFound =
            p.ConditionsEndLine >= 0 && LineOfSection(id, p.ConditionsLine, p.ConditionsEndLine) >= 0;
        if (report) {
            if (need(p.SourceLine, "Operation", tText)) {
                need(p.SourceEndLine, "Operation End", tText);
                if (need(p.ConditionsLine, "CONDITION", mText))
                    need(p.ConditionsEndLine, "Condition End", mText);
            }
            // A condition whose ID line is already in the section counts as found even if the
            // checks above reported a gap, for instance a missing operation; the update then needs
            // nothing but the conditions section.
            if (field.FieldType() == ft_Condition && conditionFound) return true;
            if (field.FieldType() == ft_Initial_Operation) {
                const int head = std::min(p.ModulLine + 3, Count() - 1);
                return LineOfSection("TYPE = INITIAL_OPERATION", p.ModulLine, head) >= 0 &&
                       LineOfSection(id, p.ModulLine, head) >= 0;
            }
            return ok;
        }
        if (!ok) return false;
        switch (nodeType) {
        case gntOperation: return p.SourceLine >= 0 && p.SourceEndLine >= 0;
        case gntCondition:
            return (p.ConditionsLine >= 0 && p.ConditionsEndLine >= 0) ||
                   (field.FieldType() == ft_Condition && conditionFound);
        // Here the ID line may stand anywhere in the module, whereas the reporting form accepts it
        // just below the header.
        case gntInitialOperation: return LineOfSection(id, p.ModulLine, last) >= 0;
        default: return true;
        }
    }
    // Reached when the net kind is neither knPetri nor knPRAP. The error is raised in the silent
    // form too, and the result then rests on the module's lines alone.
    DoOnStatusInformation(flError, report ? "[ERROR] No Net Kind Choosen!"
                                          : "[ERROR] No Net Kind choosen!");
    return ok;
}

// --- Writing ---------------------------------------------------------------

bool TNetInterfaceList::UpdateFields(int& pos, const TInterField& field) {
    // The short form gives exactly ID, NAME and TYPE, which is what the three indexes below rely
    // on. The condition lines are formatted separately because the full form omits them for a
    // negative CondID.
    const auto lines = FieldLines(field, false);
    const std::pair<const char*, std::string> expected[] = {
        {ID_Str, lines[0]},
        {Name_Str, lines[1]},
        {TYPE_Str, lines[2]},
        {CONDID_Str, Format(KeyValue_Str, CONDID_Str, field.GetCondIdAsString())},
        {CONDSTATE_Str, Format(KeyValue_Str, CONDSTATE_Str, field.GetCondStateAsString())}};
    // Each line is overwritten in place after its key has been checked, so the block must hold
    // these five keys in this order without gaps. The first line with another key ends the update
    // with false; the lines before it have been rewritten by then.
    for (const auto& [key, line] : expected) {
        if (!IsKeyLineAt(pos, key)) return false;
        SetStrings(pos++, line);
    }
    // The source line is optional: it is rewritten where it exists and not added where it does
    // not. The number of lines thus stays the same and positions found earlier remain valid.
    if (IsKeyLineAt(pos, StrGraphicNodeType[gntSource]))
        SetStrings(pos++, Format(KeyValue_Str, StrGraphicNodeType[gntSource], field.GetSOURCEAsStr()));
    return true;
}

// Expects the position of the ID line. Searches hand over -1 for "not found", so the range check
// turns a failed search into one error message and callers need not test for it. An empty message
// makes a successful update silent.
bool TNetInterfaceList::UpdateAt(int pos, TInterField& field, const std::string& message) {
    if (pos < 0 || pos >= Count()) {
        DoOnStatusInformation(flError, "Error while updating: " + field.Name());
        return false;
    }
    const bool result = UpdateFields(pos, field);
    if (result && !message.empty()) DoOnStatusInformation(flInfo, message);
    return result;
}

// Writes the field according to the state. If the script lacks a section, the work goes to
// SetValueMissingSection; otherwise piInsert adds a block to an existing place list, and piChange
// or piUpDate rewrites the block where it stands. The state is not changed here.
bool TNetInterfaceList::SetValue(TInterField& field) {
    const std::string name = field.Name();
    if (FState != piChange && FState != piUpDate && FState != piDelete && FState != piInsert) {
        DoOnStatusInformation(flError, "Insert/ Update/ Delete: " + name + " not allowed!");
        DoOnStatusInformation(flInfo, name + " im Status: " + StateAsString(FState));
        return false;
    }
    const TGraphicNodeType nodeType = field.NodeType();
    // False can also mean that a section the field does not need is missing.
    // SetValueMissingSection therefore looks its sections up again and handles existing ones as
    // well.
    if (!EvaluatePositions(field)) {
        const bool result = SetValueMissingSection(field, nodeType);
        // Evaluated again because lines may have been added. This silent form asks about the
        // field's own kind, so the message can appear although other sections are still missing.
        if (EvaluatePositions(field, nodeType))
            DoOnStatusInformation(flInfo, "Net-Interface-Script completed!");
        return result;
    }
    // A copy, because the next evaluation overwrites FPositions.
    const TSectionPositions p = FPositions;
    const std::string id = IdLine(field);
    if (FState == piInsert) {
        int pos = -1;
        switch (nodeType) {
        case gntPrePlace: pos = p.PrePlacesEndLine; break;
        case gntPostPlace: pos = p.PostPlacesEndLine; break;
        case gntStep: return false;
        case gntCondition:
        case gntInitialOperation:
        case gntSource:
            DoOnStatusInformation(flError, "Error during Inserting " + name);
            return false;
        default:
            // A module or transition whose section exists already would be a
            // second section of the same number.
            DoOnStatusInformation(flError, "Error during Inserting: " + name);
            return false;
        }
        InsertFieldAtPos(pos, field);
        DoOnStatusInformation(flInfo, "Insert: " + name);
        return true;
    }
    // piDelete passes the state check above but writes nothing here; blocks are removed by
    // DeleteValue.
    if (FState == piDelete) return false;
    // A module or transition has one block of its own, starting right below the header, and is
    // found by that place. Places and conditions share a section with others and are found by
    // their ID line, so the field must still carry the ID that stands in the script.
    switch (nodeType) {
    case gntModul: return UpdateAt(p.ModulLine + 1, field, "");
    case gntTransition: return UpdateAt(p.TransitionLine + 1, field, "");
    case gntPrePlace: return UpdateAt(LineOfSection(id, p.PrePlacesLine, p.PrePlacesEndLine), field, "");
    case gntPostPlace:
        return UpdateAt(LineOfSection(id, p.PostPlacesLine, p.PostPlacesEndLine), field, "");
    case gntCondition:
        return UpdateAt(p.ConditionsEndLine < 0 ? -1
                                                : LineOfSection(id, p.ConditionsLine, p.ConditionsEndLine),
                        field, "UpDate: " + name);
    case gntInitialOperation: {
        // The block whose TYPE is INITIAL_OPERATION, rewritten from its ID line.
        const int type = LineOfSection("TYPE = INITIAL_OPERATION", p.ModulLine, p.ModulEndLine);
        return UpdateAt(type < 0 ? -1 : BlockStart(type), field, "UpDate: " + name);
    }
    case gntSource:
        return UpdateAt(p.SourceLine < 0 ? -1 : p.SourceLine + 1, field, "UpDate: " + name);
    default:
        DoOnStatusInformation(flError, "Error while updating: " + name);
        return false;
    }
}

// Continues SetValue when the reporting evaluation failed. In piInsert it creates what the field
// needs: the module, then the section or place list, then the block. In an update state it creates
// no section and can rewrite just what it finds. The searches here start from ModulRange and not
// from FPositions, since lines are inserted on the way.
bool TNetInterfaceList::SetValueMissingSection(TInterField& field, TGraphicNodeType nodeType) {
    const std::string name = field.Name();
    const bool insert = FState == piInsert;
    const bool update = IsUpdateState(FState);
    const std::string mText = field.GetModulNrStr();
    const std::int32_t m = PartNumber(mText);
    const std::int32_t t = PartNumber(field.GetTransitionNrStr());
    auto fail = [&] {
        DoOnStatusInformation(flError, "Error while updating: " + name);
        return false;
    };

    bool created = false;
    if (LineOfSection(SectionText(stMODUL, m)) < 0) {
        // An update never creates a module, and neither does an insertion without a usable module
        // number.
        if (!insert || m < 0) return fail();
        // A module created here gets its own version, net kind and time stamp lines directly
        // before its header, all appended at the end of the script.
        Add(Format(KeyValue_Str, Version_Str, "1.1.1.0"));
        Add(Format(KeyValue_Str, NetKind_Str, OnGetKindOfNet ? OnGetKindOfNet() : std::string()));
        Add(Format(KeyValue_Str, StrGraphicNodeType[gntTranslation], TimeStamp()));
        Add(SectionText(stMODUL, m));
        Add(SectionText(stMODUL_END, m));
        // Brings FPositions up to the added lines. The result is not needed, as ModulRange below
        // decides whether the module can be used.
        EvaluatePositions(field, nodeType);
        DoOnStatusInformation(flInfo, "Insert: Modul" + mText);
        // Read by the gntModul case, which has to tell a module that has just been made and is
        // still empty from one that was there before.
        created = true;
    }
    // Looked up after a possible creation. From here on, inserting at last puts lines inside the
    // module, just before its end line.
    int first, last;
    if (!ModulRange(m, first, last)) return fail();

    // Lines of a new section: header, the field's full block, end line.
    auto section = [&](TStructureType head, TStructureType end, std::int32_t number) {
        std::vector<std::string> lines = {SectionText(head, number)};
        // The full form leaves out absent condition and source lines. A field with neither gives a
        // section of five lines: header, ID, NAME, TYPE and end.
        for (auto& line : FieldLines(field, true)) lines.push_back(line);
        lines.push_back(SectionText(end, number));
        return lines;
    };
    switch (nodeType) {
    case gntModul: {
        if (update) return UpdateAt(first + 1, field, "");
        // A module that already existed takes no second block of its own, so insertion is limited
        // to one created in this call.
        if (!insert || !created) return fail();
        int pos = first + 1;
        return InsertFieldAtPos(pos, field);
    }
    case gntTransition: {
        const int head = t < 0 ? -1 : LineOfSection(SectionText(stTRANSITION, t), first, last);
        // An existing transition can be updated but not inserted again, which keeps its number
        // unique within the module.
        if (head >= 0)
            return update ? UpdateAt(head + 1, field, "UpDate: Transition " + name) : fail();
        if (!insert || t < 0) return fail();
        InsertLines(last, section(stTRANSITION, stTRANSITION_END, t));
        DoOnStatusInformation(flInfo, "Insert: Transition " + name);
        return true;
    }
    case gntPrePlace:
    case gntPostPlace: {
        const bool pre = nodeType == gntPrePlace;
        const int tHead = t < 0 ? -1 : LineOfSection(SectionText(stTRANSITION, t), first, last);
        int tEnd = tHead < 0 ? -1 : LineOfSection(SectionText(stTRANSITION_END, t), tHead, last);
        // Place lists are created just inside a complete transition; without its end line there
        // would be no place to put them.
        if (!insert || tEnd < 0) return fail();
        const std::string headText = SectionText(pre ? stPRE_PLACES : stPOST_PLACES, t);
        const std::string endText = SectionText(pre ? stPRE_PLACES_END : stPOST_PLACES_END, t);
        if (LineOfSection(headText, tHead, tEnd) < 0) {
            InsertLines(tEnd, {headText, endText});
            // The transition's end line has moved down by the two inserted lines, for example from
            // 30 to 32. Without the correction the searches below would stop short of the new
            // list.
            tEnd += 2;
            EvaluatePositions(field, nodeType);
        }
        const int head = LineOfSection(headText, tHead, tEnd);
        int end = LineOfSection(endText, head, tEnd);
        // A list whose header exists but whose end line is missing is refused rather than
        // repaired.
        if (end < 0) return fail();
        return InsertFieldAtPos(end, field);
    }
    // A module has one step section, numbered by the module and not by the transition part. The
    // first step creates it together with its block; further ones are put in front of its end
    // line.
    case gntStep: {
        if (!insert) return fail();
        const int head = LineOfSection(SectionText(stSTEP, m), first, last);
        if (head < 0) {
            InsertLines(last, section(stSTEP, stSTEP_END, m));
            return true;
        }
        int end = LineOfSection(SectionText(stSTEP_END, m), head, last);
        return end < 0 ? fail() : InsertFieldAtPos(end, field);
    }
    // Both kinds are stored in a source section numbered by the transition part of the position,
    // so they share this branch.
    case gntOperation:
    case gntSource: {
        const int head = t < 0 ? -1 : LineOfSection(SectionText(stSOURCE, t), first, last);
        if (head >= 0)
            return update ? UpdateAt(head + 1, field, "UpDate: Operation " + name) : fail();
        if (!insert || t < 0) return fail();
        InsertLines(last, section(stSOURCE, stSOURCE_END, t));
        DoOnStatusInformation(flInfo, "Insert: " + name);
        DoOnStatusInformation(flInfo, "Insert: Operation " + name);
        return true;
    }
    case gntCondition: {
        if (!insert) return fail();
        int end = LineOfSection(SectionText(stCONDITION_END, m), first, last);
        if (end < 0) {
            // The conditions follow the module's own field block.
            InsertLines(AfterModulHeader(first, last), section(stCONDITION, stCONDITION_END, m));
            DoOnStatusInformation(flInfo, "Insert: Condition " + name);
            return true;
        }
        // Further conditions go in front of the end line, so they stand in the order of their
        // insertion.
        InsertFieldAtPos(end, field);
        DoOnStatusInformation(flInfo, "UpDate: Condition " + name);
        return true;
    }
    case gntInitialOperation: {
        const int type = LineOfSection("TYPE = INITIAL_OPERATION", first, std::min(first + 3, last));
        if (type < 0) {
            if (!insert) return fail();
            int pos = first + 1;
            InsertFieldAtPos(pos, field);
            DoOnStatusInformation(flInfo, "Insert: Initial Operation " + name);
            return true;
        }
        // The module already has its initial operation, so a second one is not inserted.
        if (!update) return fail();
        const TNetInterfaceState saved = FState;
        // Assigned directly and not through SetState, so OnStateChange is not raised for this
        // passing state. The saved state has to be back before the new block is inserted.
        FState = piDelete;
        const int start = BlockStart(type);
        DeleteLines(start, BlockEnd(start) - 1);
        FState = saved;
        int pos = first + 1;
        InsertFieldAtPos(pos, field);
        // Reads the block back, so that the field holds what now stands in the script.
        // InsertFieldAtPos has moved pos to the block's last line, which is why the start is
        // computed anew.
        SetField(field, first + 1);
        DoOnStatusInformation(flInfo, "UpDate: Initial Operation " + name);
        return true;
    }
    default:
        DoOnStatusInformation(flError, "Structure Failure: " + name);
        return false;
    }
}

// --- Deleting --------------------------------------------------------------

bool TNetInterfaceList::DeleteValue(TInterField& field, TGraphicNodeType nodeType) {
    const std::string name = field.Name();
    if (FState != piDelete) {
        DoOnStatusInformation(flError, "Delete: " + name + " not allowed!");
        return false;
    }
    if (!EvaluatePositions(field, nodeType)) {
        DoOnStatusInformation(flError,
                              "Deleting " + name + " not allowed. Error in Net Interface Script!");
        return false;
    }
    // Copied before any line is removed; the numbers are valid for one deletion, after which each
    // case returns.
    const TSectionPositions p = FPositions;
    const std::string id = IdLine(field);
    auto notAllowed = [&] {
        DoOnStatusInformation(flError,
                              "Deleting " + name + " not allowed. Error in Net Interface Script");
        return false;
    };
    // Removes the block whose ID line is the field's inside first..last.
    auto deleteBlock = [&](int first, int last, const std::string& message) {
        const int line = first < 0 || last < 0 ? -1 : LineOfSection(id, first, last);
        if (line < 0) return notAllowed();
        DeleteLines(line, std::min(BlockEnd(line), last) - 1);
        DoOnStatusInformation(flInfo, message);
        return true;
    };
    switch (nodeType) {
    case gntModul:
        // Goes from header to end line, so every section inside the module disappears with it;
        // lines in front of the header stay.
        DeleteLines(p.ModulLine, p.ModulEndLine);
        DoOnStatusInformation(flInfo, "Deleting  of Module: " + name);
        return true;
    case gntTransition:
        DeleteLines(p.TransitionLine, p.TransitionEndLine);
        DoOnStatusInformation(flInfo, "Deleting of Transition: " + name);
        return true;
    case gntPrePlace:
    case gntPostPlace: {
        const bool pre = nodeType == gntPrePlace;
        const int head = pre ? p.PrePlacesLine : p.PostPlacesLine;
        const int end = pre ? p.PrePlacesEndLine : p.PostPlacesEndLine;
        const std::string message = (pre ? "Deleting of Pre-Places: " : "Deleting of Post-Places: ") + name;
        // Each place has one ID line, so counting them gives the number of places in the list.
        const int places = CountByKey(ID_Str, head, end);
        if (places == 0) return false;
        if (places > 1) return deleteBlock(head, end, message);
        // The last place takes the list's header and end line with it. A later insertion finds the
        // list missing and creates it anew in SetValueMissingSection.
        DeleteLines(head, end);
        DoOnStatusInformation(flInfo, message);
        // The deletion itself succeeded, so the result is still true; the error tells the host
        // that the transition now lacks one of the two lists a complete script needs.
        DoOnStatusInformation(flError, pre ? "Net-Interface Script incomplete!"
                                           : "Net Interface Script incomplete!");
        return true;
    }
    case gntStep:
        // A step section without any ID line has nothing to delete and gives false without a
        // message.
        if (CountByKey(ID_Str, p.StepLine, p.StepEndLine) == 0) return false;
        return deleteBlock(p.StepLine, p.StepEndLine, "Deleting of Step-Place: " + name);
    case gntOperation: {
        // The section is looked up again by the field's ID, because the evaluation above uses the
        // transition part of the position whenever there is one.
        const int head = LineOfSection(SectionText(stSOURCE, field.ID()), p.ModulLine, p.ModulEndLine);
        const int end =
            head < 0 ? -1 : LineOfSection(SectionText(stSOURCE_END, field.ID()), head, p.ModulEndLine);
        if (end < 0) return notAllowed();
        DeleteLines(head, end);
        DoOnStatusInformation(flInfo, "Deleting Initialoperation: " + name);
        return true;
    }
    case gntCondition:
        return deleteBlock(p.ConditionsLine, p.ConditionsEndLine, "Deleting Initialoperation: " + name);
    case gntInitialOperation:
        return deleteBlock(p.ModulLine, p.ModulEndLine, "Deleting Initialoperation: " + name);
    default:
        DoOnStatusInformation(flError, "Error while inserting: " + name);
        return false;
    }
}

}  // namespace zelk
