/*
 * Turns typed text into an exact amount in hundredths and back into its label. Parsing works on
 * digits only, with no floating point, so nothing is rounded; the point itself sets the flag that
 * later makes the label show a decimal.
 */
#include "denomination.h"

namespace tv {

namespace {

constexpr qint64 kLargestUnits = 1'000'000'000;

bool allDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

std::optional<Denomination> Denomination::parse(QStringView text)
{
    const QStringView t = text.trimmed();
    const qsizetype point = t.indexOf(u'.');
    const QStringView units = point < 0 ? t : t.left(point);
    const QStringView fraction = point < 0 ? QStringView() : t.mid(point + 1);
    if (units.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (!allDigits(units) || !allDigits(fraction))
        return std::nullopt;
    // Digits past the hundredth must be zeros: 2.50 is 2.5, 2.125 is no value of a till.
    for (qsizetype i = 2; i < fraction.size(); ++i)
        if (fraction[i] != u'0')
            return std::nullopt;
    // Leading zeros go before the length test, so 007 is 7, while the last digit stays. Ten digits
    // at most then fit qint64 without overflow.
    QStringView whole = units;
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.mid(1);
    if (whole.size() > 10)
        return std::nullopt;
    const qint64 u = whole.isEmpty() ? 0 : whole.toLongLong();
    // The first digit counts tens: .5 gives 50, .05 gives 5, and a bare point after the units
    // gives 0.
    const qint64 hundredths = (fraction.size() > 0 ? fraction[0].digitValue() * 10 : 0) + (fraction.size() > 1 ? fraction[1].digitValue() : 0);
    if (u > kLargestUnits || (u == kLargestUnits && hundredths > 0) || (u == 0 && hundredths == 0))
        return std::nullopt;
    return Denomination{Money::fromPaisas(u * 100 + hundredths), point >= 0};
}

QString Denomination::text() const
{
    const qint64 p = value.paisas();
    const QString units = QString::number(p / 100);
    if (!decimal)
        return units;
    const qint64 cents = p % 100;
    if (cents == 0)
        return units + QStringLiteral(".0");
    if (cents % 10 == 0)
        return units + u'.' + QString::number(cents / 10);
    // Padding keeps the place: 5 hundredths must read .05, not .5.
    return units + u'.' + QString::number(cents).rightJustified(2, u'0');
}

} // namespace tv
