/*
 * Reads a month's expenses through a worker in two steps: the query takes a slightly wider span of
 * dates, then each row is kept or dropped by its local date. A failed read gives the same empty
 * list as a month without expenses, so the caller cannot tell them apart.
 */
#include "salary_slip_ledger.h"

#include "core/offline/worker_read.h"

#include <QtCore/QDateTime>

namespace tv {

QCoro::Task<QList<SlipLedgerEntry>> readSlipLedgerExpenses(AppContext& context, QString businessId, int year, int month)
{
    const QDate first(year, month, 1);
    // Dates are stored as instants: a day either side covers every zone, the exact month is
    // decided on the local date below.
    const QString from = first.addDays(-1).toString(Qt::ISODate);
    // For March 2024 the span runs from "2024-02-29" up to, but not including, "2024-04-02",
    // compared as ISO text.
    const QString to = first.addMonths(1).addDays(1).toString(Qt::ISODate);
    std::function<QList<SlipLedgerEntry>(SqliteConnection&)> read = [businessId, from, to, year, month](SqliteConnection& c) {
        // The coalesce matters: a NULL status compared with <> gives NULL, which would drop the
        // row.
        const QList<QVariantMap> rows = c.query(
            "SELECT type, amount, notes, transaction_date FROM transactions WHERE business_id = ? AND lower(type) = 'expense' "
            "AND transaction_date >= ? AND transaction_date < ? AND coalesce(_sync_status, '') <> 'pending_delete'",
            {businessId, from, to});
        QList<SlipLedgerEntry> entries;
        for (const QVariantMap& row : rows) {
            const QString text = row.value(QStringLiteral("transaction_date")).toString();
            QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
            if (!at.isValid())
                at = QDateTime::fromString(text, Qt::ISODate);
            // "2024-02-29T20:00:00Z" is already 1 March in a zone five hours ahead, so it belongs
            // to March there. Text that does not parse as a date and time still counts by its
            // first ten characters, without a zone shift.
            const QDate day = at.isValid() ? at.toLocalTime().date() : QDate::fromString(text.left(10), Qt::ISODate);
            if (!day.isValid() || day.year() != year || day.month() != month)
                continue;
            // An amount that cannot become Money counts as 0, and the entry stays in the list.
            entries.append({row.value(QStringLiteral("type")).toString(),
                            Money::fromDouble(row.value(QStringLiteral("amount")).toDouble()).value_or(Money{}),
                            row.value(QStringLiteral("notes")).toString(), day});
        }
        return entries;
    };
    QCoro::Task<QueryOutcome<QList<SlipLedgerEntry>>> reading = worker_read::onWorker<QList<SlipLedgerEntry>>(
        context, QStringLiteral("Salary slip ledger expenses"), QStringLiteral("The ledger could not be read"), std::move(read));
    QueryOutcome<QList<SlipLedgerEntry>> outcome = co_await std::move(reading);
    co_return outcome.value.value_or(QList<SlipLedgerEntry>{});
}

} // namespace tv
