/*
 * Builds the state machine of a member and writes its statements as lines of OutList, leaving the
 * instruction texts to Bef. InitStateMachine settles the FirstRun key, completes the PRAP net
 * through the variable-creating virtuals and fills StateMachine, which WritePrap later walks
 * through states, preparation entries and outputs. The walk ends in the condition writer and the
 * output primitives. These share one convention: the last line of OutList is the open one, which a
 * label or text begins and the next text may complete. Indent, LastLabel and NextNetworkLine carry
 * over from call to call.
 */
#include "translator/language_objects.h"

#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/string_list.h"
#include "statemachine/ari_node.h"
#include "statemachine/msr_list.h"
#include "statemachine/prap.h"
#include "statemachine/state_machine.h"
#include "translator/s7_texts.h"

namespace zelk {

// ---------------------------------------------------------------- TReadSprache0

TReadSprache0::TReadSprache0(TMsrList& msrList, TStringList& outList, TCompilerMessages onMessages)
    : TPrapFBType(outList, std::move(onMessages)), MsrList(&msrList) {}

// The bracket list belongs to the global settings and not to the writer, so the end of one writer
// drops it for whoever else uses it.
TReadSprache0::~TReadSprache0() { Globals().S7.Klammerfolge.reset(); }

void TReadSprache0::AttachStateMachine() {
    IsFunctionOnly = false;
    StateMachine = std::make_unique<TStateMachine>();
    StateMachine->MsrList = MsrList;
}

std::int32_t TReadSprache0::CreateStatusVarKey(std::int32_t, std::int32_t, const std::string&,
                                               const std::string&) {
    // AbstractError does not return, so no value is needed here. A target that builds a state
    // machine has to override this operation if the net asks for status variables.
    AbstractError("TReadSprache0.CreateStatusVarKey");
}

std::int32_t TReadSprache0::CreateOpVarKey(std::int32_t, std::int32_t, const std::string&,
                                           const std::string&) {
    AbstractError("TReadSprache0.CreateOpVarKey");
}

void TReadSprache0::InitStateMachine(const TPrapSrcOpDict& dict,
                                     const TEquivalenceRelation& relation, std::int32_t launchOp,
                                     bool noOnline) {
    // Create has attached the machine already; this covers a direct call on a writer made by the
    // plain constructor.
    if (!StateMachine) AttachStateMachine();
    // S7-200 accepts any variable whose name begins with FirstRun, the other
    // languages only the one named so.
    const bool s7_200 = Globals().ProjectLanguage == Lng_S7_200;
    // candidate notes that the name was found, firstRun that its usage fits as well. The two
    // together tell a member without the variable, which is allowed, from one that declares it
    // wrongly.
    bool candidate = false;
    const TMsr* firstRun = nullptr;
    // The search goes on past a variable with the right name and the wrong usage, and stops at the
    // first one that fits.
    for (std::int32_t i = 0; i < MsrList->Count() && !firstRun; ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        if (s7_200 ? !StartsWith(v.Name, strFirstrun) : v.Name != strFirstrun) continue;
        candidate = true;
        const TStorageType s = v.StorageType;
        // Inputs and in-outs fit everywhere; the third accepted usage is ioAddrMem for S7-200 and
        // ioLocalStatic for the other languages.
        if (s == ioIn || s == ioInAndOut || s == (s7_200 ? ioAddrMem : ioLocalStatic))
            firstRun = &v;
    }
    if (candidate && !firstRun) {
        MessageDlg(Format("Regarding MEMBER \"%s\":\n\rThe Variable FirstRun is not assigned or "
                          "has a WRONG USAGE.\n\rThe init function will be incorrect!\n\rHINT: "
                          "Open the member and look for FirstRun. (Read HELP)",
                          GetName()),
                   mtError, {mbOK, mbHelp}, 362);
        // Raised after the box is closed, whichever button was pressed, so the state machine is
        // not built.
        throw EAccessViolation("Please press Help...");
    }
    // With -1 Sprung2S0 leaves out the jumps to the output part.
    FirstRunVarKey = firstRun ? firstRun->VarKey : -1;

    TPrap prap(dict, relation, launchOp);
    // The callbacks go through virtual calls, so the target's own operations create the variables.
    // This needs the fully constructed writer.
    prap.Komplettieren(
        [this](std::int32_t statusNr, std::int32_t opNr, const std::string& name,
               const std::string& comment) {
            return CreateStatusVarKey(statusNr, opNr, name, comment);
        },
        [this](std::int32_t statusNr, std::int32_t opNr, const std::string& name,
               const std::string& comment) {
            return CreateOpVarKey(statusNr, opNr, name, comment);
        },
        noOnline);
    StateMachine->Init(prap);
    StateMachine->MsrList = MsrList;
    PrapKind = StateMachine->PrapKind;
    // Comes last, so that a target's override sees the variable list after the callbacks have run.
    CheckAndSortMsrList();
}

std::string TReadSprache0::GetName() const { return MsrList->MemberName; }

// ---------------------------------------------------------------- TOptimizeSprach0

void TOptimizeSprach0::OptimizePrap() {
    DoOnCompilerMessages(flBuilderStatus, "PREPARING : " + GetName());
}

// ---------------------------------------------------------------- walk

void TSprache0::WriteStateMachine() {
    if (!StateMachine) return;
    // A combinational member has no status part; its preparation entries and outputs are still
    // written.
    if (StateMachine->GetKombinatorisch()) {
        Ausgabe("", "Output precalculation", true, false);
    } else {
        // Ausgabe compares this comment text to start a new network on S7-200, so a change of
        // wording has to be made in both places.
        Ausgabe("", "The state machine", true, false);
        WriteStatusDict(*StateMachine->StatusDict);
    }
    WriteAvorDict(*StateMachine->AvorDict);
    WriteStmOutputDict(*StateMachine->OutputDict);
}

void TSprache0::WriteStatusDict(TStmStatusDict& dict) {
    for (int i = 0; i < dict.Count(); ++i) WriteStatusEntry(*dict.GetStatusEntry(i));
}

void TSprache0::WriteStatusEntry(TStmStatusEntry& entry) {
    // A line with only a comment, the Measurement text of the status variable, heads the
    // transitions of the state.
    Ausgabe("", MsrList->GetMsrByVarKey(entry.StatusVarKey)->Measurement, true, false);
    if (entry.Transitions && entry.Transitions->Count() > 0)
        WriteStatusTransitionDict(*entry.Transitions);
}

void TSprache0::WriteStatusTransitionDict(TStmTransitionDict& dict) {
    for (int i = 0; i < dict.Count(); ++i) WriteStatusTransitionEntry(*dict.GetTransitionEntry(i));
}

void TSprache0::WriteStatusTransitionEntry(TStmTransitionEntry& entry) {
    const TStmDirectTransitionDict& direct = *entry.DirectTransitions;
    // The direct transitions come before the entry's own condition, which is left out when it has
    // no terms.
    for (int i = 0; i < direct.Count(); ++i)
        WriteDirectTransitionEntry(*direct.GetDirectTransitionEntry(i));
    if (entry.Condition->Count() > 0) WriteStatusTransition(entry);
}

void TSprache0::WriteDirectTransitionEntry(TStmDirectTransitionEntry& entry) {
    Disjunktion2S0(entry.Condition.get(), 1);
}

void TSprache0::WriteStatusTransition(TStmTransitionEntry& entry) {
    Disjunktion2S0(entry.Condition.get(), 1);
}

void TSprache0::WriteAvorDict(TAwlAvorDict& dict) {
    for (int i = 0; i < dict.Count(); ++i) WriteAvorEntry(*dict.GetAvorEntry(i));
}

void TSprache0::WriteAvorEntry(TAwlAvorEntry& entry) {
    // An entry without target operations has a null dictionary and writes nothing.
    if (entry.TargetOps) WriteAvorEntryTZDict(*entry.TargetOps);
}

void TSprache0::WriteAvorEntryTZDict(TAwlAvorEntryTZDict& dict) {
    for (int i = 0; i < dict.Count(); ++i) WriteAvorEntryTzEntry(*dict.GetAwlAvorEntryTZEntry(i));
}

void TSprache0::WriteAvorEntryTzEntry(TAwlAvorEntryTZEntry& entry) {
    Disjunktion2S0(entry.Condition.get(), 1);
}

// ---------------------------------------------------------------- labels and jumps

void TSprache0::WriteStmLabel(const TStmLabel& label) {
    const std::string family = Bef(_KName_);
    if ((family == "S7" || family == "S7_200") && label.LabelType < keineMke_EfZ_Nach_Efz) {
        // The first label only sets the limit. At a limit of 250, a label met at 260 lines writes
        // the network line and moves the limit to 510.
        if (NextNetworkLine == 0) NextNetworkLine = 250;
        if (OutList->Count() > NextNetworkLine) {
            NextNetworkLine = OutList->Count() + 250;
            // Must come before the label is written, since Ausgabe would otherwise append the
            // network text to the label's open line.
            Ausgabe(_SNETWORK, "", true, false);
        }
    }
    switch (label.LabelType) {
    case BeginAUSG: AusgabeLabel(_SAUSG); break;
    case BeginAVOR: AusgabeLabel(_SAVOR); break;
    // At least two digits: number 3 gives "Z03", number 120 gives "Z120". Sprung2S0 uses the same
    // formats, and both must change together for the jumps to find their labels.
    case ZustMarke: AusgabeLabel(Format("Z%.2d", label.Number)); break;
    case AvorMarke: AusgabeLabel(Format("SM%.2d", label.Number)); break;
    default: break;
    }
}

void TSprache0::Sprung2S0(const TawlSprung& jump, bool conditional) {
    const Befehl b = conditional ? _JPE_ : _JP_;
    switch (jump.LabelType) {
    case ZustMarke: AusgabeBef(b, Format("Z%.2d", jump.Number), ""); break;
    case AvorMarke: AusgabeBef(b, Format("SM%.2d", jump.Number), ""); break;
    case AVOR_EfZ_Nach_MfZ_Kein_Direkt:
    case AVOR_EfZ_Nach_Beliebig:
    case AVOR_MfZ:
        // Without preparation entries the preparation part is empty and the
        // output part follows at once: the jump goes there, as no "AVOR"
        // label is ever placed.
        AusgabeBef(b, StateMachine && StateMachine->AvorDict->Count() == 0 ? _SAUSG : _SAVOR, "");
        break;
    case AUSG_MfZ_Nach_Efz:
    case AUSG_Mfz_Nach_Beliebig:
    case AUSG_EfZ:
    case AUSG_Aus_Avor:
    case AUSG_Durchrutsch:
        // A member without FirstRun variable gets no jumps to the output part.
        if (FirstRunVarKey != -1) AusgabeBef(b, _SAUSG, "");
        break;
    default: break;
    }
}

void TSprache0::BedSprung2S0(TAwlBedSprung& jump) {
    // Kind 0 reads the literals as state conditions, unlike the transitions of the walk, which
    // pass 1.
    Disjunktion2S0(jump.Condition.get(), 0);
    Sprung2S0(jump, true);
}

void TSprache0::BedResetSprung2S0(TCodewechsel& exit) {
    // A single target state needs no condition of its own in front of the resets.
    if (exit.TargetStates->Count() > 1) Disjunktion2S0(exit.TargetStates.get(), 0);
    // The resets stand before the jump, because a jump that is taken would skip them.
    for (std::int32_t key : exit.OwnVarKeys->Values()) AusgabeBef(_RES_, key);
    BedSprung2S0(exit);
}

// ---------------------------------------------------------------- members

namespace {

// Reports the writing of a member and runs its parts. A cancel ends the
// member: reported and passed on, so that the caller never stores the lines
// written so far as the member's.
template <class TParts>
void WriteMember(const TSprache0& writer, TParts&& parts) {
    // Stands outside the try block, so a cancel raised by this first message passes on without the
    // report below.
    writer.DoOnCompilerMessages(flBuilderStatus, "WRITING : " + writer.GetName());
    try {
        // Only a cancel is reported here; other exceptions leave unchanged.
        parts();
    } catch (const EUserBreakException&) {
        writer.DoOnCompilerMessages(flError, "Writing of member \"" + writer.GetName() +
                                                 "\" was cut short by the user; it is not stored.");
        throw;
    }
}

}  // namespace

void TSprache0::WritePrap() {
    // The writers' bracket list is dropped when the member's writing ends.
    const TStringListRelease release(Globals().S7.Klammerfolge);
    WriteMember(*this, [this] {
        WritePreStatementList();
        // Raises unless the target overrides WriteInit. WriteFunction does not call it, so
        // functions can be written without one.
        WriteInit();
        WriteStateMachine();
        WritePostStatementList();
    });
}

void TSprache0::WriteFunction() {
    WriteMember(*this, [this] {
        WritePreStatementList();
        WritePostStatementList();
    });
}

void TSprache0::WriteInit() { throw EAbstractError("Error Abstract"); }

// ---------------------------------------------------------------- output primitives

void TSprache0::Ausgabe(const std::string& text, const std::string& comment, bool newLine,
                        bool addSemicolon) {
    TStringList& out = *OutList;
    // The network text becomes the last line of the list, so the comment is added to that same
    // line further down. An empty open line before it stays behind as a blank line.
    if (Globals().ProjectLanguage == Lng_S7_200 &&
        (comment == "The state machine" || comment == "The post-state-machine list" ||
         comment == "Output precalculation" || comment == "The output list"))
        out.Add(_SNETWORK);
    if (out.Empty()) out.Add("");
    const int last = out.Count() - 1;
    // A label written by AusgabeLabel waits on the last line for its statement.
    std::string line = out[last].empty() ? Indent + fTab : out[last];
    line += text;
    // The terminator goes between text and comment, so that it does not end up inside the comment.
    if (addSemicolon) line += Bef(_ZEndg_);
    if (!comment.empty()) line += fTab + Bef(_REM_) + comment + Bef(_REMEnd_);
    // Keeps the whole line as written, with indentation, label and comment, not just the call.
    if (text.find("CALL") != std::string::npos && text.find("TIM_S5TI") != std::string::npos)
        Globals().S7.fTime2S5Time = line;
    out.SetStrings(last, line);
    // The empty line is the open one for the next call. Without it the next text joins this line:
    // "A" and then "B" give "AB" behind one indentation.
    if (newLine) out.Add("");
    DoOnCompilerMessages(flBuilderLines, IntToStr(out.Count() + 1));
}

void TSprache0::Ausgabe(const std::string& text, const std::string& comment, bool newLine,
                        bool addSemicolon, std::int32_t indentDelta) {
    if (indentDelta < 0) {
        // Negated in 64 bits, as the smallest 32-bit value has no positive counterpart in 32 bits.
        const auto n = static_cast<std::size_t>(-static_cast<std::int64_t>(indentDelta));
        if (n <= Indent.size()) Indent.erase(Indent.size() - n);
    }
    // Narrowing happens before and widening after, so a line that opens a block keeps the outer
    // indentation and a line that closes it returns there.
    Ausgabe(text, comment, newLine, addSemicolon);
    for (std::int32_t i = 0; i < indentDelta; ++i) Indent += fTab;
}

void TSprache0::AusgabeBef(Befehl b, std::int32_t varKey) {
    // Ends in the TMsr form, which raises here, so a target must override that form to use keys.
    AusgabeBef(b, *MsrList->GetMsrByVarKey(varKey));
}

void TSprache0::AusgabeBef(Befehl, TMsr&) { throw EAbstractError("Error Abstract"); }

void TSprache0::AusgabeBef(Befehl, const std::string&, const std::string&) {
    throw EAbstractError("procedure TSprache0.AusgabeBef(B: Befehl; aText, aComment: String);");
}

void TSprache0::AusgabeLabel(const std::string& label) {
    // Only the label written last is compared: "Z01" twice in a row is written once, but "Z01"
    // after another label is written again.
    if (label == LastLabel) return;
    LastLabel = label;
    TStringList& out = *OutList;
    // A line that already holds text, another waiting label included, is kept, and the label
    // starts a new one.
    if (out.Empty() || !out[out.Count() - 1].empty()) out.Add("");
    out.SetStrings(out.Count() - 1, Indent + label + Bef(_SprMarkEnd_) + fTab);
}

// ---------------------------------------------------------------- target hooks

std::string TSprache0::AWLExt() const { AbstractError("TSprache0.AWLExt"); }
// The hooks raise instead of giving a default, so a target without its own version fails at the
// first call and not with a wrong value.
std::string TSprache0::FormatAWLFileName(const std::string&) const {
    AbstractError("TSprache0.FormatAWLFileName");
}
std::string TSprache0::ErsterMerkerHardware() const {
    AbstractError("TSprache0.ErsterMerkerHardware");
}
std::string TSprache0::LetzterMerkerHardware() const {
    AbstractError("TSprache0.LetzterMerkerHardware");
}
TDataTypes TSprache0::ValidNumericalDataTypes() const {
    AbstractError("TSprache0.ValidNumericalDataTypes");
}
TDataTypes TSprache0::ValidBitStringDataTypes() const {
    AbstractError("TSprache0.ValidBitStringDataTypes");
}
TDataTypes TSprache0::ValidLngDataTypes() const { AbstractError("TSprache0.ValidLngDataTypes"); }
TDataTypes TSprache0::ValidDataTypes() const { AbstractError("TSprache0.ValidDataTypes"); }
void TSprache0::TestMerkersyntax(bool, const std::string&) {
    AbstractError("TSprache0.TestMerkersyntax");
}
std::int32_t TSprache0::MaxCounter() const { AbstractError("TSprache0.MaxCounter"); }
std::int32_t TSprache0::MaxTimer() const { AbstractError("TSprache0.MaxTimer"); }
std::int32_t TSprache0::MaxFB_FC_Nr() const { AbstractError("TSprache0.MaxFB_FC_Nr"); }
std::int32_t TSprache0::MaxDB_Nr() const { AbstractError("TSprache0.MaxDB_Nr"); }
void TSprache0::WriteAriNode(TAriNode&) { AbstractError("TSprache0.WriteAriNode"); }

// The pairs work both ways, so negating twice gives the first instruction back. One without a
// partner here, such as _LOAD_ or _JP_, is returned unchanged even with negate set.
Befehl TSprache0::NegBef(Befehl b, bool negate) const {
    if (!negate) return b;
    switch (b) {
    case _AND_: return _NAND_;
    case _NAND_: return _AND_;
    case _OR_: return _NOR_;
    case _NOR_: return _OR_;
    case _EQ_: return _NEQ_;
    case _NEQ_: return _EQ_;
    case _JPE_: return _JPN_;
    case _JPN_: return _JPE_;
    case _CALLE_: return _CALLN_;
    case _CALLN_: return _CALLE_;
    default: return b;
    }
}

// An empty list writes nothing; otherwise the target must have its own WriteAriNode, as the one
// here raises.
void TSprache0::WriteStatementList(TStatementList& list) {
    for (std::int32_t i = 0; i < list.Count(); ++i) WriteAriNode(*list.GetStatement(i));
}

}  // namespace zelk
