#pragma once
// Boolean conditions of the state machine in disjunctive normal form: a
// disjunction of conjunctions of literals over integer indices (variable
// keys, signed path numbers). Literals and conjunctions are exchanged with
// the integer lists as signed values: k is the plain and -k the negated
// literal of index k. Index 0 has no negated form; a term holding it is
// refused wherever it would pass through that form.
//
// Besides the term model this unit holds the heuristic reduction of a
// disjunction and the bracket expressions into which a disjunction is
// factored so that shared literals are written once in front of a bracket.

#include "shared/integer_list.h"
#include "shared/string_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

// A literal: variable index and negation.
class TAtom {
public:
    TAtom() = default;
    // From the integer form: index |value|, negated when value < 0.
    // INT32_MIN has no index and raises Exception.
    explicit TAtom(std::int32_t value);
    TAtom(std::int32_t index, bool negated) : VarIndex(index), Negated(negated) {}
    TAtom(const TAtom&) = default;
    TAtom& operator=(const TAtom&) = default;

    void Init(std::int32_t index, bool negated);
    void Copy(const TAtom& atom) { *this = atom; }
    void Negieren() { Negated = !Negated; }
    // Integer form (-VarIndex when negated); index 0 raises Exception.
    std::int32_t AsInteger() const;

    std::int32_t VarIndex = 0;
    bool Negated = false;
};

// AND of its literals (owned); an empty conjunction has no literal.
class TAwlKonjunktionList {
public:
    TAwlKonjunktionList() = default;
    // One literal from the integer form.
    explicit TAwlKonjunktionList(std::int32_t value);
    // One literal per value, in order.
    explicit TAwlKonjunktionList(const TIntegerList& list);
    TAwlKonjunktionList(const TAwlKonjunktionList& other);
    TAwlKonjunktionList& operator=(const TAwlKonjunktionList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }
    // Takes ownership; gives the position.
    int Add(std::unique_ptr<TAtom> atom);
    // Index outside 0..Count-1 raises EListError (First and Last too when empty).
    TAtom* GetAtom(int index) const;
    TAtom* First() const { return GetAtom(0); }
    TAtom* Last() const { return GetAtom(Count() - 1); }

    // Appends one literal per value, in order.
    void CopyIntList(const TIntegerList& list);
    // Append copies of the other's literals (two names, one behaviour).
    void Copy(const TAwlKonjunktionList& other);
    void CopyKonjunktion(const TAwlKonjunktionList& other) { Copy(other); }
    // Flips every literal.
    void Negieren();
    // The literals in integer form; a literal of index 0 raises Exception.
    std::unique_ptr<TIntegerList> KonjunktionAsIntegerList() const;
    // Per literal: "n" (negated) or " ", the first three digits of the
    // index, " ".
    std::string GetString() const;

private:
    std::vector<std::unique_ptr<TAtom>> FItems;
};

// OR of its conjunctions (owned); an empty disjunction has no term.
class TAwlDisjunktionList {
public:
    TAwlDisjunktionList() = default;
    TAwlDisjunktionList(const TAwlDisjunktionList& other);
    // Copies of the other's conjunctions at positions from .. to-1.
    TAwlDisjunktionList(const TAwlDisjunktionList& other, int from, int to);
    TAwlDisjunktionList& operator=(const TAwlDisjunktionList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }
    // Takes ownership; gives the position.
    int Add(std::unique_ptr<TAwlKonjunktionList> conjunction);
    // Index outside 0..Count-1 raises EListError (First and Last too when empty).
    TAwlKonjunktionList* GetKonjunktionList(int index) const;
    TAwlKonjunktionList* First() const { return GetKonjunktionList(0); }
    TAwlKonjunktionList* Last() const { return GetKonjunktionList(Count() - 1); }

    // Append the one-literal conjunction of the value.
    void AddInt2Dis(std::int32_t value);
    void Int2Dis(std::int32_t value) { AddInt2Dis(value); }
    // Appends one one-literal conjunction per value (an OR of the literals).
    void IntList2Dis(const TIntegerList& list);
    // Appends one conjunction of all values (an AND).
    void IntListAsKonjunktion2Dis(const TIntegerList& list);
    // Appends one conjunction per path.
    void Pfade2Dis(const TPathList& paths);
    // Appends copies of the other's conjunctions.
    void AddDis2Dis(const TAwlDisjunktionList& other);
    // Appends copies of the other's conjunctions at the existing positions
    // from .. to-1 (nothing for a negative from); the list is not cleared.
    void Copy(const TAwlDisjunktionList& other);
    void Copy(const TAwlDisjunktionList& other, int from, int to);
    // Flips every literal of every conjunction. Exact negation only for a
    // single conjunction of one literal; callers use it on one-literal
    // disjunctions and single conjunctions to mean "none of them holds".
    void Negieren();
    // GetString of each conjunction.
    std::unique_ptr<TStringList> GetStringList() const;

    // Heuristic single-pass reduction in place: resolution (xY + ¬xY -> Y),
    // absorption (Y + YZ -> Y, duplicates) and removal of a negated literal
    // (xY + ¬xYZ -> xY + YZ), then one more absorption over all terms, so no
    // term contains another. Keeps the truth function and never adds a
    // term. A literal of index 0 raises Exception and leaves the list as it was.
    void ReduziereDisjunktionSuboptimal();

private:
    std::vector<std::unique_ptr<TAwlKonjunktionList>> FItems;
};

