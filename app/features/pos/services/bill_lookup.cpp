/*
 * Reads live bills from the local database, in two layers that share their names. The overloads
 * taking a connection build and run the SQL for a given business. Those taking a ProviderScope
 * wrap them in a closure for the steps templates, where onWorkerOfActive() finds the active
 * business, runs the closure on the database worker and lays the mirror's cashier details over the
 * bills. For single bills, oneOutcomeOfActive() narrows that answer to one bill or none, and
 * oneOfActive() also drops the error.
 */
#include "bill_lookup.h"

#include "core/offline/local_days.h"
#include "features/pos/services/invoice_cashier_meta.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/printer/services/receipt_qr_helper.h"

#include "core/app_context.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"

#include <functional>

namespace tv::bill_lookup {

namespace {

// Ends inside the WHERE clause, so callers append " AND ..." and bind the business id first.
const QByteArray kFromBills = " FROM invoices i WHERE i.business_id = ? AND " + QByteArray(invoice_bills::kLiveBill);

// Takes the read by value so that the bill can be moved out of it. Which bill comes first is up to
// the query's order.
std::optional<InvoiceModel> first(invoice_bills::BillRead read)
{
    if (read.bills.isEmpty())
        return std::nullopt;
    return std::move(read.bills.first());
}

// Only A to Z fold, as SQLite's lower() folds them: the number key's index then answers.
QString asciiLower(const QString& text)
{
    // "INV-É7" becomes "inv-É7". QString::toLower() would fold the É as well, and the text would
    // no longer equal the key SQLite computes.
    QString out = text;
    for (QChar& ch : out)
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + 32);
    return out;
}

// The number a scanned text names: a token's bill, else the text itself without a leading "#".
QString numberIn(const QString& code)
{
    if (const std::optional<ReceiptQrParseResult> token = ReceiptQrHelper().parseScannedToken(code))
        return token->invoiceNumber;
    // " # 42 " is trimmed to "# 42", loses its "#" and is trimmed again to "42". One "#" is taken
    // off, and a lone "#" leaves an empty text, for which byNumber() finds nothing.
    QString wanted = code.trimmed();
    if (wanted.startsWith(u'#'))
        wanted = wanted.mid(1).trimmed();
    return wanted;
}

const QString kLookup = QStringLiteral("Bill lookup");

} // namespace

// Outside an anonymous namespace: g++ warns about coroutine frames of internal templates.
namespace steps {

// The active business's answer of the read, with the mirror's cashier details laid over its bills.
template <typename T>
QCoro::Task<QueryOutcome<T>> onWorkerOfActive(ProviderScope& scope, std::function<T(SqliteConnection&, const QString&)> read,
                                              std::function<QList<InvoiceModel>*(T&)> billsOf)
{
    AppContext& context = scope.context();
    // Taken before the first wait, so that the check after it can tell whether the context is
    // still there to be used.
    const ContextAlive alive = ContextAlive::of(context);
    QCoro::Task<QString> asking = context.service<BusinessService>().getActiveBusinessId();
    const QString business = co_await asking;
    alive.check();
    // No active business is not an error: the caller gets an empty answer, as if nothing had
    // matched.
    if (business.isEmpty())
        co_return QueryOutcome<T>{T{}, {}};
    // The closure owns the read and the business id, since it runs on the worker and not in this
    // function.
    QCoro::Task<QueryOutcome<T>> reading = worker_read::onWorker<T>(
        context, kLookup, QStringLiteral("The bill could not be read"),
        [read = std::move(read), business](SqliteConnection& c) { return read(c, business); });
    QueryOutcome<T> answer = co_await reading;
    // A failed read goes back with its error, and the mirror is not asked.
    if (!answer.ok())
        co_return answer;
    // billsOf points into the answer itself, so the overlay changes the bills in place, whether T
    // is a plain list or a page that also carries a total. With no bills the mirror is not loaded.
    QList<InvoiceModel>* bills = billsOf(*answer.value);
    if (bills && !bills->isEmpty()) {
        QCoro::Task<QJsonValue> loading = context.service<RetailCloudMirror>().loadDomain(business, InvoiceNotifier::kCashierMetaDomain);
        const QJsonValue meta = co_await loading;
        *bills = invoice_cashier_meta::overlay(std::move(*bills), meta);
    }
    co_return answer;
}

QCoro::Task<QueryOutcome<std::optional<InvoiceModel>>> oneOutcomeOfActive(
    ProviderScope& scope, std::function<std::optional<InvoiceModel>(SqliteConnection&, const QString&)> find)
{
    using Found = QList<InvoiceModel>;
    // The bill travels as a list of none or one, because onWorkerOfActive() lays the cashier
    // details over a list.
    QCoro::Task<QueryOutcome<Found>> reading = onWorkerOfActive<Found>(
        scope,
        [find = std::move(find)](SqliteConnection& c, const QString& business) {
            const std::optional<InvoiceModel> bill = find(c, business);
            return bill ? Found{*bill} : Found{};
        },
        [](Found& found) { return &found; });
    const QueryOutcome<Found> answer = co_await reading;
    if (!answer.ok())
        co_return QueryOutcome<std::optional<InvoiceModel>>{std::nullopt, answer.error};
    // The inner optional is spelled out: this outcome has a value, and that value is empty,
    // meaning the bill is not there. A bare std::nullopt, as in the error case above, would mean
    // that there is no value at all.
    if (answer.value->isEmpty())
        co_return QueryOutcome<std::optional<InvoiceModel>>{std::optional<InvoiceModel>(std::nullopt), {}};
    co_return QueryOutcome<std::optional<InvoiceModel>>{std::optional<InvoiceModel>(answer.value->first()), {}};
}

QCoro::Task<std::optional<InvoiceModel>> oneOfActive(ProviderScope& scope,
                                                     std::function<std::optional<InvoiceModel>(SqliteConnection&, const QString&)> find)
{
    QCoro::Task<QueryOutcome<std::optional<InvoiceModel>>> reading = oneOutcomeOfActive(scope, std::move(find));
    const QueryOutcome<std::optional<InvoiceModel>> answer = co_await reading;
    // A failed read and a missing bill look the same from here on; readById() goes through
    // oneOutcomeOfActive() to keep them apart.
    if (!answer.ok())
        co_return std::nullopt;
    co_return *answer.value;
}

} // namespace steps

