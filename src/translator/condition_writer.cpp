// The condition writer of the framework: a condition in disjunctive normal
// form, factored into bracket expressions, written as a sequence of the
// target's load, AND and OR instructions with bracket blocks.

#include "translator/language_objects.h"

#include "shared/format.h"
#include "shared/string_list.h"
#include "statemachine/awl_terms.h"
#include "statemachine/msr_list.h"

#include <algorithm>

namespace zelk {

namespace {

// Whether a target text opens or closes a bracket: STEP 7 separates AND
// groups by "O", which does neither; the S7-200 logic stack opens with "("
// and closes with "OLD" or "ULD"; bracketed targets use "(" and ")".
bool OpensBracket(const std::string& text) {
    return text.find(Str_Klammer_Auf) != std::string::npos || text == "*";
}
bool ClosesBracket(const std::string& text) {
    return text.find(STR_Klammer_Zu) != std::string::npos || text == "OLD" || text == "ULD";
}

// The state of one condition being written. A counting writer writes
// nothing: it walks the same way and finds the deepest nesting of brackets
// the condition will open.
class TConditionWriter {
public:
    TConditionWriter(TSprache0& writer, std::int32_t kind, bool counting = false)
        : W(writer), FListType(kind == 2 ? ltOVar : ltPVar), FCounting(counting) {
        FAndOpens = OpensBracket(W.Bef(_ANDBl_));
        FAndCloses = ClosesBracket(W.Bef(_ANDBlE_));
    }

    // The literals of a term: the first of a block loaded, the others ANDed,
    // a one-literal term ORed to what stands before it.
    void WriteConj(const TAwlKonjunktionList& term) {
        for (int i = 0; i < term.Count(); ++i) {
            const TAtom& atom = *term.GetAtom(i);
            Befehl b;
            if (FirstAtom) {
                FirstAtom = false;
                b = atom.Negated ? _NLOAD_ : _LOAD_;
            } else if (term.Count() == 1) {
                b = atom.Negated ? _NOR_ : _OR_;
            } else {
                b = atom.Negated ? _NAND_ : _AND_;
            }
            if (FCounting) continue;
            const std::int32_t key = W.MsrList->GetVarKey(atom.VarIndex, FListType);
            try {
                W.AusgabeBef(b, key);
            } catch (const EVarKeyNotFound&) {
                throw EVarKeyNotFound(
                    key, Format(" : Process Variable (%d) not found in Member \"%s\". If it is "
                                "really present in the member, try \"SAVE GRAPH\" before the "
                                "compile action.",
                                key, W.GetName()));
            }
        }
    }

    // Brackets a term after an OR block's front.
    void OpenOr() {
        ++OrBlocks;
        Write(_ORBl_);
        FirstAtom = true;
        Deepest = std::max(Deepest, OrBlocks + AndBlocks);
    }
    void CloseOr() {
        Write(_ORBlEnd_);
        --OrBlocks;
    }
    // Separates the next AND group; counted only where the target's text
    // opens a bracket.
    void OpenAnd() {
        if (FAndOpens) ++AndBlocks;
        Write(_ANDBl_);
        FirstAtom = true;
        Deepest = std::max(Deepest, OrBlocks + AndBlocks);
    }
    // Counts down only what was counted up, so the closing loops end.
    void CloseAnd() {
        Write(_ANDBlE_);
        if (FAndCloses && AndBlocks > 0) --AndBlocks;
    }

    // A target whose AND-group separator opens a bracket must close it with
    // its end text; otherwise the written condition would be unbalanced.
    void CheckAndBlockTexts() const {
        if (FAndOpens && !FAndCloses)
            throw Exception(Format("The target's end of an AND block (\"%s\") does not close "
                                   "the bracket its start (\"%s\") opens.",
                                   W.Bef(_ANDBlE_), W.Bef(_ANDBl_)));
    }

    bool FirstAtom = true;
    std::int32_t OrBlocks = 0;
    std::int32_t AndBlocks = 0;
    std::int32_t Deepest = 0;  // most brackets open at once

private:
    void Write(Befehl b) {
        if (!FCounting) W.AusgabeBef(b, "", "");
    }

