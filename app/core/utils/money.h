#pragma once
// An amount of money held exactly, as a whole number of paisas (1/100 of the currency unit).
#include <QtCore/QStringView>
#include <QtCore/QtGlobal>

#include <compare>
#include <concepts>
#include <optional>

class QJsonValue;

namespace tv {

// Sums, differences and comparisons are exact. Rounding happens in two places only, both half
// away from zero to the paisa: when a stored real, a JSON number or a numeric text becomes an
// amount, and when an amount is scaled by a fraction (a quantity, a percentage, a division).
// Amounts stay within ±kMaxPaisas, the range in which every amount survives a trip through a
// REAL column unchanged; arithmetic that would leave it stops at its edge.
class Money {
public:
    static constexpr qint64 kMaxPaisas = 999'999'999'999'999; // 9,999,999,999,999.99

    constexpr Money() = default;
    // Beyond the range: its edge.
    static constexpr Money fromPaisas(qint64 paisas) { return Money(clamped(paisas)); }
    // Whole rupees (or the chosen currency's whole units), as fixed prices and fixtures state them.
    static constexpr Money fromRupees(qint64 rupees)
    {
        return fromPaisas(rupees > kMaxPaisas / 100 ? kMaxPaisas : rupees < -kMaxPaisas / 100 ? -kMaxPaisas : rupees * 100);
    }
    // A fractional number would silently lose its paisas here (99.99 as 99): it goes through
    // fromDouble or fromText, which keep them. Whole numbers of any integer type still come in.
    template <typename T>
        requires std::floating_point<T>
    static Money fromRupees(T rupees) = delete;

    // None for NaN, infinities and amounts outside the range; a conversion failure is never a
    // silent zero. The decimal the double stands for is rounded (1.005 is 1.01), not the binary
    // fraction underneath it.
    static std::optional<Money> fromDouble(double amount);
    // Decimal text such as "1250", "-3.505" or "1.2e3", blanks around it allowed; none for
    // anything else (grouping commas, "NaN", hex) and for amounts outside the range.
    static std::optional<Money> fromText(QStringView text);
    // A JSON number or a numeric text, as the backend sends numeric columns; none for any other
    // kind (null included) and for what fromDouble/fromText refuse.
    static std::optional<Money> fromJson(const QJsonValue& value);

    constexpr qint64 paisas() const { return m_paisas; }
    // For REAL columns and JSON numbers.
    double toDouble() const { return double(m_paisas) / 100.0; }

    constexpr bool isZero() const { return m_paisas == 0; }
    constexpr bool isPositive() const { return m_paisas > 0; }
    constexpr bool isNegative() const { return m_paisas < 0; }
    constexpr Money abs() const { return Money(m_paisas < 0 ? -m_paisas : m_paisas); }

    // The amount scaled by a quantity (2.5 kg at this price), rounded to the paisa. A factor that
    // is not a finite number gives zero.
    Money times(double factor) const;
    // `rate` percent of the amount (12.5 for 12.5 %), rounded to the paisa; not finite: zero.
    Money percent(double rate) const;
    // One of `parts` equal shares, rounded to the paisa; zero parts: zero.
    Money dividedBy(qint64 parts) const;

    constexpr Money operator-() const { return Money(-m_paisas); }
    friend constexpr Money operator+(Money a, Money b) { return Money(clamped(a.m_paisas + b.m_paisas)); }
    friend constexpr Money operator-(Money a, Money b) { return Money(clamped(a.m_paisas - b.m_paisas)); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    // Exact; stops at the range's edge.
    friend Money operator*(Money a, qint64 n) { return a.timesWhole(n); }
    friend Money operator*(qint64 n, Money a) { return a.timesWhole(n); }

    friend constexpr auto operator<=>(Money, Money) = default;
    friend constexpr bool operator==(Money, Money) = default;

private:
    constexpr explicit Money(qint64 paisas) : m_paisas(paisas) {}
    // Sums of two in-range amounts never overflow, so clamping after adding is enough.
    static constexpr qint64 clamped(qint64 p) { return p > kMaxPaisas ? kMaxPaisas : p < -kMaxPaisas ? -kMaxPaisas : p; }
    Money timesWhole(qint64 n) const;
    Money scaled(double factor, int extraDecimals) const;

    qint64 m_paisas = 0;
};

} // namespace tv
