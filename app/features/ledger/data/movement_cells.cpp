/*
 * Turns the cells of one selected row into a cash entry or an expense. Cells are read by position,
 * so the numbers here must follow the column lists in the header: a column added or moved there
 * shifts the numbers here. A row that lacks a required value, or holds one that does not parse,
 * gives no record instead of a half-filled one.
 */
#include "movement_cells.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "ledger_groups.h"

namespace tv::movement_cells {

namespace {

using Kind = SqliteCells::Kind;
using ledger_groups::textOrNone;

// Null and text cells are no amount, so such a row is dropped rather than read as zero.
std::optional<Money> moneyOf(const SqliteCells& cells, int i)
{
    if (cells.kind(i) != Kind::integer && cells.kind(i) != Kind::real)
        return std::nullopt;
    return Money::fromDouble(cells.real(i));
}

// The cash book's date rule: ISO-8601 with or without the time; a date alone is local midnight;
// none is now.
std::optional<QDateTime> cashDate(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return Clock::instance().now();
    QDateTime t = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!t.isValid()) {
        const QDate d = QDate::fromString(text->left(10), Qt::ISODate);
        // Only a text of exactly ten characters counts as a bare date. One with an unreadable time
        // after the date stays invalid and does not fall back to midnight.
        if (text->size() == 10 && d.isValid())
            t = d.startOfDay();
    }
    return t.isValid() ? std::optional(t) : std::nullopt;
}

// The expenses' date rule: an ISO-8601 text, a blank for the "T" allowed.
std::optional<QDateTime> expenseDate(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    QString text = value->trimmed();
    // "2024-03-05 14:30:00" has its blank at index 10 and becomes "2024-03-05T14:30:00" before
    // parsing.
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::ISODate);
    return when.isValid() ? std::optional(when) : std::nullopt;
}

} // namespace

std::optional<CashEntryModel> cashOf(const SqliteCells& cells)
{
    // Checked first because the three values are dereferenced below without another test.
    for (int i : {0, 1, 2})
        if (cells.kind(i) != Kind::text)
            return std::nullopt;
    CashEntryModel e;
    e.id = *textOrNone(cells, 0);
    e.businessId = *textOrNone(cells, 1);
    const auto direction = cashDirectionFromText(*textOrNone(cells, 2));
    const auto amount = moneyOf(cells, 3);
    // A missing date reads as the present moment here; only a text that does not parse fails the
    // row.
    const auto entry = cashDate(textOrNone(cells, 9));
    const auto created = cashDate(textOrNone(cells, 10));
    if (!direction || !amount || !entry || !created)
        return std::nullopt;
    e.direction = *direction;
    e.amount = *amount;
    e.category = textOrNone(cells, 4);
    e.partyType = textOrNone(cells, 5);
    e.partyId = textOrNone(cells, 6);
    e.description = textOrNone(cells, 7);
    e.attachmentUrl = textOrNone(cells, 8);
    e.entryDate = *entry;
    e.createdAt = *created;
    return e;
}

std::optional<ExpenseEntryModel> expenseOf(const SqliteCells& cells)
{
    for (int i : {0, 1, 2})
        if (cells.kind(i) != Kind::text)
            return std::nullopt;
    ExpenseEntryModel x;
    x.id = *textOrNone(cells, 0);
    x.businessId = *textOrNone(cells, 1);
    x.expenseAccountId = *textOrNone(cells, 2);
    const auto amount = moneyOf(cells, 3);
    const auto date = expenseDate(textOrNone(cells, 7));
    x.createdAt = expenseDate(textOrNone(cells, 8));
    // Unlike a cash entry, an expense without its date or its creation time is left out, since the
    // expenses' date rule has no fallback to now.
    if (!amount || !date || !x.createdAt)
        return std::nullopt;
    x.amount = *amount;
    x.description = textOrNone(cells, 4);
    x.category = textOrNone(cells, 5);
    x.attachmentUrl = textOrNone(cells, 6);
    x.expenseDate = *date;
    x.partyId = textOrNone(cells, 9);
    return x;
}

} // namespace tv::movement_cells