    TSprache0& W;
    TListType FListType;
    bool FCounting;
    bool FAndOpens;
    bool FAndCloses;
};

// Writes the factored condition: per entry its front and an OR block around
// its inner terms, AND groups between multi-literal terms, and the blocks
// closed as the entries' nesting links say.
void WriteFactored(const TAwlKlammerAusdruckListe& l, TConditionWriter& w) {
    const int count = l.Count();
    for (int k = 0; k < count; ++k) {
        const TAwlKlammerAusdruck& e = *l.GetKlammerAusdruck(k);
        const bool last = k == count - 1;
        if (e.Inner.Count() > 0 && e.Front.Count() > 0) {
            w.WriteConj(e.Front);
            w.OpenOr();
        }
        const int n = e.Inner.Count();
        for (int j = 0; j < n; ++j) {
            const TAwlKonjunktionList& t = *e.Inner.GetKonjunktionList(j);
            w.WriteConj(t);
            if (j < n - 1) {
                if (w.AndBlocks > 0 && j > 0 && t.Count() > 1) w.CloseAnd();
                if (e.Inner.GetKonjunktionList(j + 1)->Count() > 1) w.OpenAnd();
                continue;
            }
            const std::int32_t next = l.GetNextKlammerStack(k + 1);
            std::int32_t close = next == -1 ? e.KlammerStack : e.KlammerStack - next;
            if (e.CloseCount > 0) close = e.CloseCount;
            if (close < 0) {
                if (!last) {
                    if (w.AndBlocks > 0 && j > 0 && t.Count() > 1) w.CloseAnd();
                    w.OpenAnd();
                }
            } else if (close == 0) {
                if (w.OrBlocks > 0) w.CloseOr();
                if (!last) {
                    if (w.AndBlocks > 0) w.CloseAnd();
                    w.OpenAnd();
                }
            } else if (!last) {
                const TAwlKlammerAusdruck& following = *l.GetKlammerAusdruck(k + 1);
                if (following.Inner.Count() == 0 && following.Front.Count() > 0 &&
                    following.CloseCount > 0) {
                    for (std::int32_t c = 0; c < following.CloseCount && w.OrBlocks > 0; ++c)
                        w.CloseOr();
                } else {
                    // Closes one OR block per level down to the next entry's;
                    // levels without an open block write nothing.
                    const std::int32_t limit = next == 0 ? -1 : 0;
                    for (; close > limit && w.OrBlocks > 0; --close) w.CloseOr();
                }
                while (w.AndBlocks > 0) w.CloseAnd();
                w.OpenAnd();
            }
        }
    }
    while (w.OrBlocks > 0) w.CloseOr();
    while (w.AndBlocks > 0) w.CloseAnd();
}

bool HasEmptyTerm(const TAwlDisjunktionList& condition) {
    for (int c = 0; c < condition.Count(); ++c)
        if (condition.GetKonjunktionList(c)->Count() == 0) return true;
    return false;
}

// A term holding a literal and its negation never holds.
bool IsDead(const TAwlKonjunktionList& term) {
    for (int i = 0; i < term.Count(); ++i)
        for (int k = i + 1; k < term.Count(); ++k)
            if (term.GetAtom(i)->VarIndex == term.GetAtom(k)->VarIndex &&
                term.GetAtom(i)->Negated != term.GetAtom(k)->Negated)
                return true;
    return false;
}

bool AllTermsDead(const TAwlDisjunktionList& condition) {
    for (int c = 0; c < condition.Count(); ++c)
        if (!IsDead(*condition.GetKonjunktionList(c))) return false;
    return true;
}

std::string LastNonEmptyLine(const TStringList& lines) {
    for (int i = lines.Count() - 1; i >= 0; --i)
        if (!lines[i].empty()) return lines[i];
    return std::string();
}

}  // namespace

std::unique_ptr<TAwlKlammerAusdruckListe> TSprache0::GemeinsameKonjunktion(
    const TAwlDisjunktionList& condition) {
    DoOnCompilerMessages(flBuilderStatus, "CLIPPING : " + GetName());
    return zelk::GemeinsameKonjunktion(condition);
}

void TSprache0::Disjunktion2S0(TAwlDisjunktionList* condition, std::int32_t kind) {
    TConditionWriter w(*this, kind);
    if (!condition || condition->Count() == 0) return;
    // A term without literal always holds, and so does the condition: the
    // target's "set" instruction stands for it (nothing written would leave
    // the result of whatever came before).
    if (HasEmptyTerm(*condition)) {
        AusgabeBef(_SET_AKKU_, "", "");
        return;
    }
    if (condition->Count() == 1) {
        w.WriteConj(*condition->First());
        return;
    }
    condition->ReduziereDisjunktionSuboptimal();
    // The factoring drops terms that never hold; when none is left the
    // condition never holds, which its first term written as it is says.
    if (AllTermsDead(*condition)) {
        w.WriteConj(*condition->First());
        return;
    }
    const auto list = GemeinsameKonjunktion(*condition);
    w.CheckAndBlockTexts();

    // The depth the written brackets reach, found by walking them once
    // without writing.
    TConditionWriter counting(*this, kind, true);
    WriteFactored(*list, counting);
    if (counting.Deepest >= MaxParanthesis()) {
        const std::string text =
            Format("Maximum Paranthesis of (%d) in FB (%s) beginning with line (%s) exceeded.",
                   MaxParanthesis(), GetName(), LastNonEmptyLine(*OutList));
        DoOnCompilerMessages(flError, text);
        throw Exception(text);
    }
    WriteFactored(*list, w);
}

}  // namespace zelk
