#include "statemachine/awl_terms.h"

#include "shared/exception.h"
#include "shared/format.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <unordered_map>

namespace zelk {

namespace {

template <typename T>
void CheckIndex(const std::vector<T>& items, int index) {
    if (index < 0 || index >= static_cast<int>(items.size()))
        throw EListError(ListIndexErrorText(index));
}

// Index 0 cannot carry a sign in the integer form: a negated 0 would turn
// plain, and a plain 0 counts as its own negation (the term would be taken
// for a dead path and dropped). Such a term is refused instead.
[[noreturn]] void RefuseIndexZero() {
    throw Exception(
        "Variable index 0 in a boolean term: it has no signed integer form, so the term can "
        "not be reduced or factored.");
}

// ------------------------------------------------------------ reduction core
//
// The reduction walks the terms in order and compares each with the ones
// after it. Each term keeps its literals in their order (the result keeps
// that order) and, beside them, a bit set over the dense numbers of all
// literal values of the disjunction, so that the common and the differing
// parts of two terms are found with a few word operations.
//
// Of the later terms only a few can change anything for a term: one that
// merges with it holds the same literals but one, negated; one that absorbs
// it or that it absorbs lies within it or holds it; one that loses a negated
// literal to it, or makes it lose one, holds or lies within the term with
// one of its literals negated. The index of the terms (TTermIndex) finds
// these by their literal sets, and the walk compares them in order exactly
// as it would compare every later term, so the result is that of comparing
// all pairs.

class TTermSpace {
public:
    explicit TTermSpace(const std::vector<std::vector<std::int32_t>>& terms) {
        size_t total = 0;
        for (const auto& t : terms) total += t.size();
        FValues.reserve(total);
        for (const auto& t : terms) FValues.insert(FValues.end(), t.begin(), t.end());
        std::sort(FValues.begin(), FValues.end());
        FValues.erase(std::unique(FValues.begin(), FValues.end()), FValues.end());
        FWords = (FValues.size() + 63) / 64;
    }
    size_t Words() const { return FWords; }
    size_t Size() const { return FValues.size(); }
    std::uint32_t Id(std::int32_t value) const {
        return static_cast<std::uint32_t>(
            std::lower_bound(FValues.begin(), FValues.end(), value) - FValues.begin());
    }
    // Dense number of the value, -1 when it occurs nowhere.
    long long Find(std::int64_t value) const {
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return -1;
        auto it = std::lower_bound(FValues.begin(), FValues.end(), static_cast<std::int32_t>(value));
        if (it == FValues.end() || *it != value) return -1;
        return it - FValues.begin();
    }
    std::int32_t Value(std::uint32_t id) const { return FValues[id]; }

private:
    std::vector<std::int32_t> FValues;
    size_t FWords = 0;
};

struct TTerm {
    std::vector<std::int32_t> Values;  // literal order
    std::vector<std::uint32_t> Ids;    // dense numbers, parallel to Values
    std::uint64_t* Bits = nullptr;     // set of Ids: Words() words of one shared block
    int Distinct = 0;
    bool Alive = true;
    bool Shortened = false;  // lost a literal in the walk
    // Kept by the index of the terms: the set of Ids in ascending order and
    // its hash (the keys of its members combined).
    std::vector<std::uint32_t> Set;
    std::uint64_t Hash = 0;

    bool Has(std::uint32_t id) const { return (Bits[id / 64] >> (id % 64)) & 1U; }
    bool HasDuplicates() const { return Distinct != static_cast<int>(Values.size()); }

