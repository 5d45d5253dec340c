/*
 * Keeps how many pieces of each banknote and coin are in a till and turns that into totals and a
 * text to share. Counts sit in one hash under a kind-and-value key, while listed() decides from
 * the currency, the rare switch and the added values which of them matter now. Totals and the
 * summary both walk listed(), so they cover the same values, and a hidden value keeps its count
 * without adding to either.
 */
#include "cash_count.h"

#include "l10n/translate.h"

#include <algorithm>

namespace tv {

QString CashCount::keyOf(DenominationKind kind, const Denomination& value)
{
    return (kind == DenominationKind::note ? QStringLiteral("note:") : QStringLiteral("coin:")) + value.text();
}

qint64 CashCount::count(DenominationKind kind, const Denomination& value) const
{
    return m_counts.value(keyOf(kind, value), 0);
}

void CashCount::setCount(DenominationKind kind, const Denomination& value, qint64 count)
{
    m_counts.insert(keyOf(kind, value), std::clamp<qint64>(count, 0, kLargestCount));
}

bool CashCount::addValue(DenominationKind kind, const Denomination& value)
{
    // The check covers only what is listed now, so a rare value can be added while rare ones are
    // hidden; listed() drops the repeat once they are shown.
    const QList<Denomination> now = listed(kind);
    if (std::any_of(now.begin(), now.end(), [&](const Denomination& d) { return d.sameValue(value); }))
        return false;
    (kind == DenominationKind::note ? m_addedNotes : m_addedCoins).append(value);
    return true;
}

QList<Denomination> CashCount::listed(DenominationKind kind) const
{
    const bool notes = kind == DenominationKind::note;
    QList<Denomination> all = notes ? currency.banknotes : currency.coins;
    if (showRare)
        all += notes ? currency.rareBanknotes : currency.rareCoins;
    all += notes ? m_addedNotes : m_addedCoins;
    QList<Denomination> out;
    // Comparing by value and keeping the first hit makes the order of joining above matter: the
    // currency's own form of a value wins over an added one.
    for (const Denomination& d : all)
        if (std::none_of(out.begin(), out.end(), [&](const Denomination& o) { return o.sameValue(d); }))
            out.append(d);
    std::stable_sort(out.begin(), out.end(), [](const Denomination& a, const Denomination& b) { return a.value > b.value; });
    return out;
}

Money CashCount::total(DenominationKind kind) const
{
    Money sum;
    for (const Denomination& d : listed(kind))
        sum += d.value * count(kind, d);
    return sum;
}

QString CashCount::money(Money amount) const
{
    return currency.symbol + u' ' + formatWithComma(amount, placement);
}

QString CashCount::summary(const QDateTime& at) const
{
    QString out;
    const auto line = [&out](const QString& text) { out += text + u'\n'; };
    line(QStringLiteral("📋 *Talvoro - ") + title + u'*');
    line(translate(QStringLiteral("Currency")) + QStringLiteral(": ") + currency.name + QStringLiteral(" (") + currency.code + u')');
    line(translate(QStringLiteral("Date")) + QStringLiteral(": ") + at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    line(QString());
    const auto part = [&](DenominationKind kind, const QString& heading, const QString& subtotal) {
        line(heading);
        // Values with count 0 get no line, yet the subtotal is still written. Three 500 notes with
        // symbol Rs read Rs 500 × 3 = Rs 1,500 in international grouping.
        for (const Denomination& d : listed(kind))
            if (const qint64 n = count(kind, d); n > 0)
                line(currency.symbol + u' ' + d.text() + QStringLiteral(" × ") + QString::number(n) + QStringLiteral(" = ") + money(d.value * n));
        line(translate(subtotal) + QStringLiteral(": ") + money(total(kind)));
    };
    part(DenominationKind::note, QStringLiteral("💵 *") + translate(QStringLiteral("Banknotes")) + QStringLiteral(":*"), QStringLiteral("Subtotal Notes"));
    line(QString());
    part(DenominationKind::coin, QStringLiteral("🪙 *") + translate(QStringLiteral("Coins")) + QStringLiteral(":*"), QStringLiteral("Subtotal Coins"));
    line(QString());
    line(QStringLiteral("💰 *") + translate(QStringLiteral("GRAND TOTAL")) + QStringLiteral(":* ") + money(grandTotal()));
    return out;
}

QList<Denomination> parseDenominationList(const QString& text)
{
    QList<Denomination> out;
    // Every comma separates, even one typed for grouping: 1,000 gives the value 1, and 000 is
    // dropped as zero.
    for (const QString& piece : text.split(u','))
        if (const std::optional<Denomination> d = Denomination::parse(piece))
            out.append(*d);
    return out;
}

QString denominationListText(const QList<Denomination>& values)
{
    QStringList parts;
    for (const Denomination& d : values)
        parts << d.text();
    return parts.join(QStringLiteral(", "));
}

} // namespace tv
