#pragma once
// Lets GoogleTest print a Money as its amount rather than as raw bytes; whole rupees in short.
#include "core/utils/money.h"

#include <ostream>

namespace tv {

inline void PrintTo(Money amount, std::ostream* out)
{
    const qint64 p = amount.paisas();
    const qint64 magnitude = p < 0 ? -p : p;
    *out << (p < 0 ? "-" : "") << magnitude / 100 << '.' << (magnitude % 100 < 10 ? "0" : "") << magnitude % 100;
}

namespace test {
inline Money rs(qint64 rupees)
{
    return Money::fromRupees(rupees);
}
} // namespace test

} // namespace tv
