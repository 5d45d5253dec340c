#pragma once
// One banknote or coin value of the counter: an exact amount, and whether it was written as a
// whole number or with a point. 100 and 100.0 are one value; the label keeps how it was written.
#include "core/utils/money.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace tv {

struct Denomination {
    Money value{};
    bool decimal = false;

    // A whole value (an integer) and one written with a point.
    static Denomination whole(qint64 units) { return {Money::fromRupees(units), false}; }
    static Denomination withPoint(Money value) { return {value, true}; }

    // The trimmed text as typed: digits alone give an integer, digits with one point a decimal.
    // None unless the value is above 0, at most 1,000,000,000 and exact to the hundredth: the
    // counter adds whole minor units, never rounded ones.
    static std::optional<Denomination> parse(QStringView text);

    // The shortest decimal form: 100, 0.5, 0.05, and 100.0 for a whole value written with a point.
    QString text() const;

    bool sameValue(const Denomination& other) const { return value == other.value; }
    bool operator==(const Denomination&) const = default;
};

} // namespace tv
