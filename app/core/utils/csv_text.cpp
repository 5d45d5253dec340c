#include "csv_text.h"

namespace tv::csv {

namespace {

// A spreadsheet takes a cell beginning with one of these for a formula (TAB and CR as well,
// which some strip before they look).
bool csvRunsAsFormula(const QString& value)
{
    if (value.isEmpty())
        return false;
    switch (value.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r': return true;
    default: return false;
    }
}

bool csvNeedsQuotes(const QString& value)
{
    for (const QChar ch : value) {
        switch (ch.unicode()) {
        case u',':
        case u'"':
        case u'\r':
        case u'\n': return true;
        default: break;
        }
    }
    return false;
}

QString csvGuarded(const QString& value)
{
    return csvRunsAsFormula(value) ? QLatin1Char('\'') + value : value;
}

QString csvInQuotes(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    out += QLatin1Char('"');
    for (const QChar ch : value) {
        if (ch == u'"')
            out += QLatin1Char('"');
        out += ch;
    }
    out += QLatin1Char('"');
    return out;
}

// The paisas as "<units>.<two digits>", the sign before the units (so -40 paisas is "-0.40").
QString csvTwoDecimals(qint64 paisas)
{
    const bool negative = paisas < 0;
    // Through unsigned, so the most negative count has a magnitude too.
    const quint64 magnitude = negative ? quint64(0) - quint64(paisas) : quint64(paisas);
    const quint64 cents = magnitude % 100;
    QString out = (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + QLatin1Char('.');
    if (cents < 10)
        out += QLatin1Char('0');
    return out + QString::number(cents);
}

} // namespace

QString text(const QString& value)
{
    const QString guarded = csvGuarded(value);
    return csvNeedsQuotes(guarded) ? csvInQuotes(guarded) : guarded;
}

QString quoted(const QString& value)
{
    return csvInQuotes(csvGuarded(value));
}

QString line(const QStringList& fields)
{
    return fields.join(QLatin1Char(','));
}

QString fixed2(Money amount)
{
    return csvTwoDecimals(amount.paisas());
}

QString shortest(Money amount)
{
    QString out = csvTwoDecimals(amount.paisas());
    // Trailing zeros of the fraction go, one digit stays: "1500.00" → "1500.0", "12.50" → "12.5".
    if (out.endsWith(QLatin1Char('0')))
        out.chop(1);
    return out;
}

} // namespace tv::csv
