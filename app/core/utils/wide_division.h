#pragma once
// Whole-number arithmetic wider than 64 bits for exact sums on amounts, with the one rounding
// rule of amounts: half away from zero.
namespace tv {

using WideInt = __int128;

// num / den rounded half away from zero; den is not 0.
constexpr WideInt quotientHalfAway(WideInt num, WideInt den)
{
    const bool negative = (num < 0) != (den < 0);
    const WideInt n = num < 0 ? -num : num;
    const WideInt d = den < 0 ? -den : den;
    WideInt q = n / d;
    if ((n % d) * 2 >= d)
        ++q;
    return negative ? -q : q;
}

constexpr WideInt tenToThe(int n)
{
    WideInt p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace tv