    // Removes the first occurrence of the value (which the term holds); gives
    // its dense number when that was its last occurrence, else -1.
    long long Remove(std::int32_t value) {
        auto pos = std::find(Values.begin(), Values.end(), value) - Values.begin();
        std::uint32_t id = Ids[static_cast<size_t>(pos)];
        Values.erase(Values.begin() + pos);
        Ids.erase(Ids.begin() + pos);
        Shortened = true;
        if (std::find(Ids.begin(), Ids.end(), id) != Ids.end()) return -1;
        Bits[id / 64] &= ~(std::uint64_t{1} << (id % 64));
        --Distinct;
        if (!Set.empty()) Set.erase(std::lower_bound(Set.begin(), Set.end(), id));
        return id;
    }
};

// common: some value of A occurs in B; onlyA / onlyB: the values of one term
// (with repetitions) that do not occur in the other, their number (only 0, 1
// and "more" matter, so it may stop at 2) and, when there is exactly one, the
// value.
struct TParts {
    bool Common = false;
    int OnlyA = 0;
    std::int32_t ValueA = 0;
    int OnlyB = 0;
    std::int32_t ValueB = 0;
};

// 0 for no bit, 1 for one bit, 2 for more.
int OneOrMore(std::uint64_t word) { return word == 0 ? 0 : (word & (word - 1)) == 0 ? 1 : 2; }

TParts Compare(const TTerm& a, const TTerm& b, const TTermSpace& space) {
    TParts p;
    if (!a.HasDuplicates() && !b.HasDuplicates()) {
        long long firstA = -1, firstB = -1;
        for (size_t w = 0; w < space.Words(); ++w) {
            std::uint64_t both = a.Bits[w] & b.Bits[w];
            std::uint64_t onlyA = a.Bits[w] & ~b.Bits[w];
            std::uint64_t onlyB = b.Bits[w] & ~a.Bits[w];
            p.Common = p.Common || both != 0;
            if (onlyA && firstA < 0) firstA = static_cast<long long>(w * 64) + std::countr_zero(onlyA);
            if (onlyB && firstB < 0) firstB = static_cast<long long>(w * 64) + std::countr_zero(onlyB);
            p.OnlyA += OneOrMore(onlyA);
            p.OnlyB += OneOrMore(onlyB);
        }
        if (p.OnlyA == 1) p.ValueA = space.Value(static_cast<std::uint32_t>(firstA));
        if (p.OnlyB == 1) p.ValueB = space.Value(static_cast<std::uint32_t>(firstB));
        return p;
    }
    for (size_t k = 0; k < a.Ids.size(); ++k) {
        if (b.Has(a.Ids[k])) {
            p.Common = true;
        } else {
            ++p.OnlyA;
            p.ValueA = a.Values[k];
        }
    }
    for (size_t k = 0; k < b.Ids.size(); ++k) {
        if (!a.Has(b.Ids[k])) {
            ++p.OnlyB;
            p.ValueB = b.Values[k];
        }
    }
    return p;
}

// The term that holds a part of several values holds -v there (v being the
// single value of the other part): -v occurs in it and not in the other term.
bool PartHolds(const TTerm& holder, const TTerm& other, std::int32_t v, const TTermSpace& space) {
    long long id = space.Find(-static_cast<std::int64_t>(v));
    if (id < 0) return false;
    auto u = static_cast<std::uint32_t>(id);
    return holder.Has(u) && !other.Has(u);
}

// n over k, or cap when that is less.
double Binomial(size_t n, size_t k, double cap) {
    if (k > n) return 0;
    double c = 1;
    for (size_t i = 1; i <= k && c < cap; ++i)
        c = c * static_cast<double>(n - k + i) / static_cast<double>(i);
    return std::min(c, cap);
}

// A few terms are compared each with every later one: below SmallReduction
// terms the index would cost more than it saves.
constexpr size_t SmallReduction = 32;

// Which of the live terms can change something for a term. Indexed are the
// terms by the hash of their literal set, by each literal they hold and by
// their smallest literal. Entries of terms that died or lost a literal since
// stay until a search passes them: a term's set only shrinks, so an entry is
// current exactly while its term lives with the number of literals (or the
// set hash) it was entered with.
class TTermIndex {
public:
    TTermIndex(std::vector<TTerm>& terms, const TTermSpace& space)
        : FTerms(terms), FIndexed(terms.size() > SmallReduction) {
        if (!FIndexed) return;
        FNegated.reserve(space.Size());
        FKeys.reserve(space.Size());
        std::uint64_t seed = 0;
        for (std::uint32_t id = 0; id < space.Size(); ++id) {
            FNegated.push_back(space.Find(-static_cast<std::int64_t>(space.Value(id))));
            // splitmix64: a fixed random key per literal, for the set hashes.
            std::uint64_t z = (seed += 0x9E3779B97F4A7C15ULL);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            FKeys.push_back(z ^ (z >> 31));
        }
        int most = 0;
        for (TTerm& t : terms) {
            t.Set = t.Ids;
            std::sort(t.Set.begin(), t.Set.end());
            t.Set.erase(std::unique(t.Set.begin(), t.Set.end()), t.Set.end());
            for (std::uint32_t id : t.Set) t.Hash ^= FKeys[id];
            most = std::max(most, t.Distinct);
        }
        FAlive.resize(static_cast<size_t>(most) + 1);
        FHolding.resize(space.Size());
        FByFirst.resize(space.Size());
        FSets.reserve(terms.size() * 2);
        for (size_t k = 0; k < terms.size(); ++k) Enter(k);
    }

    void Kill(size_t k) {
        TTerm& t = FTerms[k];
        t.Alive = false;
        if (FIndexed && t.Distinct > 0) --FAlive[static_cast<size_t>(t.Distinct)];
    }

    // The term at k lost the literal `id` (as Remove gave it).
    void Shrunk(size_t k, long long id) {
        if (id < 0 || !FIndexed) return;
        TTerm& t = FTerms[k];
        t.Hash ^= FKeys[static_cast<size_t>(id)];
        --FAlive[static_cast<size_t>(t.Distinct) + 1];
        Enter(k);
    }

    // The live terms from position `from` on that can change something for
    // the term at i are handed to f in order, until f gives true (they are
    // still to be compared): those that can merge with it (its set with one
    // literal negated),
    template <class F>
    void Merging(size_t i, size_t from, F f) {
        if (All(from, f)) return;
        const TTerm& a = FTerms[i];
        ForNegated(a, [&](std::uint32_t, std::uint32_t, std::uint64_t hash) {
            Equal(hash, a.Set.size(), from);
        });
        Visit(f);
    }
    // those that can absorb it or that it can absorb (its set, within it, or
    // holding it),
    template <class F>
    void Absorbing(size_t i, size_t from, F f) {
        if (All(from, f)) return;
        const TTerm& a = FTerms[i];
        Equal(a.Hash, a.Set.size(), from);
        Larger(a.Set, from);
        Smaller(a.Set, 1, -1, from);
        Visit(f);
    }
    // those that can lose a negated literal to it or make it lose one (its
    // set with one literal negated, holding that, or within it and holding
    // the negated literal and another);
    template <class F>
    void Negating(size_t i, size_t from, F f) {
        if (All(from, f)) return;
        const TTerm& a = FTerms[i];
        const size_t s = a.Set.size();
        const bool others = AnyAlive(2, s) || AnyAlive(s + 1, FAlive.size());
        std::vector<std::uint32_t> set;
        ForNegated(a, [&](std::uint32_t id, std::uint32_t negated, std::uint64_t hash) {
            Equal(hash, s, from);
            if (!others) return;
            set.clear();
            for (std::uint32_t member : a.Set)
                if (member != id) set.push_back(member);
            set.insert(std::lower_bound(set.begin(), set.end(), negated), negated);
            Larger(set, from);
            Smaller(set, 2, negated, from);
        });
        Visit(f);
    }
    // and, anywhere in the list, the terms that hold all of it.
    template <class F>
    void Holding(size_t i, F f) {
        if (All(0, f)) return;
        const TTerm& a = FTerms[i];
        Equal(a.Hash, a.Set.size(), 0);
        Larger(a.Set, 0);
        Visit(f);
    }

private:
    // A term as entered under a literal, with its number of literals then.
    struct TEntry {
        std::uint32_t Term;
        std::uint32_t Size;
    };

