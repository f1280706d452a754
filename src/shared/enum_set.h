/*
 * Keeps the set in a std::bitset, so union, intersection, difference and equality work on whole
 * bit patterns, while Include and Exclude change the set in place and return it for chaining. An
 * ordinal of N or more makes std::bitset throw std::out_of_range.
 */
#pragma once
// A set over an enumeration: one bit per value (bit n = ordinal n).

#include <bitset>
#include <cstddef>
#include <initializer_list>

namespace zelk {

template <class E, std::size_t N = 256>
class EnumSet {
public:
    constexpr EnumSet() = default;
    EnumSet(std::initializer_list<E> values) {
        for (E v : values) Include(v);
    }
    // All values from low to high, both included.
    static EnumSet Range(E low, E high) {
        EnumSet s;
        // The index is a size_t, not an E, so it can step past high to end the loop. With low
        // above high the set stays empty.
        for (std::size_t i = static_cast<std::size_t>(low); i <= static_cast<std::size_t>(high); ++i)
            s.FBits.set(i);
        return s;
    }
    bool Contains(E v) const { return FBits.test(static_cast<std::size_t>(v)); }
    EnumSet& Include(E v) {
        FBits.set(static_cast<std::size_t>(v));
        return *this;
    }
    EnumSet& Exclude(E v) {
        FBits.reset(static_cast<std::size_t>(v));
        return *this;
    }
    bool Empty() const { return FBits.none(); }
    std::size_t Count() const { return FBits.count(); }
    EnumSet operator+(const EnumSet& o) const { return EnumSet(FBits | o.FBits); }
    EnumSet operator*(const EnumSet& o) const { return EnumSet(FBits & o.FBits); }
    EnumSet operator-(const EnumSet& o) const { return EnumSet(FBits & ~o.FBits); }
    bool operator==(const EnumSet& o) const { return FBits == o.FBits; }

private:
    explicit EnumSet(const std::bitset<N>& bits) : FBits(bits) {}
    std::bitset<N> FBits;
};

}  // namespace zelk
