/*
 * Loads a period's bills in two queries on one connection, bills first and then their sold lines,
 * joined in memory by bill id. The asynchronous entry point finds the active business, loads the
 * mirror's cashier details and runs the synchronous read on a database worker. The period is
 * applied twice: as whole days in SQL, then to the millisecond on each bill row. A bill with an
 * unreadable required cell, its own or a line's, is counted and left out instead of failing the
 * whole read.
 */
#include "cashier_sales_book.h"

#include "core/app_context.h"
#include "core/offline/local_days.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/services/business_service.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "core/services/mirror_bill_cashier.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/pos/data/bill_sums.h"

#include <QtCore/QHash>

#include <limits>

namespace tv::cashier_sales_book {

namespace {

// Stands for "no end" in a day-range read.
const QDate kNoEndDay(9000, 1, 1);

// One copy of each repeated text.
class Interned {
public:
    // QString shares its buffer when copied, so returning the stored text gives every bill the
    // same characters. The freshly decoded copy is dropped when the text is already known: the
    // saving is in what stays in memory, not in decoding.
    QString of(QByteArrayView utf8)
    {
        if (utf8.isEmpty())
            return {};
        const QString text = QString::fromUtf8(utf8);
        auto it = m_texts.constFind(text);
        if (it == m_texts.constEnd())
            it = m_texts.insert(text, text);
        return *it;
    }

private:
    QHash<QString, QString> m_texts;
};

// SQLite does not enforce a column's declared type, so text may come back as a blob; its bytes are
// then read as UTF-8 too.
bool isText(const SqliteCells& cells, int i)
{
    const SqliteCells::Kind kind = cells.kind(i);
    return kind == SqliteCells::Kind::text || kind == SqliteCells::Kind::blob;
}

// A text cell, none for null; a cell of another kind makes the row unreadable.
bool readText(const SqliteCells& cells, int i, std::optional<QString>& out, Interned* texts = nullptr)
{
    // Success with `out` untouched: the caller's optional stays empty and later picks the default.
    if (cells.kind(i) == SqliteCells::Kind::null)
        return true;
    if (!isText(cells, i))
        return false;
    // An empty text still fills the optional, which keeps it apart from null: a bill whose
    // returned-from id is "" counts as a return, one with null does not.
    out = texts ? texts->of(cells.bytes(i)) : QString::fromUtf8(cells.bytes(i));
    return true;
}

// An amount cell, as Money reads a stored number (null is zero).
bool readMoney(const SqliteCells& cells, int i, Money& out)
{
    const SqliteCells::Kind kind = cells.kind(i);
    if (kind == SqliteCells::Kind::null)
        return true;
    if (kind != SqliteCells::Kind::integer && kind != SqliteCells::Kind::real)
        return false;
    // A number Money cannot hold is treated like a cell of the wrong kind, and `out` keeps its
    // earlier value.
    const std::optional<Money> amount = Money::fromDouble(kind == SqliteCells::Kind::integer ? double(cells.integer(i)) : cells.real(i));
    if (amount)
        out = *amount;
    return amount.has_value();
}

bool readNumber(const SqliteCells& cells, int i, double& out)
{
    const SqliteCells::Kind kind = cells.kind(i);
    if (kind == SqliteCells::Kind::null)
        return true;
    if (kind != SqliteCells::Kind::integer && kind != SqliteCells::Kind::real)
        return false;
    out = kind == SqliteCells::Kind::integer ? double(cells.integer(i)) : cells.real(i);
    return true;
}

// ISO-8601 as the bills write it; a date that does not parse reads as now, as the bill list reads it.
QDateTime readWhen(const SqliteCells& cells, int i)
{
    // The form with milliseconds is tried first, then the one without. A time stored with an
    // offset moves to local time, so 20:00Z on 5 March reads as 01:00 on 6 March at UTC+5.
    if (isText(cells, i)) {
        const QString text = QString::fromUtf8(cells.bytes(i));
        QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!when.isValid())
            when = QDateTime::fromString(text, Qt::ISODate);
        if (when.isValid())
            return when.toLocalTime();
    }
    return Clock::instance().now().toLocalTime();
}

// The values are column positions in the SELECT of read(), so a column added or moved there must
// be added or moved here in the same place.
enum BillCell { bId, bNumber, bCustomer, bCashier, bSlot, bReturnedFrom, bParty, bShift, bStatus, bMethod, bPaid, bCreated, bNet, bDiscount, bTax, bCharges, bSubtotal };
enum LineCell { lBill, lName, lProductName, lQuantity, lUnitPrice, lTotal };

// The local days the span touches: from the day of its start up to, not including, the day after
// its end (the day of the end itself when it falls at midnight).
std::pair<QDate, QDate> daysOf(const CashierPeriodBounds& span)
{
    const QDate first = span.from ? span.from->toLocalTime().date() : QDate(1900, 1, 1);
    if (!span.until)
        return {first, kNoEndDay};
    const QDateTime until = span.until->toLocalTime();
    // `until` is exclusive: 6 March 00:00 ends the read at 6 March, leaving that day out, while 6
    // March 14:00 ends it at 7 March so that the morning's bills are fetched.
    return {first, until.time() == QTime(0, 0) ? until.date() : until.date().addDays(1)};
}

} // namespace