    // Without the index: every live term from `from` on.
    template <class F>
    bool All(size_t from, F f) {
        if (FIndexed) {
            FFound.clear();
            return false;
        }
        for (size_t k = from; k < FTerms.size(); ++k)
            if (FTerms[k].Alive && f(k)) break;
        return true;
    }

    // The terms found, in order and each once.
    template <class F>
    void Visit(F f) {
        std::sort(FFound.begin(), FFound.end());
        FFound.erase(std::unique(FFound.begin(), FFound.end()), FFound.end());
        for (size_t k : FFound)
            if (FTerms[k].Alive && f(k)) break;
    }

    // Some live term has lo .. hi-1 literals.
    bool AnyAlive(size_t lo, size_t hi) const {
        for (size_t s = lo; s < hi && s < FAlive.size(); ++s)
            if (FAlive[s] > 0) return true;
        return false;
    }

    // f(id, negated, hash) for each literal of the term whose negation
    // occurs and is not in the term: hash is that of the term's set with the
    // literal negated.
    template <class F>
    void ForNegated(const TTerm& term, F f) const {
        for (std::uint32_t id : term.Set) {
            const long long negated = FNegated[id];
            if (negated < 0 || term.Has(static_cast<std::uint32_t>(negated))) continue;
            const auto n = static_cast<std::uint32_t>(negated);
            f(id, n, term.Hash ^ FKeys[id] ^ FKeys[n]);
        }
    }

    void Enter(size_t k) {
        const TTerm& t = FTerms[k];
        if (t.Set.empty()) return;  // shares nothing with any term
        ++FAlive[t.Set.size()];
        const TEntry entry{static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(t.Set.size())};
        FSets[t.Hash].push_back(entry.Term);
        for (std::uint32_t id : t.Set) FHolding[id].push_back(entry);
        FByFirst[t.Set.front()].push_back(entry);
    }

    // Calls f for every current entry of a list, dropping the others from it.
    template <class F>
    void Scan(std::vector<TEntry>& list, F f) {
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const TTerm& t = FTerms[list[i].Term];
            if (t.Alive && t.Set.size() == list[i].Size) list[kept++] = list[i];
        }
        list.resize(kept);
        for (size_t i = 0; i < kept; ++i) f(static_cast<size_t>(list[i].Term), list[i].Size);
    }

    // Terms whose set has the hash and s members,
    void Equal(std::uint64_t hash, size_t s, size_t from) {
        if (s >= FAlive.size() || FAlive[s] == 0) return;
        auto found = FSets.find(hash);
        if (found == FSets.end()) return;
        std::vector<std::uint32_t>& list = found->second;
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const TTerm& t = FTerms[list[i]];
            if (!t.Alive || t.Hash != hash) continue;
            list[kept++] = list[i];
            if (list[i] >= from && t.Set.size() == s) FFound.push_back(list[i]);
        }
        list.resize(kept);
    }

    // that hold every literal of the set and more,
    void Larger(const std::vector<std::uint32_t>& set, size_t from) {
        if (set.empty() || !AnyAlive(set.size() + 1, FAlive.size())) return;
        std::vector<TEntry>* fewest = &FHolding[set.front()];
        for (std::uint32_t id : set)
            if (FHolding[id].size() < fewest->size()) fewest = &FHolding[id];
        Scan(*fewest, [&](size_t k, size_t s) {
            if (k < from || s <= set.size()) return;
            const TTerm& t = FTerms[k];
            for (std::uint32_t id : set)
                if (!t.Has(id)) return;
            FFound.push_back(k);
        });
    }

    // or that hold some of the set's literals, at least `least`, and no
    // other, among them `required` when that is not negative. The sets of
    // so many of its literals are looked up when they are fewer than the
    // terms listed under its literals.
    void Smaller(const std::vector<std::uint32_t>& set, size_t least, long long required,
                 size_t from) {
        const size_t lo = std::max<size_t>(least, 1), hi = set.size();
        if (!AnyAlive(lo, hi)) return;
        const auto r = static_cast<std::uint32_t>(required);
        double listed = 0;
        if (required >= 0) {
            listed = static_cast<double>(FHolding[r].size());
        } else {
            for (std::uint32_t id : set) listed += static_cast<double>(FByFirst[id].size());
        }
        double sets = 0;
        for (size_t s = lo; s < hi && s < FAlive.size() && sets < listed; ++s)
            if (FAlive[s] > 0)
                sets += required >= 0 ? Binomial(set.size() - 1, s - 1, listed)
                                      : Binomial(set.size(), s, listed);
        if (sets < listed) {
            std::vector<std::uint32_t> others;
            for (std::uint32_t id : set)
                if (required < 0 || id != r) others.push_back(id);
            for (size_t s = lo; s < hi && s < FAlive.size(); ++s) {
                if (FAlive[s] == 0) continue;
                if (required >= 0)
                    Subsets(others, s - 1, FKeys[r], s, from);
                else
                    Subsets(others, s, 0, s, from);
            }
            return;
        }
        const auto within = [&](size_t k, size_t s) {
            if (k < from || s < lo || s >= hi) return;
            for (std::uint32_t id : FTerms[k].Set)
                if (!std::binary_search(set.begin(), set.end(), id)) return;
            FFound.push_back(k);
        };
        if (required >= 0) {
            Scan(FHolding[r], within);
        } else {
            for (std::uint32_t id : set) Scan(FByFirst[id], within);
        }
    }

