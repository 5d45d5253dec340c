#pragma once
// The bills of one cash-register shift and the refunds they show: a bill belongs to the shift it
// names, or, naming none, to the shift whose window holds it. The refunds seen in the bills count
// even when the counter never booked them (a return saved with no shift id, a returned line).
#include "features/pos/models/invoice_model.h"
#include "features/pos/models/pos_shift_model.h"

#include "core/providers/query_outcome.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QVariantList>

namespace tv {

class AppContext;
class SqliteConnection;

// From the opening to the closing, both ends included; an open shift's runs to a minute past now,
// so a bill saved while the report is made still counts.
struct ShiftWindow {
    QDateTime from;
    QDateTime to;
    bool holds(const QDateTime& at) const { return at.toUTC() >= from.toUTC() && at.toUTC() <= to.toUTC(); }
};
ShiftWindow shiftWindow(const PosShiftModel& shift, const QDateTime& now);

bool billBelongsToShift(const InvoiceModel& bill, const PosShiftModel& shift, const ShiftWindow& window);
// What the bill hands back: a return bill its whole total, any other bill its returned lines.
Money billRefund(const InvoiceModel& bill);

// The refunds of the shift's bills, never below the returns the shift booked itself.
Money computeShiftEffectiveReturns(const PosShiftModel& shift, const QList<InvoiceModel>& bills, const QDateTime& now);
// With the clock's now.
Money computeShiftEffectiveReturns(const PosShiftModel& shift, const QList<InvoiceModel>& bills);

namespace shift_bills {

// The statement read() runs and its binds: the bills naming the shift by its index on shift ids,
// and the bills naming none by the created-at index over the window (a day wider either side).
const QByteArray& readSql();
QVariantList readBinds(const PosShiftModel& shift, const QDateTime& now);
// The live bills of the shift with their lines, newest first: those that name it (compared
// trimmed) and those that name none and fall in its window. Throws SqliteError.
QList<InvoiceModel> read(SqliteConnection& c, const PosShiftModel& shift, const QDateTime& now);
// The same on the database worker, with the clock's now.
QCoro::Task<QueryOutcome<QList<InvoiceModel>>> ofShift(AppContext& context, PosShiftModel shift);

} // namespace shift_bills
} // namespace tv
