#include "money.h"

#include "wide_division.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <charconv>
#include <cmath>
#include <string>

namespace tv {

namespace {

using WidePaisas = WideInt;

// A decimal number as its digits and the position of its point: "1.005" is {"1005", 1}, 0.05 is
// {"5", -1}. Every conversion goes through this form, so a double rounds as the decimal it
// prints as.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int pointAt = 0; // digits before the point; may be negative or beyond the digits
};

// Rounded half away from zero to the paisa: keep the digits down to the second decimal, then
// the first digit dropped decides (5 or more rounds away).
std::optional<qint64> paisasOf(const DecimalDigits& d)
{
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    const std::string_view digits = std::string_view(d.digits).substr(lead);
    if (digits.empty())
        return 0;
    const long keep = long(d.pointAt) - long(lead) + 2;
    // The first digit is not 0, so 16 kept digits are at least 10^15 paisas: out of range.
    if (keep > 15)
        return std::nullopt;
    qint64 paisas = 0;
    for (long i = 0; i < keep; ++i)
        paisas = paisas * 10 + (std::size_t(i) < digits.size() ? digits[std::size_t(i)] - '0' : 0);
    if (keep >= 0 && std::size_t(keep) < digits.size() && digits[std::size_t(keep)] >= '5')
        ++paisas;
    if (paisas > Money::kMaxPaisas)
        return std::nullopt;
    return d.negative ? -paisas : paisas;
}

// The shortest decimal that reads back as this double; only for finite values.
DecimalDigits shortestDecimalOf(double value)
{
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, std::size_t(result.ptr - buffer));
    DecimalDigits d;
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t e = text.find('e');
    for (; i < e; ++i)
        if (text[i] != '.')
            d.digits += text[i];
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    d.pointAt = exponent + 1;
    return d;
}

Money moneyFromWide(WidePaisas paisas)
{
    const WidePaisas limit = Money::kMaxPaisas;
    return Money::fromPaisas(qint64(paisas > limit ? limit : paisas < -limit ? -limit : paisas));
}

} // namespace

std::optional<Money> Money::fromDouble(double amount)
{
    if (!std::isfinite(amount))
        return std::nullopt;
    const auto paisas = paisasOf(shortestDecimalOf(amount));
    return paisas ? std::optional(Money(*paisas)) : std::nullopt;
}

std::optional<Money> Money::fromText(QStringView text)
{
    text = text.trimmed();
    DecimalDigits d;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        d.negative = text[i++] == u'-';
    bool point = false;
    int whole = 0;
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'.' && !point) {
            point = true;
        } else if (ch >= u'0' && ch <= u'9') {
            d.digits += char(ch.unicode());
            if (!point)
                ++whole;
        } else {
            break;
        }
    }
    if (d.digits.empty())
        return std::nullopt;
    long exponent = 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        bool ok = false;
        exponent = text.mid(i + 1).toLong(&ok);
        // Beyond a few hundred the amount is out of range or zero either way.
        if (!ok || exponent > 400 || exponent < -400)
            return std::nullopt;
        i = text.size();
    }
    if (i != text.size())
        return std::nullopt;
    d.pointAt = whole + int(exponent);
    const auto paisas = paisasOf(d);
    return paisas ? std::optional(Money(*paisas)) : std::nullopt;
}

std::optional<Money> Money::fromJson(const QJsonValue& value)
{
    if (value.isDouble())
        return fromDouble(value.toDouble());
    if (value.isString())
        return fromText(value.toString());
    return std::nullopt;
}

Money Money::timesWhole(qint64 n) const
{
    return moneyFromWide(WidePaisas(m_paisas) * n);
}

Money Money::times(double factor) const
{
    return scaled(factor, 0);
}

Money Money::percent(double rate) const
{
    return scaled(rate, 2);
}

Money Money::dividedBy(qint64 parts) const
{
    if (parts == 0)
        return {};
    const WidePaisas num = parts < 0 ? -WidePaisas(m_paisas) : WidePaisas(m_paisas);
    return moneyFromWide(quotientHalfAway(num, parts < 0 ? -WidePaisas(parts) : WidePaisas(parts)));
}

// The factor is taken as the decimal it prints as (0.1 is one tenth, not the double below it),
// so a price times a quantity rounds the way it reads on the bill.
Money Money::scaled(double factor, int extraDecimals) const
{
    if (!std::isfinite(factor) || factor == 0 || m_paisas == 0)
        return {};
    const DecimalDigits d = shortestDecimalOf(factor);
    WidePaisas mantissa = 0;
    for (const char digit : d.digits)
        mantissa = mantissa * 10 + (digit - '0');
    if (d.negative)
        mantissa = -mantissa;
    // factor = mantissa × 10^shift
    const int shift = d.pointAt - int(d.digits.size()) - extraDecimals;
    const WidePaisas product = WidePaisas(m_paisas) * mantissa; // below 10^32
    if (shift >= 0) {
        // Stop scaling once past the range: moneyFromWide clamps, and the product cannot overflow.
        WidePaisas value = product;
        for (int k = 0; k < shift && value <= kMaxPaisas && value >= -kMaxPaisas; ++k)
            value *= 10;
        return moneyFromWide(value);
    }
    if (-shift > 36) // the quotient is far below half a paisa
        return {};
    return moneyFromWide(quotientHalfAway(product, tenToThe(-shift)));
}

} // namespace tv