    // The sets of `pick` more of the literals from ids[next] on, added to a
    // set of hash `hash`, looked up among the terms of s literals.
    void Subsets(const std::vector<std::uint32_t>& ids, size_t pick, std::uint64_t hash, size_t s,
                 size_t from, size_t next = 0) {
        if (pick == 0) {
            Equal(hash, s, from);
            return;
        }
        for (size_t i = next; i + pick <= ids.size(); ++i)
            Subsets(ids, pick - 1, hash ^ FKeys[ids[i]], s, from, i + 1);
    }

    std::vector<TTerm>& FTerms;
    const bool FIndexed;
    std::vector<long long> FNegated;   // by literal: its negation, -1 when none
    std::vector<std::uint64_t> FKeys;  // by literal: its part of a set hash
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> FSets;  // by set hash
    std::vector<std::vector<TEntry>> FHolding;  // by literal: the terms holding it
    std::vector<std::vector<TEntry>> FByFirst;  // by literal: the terms it is the smallest of
    std::vector<int> FAlive;                    // by number of literals: the live terms
    std::vector<size_t> FFound;                 // the terms a search found
};

// Reduces the terms; lists keeps the surviving terms in order, and the result
// gives the position each of them had.
std::vector<size_t> ReduceTerms(std::vector<std::vector<std::int32_t>>& lists) {
    const TTermSpace space(lists);
    std::vector<TTerm> t(lists.size());
    std::vector<std::uint64_t> bits(lists.size() * space.Words(), 0);
    for (size_t i = 0; i < lists.size(); ++i) {
        TTerm& term = t[i];
        term.Values = std::move(lists[i]);
        term.Bits = bits.data() + i * space.Words();
        term.Ids.reserve(term.Values.size());
        for (std::int32_t v : term.Values) {
            std::uint32_t id = space.Id(v);
            term.Ids.push_back(id);
            if (!term.Has(id)) ++term.Distinct;
            term.Bits[id / 64] |= std::uint64_t{1} << (id % 64);
        }
    }
    const size_t n = t.size();
    auto nextAlive = [&](size_t j) {
        while (j < n && !t[j].Alive) ++j;
        return j;
    };
    TTermIndex index(t, space);

    for (size_t i = nextAlive(0); i < n; i = nextAlive(i)) {
        TTerm& a = t[i];
        // Resolution: xY + ¬xY -> Y. After each merge the term is shorter
        // and the search goes on behind its partner.
        for (size_t from = i + 1, merged = 0; merged < n; from = merged + 1) {
            merged = n;
            index.Merging(i, from, [&](size_t j) {
                TParts p = Compare(a, t[j], space);
                if (!p.Common || p.OnlyA != 1 || p.OnlyB != 1 || p.ValueA == p.ValueB ||
                    static_cast<std::int64_t>(p.ValueA) != -static_cast<std::int64_t>(p.ValueB))
                    return false;
                index.Shrunk(i, a.Remove(p.ValueA));
                index.Kill(j);
                merged = j;
                return true;
            });
        }
        // Absorption: a term containing another one goes.
        index.Absorbing(i, i + 1, [&](size_t j) {
            TParts p = Compare(a, t[j], space);
            if (!p.Common) return false;
            if (p.OnlyB == 0) {  // B within A, or equal
                index.Kill(i);
                return true;
            }
            if (p.OnlyA == 0) index.Kill(j);  // A within B
            return false;
        });
        if (!a.Alive) continue;
        // Removal of a negated literal: xY + ¬xYZ -> xY + YZ. When the term
        // itself loses one, the search goes on behind the other term.
        for (size_t from = i + 1, shortened = 0; shortened < n; from = shortened + 1) {
            shortened = n;
            index.Negating(i, from, [&](size_t j) {
                TTerm& b = t[j];
                TParts p = Compare(a, b, space);
                if (!p.Common || p.OnlyA == 0 || p.OnlyB == 0) return false;
                if (p.OnlyA == 1 && p.OnlyB > 1 && PartHolds(b, a, p.ValueA, space)) {
                    index.Shrunk(j, b.Remove(-p.ValueA));
                } else if (p.OnlyB == 1 && p.OnlyA > 1 && PartHolds(a, b, p.ValueB, space)) {
                    index.Shrunk(i, a.Remove(-p.ValueB));
                    shortened = j;
                    return true;
                }
                return false;
            });
        }
        ++i;
    }

    // Final absorption. The pass above shortens terms while the walk goes
    // on, so a term it has passed can be left containing a later, shortened
    // one (ab + bc + b!c gives ab + b). Every pair was compared for
    // absorption while both were alive, so only a term shortened since can
    // now lie within another: a term that contains a shortened one goes, and
    // of two equal terms the earlier goes, as in the walk.
    for (size_t s = nextAlive(0); s < n; s = nextAlive(s + 1)) {
        if (!t[s].Shortened) continue;
        index.Holding(s, [&](size_t j) {
            if (j == s) return false;
            TParts p = Compare(t[s], t[j], space);
            if (!p.Common || p.OnlyA > 0) return false;  // the shortened one is not within
            if (p.OnlyB > 0 || j < s) {
                index.Kill(j);
                return false;
            }
            index.Kill(s);
            return true;
        });
    }

    lists.clear();
    std::vector<size_t> positions;
    for (size_t i = 0; i < n; ++i) {
        if (!t[i].Alive) continue;
        lists.push_back(std::move(t[i].Values));
        positions.push_back(i);
    }
    return positions;
}

