// The invoice store's loading: the local bills first, then, when the backend can be reached, its
// bills and lines stored locally and the local book read again; and the refresh on notices of
// changed bills, which fetches only the lines of the bills pulled.
#include "invoice_notifier.h"

#include "features/pos/services/invoice_cashier_meta.h"
#include "features/pos/services/invoice_local_read.h"
#include "features/pos/services/invoice_remote_lines.h"

#include "core/providers/record_store_steps.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QThreadPool>

#include <stdexcept>

namespace tv {

namespace {

const QString kInvoiceRemoteError = QStringLiteral("Invoice remote sync error (using local data): ");

// Freeing a book of hundreds of thousands of bills takes longer than a frame: the list a load
// replaces is let go on the pool (unless a screen still holds it).
void releaseOffThread(QList<InvoiceModel> previous)
{
    QThreadPool::globalInstance()->start([previous = std::move(previous)]() mutable { previous = {}; });
}

} // namespace

QCoro::Task<> InvoiceNotifier::loadInvoices()
{
    const Guard guard = this->guard();
    AppContext& context = this->context();
    try {
        QCoro::Task<QString> asking = record_store_steps::business(context);
        const QString business = co_await asking;
        if (guard.stale())
            co_return;
        // Signed out or no business chosen yet: there is nothing to read, and the list ends empty.
        if (business.isEmpty())
            throw std::runtime_error("no active business");
        // The sales the books refused before are tried again whenever the bills load.
        QCoro::Task<> posting = postWaitingSales();
        co_await posting;
        if (guard.stale())
            co_return;

        try {
            QCoro::Task<InvoiceLocalRead> reading = invoice_local_read::readOffThread(context, business);
            InvoiceLocalRead local = co_await reading;
            if (guard.stale())
                co_return;
            if (!local.bills.isEmpty()) {
                QCoro::Task<QJsonValue> loadingMeta = context.service<RetailCloudMirror>().loadDomain(business, kCashierMetaDomain);
                const QJsonValue meta = co_await loadingMeta;
                if (guard.stale())
                    co_return;
                QList<InvoiceModel> previous = state().listOrEmpty();
                publish(invoice_cashier_meta::overlay(std::move(local.bills), meta));
                releaseOffThread(std::move(previous));
            }
        } catch (...) {
            // A read that fails because the app is closing resumes after the store is gone.
            if (!guard.gone())
                record_store_steps::log(table(), QStringLiteral("loading"), error_hooks::currentExceptionText());
        }
        // A read that failed because the device closed leaves nothing to ask.
        if (guard.stale())
            co_return;

        if (record_store_steps::backendReachable(context)) {
            try {
                // The bills through the one merge of pulls: a bill with a change waiting keeps it.
                RecordTable bills = table();
                bills.noun = QStringLiteral("Invoice");
                // Every bill's lines follow in one request: none is fetched bill by bill.
                bills.pullSkipsAfterMerge = true;
                QCoro::Task<bool> merging = record_store_steps::mergeRemote(context, bills, business);
                const bool merged = co_await merging;
                if (guard.stale())
                    co_return;
                if (merged) {
                    QCoro::Task<std::optional<QString>> pulling = invoice_remote_lines::pull(context, business);
                    const std::optional<QString> failed = co_await pulling;
                    if (guard.stale())
                        co_return;
                    if (failed)
                        notice(kInvoiceRemoteError, *failed);
                    // Read again even when the lines failed: the merged bills show with the lines stored so far.
                    QCoro::Task<InvoiceLocalRead> rereading = invoice_local_read::readOffThread(context, business);
                    InvoiceLocalRead stored = co_await rereading;
                    if (guard.stale())
                        co_return;
                    QCoro::Task<QJsonValue> pullingMeta = context.service<RetailCloudMirror>().pullDomain(business, kCashierMetaDomain);
                    const QJsonValue meta = co_await pullingMeta;
                    if (guard.stale())
                        co_return;
                    // Empty too: the last bill deleted on another counter leaves none.
                    QList<InvoiceModel> previous = state().listOrEmpty();
                    publish(invoice_cashier_meta::overlay(std::move(stored.bills), meta));
                    releaseOffThread(std::move(previous));
                }
            } catch (...) {
                notice(kInvoiceRemoteError, error_hooks::currentExceptionText());
            }
        }
    } catch (...) {
        // A read that fails because the app is closing resumes after the store is gone.
        if (!guard.gone())
            record_store_steps::log(table(), QStringLiteral("loading"), error_hooks::currentExceptionText());
    }
    // Loading always ends: no local bills and no backend leaves the empty list.
    if (!guard.stale() && !state().loaded())
        publish(state().listOrEmpty());
}

QCoro::Task<> InvoiceNotifier::refreshChanged()
{
    const Guard guard = this->guard();
    QStringList pulled(m_pulledIds.cbegin(), m_pulledIds.cend());
    const QString pulledFor = m_pulledBusiness;
    const bool mirrorChanged = std::exchange(m_mirrorChanged, false);
    m_pulledIds.clear();
    if (!state().loaded() || pulled.size() > kMostPulledBills) {
        QCoro::Task<> loading = loadInvoices();
        co_await loading;
        co_return;
    }
    AppContext& context = this->context();
    try {
        QCoro::Task<QString> asking = record_store_steps::business(context);
        const QString business = co_await asking;
        if (guard.stale() || business.isEmpty())
            co_return;
        const bool reachable = record_store_steps::backendReachable(context);
        // The sync engine stored the bills themselves already; their lines are all that is asked.
        if (reachable && pulledFor == business && !pulled.isEmpty()) {
            QCoro::Task<std::optional<QString>> pulling = invoice_remote_lines::pullOf(context, business, pulled);
            const std::optional<QString> failed = co_await pulling;
            if (guard.stale())
                co_return;
            if (failed) {
                notice(kInvoiceRemoteError, *failed);
                // Asked again with the next notice; the full pass of a refresh takes them too.
                for (const QString& id : pulled)
                    m_pulledIds.insert(id);
            }
        }
        QCoro::Task<InvoiceLocalRead> reading = invoice_local_read::readOffThread(context, business);
        InvoiceLocalRead local = co_await reading;
        if (guard.stale())
            co_return;
        QCoro::Task<QJsonValue> loadingMeta = reachable && mirrorChanged
            ? context.service<RetailCloudMirror>().pullDomain(business, kCashierMetaDomain)
            : context.service<RetailCloudMirror>().loadDomain(business, kCashierMetaDomain);
        const QJsonValue meta = co_await loadingMeta;
        if (guard.stale())
            co_return;
        QList<InvoiceModel> previous = state().listOrEmpty();
        publish(invoice_cashier_meta::overlay(std::move(local.bills), meta));
        releaseOffThread(std::move(previous));
    } catch (...) {
        // A read that fails because the app is closing resumes after the store is gone.
        if (!guard.gone())
            record_store_steps::log(table(), QStringLiteral("loading"), error_hooks::currentExceptionText());
    }
}

} // namespace tv
