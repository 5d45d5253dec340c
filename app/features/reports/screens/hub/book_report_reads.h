#pragma once
// What the book-report tiles read for a range, on the database worker: the combined ledger with
// its parties, the bills of the range's days, and the documents whose records are read only as
// the print-or-download sheet builds them. A read that fails says so; it never passes for an
// empty book.
#include "core/documents/report_document.h"
#include "core/providers/query_outcome.h"
#include "features/pos/models/invoice_model.h"
#include "features/reports/models/report_date_range.h"
#include "features/reports/services/ledger_book_report.h"
#include "features/reports/state/report_query_notifier.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QPointer>

#include <optional>

namespace tv::book_report {

// The combined ledger of the range's days as the all-entries list keeps it, with its parties.
QCoro::Task<QueryOutcome<QList<LedgerBookEntry>>> ledgerEntries(ReportDateRange range);
// The bills of the range's local days, newest first; throws when the book cannot be read.
QCoro::Task<QList<InvoiceModel>> billsOfDays(ReportDateRange range);
// Customer id to name, from the customer list as it stands.
QHash<QString, QString> customerNames();

// The bill book with the bills read now; throws when they cannot be read.
QCoro::Task<ReportDocument> billBookDocument(QString business, QString symbol, ReportDateRange range, QString title);
// The staff book of the register, loaded once when the store holds nobody; throws when it
// cannot be read.
QCoro::Task<ReportDocument> staffBookDocument(QString business, QString symbol, ReportDateRange range);

// The report's answer once it is read; none when its store went meanwhile. A report nobody
// follows reads nothing, so it is followed while it is read.
template <typename T>
QCoro::Task<std::optional<QueryState<T>>> settledReport(ReportQueryNotifier<T>& notifier)
{
    QPointer<ReportQueryNotifier<T>> watched(&notifier);
    QObject follower;
    const bool stale = notifier.isStale();
    QObject::connect(&notifier, &Notifier::changed, &follower, [] {});
    if (stale && watched)
        co_await qCoro(watched.data(), &Notifier::changed);
    while (watched && watched->state().isLoading())
        co_await qCoro(watched.data(), &Notifier::changed);
    if (!watched)
        co_return std::nullopt;
    co_return watched->state();
}

} // namespace tv::book_report
