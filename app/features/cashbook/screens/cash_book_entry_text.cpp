/*
 * Turns money amounts and cash entries into the text that is shown and searched, and sums one
 * day's entries. The amount writers stay in whole paisas and split them by 100 with integer
 * arithmetic, so no rounding enters. The functions keep no state: each result depends on the
 * arguments alone.
 */
#include "cash_book_entry_text.h"

namespace tv::cash_book_text {

namespace {

// Counts back from the right in threes: 1234567 gets a comma at 4 and then at 1, giving 1,234,567.
// The value must not be negative, since the minus would count as a digit and -100 would become
// -,100.
QString groupedUnits(qint64 units)
{
    QString digits = QString::number(units);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return digits;
}

} // namespace

QString grouped(Money amount)
{
    // The sign comes from the amount itself, because -50 paisas divide to 0 units and would lose
    // it; they read -0.50.
    const qint64 paisas = amount.abs().paisas();
    return QStringLiteral("%1%2.%3")
        .arg(amount.isNegative() ? QStringLiteral("-") : QString(), groupedUnits(paisas / 100))
        .arg(paisas % 100, 2, 10, QLatin1Char('0'));
}

QString short_(Money amount)
{
    if (amount.paisas() % 100 != 0)
        return grouped(amount);
    const qint64 paisas = amount.abs().paisas();
    return (amount.isNegative() ? QStringLiteral("-") : QString()) + groupedUnits(paisas / 100);
}

QString withSymbol(const QString& symbol, Money amount)
{
    return symbol + u' ' + grouped(amount);
}

QString tileTitle(const CashEntryModel& entry, const std::optional<LinkedPartyInfo>& party, const QString& notes)
{
    if (party && !party->name.isEmpty())
        return party->name;
    if (!notes.isEmpty())
        return notes;
    return entry.isCashIn() ? QStringLiteral("Cash In") : QStringLiteral("Cash Out");
}

QStringList tileLines(const CashEntryModel& entry, const std::optional<LinkedPartyInfo>& party, const QString& notes)
{
    QStringList lines;
    const QString category = entry.category.value_or(QString());
    const bool namesParty = category.startsWith(QLatin1String("Bank")) || category.startsWith(QLatin1String("Customer")) ||
                            category.startsWith(QLatin1String("Supplier"));
    if (!category.isEmpty() && !namesParty)
        lines.append(category);
    // A party without a name leaves the notes as the title, so they are not listed a second time
    // below it.
    const bool titledByParty = party && !party->name.isEmpty();
    if (!notes.isEmpty() && titledByParty)
        lines.append(notes);
    return lines;
}

// Thousands commas are left out so that plainly typed digits match. The minus is added by hand
// only from -99 to -1 paisas, where the whole part is 0; -1250 already carries it in -12 and reads
// -12.5.
QString searchableAmount(Money amount)
{
    const qint64 paisas = amount.paisas();
    const qint64 whole = paisas / 100;
    const qint64 cents = (paisas < 0 ? -paisas : paisas) % 100;
    const QString sign = paisas < 0 && whole == 0 ? QStringLiteral("-") : QString();
    if (cents == 0)
        return sign + QString::number(whole) + QStringLiteral(".0");
    if (cents % 10 == 0)
        return sign + QString::number(whole) + u'.' + QString::number(cents / 10);
    return sign + QString::number(whole) + u'.' + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

bool matchesDaySearch(const CashEntryModel& entry, const QString& search)
{
    if (search.trimmed().isEmpty())
        return true;
    const QString q = search.toLower();
    return entry.category.value_or(QString()).toLower().contains(q) || entry.description.value_or(QString()).toLower().contains(q) ||
           searchableAmount(entry.amount).contains(q);
}

DayFigures dayFigures(const QList<CashEntryModel>& dayEntries)
{
    DayFigures day;
    day.count = int(dayEntries.size());
    for (const CashEntryModel& e : dayEntries) {
        if (e.isCashIn())
            day.in += e.amount;
        else
            day.out += e.amount;
    }
    return day;
}

// Swaps the history's net for the day's own: a closing balance of 1000 with a history net of 200
// and entries netting 150 gives 950.
Money correctedCashInHand(Money closingBalance, Money historyDayNet, const DayFigures& day)
{
    return closingBalance + (day.net() - historyDayNet);
}

} // namespace tv::cash_book_text