// ------------------------------------------------------------ small helpers

bool Contains(const TIntegerList& list, std::int32_t value) {
    const auto& v = list.Values();
    return std::find(v.begin(), v.end(), value) != v.end();
}

// Removes the first occurrence of the value; false when absent.
bool RemoveFirst(TIntegerList& list, std::int32_t value) {
    int k = list.where(value);
    if (k < 0) return false;
    list.Delete(k);
    return true;
}

void AppendAtoms(TAwlKonjunktionList& conj, const TIntegerList& values) {
    conj.CopyIntList(values);
}

}  // namespace

// ------------------------------------------------------------------- TAtom

TAtom::TAtom(std::int32_t value) {
    if (value == std::numeric_limits<std::int32_t>::min())
        throw Exception(Format("Value %d has no literal form.", value));
    VarIndex = value < 0 ? -value : value;
    Negated = value < 0;
}

void TAtom::Init(std::int32_t index, bool negated) {
    VarIndex = index;
    Negated = negated;
}

std::int32_t TAtom::AsInteger() const {
    if (VarIndex == 0) RefuseIndexZero();
    return Negated ? -VarIndex : VarIndex;
}

// ----------------------------------------------------- TAwlKonjunktionList

TAwlKonjunktionList::TAwlKonjunktionList(std::int32_t value) {
    Add(std::make_unique<TAtom>(value));
}

TAwlKonjunktionList::TAwlKonjunktionList(const TIntegerList& list) { CopyIntList(list); }

TAwlKonjunktionList::TAwlKonjunktionList(const TAwlKonjunktionList& other) { Copy(other); }

int TAwlKonjunktionList::Add(std::unique_ptr<TAtom> atom) {
    FItems.push_back(std::move(atom));
    return Count() - 1;
}

TAtom* TAwlKonjunktionList::GetAtom(int index) const {
    CheckIndex(FItems, index);
    return FItems[static_cast<size_t>(index)].get();
}

void TAwlKonjunktionList::CopyIntList(const TIntegerList& list) {
    for (std::int32_t v : list.Values()) Add(std::make_unique<TAtom>(v));
}

void TAwlKonjunktionList::Copy(const TAwlKonjunktionList& other) {
    const int n = other.Count();  // the other may be this list
    for (int i = 0; i < n; ++i) Add(std::make_unique<TAtom>(*other.FItems[static_cast<size_t>(i)]));
}

void TAwlKonjunktionList::Negieren() {
    for (auto& atom : FItems) atom->Negieren();
}

std::unique_ptr<TIntegerList> TAwlKonjunktionList::KonjunktionAsIntegerList() const {
    auto list = std::make_unique<TIntegerList>();
    for (const auto& atom : FItems) list->Add(atom->AsInteger());
    return list;
}

std::string TAwlKonjunktionList::GetString() const {
    std::string text;
    for (const auto& atom : FItems) {
        text += atom->Negated ? "n" : " ";
        text += IntToStr(atom->VarIndex).substr(0, 3);
        text += " ";
    }
    return text;
}

// ----------------------------------------------------- TAwlDisjunktionList

TAwlDisjunktionList::TAwlDisjunktionList(const TAwlDisjunktionList& other) { Copy(other); }

TAwlDisjunktionList::TAwlDisjunktionList(const TAwlDisjunktionList& other, int from, int to) {
    Copy(other, from, to);
}

int TAwlDisjunktionList::Add(std::unique_ptr<TAwlKonjunktionList> conjunction) {
    FItems.push_back(std::move(conjunction));
    return Count() - 1;
}

TAwlKonjunktionList* TAwlDisjunktionList::GetKonjunktionList(int index) const {
    CheckIndex(FItems, index);
    return FItems[static_cast<size_t>(index)].get();
}

void TAwlDisjunktionList::AddInt2Dis(std::int32_t value) {
    Add(std::make_unique<TAwlKonjunktionList>(value));
}

void TAwlDisjunktionList::IntList2Dis(const TIntegerList& list) {
    for (std::int32_t v : list.Values()) AddInt2Dis(v);
}

void TAwlDisjunktionList::IntListAsKonjunktion2Dis(const TIntegerList& list) {
    Add(std::make_unique<TAwlKonjunktionList>(list));
}

void TAwlDisjunktionList::Pfade2Dis(const TPathList& paths) {
    for (int i = 0; i < paths.Count(); ++i) IntListAsKonjunktion2Dis(*paths.GetPath(i));
}

void TAwlDisjunktionList::AddDis2Dis(const TAwlDisjunktionList& other) { Copy(other); }

void TAwlDisjunktionList::Copy(const TAwlDisjunktionList& other) { Copy(other, 0, other.Count()); }

