#include "core/utils/keypad_arithmetic.h"

#include "core/utils/wide_division.h"

namespace tv {

namespace {

using Wide = WideInt;

// A typed number as its digits and the count of them after the point: "12.5" is {125, 1}.
// Within the digit limits the mantissa stays below 10^19, so products of two fit a Wide.
struct Operand {
    Wide mantissa = 0;
    int scale = 0;
};

std::optional<Operand> readOperand(QStringView text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative)
        ++i;
    Operand o;
    int whole = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'.' && !point) {
            point = true;
        } else if (ch >= u'0' && ch <= u'9') {
            if (point ? ++o.scale > KeypadArithmetic::kMaxDecimals : ++whole > KeypadArithmetic::kMaxWholeDigits)
                return std::nullopt;
            o.mantissa = o.mantissa * 10 + (ch.unicode() - u'0');
        } else {
            return std::nullopt;
        }
    }
    if (whole + o.scale == 0)
        return std::nullopt;
    if (negative)
        o.mantissa = -o.mantissa;
    return o;
}

// The value mantissa / 10^scale, in paisas.
Wide paisasOf(Wide mantissa, int scale)
{
    return scale <= 2 ? mantissa * tenToThe(2 - scale) : quotientHalfAway(mantissa, tenToThe(scale - 2));
}

} // namespace

bool KeypadArithmetic::isNumber(QStringView text)
{
    return readOperand(text).has_value();
}

std::optional<Money> KeypadArithmetic::apply(QStringView left, QChar op, QStringView right)
{
    const auto a = readOperand(left);
    const auto b = readOperand(right);
    if (!a || !b)
        return std::nullopt;
    Wide paisas = 0;
    switch (op.unicode()) {
    case u'+':
    case u'-': {
        const int scale = std::max(a->scale, b->scale);
        const Wide x = a->mantissa * tenToThe(scale - a->scale);
        const Wide y = b->mantissa * tenToThe(scale - b->scale);
        paisas = paisasOf(op == u'+' ? x + y : x - y, scale);
        break;
    }
    case u'*':
        paisas = paisasOf(a->mantissa * b->mantissa, a->scale + b->scale);
        break;
    case u'%':
        // left × right ÷ 100 rupees is left × right paisas.
        paisas = paisasOf(a->mantissa * b->mantissa, a->scale + b->scale + 2);
        break;
    case u'/':
        // Nothing divides by zero: the sum stays as it was, for another divisor to be typed.
        if (b->mantissa == 0)
            return std::nullopt;
        paisas = quotientHalfAway(a->mantissa * tenToThe(b->scale + 2), b->mantissa * tenToThe(a->scale));
        break;
    default:
        paisas = paisasOf(b->mantissa, b->scale);
        break;
    }
    if (paisas > Money::kMaxPaisas || paisas < -Money::kMaxPaisas)
        return std::nullopt;
    return Money::fromPaisas(qint64(paisas));
}

QString KeypadArithmetic::resultText(Money amount)
{
    const qint64 p = amount.paisas();
    const qint64 whole = (p < 0 ? -p : p) / 100;
    const qint64 cents = (p < 0 ? -p : p) % 100;
    const QString sign = p < 0 ? QStringLiteral("-") : QString();
    if (cents == 0)
        return sign + QString::number(whole);
    return sign + QString::number(whole) + u'.' + QStringLiteral("%1").arg(cents, 2, 10, QChar(u'0'));
}

} // namespace tv
