// The condition writer of the framework: a condition in disjunctive normal
// form, factored into bracket expressions, written as a sequence of the
// target's load, AND and OR instructions with bracket blocks.

#include "translator/language_objects.h"

#include "shared/format.h"
#include "shared/string_list.h"
#include "statemachine/awl_terms.h"
#include "statemachine/msr_list.h"

#include <algorithm>
#include <vector>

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
        : W(writer), FListType(kind == 2 ? ltOVar : ltPVar), FCounting(counting) {}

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

    // The bracket after an entry's front.
    void OpenOr() { Open(_ORBl_); }
    void CloseOr() { Close(_ORBlEnd_); }
    // The separator in front of an AND group after other alternatives. On a
    // target whose separator opens a bracket (the S7-200 logic stack) the
    // group is closed again when it is complete; elsewhere it stands alone.
    void OpenAnd() {
        if (FAndOpens)
            Open(_ANDBl_);
        else
            Separate();
    }
    void CloseAnd() {
        if (FAndOpens) Close(_ANDBlE_);
    }

    // Reads the target's AND-group texts. A target whose separator opens a
    // bracket must close it with its end text; otherwise the condition
    // would be left unbalanced.
    void ReadAndBlockTexts() {
        const std::string open = W.Bef(_ANDBl_), close = W.Bef(_ANDBlE_);
        FAndOpens = OpensBracket(open);
        if (FAndOpens && !ClosesBracket(close))
            throw Exception(Format("The target's end of an AND block (\"%s\") does not close "
                                   "the bracket its start (\"%s\") opens.",
                                   close, open));
    }

    bool FirstAtom = true;
    std::int32_t Deepest = 0;  // most brackets open at once

private:
    void Open(Befehl b) {
        Separate(b);
        Deepest = std::max(Deepest, ++FOpen);
    }
    void Close(Befehl b) {
        if (!FCounting) W.AusgabeBef(b, "", "");
        --FOpen;
    }
    void Separate(Befehl b = _ANDBl_) {
        if (!FCounting) W.AusgabeBef(b, "", "");
        FirstAtom = true;
    }

    TSprache0& W;
    TListType FListType;
    bool FCounting;
    bool FAndOpens = false;
    std::int32_t FOpen = 0;
};

// The factored entries as the tree their nesting levels make: an entry is
// nested in the nearest entry before it of a lower level. An entry with a
// front and inner terms is written as its front AND a bracket holding its
// inner terms OR its nested entries; an entry without front, or without
// inner terms, adds its terms and nested entries to the alternatives around
// it (its nested entries carry its front themselves).
class TFactoredTree {
public:
    explicit TFactoredTree(const TAwlKlammerAusdruckListe& l)
        : FNodes(static_cast<std::size_t>(l.Count())) {
        std::vector<TNode*> open;
        for (int k = 0; k < l.Count(); ++k) {
            TNode& node = FNodes[static_cast<std::size_t>(k)];
            node.Entry = l.GetKlammerAusdruck(k);
            while (!open.empty() && open.back()->Entry->KlammerStack >= node.Entry->KlammerStack)
                open.pop_back();
            (open.empty() ? FRoot : *open.back()).Nested.push_back(&node);
            open.push_back(&node);
        }
    }

    void Write(TConditionWriter& w) const { WriteAlternatives(FRoot, w); }

private:
    struct TNode {
        const TAwlKlammerAusdruck* Entry = nullptr;
        std::vector<const TNode*> Nested;
    };
    // One alternative: a term, or a bracketed entry. EntryStart marks the
    // first of an entry, which stands after the separator of a new AND group
    // even with one literal.
    struct TAlternative {
        const TAwlKonjunktionList* Term;
        const TNode* Bracketed;
        bool EntryStart;
    };

    static bool Brackets(const TNode& node) {
        return node.Entry->Front.Count() > 0 && node.Entry->Inner.Count() > 0;
    }

    // The alternatives of a node: its inner terms, then its nested entries
    // (bracketed ones as one alternative, the others by their own). In its
    // own bracket a node's first term needs no separator.
    static void Collect(const TNode& node, std::vector<TAlternative>& into, bool ownBracket) {
        if (node.Entry)
            for (int j = 0; j < node.Entry->Inner.Count(); ++j)
                into.push_back({node.Entry->Inner.GetKonjunktionList(j), nullptr,
                                j == 0 && !ownBracket});
        for (const TNode* nested : node.Nested) {
            if (Brackets(*nested))
                into.push_back({nullptr, nested, true});
            else
                Collect(*nested, into, false);
        }
    }

    // The alternatives ORed: the first one loads; every further one of more
    // than one literal (a bracketed entry counts so) is an AND group of its
    // own after the target's separator, closed as soon as it is complete; a
    // one-literal term is ORed to what stands before it.
    static void WriteAlternatives(const TNode& node, TConditionWriter& w) {
        std::vector<TAlternative> alternatives;
        Collect(node, alternatives, true);
        for (std::size_t i = 0; i < alternatives.size(); ++i) {
            const TAlternative& a = alternatives[i];
            const bool group = a.Bracketed || a.EntryStart || a.Term->Count() > 1;
            const bool separate = i > 0 && group;
            if (separate) w.OpenAnd();
            if (a.Term) {
                w.WriteConj(*a.Term);
            } else {
                w.WriteConj(a.Bracketed->Entry->Front);
                w.OpenOr();
                WriteAlternatives(*a.Bracketed, w);
                w.CloseOr();
            }
            if (separate) w.CloseAnd();
        }
    }

    std::vector<TNode> FNodes;
    TNode FRoot;
};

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
    w.ReadAndBlockTexts();
    const TFactoredTree tree(*list);

    // The depth the written brackets reach, found by walking them once
    // without writing.
    TConditionWriter counting(*this, kind, true);
    counting.ReadAndBlockTexts();
    tree.Write(counting);
    if (counting.Deepest >= MaxParanthesis()) {
        const std::string text =
            Format("Maximum Paranthesis of (%d) in FB (%s) beginning with line (%s) exceeded.",
                   MaxParanthesis(), GetName(), LastNonEmptyLine(*OutList));
        DoOnCompilerMessages(flError, text);
        throw Exception(text);
    }
    tree.Write(w);
}

}  // namespace zelk
