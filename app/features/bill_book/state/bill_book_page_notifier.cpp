#include "bill_book_page_notifier.h"

#include "features/pos/services/invoice_cashier_meta.h"
#include "features/pos/state/invoice_notifier.h"

#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/services/retail_cloud_mirror.h"

namespace tv {

namespace {

const QStringList kBillTables{InvoiceNotifier::kTable, InvoiceNotifier::kItemsTable};

} // namespace

// Outside an anonymous namespace: g++ warns about coroutine frames of lambdas in them.
namespace bill_book_reads {

QCoro::Task<QueryOutcome<BillBookPage>> page(AppContext& context, QString businessId, BillBookQuery query, int limit)
{
    QCoro::Task<QueryOutcome<BillBookPage>> reading = worker_read::onWorker<BillBookPage>(
        context, QStringLiteral("Bill book"), QStringLiteral("The bills could not be read"),
        [businessId, query, limit](SqliteConnection& c) { return bill_book_rows::page(c, businessId, query, limit); });
    QueryOutcome<BillBookPage> answer = co_await reading;
    if (answer.ok() && !answer.value->bills.rows.isEmpty()) {
        QCoro::Task<QJsonValue> loading = context.service<RetailCloudMirror>().loadDomain(businessId, InvoiceNotifier::kCashierMetaDomain);
        const QJsonValue meta = co_await loading;
        answer.value->bills.rows = invoice_cashier_meta::overlay(std::move(answer.value->bills.rows), meta);
    }
    co_return answer;
}

} // namespace bill_book_reads

BillBookPageNotifier::BillBookPageNotifier(AppContext& context, QObject* parent)
    : BillBookPageNotifier(context, std::make_shared<Ask>(), parent)
{
}

BillBookPageNotifier::BillBookPageNotifier(AppContext& context, std::shared_ptr<Ask> ask, QObject* parent)
    : QueryNotifier(context, QStringLiteral("billBookPage"), kBillTables,
                    [ask, &context](QString businessId) { return bill_book_reads::page(context, std::move(businessId), ask->query, ask->limit); },
                    parent),
      m_ask(std::move(ask))
{
}

void BillBookPageNotifier::setQuery(BillBookQuery query)
{
    if (query == m_ask->query)
        return;
    m_ask->query = std::move(query);
    m_ask->limit = kPageBills;
    invalidate();
}

void BillBookPageNotifier::showMore()
{
    if (!hasMore())
        return;
    m_ask->limit += kPageBills;
    invalidate();
}

bool BillBookPageNotifier::hasMore() const
{
    const std::optional<BillBookPage>& page = state().value;
    return page && page->bills.rows.size() < page->bills.total && page->bills.rows.size() >= m_ask->limit;
}

BillBookCashiersNotifier::BillBookCashiersNotifier(AppContext& context, QObject* parent)
    : QueryNotifier(context, QStringLiteral("billBookCashiers"), kBillTables,
                    [&context](QString businessId) {
                        return worker_read::onWorker<QStringList>(
                            context, QStringLiteral("Bill book cashiers"), QStringLiteral("The cashiers could not be read"),
                            [businessId](SqliteConnection& c) { return bill_book_rows::cashiers(c, businessId); });
                    },
                    parent)
{
}

} // namespace tv

#include "moc_bill_book_page_notifier.cpp"