void TAwlDisjunktionList::Copy(const TAwlDisjunktionList& other, int from, int to) {
    if (from < 0) return;
    const int end = std::min(to, other.Count());  // the other may be this list
    for (int i = from; i < end; ++i)
        Add(std::make_unique<TAwlKonjunktionList>(*other.FItems[static_cast<size_t>(i)]));
}

void TAwlDisjunktionList::Negieren() {
    for (auto& conj : FItems) conj->Negieren();
}

std::unique_ptr<TStringList> TAwlDisjunktionList::GetStringList() const {
    auto lines = std::make_unique<TStringList>();
    for (const auto& conj : FItems) lines->Add(conj->GetString());
    return lines;
}

void TAwlDisjunktionList::ReduziereDisjunktionSuboptimal() {
    std::vector<std::vector<std::int32_t>> terms;
    terms.reserve(FItems.size());
    for (const auto& conj : FItems) {
        std::vector<std::int32_t> values;
        values.reserve(static_cast<size_t>(conj->Count()));
        for (int k = 0; k < conj->Count(); ++k) values.push_back(conj->GetAtom(k)->AsInteger());
        terms.push_back(std::move(values));
    }
    const std::vector<size_t> positions = ReduceTerms(terms);
    // The reduction only removes literals, so a term of its old length is the
    // old conjunction unchanged and is kept as it is.
    std::vector<std::unique_ptr<TAwlKonjunktionList>> kept;
    kept.reserve(terms.size());
    for (size_t k = 0; k < terms.size(); ++k) {
        auto& old = FItems[positions[k]];
        if (static_cast<int>(terms[k].size()) == old->Count()) {
            kept.push_back(std::move(old));
            continue;
        }
        auto conj = std::make_unique<TAwlKonjunktionList>();
        for (std::int32_t v : terms[k]) conj->Add(std::make_unique<TAtom>(v));
        kept.push_back(std::move(conj));
    }
    FItems = std::move(kept);
}

// ----------------------------------------------------- TAwlKlammerAusdruck

std::unique_ptr<TIntegerList> TAwlKlammerAusdruck::CheckClippingInAusdruck() const {
    auto result = std::make_unique<TIntegerList>();
    if (InnerTerms.Count() < 2) return result;
    const TIntegerList& first = *InnerTerms.GetIntegerList(0);
    for (std::int32_t v : first.Values()) {
        if (Contains(FrontVars, v)) continue;
        bool everywhere = true;
        for (int k = 1; k < InnerTerms.Count() && everywhere; ++k)
            everywhere = Contains(*InnerTerms.GetIntegerList(k), v);
        if (everywhere) result->Add(v);
    }
    return result;
}

bool TAwlKlammerAusdruck::CheckTrueInAusdruck() const {
    for (int k = 0; k < InnerTerms.Count(); ++k)
        if (InnerTerms.GetIntegerList(k)->IsIdentical(&FrontVars)) return true;
    return false;
}

TIntegerList* TAwlKlammerAusdruck::GetFirstAusdruckNotLeer() const {
    for (int k = 0; k < InnerTerms.Count(); ++k)
        if (InnerTerms.GetIntegerList(k)->Count() > 0) return InnerTerms.GetIntegerList(k);
    return nullptr;
}

void TAwlKlammerAusdruck::HandleDeathPathInAusdruck() {
    if (InnerTerms.Count() == 0) throw EListError(ListIndexErrorText(0));
    std::vector<bool> dead(static_cast<size_t>(InnerTerms.Count()), false);
    bool anyDead = false;
    for (int k = 0; k < InnerTerms.Count(); ++k) {
        const TIntegerList& term = *InnerTerms.GetIntegerList(k);
        for (std::int32_t v : term.Values()) {
            if (v == 0) RefuseIndexZero();
            if (!dead[static_cast<size_t>(k)] && v != std::numeric_limits<std::int32_t>::min() &&
                Contains(term, -v))
                dead[static_cast<size_t>(k)] = anyDead = true;
        }
    }
    if (!anyDead) return;
    // Rebuilt without the dead terms; TIntListList has no delete of its own.
    TIntListList kept;
    for (int k = 0; k < InnerTerms.Count(); ++k)
        if (!dead[static_cast<size_t>(k)]) kept.CopyIntList(InnerTerms.GetIntegerList(k));
    InnerTerms.Clear();
    InnerTerms.Copy(&kept);
}

void TAwlKlammerAusdruck::HandleEqualsInAusdruck() {
    for (int t = 0; t < InnerTerms.Count(); ++t) {
        TIntegerList& term = *InnerTerms.GetIntegerList(t);
        for (int k = 0; k < term.Count(); ++k)
            while (k < term.Count() && term.hasEquals(term.GetValue(k)) > 1) term.Delete(k);
    }
}

// ------------------------------------------------ TAwlKlammerAusdruckListe

int TAwlKlammerAusdruckListe::Add(std::unique_ptr<TAwlKlammerAusdruck> entry) {
    FItems.push_back(std::move(entry));
    return Count() - 1;
}

void TAwlKlammerAusdruckListe::Insert(int index, std::unique_ptr<TAwlKlammerAusdruck> entry) {
    if (index < 0 || index > Count()) throw EListError(ListIndexErrorText(index));
    FItems.insert(FItems.begin() + index, std::move(entry));
}

void TAwlKlammerAusdruckListe::Delete(int index) {
    CheckIndex(FItems, index);
    FItems.erase(FItems.begin() + index);
}

