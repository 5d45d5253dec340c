#pragma once
// The bills the cashier reports count: the active business's live bills of a period with their
// lines, read from the local file off the GUI thread into compact shared copies. Texts that
// repeat (cashiers, slots, products, customers, methods) share one copy, so years of bills stay
// small; each bill's net is the amount its detail shows (InvoiceModel::effectiveNetTotal, as the
// books' own sums count it).
#include "features/cashiers/services/cashier_sales_analytics.h"

#include "core/providers/query_outcome.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>

namespace tv {

class AppContext;
class SqliteConnection;

namespace cashier_sales_book {

struct BookRead {
    // Newest first.
    CashierBills bills;
    // Bills that could not be read (a cell of the wrong kind): left out, so the rest still count.
    int skipped = 0;
};

// The bills dated within the span (local instants; none: unbounded), with the cashier, slot and
// customer the mirror's cashier details (by bill id) give a bill stored without them, as the
// bill book shows it. On the connection given (the worker's own, or a test's). Throws SqliteError.
BookRead read(SqliteConnection& c, const QString& businessId, const CashierPeriodBounds& span, const QJsonObject& cashierMeta = {});

// The same for the active business with the mirror's cashier details, on the database worker. An error when the file could not be
// read; no bills when no business is active.
QCoro::Task<QueryOutcome<BookRead>> read(AppContext& context, CashierPeriodBounds span);

} // namespace cashier_sales_book
} // namespace tv