BookRead read(SqliteConnection& c, const QString& businessId, const CashierPeriodBounds& span, const QJsonObject& cashierMeta)
{
    // Both queries reuse this clause and its binds, so each must name the invoices table `i`.
    // Without coalesce, a null sync status would make the comparison null and drop the bill.
    QByteArray where = " WHERE i.business_id = ? AND coalesce(i._sync_status, '') <> 'pending_delete'";
    QVariantList binds{businessId};
    if (span.from || span.until) {
        const auto [first, end] = daysOf(span);
        where += " AND " + local_days::within("i.created_at");
        binds += local_days::binds(first, end);
    }
    // An open side takes the furthest possible value, so the check on each row needs no special
    // case.
    const qint64 fromMs = span.from ? span.from->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    const qint64 untilMs = span.until ? span.until->toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();

    BookRead out;
    Interned texts;
    // Bill id → its place in out.bills, for the lines read after.
    QHash<QString, qsizetype> placeOf;
    // Kept mutable while the lines are attached; the finished bills are handed out as pointers to
    // const.
    std::vector<std::shared_ptr<CashierBill>> bills;
    // The net is the books' own rule for the amount a bill's detail shows.
    c.eachRow("SELECT i.id, i.invoice_number, i.customer_id, i.cashier_name, i.cashier_slot, i.returned_from_invoice_id, i.party_name,"
              " i.shift_id, i.status, i.payment_method, i.paid_amount, i.created_at, " +
                  bill_sums::shownTotalPaisas() + ", i.discount, i.tax_amount, i.other_charges, " + bill_sums::subtotalPaisasWhenAdded() +
                  " FROM invoices i" + where + " ORDER BY i.created_at DESC, i.rowid DESC",
              binds, [&](const SqliteCells& cells) {
                  auto bill = std::make_shared<CashierBill>();
                  bill->createdAt = readWhen(cells, bCreated);
                  const qint64 ms = bill->createdAt.toMSecsSinceEpoch();
                  // The read takes whole days; a span that is not midnight to midnight is cut here.
                  if (ms < fromMs || ms >= untilMs)
                      return;
                  std::optional<QString> id, number, status, method;
                  bool ok = readText(cells, bId, id) && readText(cells, bNumber, number) && readText(cells, bCustomer, bill->customerId, &texts) &&
                            readText(cells, bCashier, bill->cashierName, &texts) && readText(cells, bSlot, bill->cashierSlot, &texts) &&
                            readText(cells, bReturnedFrom, bill->returnedFromInvoiceId) && readText(cells, bParty, bill->partyName, &texts) &&
                            readText(cells, bShift, bill->shiftId, &texts) && readText(cells, bStatus, status, &texts) &&
                            readText(cells, bMethod, method, &texts) && readMoney(cells, bPaid, bill->paidAmount);
                  // A null id reads without error, but no line or cashier detail could be matched
                  // to the bill, so it is skipped as well.
                  if (!ok || !id) {
                      ++out.skipped;
                      return;
                  }
                  bill->id = *id;
                  bill->invoiceNumber = number.value_or(QString());
                  // Only null takes the default; a stored empty status stays empty.
                  bill->status = status.value_or(texts.of("paid"));
                  bill->paymentMethod = method.value_or(texts.of("cash"));
                  bill->effectiveNetTotal = Money::fromPaisas(cells.integer(bNet));
                  // A discount, tax or charge that does not read is left out of the bill's "Sub" line only.
                  if (!readMoney(cells, bDiscount, bill->discount) || !readMoney(cells, bTax, bill->taxAmount) ||
                      !readMoney(cells, bCharges, bill->otherCharges))
                      bill->discount = bill->taxAmount = bill->otherCharges = Money{};
                  bill->computedSubtotal = Money::fromPaisas(cells.integer(bSubtotal));
                  if (!cashierMeta.isEmpty()) {
                      const QJsonValue entry = cashierMeta.value(bill->id);
                      if (entry.isObject())
                          mirror_bill_cashier::fillWho(entry.toObject(), bill->cashierName, bill->cashierSlot, bill->partyName);
                  }
                  // Must come before the push: the current size is the index the bill is about to
                  // get. Bills cut or skipped above get no entry, so their lines find no place
                  // below.
                  placeOf.insert(bill->id, qsizetype(bills.size()));
                  bills.push_back(std::move(bill));
              });
    if (!bills.empty()) {
        // A line stored without a name shows its product's current one, as the bill does.
        std::vector<bool> unreadable(bills.size(), false);
        // The left join keeps lines whose product no longer exists.
        c.eachRow("SELECT it.invoice_id, it.product_name, p.name, it.quantity, it.unit_price, it.total_price FROM invoices i"
                  " JOIN invoice_items it ON it.invoice_id = i.id LEFT JOIN products p ON p.id = it.product_id" +
                      where + " AND coalesce(it._sync_status, '') <> 'pending_delete'",
                  binds, [&](const SqliteCells& cells) {
                      if (!isText(cells, lBill))
                          return;
                      const auto at = placeOf.constFind(QString::fromUtf8(cells.bytes(lBill)));
                      if (at == placeOf.constEnd())
                          return;
                      CashierBillLine line;
                      std::optional<QString> own, product;
                      const bool ok = readText(cells, lName, own, &texts) && readText(cells, lProductName, product, &texts) &&
                                      readNumber(cells, lQuantity, line.quantity) && readMoney(cells, lUnitPrice, line.unitPrice) &&
                                      readMoney(cells, lTotal, line.totalPrice);
                      if (!ok) {
                          // One bad line drops the whole bill, since keeping it would leave its
                          // lines short of what was sold.
                          unreadable[size_t(*at)] = true;
                          return;
                      }
                      // A blank own name gives way to the product's: "  " with product "Tea" shows
                      // "Tea". With neither, the name is empty.
                      line.productName = own && !own->trimmed().isEmpty() ? *own : product.value_or(own.value_or(QString()));
                      bills[size_t(*at)]->lines.push_back(std::move(line));
                  });
        out.bills.reserve(bills.size());
        // `unreadable` shares its index with `bills`, and moving the bills in sequence keeps the
        // query's order.
        for (size_t i = 0; i < bills.size(); ++i) {
            if (unreadable[i]) {
                ++out.skipped;
                continue;
            }
            bills[i]->lines.shrink_to_fit();
            out.bills.push_back(std::move(bills[i]));
        }
    }
    return out;
}

