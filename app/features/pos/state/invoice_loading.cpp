// The invoice store's first pass (the sales the books refused posted again) and the refresh on
// notices of changed bills from the mirror, which asks for the cashier details again. Neither
// reads a bill: the screens read what they show.
#include "invoice_notifier.h"

#include "features/pos/data/pulled_invoices.h"
#include "features/pos/services/invoice_remote_lines.h"

#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/providers/record_store_steps.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QPointer>

#include <iterator>
#include <stdexcept>
#include <utility>

namespace tv {

QCoro::Task<> InvoiceNotifier::loadInvoices()
{
    const Guard guard = this->guard();
    AppContext& context = this->context();
    try {
        QCoro::Task<QString> asking = record_store_steps::business(context);
        const QString business = co_await asking;
        if (guard.stale())
            co_return;
        // Signed out or no business chosen yet: nothing waits, and the store is ready all the same.
        if (!business.isEmpty()) {
            // The sales the books refused before are tried again whenever the store starts.
            QCoro::Task<> posting = postWaitingSales();
            co_await posting;
            if (guard.stale())
                co_return;
            // Bills told while no store listened wait in the list; those pulled before a quit or
            // a crash are marked in the file, or have no line in it.
            if (record_store_steps::backendReachable(context)) {
                QCoro::Task<QueryOutcome<QStringList>> finding = worker_read::onWorker<QStringList>(
                    context, QStringLiteral("Bills without lines"), QStringLiteral("The bills without lines could not be read"),
                    [business](SqliteConnection& c) { return billsWithoutLines(c, business); });
                const QueryOutcome<QStringList> lineless = co_await finding;
                if (guard.stale())
                    co_return;
                if (lineless.ok() && !lineless.value->isEmpty())
                    pulled_invoices::giveBack(context, business, *lineless.value);
            }
            startDetached(fetchPulledLines());
        }
    } catch (...) {
        // A read that fails because the app is closing resumes after the store is gone.
        if (!guard.gone())
            record_store_steps::log(table(), QStringLiteral("loading"), error_hooks::currentExceptionText());
    }
    if (guard.stale())
        co_return;
    // Whoever asked for a load shows the bills as they now stand; the first pass says so with
    // "ready", in one publish.
    if (!state().loaded()) {
        setState(InvoicesState{.ready = true, .changes = state().changes + 1});
        emit billChanged(QString());
    } else {
        tellChanged(QString());
    }
}

QStringList InvoiceNotifier::billsWithoutLines(SqliteConnection& c, const QString& businessId)
{
    return pulled_invoices::awaiting(c, businessId, kMostLinelessBills);
}

QCoro::Task<> InvoiceNotifier::fetchPulledLines()
{
    if (std::exchange(m_fetchingLines, true)) {
        m_fetchAgain = true;
        co_return;
    }
    const Guard guard = this->guard();
    AppContext& context = this->context();
    do {
        m_fetchAgain = false;
        const QHash<QString, QStringList> waiting = pulled_invoices::take(context);
        for (auto it = waiting.cbegin(); it != waiting.cend(); ++it) {
            if (!record_store_steps::backendReachable(context)) {
                pulled_invoices::giveBack(context, it.key(), it.value());
                continue;
            }
            std::optional<QString> failed;
            try {
                QCoro::Task<std::optional<QString>> pulling = invoice_remote_lines::pullOf(context, it.key(), it.value());
                failed = co_await pulling;
            } catch (...) {
                failed = error_hooks::currentExceptionText();
            }
            if (guard.gone()) {
                // The store closed while its context stays: what was not fetched waits for the next.
                if (!guard.alive.expired())
                    for (auto rest = failed ? it : std::next(it); rest != waiting.cend(); ++rest)
                        pulled_invoices::giveBack(context, rest.key(), rest.value());
                co_return;
            }
            if (failed) {
                notice(QStringLiteral("Invoice remote sync error (using local data): "), *failed);
                pulled_invoices::giveBack(context, it.key(), it.value());
            }
            // The bills show even when their lines failed, with the lines stored so far.
            tellChanged(it.value().size() == 1 ? it.value().first() : QString());
        }
    } while (m_fetchAgain);
    m_fetchingLines = false;
}

QCoro::Task<> InvoiceNotifier::refreshChanged()
{
    const Guard guard = this->guard();
    AppContext& context = this->context();
    try {
        QCoro::Task<QString> asking = record_store_steps::business(context);
        const QString business = co_await asking;
        if (guard.stale() || business.isEmpty())
            co_return;
        // The bills themselves come through the sync engine; the cashier details live on the mirror.
        if (record_store_steps::backendReachable(context)) {
            QCoro::Task<QJsonValue> pulling = context.service<RetailCloudMirror>().pullDomain(business, kCashierMetaDomain);
            co_await pulling;
            if (guard.stale())
                co_return;
        }
        tellChanged(QString());
    } catch (...) {
        // A read that fails because the app is closing resumes after the store is gone.
        if (!guard.gone())
            notice(QStringLiteral("Invoice remote sync error (using local data): "), error_hooks::currentExceptionText());
    }
}

} // namespace tv
