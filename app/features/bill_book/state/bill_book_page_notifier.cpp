#include "bill_book_page_notifier.h"

#include "features/bill_book/state/bill_search_fill.h"
#include "features/pos/services/invoice_cashier_meta.h"
#include "features/pos/state/invoice_notifier.h"

#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"

#include <QtCore/QSet>

#include <utility>

namespace tv {

namespace {

const QStringList kBillTables{InvoiceNotifier::kTable, InvoiceNotifier::kItemsTable};

} // namespace

// Outside an anonymous namespace: g++ warns about coroutine frames of lambdas in them.
namespace bill_book_reads {

QCoro::Task<QJsonValue> cashierMeta(AppContext& context, const QString& businessId)
{
    return context.service<RetailCloudMirror>().loadDomain(businessId, InvoiceNotifier::kCashierMetaDomain);
}

QCoro::Task<QueryOutcome<BillBookPage>> page(AppContext& context, QString businessId, BillBookQuery query, int limit,
                                             std::optional<QList<InvoiceModel>> held, std::shared_ptr<MirrorCashierCache> cache)
{
    // The mirror's cashier details first: the filters match the cashier they lay over the page.
    QCoro::Task<QJsonValue> loading = cashierMeta(context, businessId);
    const QJsonValue meta = co_await loading;
    const bool filtered = !BillBookFilter::searchQuery(query.search).isEmpty() || !query.cashier.isEmpty();
    QCoro::Task<QueryOutcome<BillBookPage>> reading = worker_read::onWorker<BillBookPage>(
        context, QStringLiteral("Bill book"), QStringLiteral("The bills could not be read"),
        [businessId, query, limit, meta, filtered, cache, offset = held ? int(held->size()) : 0](SqliteConnection& c) {
            if (!filtered)
                return bill_book_rows::page(c, businessId, query, limit, {}, offset);
            return bill_book_rows::page(c, businessId, query, limit, *cache->of(meta), offset);
        });
    QueryOutcome<BillBookPage> answer = co_await reading;
    if (!answer.ok())
        co_return answer;
    QList<InvoiceModel>& rows = answer.value->bills.rows;
    if (!rows.isEmpty())
        rows = invoice_cashier_meta::overlay(std::move(rows), meta);
    if (held) {
        // A sale stored meanwhile moves the bills down by one: a bill already held is not listed twice.
        QSet<QString> ids;
        for (const InvoiceModel& bill : *held)
            ids.insert(bill.id);
        rows.removeIf([&ids](const InvoiceModel& bill) { return ids.contains(bill.id); });
        rows = *std::move(held) + rows;
    }
    co_return answer;
}

QCoro::Task<QueryOutcome<QStringList>> cashiers(AppContext& context, QString businessId, std::shared_ptr<MirrorCashierCache> cache)
{
    QCoro::Task<QJsonValue> loading = cashierMeta(context, businessId);
    const QJsonValue meta = co_await loading;
    QCoro::Task<QueryOutcome<QStringList>> reading = worker_read::onWorker<QStringList>(
        context, QStringLiteral("Bill book cashiers"), QStringLiteral("The cashiers could not be read"),
        [businessId, meta, cache](SqliteConnection& c) { return bill_book_rows::cashiers(c, businessId, *cache->of(meta)); });
    co_return co_await reading;
}

} // namespace bill_book_reads

BillBookPageNotifier::BillBookPageNotifier(AppContext& context, QObject* parent)
    : BillBookPageNotifier(context, std::make_shared<Ask>(), parent)
{
}

BillBookPageNotifier::BillBookPageNotifier(AppContext& context, std::shared_ptr<Ask> ask, QObject* parent)
    : BillBookQueryNotifier(context, QStringLiteral("billBookPage"), kBillTables,
                            [ask, &context](QString businessId) {
                                ++ask->reads;
                                std::optional<QList<InvoiceModel>> held = std::exchange(ask->held, std::nullopt);
                                const int limit = held ? kPageBills : ask->limit;
                                return bill_book_reads::page(context, std::move(businessId), ask->query, limit, std::move(held), ask->cashiers);
                            },
                            parent),
      m_ask(std::move(ask))
{
    // A file that held bills before the search texts has them filled while the book is open.
    startDetached(bill_search_fill::run(context));
}

void BillBookPageNotifier::setQuery(BillBookQuery query)
{
    if (query == m_ask->query)
        return;
    m_ask->query = std::move(query);
    m_ask->limit = kPageBills;
    m_ask->held.reset();
    invalidate();
}

void BillBookPageNotifier::showMore()
{
    if (!hasMore())
        return;
    // A later read of the book (a sale, a pull) reads the longer page whole again; so does this
    // one while such a read runs, as the rows on screen are not the book as it now stands.
    m_ask->limit += kPageBills;
    if (state().isLoading())
        m_ask->held.reset();
    else
        m_ask->held = state().value->bills.rows;
    invalidate();
}

bool BillBookPageNotifier::hasMore() const
{
    const std::optional<BillBookPage>& page = state().value;
    // Not while the next page is on its way (the page held is shorter than the one asked for by
    // a whole page); a bill dropped as listed twice leaves the page that much shorter.
    return page && page->more && page->bills.rows.size() + kPageBills > m_ask->limit;
}

BillBookCashiersNotifier::BillBookCashiersNotifier(AppContext& context, QObject* parent)
    : BillBookCashiersNotifier(context, std::make_shared<int>(0), parent)
{
}

BillBookCashiersNotifier::BillBookCashiersNotifier(AppContext& context, std::shared_ptr<int> reads, QObject* parent)
    : BillBookQueryNotifier(context, QStringLiteral("billBookCashiers"), kBillTables,
                            [&context, reads, cashiers = std::make_shared<MirrorCashierCache>()](QString businessId) {
                                ++*reads;
                                return bill_book_reads::cashiers(context, std::move(businessId), cashiers);
                            },
                            parent),
      m_reads(std::move(reads))
{
}

} // namespace tv

#include "moc_bill_book_page_notifier.cpp"
