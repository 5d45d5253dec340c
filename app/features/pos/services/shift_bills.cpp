#include "shift_bills.h"

#include "features/pos/services/invoice_bills.h"

#include "core/app_context.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/utils/clock.h"

#include <algorithm>

namespace tv {

ShiftWindow shiftWindow(const PosShiftModel& shift, const QDateTime& now)
{
    return {shift.openedAt, shift.closedAt ? *shift.closedAt : now.addSecs(60)};
}

bool billBelongsToShift(const InvoiceModel& bill, const PosShiftModel& shift, const ShiftWindow& window)
{
    const QString named = bill.shiftId.value_or(QString()).trimmed();
    if (!named.isEmpty())
        return named == shift.id.trimmed();
    return window.holds(bill.createdAt);
}

Money billRefund(const InvoiceModel& bill)
{
    if (bill.returnedFromInvoiceId || bill.status == InvoiceStatus::returned)
        return bill.totalAmount.abs();
    Money refund;
    for (const InvoiceItemModel& line : bill.items.value_or(QList<InvoiceItemModel>()))
        if (line.isReturned())
            refund += line.chargedAmount().abs();
    return refund;
}

Money computeShiftEffectiveReturns(const PosShiftModel& shift, const QList<InvoiceModel>& bills, const QDateTime& now)
{
    const ShiftWindow window = shiftWindow(shift, now);
    Money seen;
    for (const InvoiceModel& bill : bills)
        if (billBelongsToShift(bill, shift, window))
            seen += billRefund(bill);
    return std::max(seen, shift.returnsTotal);
}

Money computeShiftEffectiveReturns(const PosShiftModel& shift, const QList<InvoiceModel>& bills)
{
    return computeShiftEffectiveReturns(shift, bills, Clock::instance().now());
}

namespace shift_bills {

const QByteArray& readSql()
{
    // Two selects, each on its own index, so a shift's bills are found among the business's many
    // without visiting the rest: the bills naming the shift, then the bills naming none in its
    // window. A bill answers one or the other, never both. Ids are compared trimmed on both sides.
    // The order is by a copy of the time (+), so no index is picked for its order over its search.
    static const QByteArray tail = ", +i.created_at AS bill_at, i.rowid AS bill_row FROM invoices i WHERE i.business_id = ?1 AND ";
    static const QByteArray sql = "SELECT " + invoice_bills::kBillColumns + tail + "trim(i.shift_id) = ?2 AND " + QByteArray(invoice_bills::kLiveBill) +
                                  " UNION ALL SELECT " + invoice_bills::kBillColumns + tail +
                                  "i.created_at >= ?3 AND i.created_at < ?4 AND coalesce(trim(i.shift_id), '') = '' AND " +
                                  QByteArray(invoice_bills::kLiveBill) + " ORDER BY bill_at DESC, bill_row DESC";
    return sql;
}

QVariantList readBinds(const PosShiftModel& shift, const QDateTime& now)
{
    const ShiftWindow window = shiftWindow(shift, now);
    // Stored times carry a zone or none, so the text range reaches a day past either end and the
    // window itself is applied to the parsed times after the read.
    const QString from = window.from.toUTC().addDays(-1).toString(Qt::ISODate).left(10);
    const QString to = window.to.toUTC().addDays(2).toString(Qt::ISODate).left(10);
    // A blank id names no bill: only the window's unnamed bills are the shift's.
    const QString id = shift.id.trimmed();
    return {shift.businessId, id.isEmpty() ? QVariant() : QVariant(id), from, to};
}

QList<InvoiceModel> read(SqliteConnection& c, const PosShiftModel& shift, const QDateTime& now)
{
    const ShiftWindow window = shiftWindow(shift, now);
    QList<InvoiceModel> bills = invoice_bills::read(c, readSql(), readBinds(shift, now)).bills;
    bills.removeIf([&](const InvoiceModel& bill) { return !billBelongsToShift(bill, shift, window); });
    std::stable_sort(bills.begin(), bills.end(), [](const InvoiceModel& a, const InvoiceModel& b) { return a.createdAt.toUTC() > b.createdAt.toUTC(); });
    return bills;
}

QCoro::Task<QueryOutcome<QList<InvoiceModel>>> ofShift(AppContext& context, PosShiftModel shift)
{
    const QDateTime now = Clock::instance().now();
    return worker_read::onWorker<QList<InvoiceModel>>(context, QStringLiteral("Shift bills"), QStringLiteral("The shift's bills could not be read"),
                                                      [shift, now](SqliteConnection& c) { return read(c, shift, now); });
}

} // namespace shift_bills
} // namespace tv