std::optional<InvoiceModel> byId(SqliteConnection& c, const QString& businessId, const QString& billId)
{
    // An empty id is answered without a query.
    if (billId.isEmpty())
        return std::nullopt;
    return first(invoice_bills::read(c, "SELECT " + invoice_bills::kBillColumns + kFromBills + " AND i.id = ?", {businessId, billId}));
}

std::optional<InvoiceModel> byNumber(SqliteConnection& c, const QString& businessId, const QString& number)
{
    // Both sides are trimmed and folded alike, so " INV-7 " finds a bill stored as "inv-7". An
    // empty number returns early and so never matches bills stored without one.
    const QString wanted = asciiLower(number.trimmed());
    if (wanted.isEmpty())
        return std::nullopt;
    // Through the number key's index (business_id, lower(trim(invoice_number))): "+i.created_at"
    // keeps the planner from walking every bill by date for the newest first.
    return first(invoice_bills::read(c,
                                     "SELECT " + invoice_bills::kBillColumns +
                                         " FROM invoices i WHERE i.business_id = ? AND " +
                                         invoice_bills::kLiveBill + " AND lower(trim(i.invoice_number)) = ? ORDER BY +i.created_at DESC LIMIT 1",
                                     {businessId, wanted}));
}

std::optional<InvoiceModel> forSlip(SqliteConnection& c, const QString& businessId, const QString& code)
{
    return byNumber(c, businessId, numberIn(code));
}

BillPage ofCustomer(SqliteConnection& c, const QString& businessId, const QString& customerId, int limit, int offset)
{
    BillPage page;
    // The count and the page share this condition, so the total covers the same bills the pages
    // run through, whatever the limit.
    const QByteArray where = kFromBills + " AND i.customer_id = ?";
    page.total = c.scalar("SELECT count(*)" + where, {businessId, customerId}).toLongLong();
    // SQLite takes a negative LIMIT as no limit, so it is raised to 0, which gives no rows. A
    // limit of 20 with an offset of 40 gives the 41st to 60th newest bills.
    page.rows = invoice_bills::read(c, "SELECT " + invoice_bills::kBillColumns + where + " ORDER BY i.created_at DESC LIMIT ? OFFSET ?",
                                    {businessId, customerId, qMax(0, limit), qMax(0, offset)})
                    .bills;
    return page;
}

QList<InvoiceModel> ofDays(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& end)
{
    // The binds follow the placeholders: the business first, then the bounds of the days. From 1
    // March to 8 March the bills of the 1st to the 7th are read; rowid settles the order of bills
    // with the same time.
    QVariantList binds{businessId};
    binds += local_days::binds(first, end);
    return invoice_bills::read(c, "SELECT " + invoice_bills::kBillColumns + kFromBills + " AND " + local_days::within("i.created_at") +
                                      " ORDER BY i.created_at DESC, i.rowid DESC",
                               binds)
        .bills;
}

QCoro::Task<std::optional<InvoiceModel>> byId(ProviderScope& scope, QString billId)
{
    // Not a coroutine itself: it returns the task of steps, so the id is captured by value to
    // outlive this call. The call inside picks the overload that takes a connection.
    return steps::oneOfActive(scope, [billId](SqliteConnection& c, const QString& business) { return byId(c, business, billId); });
}

QCoro::Task<QueryOutcome<std::optional<InvoiceModel>>> readById(ProviderScope& scope, QString billId)
{
    return steps::oneOutcomeOfActive(scope, [billId](SqliteConnection& c, const QString& business) { return byId(c, business, billId); });
}

QCoro::Task<std::optional<InvoiceModel>> byNumber(ProviderScope& scope, QString number)
{
    return steps::oneOfActive(scope, [number](SqliteConnection& c, const QString& business) { return byNumber(c, business, number); });
}

QCoro::Task<std::optional<InvoiceModel>> forSlip(ProviderScope& scope, QString code)
{
    return steps::oneOfActive(scope, [code](SqliteConnection& c, const QString& business) { return forSlip(c, business, code); });
}

QCoro::Task<QueryOutcome<BillPage>> ofCustomer(ProviderScope& scope, QString customerId, int limit, int offset)
{
    // The overlay is given the page's rows; the total stays as the read counted it.
    return steps::onWorkerOfActive<BillPage>(
        scope, [customerId, limit, offset](SqliteConnection& c, const QString& business) { return ofCustomer(c, business, customerId, limit, offset); },
        [](BillPage& page) { return &page.rows; });
}

QCoro::Task<QueryOutcome<QList<InvoiceModel>>> ofDays(ProviderScope& scope, QDate first, QDate end)
{
    using Bills = QList<InvoiceModel>;
    return steps::onWorkerOfActive<Bills>(
        scope, [first, end](SqliteConnection& c, const QString& business) { return ofDays(c, business, first, end); },
        [](Bills& bills) { return &bills; });
}

} // namespace tv::bill_lookup
