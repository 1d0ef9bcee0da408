/*
 * Keeps a set as one 64-bit mask in which an enumerator's value is its bit position, so union (+),
 * difference (-) and intersection (*) are plain bitwise steps that can also run at compile time.
 */
#pragma once
// Delphi's set types, which the language has built in and C++ does not.

#include <cstdint>
#include <initializer_list>

// A Delphi set over an enumeration with at most 64 members.
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    // Not explicit, so a lone enumerator can stand where a set is expected, as in s + e.
    constexpr TSet(E e) : bits_(Bit(e)) {}
    constexpr TSet(std::initializer_list<E> es) {
        for (E e : es) bits_ |= Bit(e);
    }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet& Include(E e) { bits_ |= Bit(e); return *this; }
    constexpr TSet& Exclude(E e) { bits_ &= ~Bit(e); return *this; }
    constexpr std::uint64_t Bits() const { return bits_; }
    constexpr friend TSet operator+(TSet a, TSet b) { return FromBits(a.bits_ | b.bits_); }
    constexpr friend TSet operator-(TSet a, TSet b) { return FromBits(a.bits_ & ~b.bits_); }
    constexpr friend TSet operator*(TSet a, TSet b) { return FromBits(a.bits_ & b.bits_); }
    constexpr friend bool operator==(TSet a, TSet b) { return a.bits_ == b.bits_; }
    constexpr friend bool operator!=(TSet a, TSet b) { return a.bits_ != b.bits_; }
    static constexpr TSet FromBits(std::uint64_t b) { TSet s; s.bits_ = b; return s; }

private:
    // Enumerator values must lie in 0 to 63, as a shift by 64 or more is undefined. Value 3 gives
    // mask 8.
    static constexpr std::uint64_t Bit(E e) { return std::uint64_t{1} << static_cast<unsigned>(e); }
    std::uint64_t bits_ = 0;
};