// One bracket expression of a factored condition: Front is written in front
// of the bracket, Inner inside it.
class TAwlKlammerAusdruck {
public:
    TAwlKlammerAusdruck() = default;
    TAwlKlammerAusdruck(const TAwlKlammerAusdruck&) = delete;
    TAwlKlammerAusdruck& operator=(const TAwlKlammerAusdruck&) = delete;

    // When InnerTerms holds two or more terms and the first is not empty:
    // the values of the first term, in order, that are not in FrontVars and
    // occur in every other term; otherwise empty.
    std::unique_ptr<TIntegerList> CheckClippingInAusdruck() const;
    // Some inner term holds exactly the values of FrontVars.
    bool CheckTrueInAusdruck() const;
    // The first non-empty inner term, null when none.
    TIntegerList* GetFirstAusdruckNotLeer() const;
    // Deletes every inner term holding a value together with its negation
    // (it is never true). No inner terms raises EListError; a term holding
    // index 0 raises Exception.
    void HandleDeathPathInAusdruck();
    // Makes the values of every inner term distinct (the last occurrence stays).
    void HandleEqualsInAusdruck();

    std::int32_t KlammerStack = 0;  // nesting link set by the factoring
    std::int32_t Depth = 0;         // bracket depth
    std::int32_t CloseCount = 0;    // brackets to close before this one opens
    TAwlDisjunktionList Inner;      // written inside the bracket
    TAwlKonjunktionList Front;      // written in front of the bracket
    TIntegerList FrontVars;         // the factored literals, integer form
    TIntListList InnerTerms;        // the terms sharing them, integer form
};

// Owning list of bracket expressions.
class TAwlKlammerAusdruckListe {
public:
    TAwlKlammerAusdruckListe() = default;
    TAwlKlammerAusdruckListe(const TAwlKlammerAusdruckListe&) = delete;
    TAwlKlammerAusdruckListe& operator=(const TAwlKlammerAusdruckListe&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    int Add(std::unique_ptr<TAwlKlammerAusdruck> entry);
    // Position 0..Count; EListError outside.
    void Insert(int index, std::unique_ptr<TAwlKlammerAusdruck> entry);
    // Frees the entry; EListError outside the list.
    void Delete(int index);
    // EListError outside the list.
    TAwlKlammerAusdruck* GetKlammerAusdruck(int index) const;

    // KlammerStack of the entry, -1 when the index is not below the count.
    std::int32_t GetNextKlammerStack(int index) const;
    // Largest Depth + CloseCount, 0 for an empty list.
    std::int32_t GetKlammerTiefe() const;
    // Last position below the limit whose FrontVars is not empty and occurs
    // in the list, every value of it; -1 when none or for a null list.
    int GemeinsamerVariablenIndex(const TIntegerList* list, int limit) const;

    // Sets Front, Depth and CloseCount of the entry at the index from its
    // nearest enclosing entry.
    void BildeAusdruckVorKlammer(int index);
    // Fills Inner of the entry from its inner terms without the front
    // literals. A term that was all front makes the entry mean its front
    // alone: inside the bracket of an enclosing entry the front becomes one
    // term of that bracket and the result is false (the entry is to be
    // dropped); at the top level the entry keeps the front as its one plain
    // term (no front, no bracket) and the later entries it implies (holding
    // all its factored literals) are deleted.
    bool BildeAusdruckInKlammer(int index);
    // Front and inside of every entry, dropping the entries that moved; then
    // drops each entry left with nothing inside and no deeper entry after it
    // (it would write nothing, and the writer would hold a bracket open for it).
    void OrdneAusdruckliste();
    // Appends one entry holding the non-empty terms (nothing when none).
    void BildeRestkonjunktionen(const TIntListList& terms);

private:
    // The nearest earlier entry whose factored literals are all among the
    // entry's own, -1 when none.
    int Enclosing(int index) const;
    // The entry whose bracket the entry at the index is written in: the
    // nearest enclosing one that writes a front and something inside; -1 at
    // the top level.
    int BracketAround(int index) const;

    std::vector<std::unique_ptr<TAwlKlammerAusdruck>> FItems;
};

// Every literal of the disjunction in integer form, in order of first
// occurrence, each once. A literal of index 0 raises Exception.
std::unique_ptr<TIntegerList> DisjunktionAsVariablenraum(const TAwlDisjunktionList& dis);

// Factors the disjunction into bracket expressions ready to be written:
// shared literals go in front of brackets (recursively), dead and duplicate
// literals are cleaned, entries are split by further shared literals and
// merged into their enclosing entry where a term is just their front; then
// fronts and insides are formed and the unshared terms appended as a last
// entry. Written in order (front AND a bracket of the inner terms OR the
// deeper entries that follow, KlammerStack giving the level), the entries
// mean what the disjunction means. The disjunction is not changed (the
// writer reduces it first). A literal of index 0 raises Exception.
std::unique_ptr<TAwlKlammerAusdruckListe> GemeinsameKonjunktion(const TAwlDisjunktionList& dis);

}  // namespace zelk
