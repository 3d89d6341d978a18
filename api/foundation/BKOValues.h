// Small value records shared by every subsystem, and the undefined markers that go with them.
#pragma once

#include <cstdint>

// Two ints: an index and an id, two ids, or a lower and an upper percent. (-1, -1) is
// undefined.
struct BKIntPair
{
    int32_t first;
    int32_t second;

    constexpr BKIntPair();
    constexpr BKIntPair(int f, int s) : first(f), second(s) {}
    constexpr BKIntPair(const BKIntPair& other) = default;
    constexpr BKIntPair& operator=(const BKIntPair& other) = default;

    constexpr void Set(int f, int s)
    {
        first = f;
        second = s;
    }
    constexpr void Set(const BKIntPair& other) { *this = other; }
    constexpr void SetUndefined()
    {
        first = -1;
        second = -1;
    }
    constexpr void SetUndefinedFromConstant();

    constexpr bool IsDefined() const { return first >= 0 && second >= 0; }
    constexpr bool IsZero() const { return first == 0 && second == 0; }
    constexpr bool IsEqual(const BKIntPair& other) const
    {
        return first == other.first && second == other.second;
    }
    constexpr bool IsNotEqual(const BKIntPair& other) const { return !IsEqual(other); }
    constexpr bool operator==(const BKIntPair& other) const { return IsEqual(other); }
    constexpr bool operator!=(const BKIntPair& other) const { return !IsEqual(other); }
    constexpr int GetExtent() const { return second - first; }

    // Each int matches when equal, or with the wildcard when either side is negative.
    constexpr bool Matches(const BKIntPair& other, bool wildcard) const
    {
        return MatchOne(first, other.first, wildcard) && MatchOne(second, other.second, wildcard);
    }

private:
    static constexpr bool MatchOne(int a, int b, bool wildcard)
    {
        return a == b || (wildcard && (a < 0 || b < 0));
    }
};

// The library-wide undefined pair; constant-initialised, so it is valid during static
// initialisation of any source file.
inline constexpr BKIntPair BK_UNDEFINED_INT_PAIR(-1, -1);

constexpr BKIntPair::BKIntPair() : BKIntPair(BK_UNDEFINED_INT_PAIR) {}
constexpr void BKIntPair::SetUndefinedFromConstant()
{
    *this = BK_UNDEFINED_INT_PAIR;
}