QCoro::Task<QueryOutcome<BookRead>> read(AppContext& context, CashierPeriodBounds span)
{
    // Taken before the first suspension and checked after each wait that is followed by another
    // use of the context.
    const ContextAlive alive = ContextAlive::of(context);
    QCoro::Task<QString> asking = context.service<BusinessService>().getActiveBusinessId();
    const QString business = co_await asking;
    alive.check();
    // No active business is a successful, empty answer rather than an error.
    if (business.isEmpty())
        co_return QueryOutcome<BookRead>{BookRead{}, {}};
    // A bill that reached the backend without its cashier is named by the mirror, as in the bill book.
    QCoro::Task<QJsonValue> loading = context.service<RetailCloudMirror>().loadDomain(business, mirror_bill_cashier::kDomain);
    const QJsonValue meta = co_await loading;
    alive.check();
    // The lambda owns copies of all it needs because it runs on the worker's thread. Details that
    // are not an object become an empty one, and the read then skips the lookup.
    QCoro::Task<QueryOutcome<BookRead>> reading = worker_read::onWorker<BookRead>(
        context, QStringLiteral("Cashier sales book"), QStringLiteral("The bills could not be read"),
        [business, span, meta = meta.toObject()](SqliteConnection& c) { return read(c, business, span, meta); });
    QueryOutcome<BookRead> answer = co_await reading;
    if (answer.ok() && answer.value->skipped)
        notice(QStringLiteral("Cashier sales book skipped unreadable bills: "), QString::number(answer.value->skipped));
    co_return answer;
}

} // namespace tv::cashier_sales_book