TAwlKlammerAusdruck* TAwlKlammerAusdruckListe::GetKlammerAusdruck(int index) const {
    CheckIndex(FItems, index);
    return FItems[static_cast<size_t>(index)].get();
}

std::int32_t TAwlKlammerAusdruckListe::GetNextKlammerStack(int index) const {
    if (index < 0 || index >= Count()) return -1;
    return FItems[static_cast<size_t>(index)]->KlammerStack;
}

std::int32_t TAwlKlammerAusdruckListe::GetKlammerTiefe() const {
    std::int32_t deepest = 0;
    for (const auto& e : FItems) deepest = std::max(deepest, e->Depth + e->CloseCount);
    return deepest;
}

int TAwlKlammerAusdruckListe::GemeinsamerVariablenIndex(const TIntegerList* list, int limit) const {
    if (!list) return -1;
    for (int k = std::min(limit, Count()) - 1; k >= 0; --k) {
        const TIntegerList& front = FItems[static_cast<size_t>(k)]->FrontVars;
        if (front.Count() == 0) continue;
        if (list->ContainsEqualParts(&front)) return k;
    }
    return -1;
}

void TAwlKlammerAusdruckListe::BildeAusdruckVorKlammer(int index) {
    if (index < 0 || index >= Count()) return;
    TAwlKlammerAusdruck& e = *FItems[static_cast<size_t>(index)];
    if (index == 0) {
        e.Depth = 1;
        AppendAtoms(e.Front, e.FrontVars);
        return;
    }
    const int enclosing = Enclosing(index);
    if (enclosing < 0) {
        AppendAtoms(e.Front, e.FrontVars);
        return;
    }
    const TAwlKlammerAusdruck& p = *FItems[static_cast<size_t>(enclosing)];
    const TAwlKlammerAusdruck& q = *FItems[static_cast<size_t>(index - 1)];
    e.CloseCount = q.Depth - p.Depth;
    e.Depth = q.Depth - e.CloseCount + 1;
    auto rest = e.FrontVars.DifferentialPart(&p.FrontVars);
    if (!rest) {
        if (p.FrontVars.Count() > 0) AppendAtoms(e.Front, p.FrontVars);
        return;
    }
    AppendAtoms(e.Front, *rest);
    if (p.Inner.Count() == 0) {
        --e.Depth;
        e.Front.Copy(p.Front);
    }
}

bool TAwlKlammerAusdruckListe::BildeAusdruckInKlammer(int index) {
    if (index < 0 || index >= Count()) return true;
    TAwlKlammerAusdruck& e = *FItems[static_cast<size_t>(index)];
    bool allFront = false;
    for (int t = 0; t < e.InnerTerms.Count(); ++t) {
        TIntegerList& term = *e.InnerTerms.GetIntegerList(t);
        for (std::int32_t f : e.FrontVars.Values()) {
            if (term.Count() == 0) break;
            if (RemoveFirst(term, f) && term.Count() == 0) {
                allFront = true;
                break;
            }
        }
        if (term.Count() > 0) e.Inner.Add(std::make_unique<TAwlKonjunktionList>(term));
    }
    if (!allFront) return true;

    // A term that is all front makes the entry mean its front alone: the
    // front becomes one more term of the bracket the entry is written in.
    e.Inner.Clear();
    const int host = BracketAround(index);
    if (host >= 0) {
        auto term = std::make_unique<TAwlKonjunktionList>(e.Front);
        FItems[static_cast<size_t>(host)]->Inner.Add(std::move(term));
        e.Front.Clear();
        return false;
    }
    // No bracket around it: the entry stays as a plain term of the condition,
    // and the entries after it that hold all its factored literals (its own
    // deeper entries) are implied by it.
    e.Inner.Add(std::make_unique<TAwlKonjunktionList>(e.Front));
    e.Front.Clear();
    e.Depth = 0;
    e.CloseCount = 0;
    e.KlammerStack = 0;
    for (int k = Count() - 1; k > index; --k)
        if (FItems[static_cast<size_t>(k)]->FrontVars.ContainsEqualParts(&e.FrontVars)) Delete(k);
    return true;
}

int TAwlKlammerAusdruckListe::Enclosing(int index) const {
    const TIntegerList& front = FItems[static_cast<size_t>(index)]->FrontVars;
    for (int k = index - 1; k >= 0; --k)
        if (front.ContainsEqualParts(&FItems[static_cast<size_t>(k)]->FrontVars)) return k;
    return -1;
}

int TAwlKlammerAusdruckListe::BracketAround(int index) const {
    int k = Enclosing(index);
    while (k >= 0 && (FItems[static_cast<size_t>(k)]->Inner.Count() == 0 ||
                      FItems[static_cast<size_t>(k)]->Front.Count() == 0))
        k = Enclosing(k);
    return k;
}

void TAwlKlammerAusdruckListe::OrdneAusdruckliste() {
    int i = 0;
    while (i < Count()) {
        BildeAusdruckVorKlammer(i);
        if (BildeAusdruckInKlammer(i))
            ++i;
        else
            Delete(i);
    }
    // An entry left with nothing inside writes nothing; unless deeper entries
    // follow it, the writer would take it for an open bracket still to fill.
    for (int k = Count() - 1; k >= 0; --k) {
        const TAwlKlammerAusdruck& e = *FItems[static_cast<size_t>(k)];
        if (e.Inner.Count() > 0) continue;
        if (k + 1 < Count() && FItems[static_cast<size_t>(k + 1)]->KlammerStack > e.KlammerStack)
            continue;
        Delete(k);
    }
}

void TAwlKlammerAusdruckListe::BildeRestkonjunktionen(const TIntListList& terms) {
    auto entry = std::make_unique<TAwlKlammerAusdruck>();
    for (int k = 0; k < terms.Count(); ++k)
        if (terms.GetIntegerList(k)->Count() > 0)
            entry->Inner.Add(std::make_unique<TAwlKonjunktionList>(*terms.GetIntegerList(k)));
    if (entry->Inner.Count() > 0) Add(std::move(entry));
}

// ------------------------------------------------------------- factoring

std::unique_ptr<TIntegerList> DisjunktionAsVariablenraum(const TAwlDisjunktionList& dis) {
    auto vars = std::make_unique<TIntegerList>();
    for (int c = 0; c < dis.Count(); ++c) {
        const TAwlKonjunktionList& conj = *dis.GetKonjunktionList(c);
        for (int k = 0; k < conj.Count(); ++k) {
            std::int32_t v = conj.GetAtom(k)->AsInteger();
            if (!vars->has(v)) vars->Add(v);
        }
    }
    return vars;
}

namespace {

// Puts each literal shared by two or more non-empty terms in front of a new
// entry holding those terms (which are emptied here), then factors the
// entry's terms by the remaining literals one level deeper.
void Factor(const TIntegerList& vars, TIntListList& terms, TAwlKlammerAusdruckListe& list,
            std::int32_t level) {
    TIntegerList v(vars);
    std::vector<int> users;
    while (v.Count() > 0) {
        const std::int32_t literal = v.GetValue(0);
        users.clear();
        for (int k = 0; k < terms.Count(); ++k) {
            const TIntegerList& term = *terms.GetIntegerList(k);
            if (term.Count() > 0 && Contains(term, literal)) users.push_back(k);
        }
        if (users.size() < 2) {
            v.Delete(0);
            continue;
        }
        auto owned = std::make_unique<TAwlKlammerAusdruck>();
        TAwlKlammerAusdruck& e = *owned;
        list.Add(std::move(owned));
        int enclosing = -1;
        for (int u : users) {
            TIntegerList& term = *terms.GetIntegerList(u);
            if (enclosing < 0) enclosing = list.GemeinsamerVariablenIndex(&term, list.Count());
            e.InnerTerms.CopyIntList(&term);
            term.Clear();
        }
        if (enclosing >= 0)
            for (std::int32_t f : list.GetKlammerAusdruck(enclosing)->FrontVars.Values())
                e.FrontVars.Add(f);
        e.KlammerStack = level;
        e.FrontVars.Add(literal);
        v.Delete(0);
        if (v.Count() > 0) Factor(v, e.InnerTerms, list, level + 1);
    }
}

// Entries whose inner terms all share further literals get a deeper entry
// with those literals added to the front.
void Split(TAwlKlammerAusdruckListe& list) {
    for (int i = 0; i < list.Count(); ++i) {
        TAwlKlammerAusdruck& e = *list.GetKlammerAusdruck(i);
        auto clip = e.CheckClippingInAusdruck();
        if (clip->Count() == 0) continue;
        auto n = std::make_unique<TAwlKlammerAusdruck>();
        n->KlammerStack = e.KlammerStack + 1;
        n->InnerTerms.Copy(&e.InnerTerms);
        n->FrontVars.Copy(&e.FrontVars);
        for (std::int32_t c : clip->Values()) n->FrontVars.Add(c);
        e.InnerTerms.Clear();
        list.Insert(i + 1, std::move(n));
        e.KlammerStack = i;
    }
}

// An entry one of whose terms is just its front becomes one more term of the
// entry before it, when that one encloses it (its factored literals are all
// among the entry's); any other entry would put the term under a front it
// does not have. The enclosing entry keeps its KlammerStack: the writer nests
// the entries by it.
void Merge(TAwlKlammerAusdruckListe& list) {
    if (list.Count() < 2) return;
    int index = 0;
    do {
        TAwlKlammerAusdruck& e = *list.GetKlammerAusdruck(index);
        if (index > 0 && e.CheckTrueInAusdruck()) {
            TAwlKlammerAusdruck& prev = *list.GetKlammerAusdruck(index - 1);
            auto rest = e.FrontVars.DifferentialPart(&prev.FrontVars);
            if (rest && e.FrontVars.ContainsEqualParts(&prev.FrontVars)) {
                prev.InnerTerms.Add(std::move(rest));
                list.Delete(index);
                --index;
            }
        }
        ++index;
    } while (index < list.Count());
}

}  // namespace

std::unique_ptr<TAwlKlammerAusdruckListe> GemeinsameKonjunktion(const TAwlDisjunktionList& dis) {
    TIntListList terms;
    for (int c = 0; c < dis.Count(); ++c)
        terms.Add(dis.GetKonjunktionList(c)->KonjunktionAsIntegerList());
    auto vars = DisjunktionAsVariablenraum(dis);
    auto list = std::make_unique<TAwlKlammerAusdruckListe>();
    Factor(*vars, terms, *list, 0);
    for (int i = 0; i < list->Count(); ++i) list->GetKlammerAusdruck(i)->HandleDeathPathInAusdruck();
    for (int i = 0; i < list->Count(); ++i) list->GetKlammerAusdruck(i)->HandleEqualsInAusdruck();
    Split(*list);
    Merge(*list);
    list->OrdneAusdruckliste();
    list->BildeRestkonjunktionen(terms);
    return list;
}

}  // namespace zelk
