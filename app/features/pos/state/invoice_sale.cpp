// The invoice store's sale: one bill with everything it moves, in one local transaction.
#include "invoice_notifier.h"

#include "features/pos/services/cashier_allocation.h"
#include "features/pos/services/sale_rows.h"
#include "features/pos/services/unbooked_sales.h"
#include "features/pos/state/pos_shifts_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/vouchers/data/voucher_posted_rows.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/state/voucher_providers.h"
#include "features/vouchers/state/voucher_report_providers.h"

#include "core/app_context.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/providers/record_store_steps.h"
#include "core/services/app_reset_service.h"
#include "core/services/device_session_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"

#include <QtCore/QJsonValue>
#include <QtCore/QPointer>

#include <memory>

namespace tv {

namespace {

const QString kSaleError = QStringLiteral("Error creating invoice: ");

// The highest sequence under this counter's prefix among the business's stored bills.
qint64 storedBillSequence(SqliteConnection& c, const QString& business, const QString& prefix)
{
    const QVariant last = c.scalar("SELECT MAX(CAST(substr(invoice_number, ?) AS INTEGER)) FROM invoices "
                                   "WHERE business_id = ? AND substr(invoice_number, 1, ?) = ?",
                                   {int(prefix.size()) + 1, business, int(prefix.size()), prefix});
    return last.isNull() ? 0 : last.toLongLong();
}

bool billNumberTaken(SqliteConnection& c, const QString& business, const QString& number, const QString& id)
{
    return !c.scalar("SELECT 1 FROM invoices WHERE business_id = ? AND invoice_number = ? AND id <> ? LIMIT 1", {business, number, id})
                .isNull();
}

// Ends the sale's in-flight marks on every way out: the number given and the one it got.
struct InFlight {
    QPointer<QObject> owner;
    QSet<QString>& ids;
    QSet<QString>& numbers;
    QString id;
    QString givenNumber;
    QString number{};
    ~InFlight()
    {
        if (owner) {
            ids.remove(id);
            numbers.remove(givenNumber);
            numbers.remove(number);
        }
    }
};

// The sales voucher of a sale. The part paid now of a partial sale goes into a bank account when
// one is named, else into the till: without that account the money paid would reach no book.
VoucherModel saleVoucherOf(const NewSale& sale, const InvoiceModel& bill)
{
    VoucherModel v = sale_rows::salesVoucherOf(sale, bill);
    const bool partial = sale.paymentMethod.contains(QStringLiteral("partial"), Qt::CaseInsensitive) || sale.status == QStringLiteral("partial");
    if (partial && v.accountId.value_or(QString()).isEmpty())
        v.accountId = VoucherModel::kCashInHand;
    return v;
}

} // namespace

void InvoiceNotifier::afterVouchersChanged(const QList<VoucherModel>& vouchers)
{
    if (vouchers.isEmpty())
        return;
    AppContext& ctx = context();
    for (const VoucherModel& v : vouchers)
        voucherRepositoryProvider(ctx.scope()).afterVoucherStored(v);
    // The posting wrote ledger and cash-book rows beside their stores' own paths.
    ctx.service<AppResetService>().reloadShowing({voucher_posted_rows::kTransactions, voucher_posted_rows::kCashEntries});
    ProviderScope& scope = ctx.scope();
    voucherRegisterChanged(scope);
    voucherReportBooksChanged(scope);
}

QCoro::Task<bool> InvoiceNotifier::storeBillUnit(LocalUnitOfWork unit, QString errorPrefix, QString notStored)
{
    AppContext& ctx = context();
    const QPointer<InvoiceNotifier> self(this);
    QCoro::Task<bool> storing = ctx.service<OfflineRepository>().store(std::move(unit));
    const bool stored = co_await storing;
    if (!self)
        co_return stored;
    if (!stored) {
        notice(errorPrefix, notStored);
        setOutcome(StoreOutcome::notSaved(record_store_steps::diskWasFull(ctx) ? kDiskFull : kNotSaved));
        co_return false;
    }
    setOutcome(StoreOutcome::done());
    co_return true;
}

std::optional<VoucherModel> InvoiceNotifier::storeInSavepoint(SqliteConnection& conn, VoucherRepository& vouchers, const VoucherModel& draft,
                                                              const QString& tag)
{
    conn.exec("SAVEPOINT bill_voucher");
    try {
        VoucherModel numbered = draft;
        numbered.voucherNumber = VoucherRepository::freeNumberFrom(conn, draft.businessId, draft.voucherNumber, draft.id);
        VoucherModel stored = vouchers.storeWithin(conn, numbered, tag);
        conn.exec("RELEASE bill_voucher");
        return stored;
    } catch (const std::exception& e) {
        conn.exec("ROLLBACK TO bill_voucher");
        conn.exec("RELEASE bill_voucher");
        notice(QStringLiteral("Double entry automatic voucher posting: "), QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

LocalUnitOfWork InvoiceNotifier::keptVoucherWrites(VoucherRepository& vouchers, VoucherModel draft, QString tag,
                                                   std::shared_ptr<std::optional<VoucherModel>> out)
{
    LocalUnitOfWork unit;
    unit.write(QStringLiteral("vouchers"), [&vouchers, draft = std::move(draft), tag = std::move(tag), out](SqliteConnection& conn) {
        *out = storeInSavepoint(conn, vouchers, draft, tag);
        // Kept with the bill, in its transaction: the two are stored together or not at all.
        if (!*out)
            unbooked_sales::remember(conn, draft);
    });
    return unit;
}

void InvoiceNotifier::setStoredOutcome(bool booked, Money voucherAmount)
{
    // A sale of no amount has nothing to post: it is in the books as it is.
    if (booked || voucherAmount.isZero())
        setOutcome(StoreOutcome::done());
    else
        setOutcome(StoreOutcome{StoreOutcome::Kind::done, kNotInBooksYet});
}

qint64 InvoiceNotifier::lastBillSequence(SqliteConnection& c, const QString& business, const QString& prefix)
{
    // Only this counter numbers under its own tag, so the book is read once per business and run;
    // after that the counter knows its last number itself.
    const QString key = business + prefix;
    if (!m_lastSequence.contains(key))
        m_lastSequence.insert(key, storedBillSequence(c, business, prefix));
    return m_lastSequence.value(key);
}

QCoro::Task<QString> InvoiceNotifier::nextBillNumber()
{
    try {
        const ContextAlive alive = ContextAlive::of(context());
        QCoro::Task<QString> asking = record_store_steps::business(context());
        const QString business = co_await asking;
        alive.check();
        QCoro::Task<QString> tagging = voucherRepositoryProvider(context().scope()).counterTag();
        const QString tag = co_await tagging;
        alive.check();
        SqliteConnection* c = co_await context().service<OfflineDatabase>().database();
        alive.check();
        const QString prefix = sale_rows::billNumberPrefix(tag);
        const qint64 last = lastBillSequence(*c, business, prefix);
        co_return sale_rows::billNumber(prefix, last + 1);
    } catch (...) {
        notice(QStringLiteral("Error numbering invoice: "), error_hooks::currentExceptionText());
    }
    co_return QString();
}

QCoro::Task<bool> InvoiceNotifier::isBillNumberTaken(QString number)
{
    number = number.trimmed();
    if (number.isEmpty())
        co_return false;
    try {
        const ContextAlive alive = ContextAlive::of(context());
        QCoro::Task<QString> asking = record_store_steps::business(context());
        const QString business = co_await asking;
        alive.check();
        if (business.isEmpty())
            co_return false;
        SqliteConnection* c = co_await context().service<OfflineDatabase>().database();
        alive.check();
        co_return billNumberTaken(*c, business, number, QString());
    } catch (...) {
        notice(QStringLiteral("Error checking invoice number: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

QCoro::Task<bool> InvoiceNotifier::createInvoice(NewSale sale)
{
    if (!permitted(StoreRight::add))
        co_return false;
    AppContext& ctx = context();
    const QString id = sale.draftId.trimmed().isEmpty() ? newUuid() : sale.draftId.trimmed();
    QString number = sale.billNumber.trimmed();
    // A second tap on save, or a second save of the bill started while the first waits, stores
    // nothing.
    if (m_inFlightIds.contains(id) || isStoredBill(id))
        co_return true;
    // Another bill being stored under this number holds it: this one is numbered afresh rather
    // than answered as saved, which would lose it.
    const bool numberInFlight = !number.isEmpty() && m_inFlightNumbers.contains(number);
    m_inFlightIds.insert(id);
    if (!numberInFlight)
        m_inFlightNumbers.insert(number);
    InFlight marks{QPointer<QObject>(this), m_inFlightIds, m_inFlightNumbers, id, numberInFlight ? QString() : number};
    const QPointer<InvoiceNotifier> self(this);

    InvoiceModel bill;
    LocalUnitOfWork unit;
    auto voucher = std::make_shared<std::optional<VoucherModel>>();
    Money voucherAmount;
    QString business;
    QString prefix;
    // The sequence this sale was given, if it was numbered here. A sale that is not stored gives
    // it back unless a later one took the next already: no gap in the counter's bill numbers.
    std::optional<qint64> handedOut;
    const auto giveNumberBack = [&] {
        if (self && handedOut && m_lastSequence.value(business + prefix) == *handedOut)
            m_lastSequence.insert(business + prefix, *handedOut - 1);
    };
    try {
        const ContextAlive alive = ContextAlive::of(ctx);
        QCoro::Task<QString> asking = record_store_steps::business(ctx, true);
        business = co_await asking;
        alive.check();
        QCoro::Task<QString> tagging = voucherRepositoryProvider(ctx.scope()).counterTag();
        const QString tag = co_await tagging;
        alive.check();
        if (!self)
            co_return false;
        SqliteConnection& c = ctx.service<OfflineDatabase>().connection();
        // A bill stored before the list was loaded counts as saved too.
        if (!c.scalar("SELECT 1 FROM invoices WHERE id = ? LIMIT 1", {id}).isNull())
            co_return true;
        // A line whose product this PC no longer holds would leave the stock book unmoved: the
        // sale is refused, and the basket keeps its lines for the cashier to change.
        for (const SaleLine& line : sale.items)
            if (!line.productId.isEmpty() && !productsProvider(ctx.scope()).productListedOrStored(line.productId, business)) {
                setOutcome(StoreOutcome::refused(kProductGone.arg(line.productName.value_or(line.productId))));
                co_return false;
            }
        // The sales the books refused before are tried again first, in their own transaction.
        postWaitingSalesOf(business, tag);
        // This counter's own number when none was given, or when another bill of the business
        // already holds the one given: two counters selling offline never share a number.
        prefix = sale_rows::billNumberPrefix(tag);
        if (number.isEmpty() || numberInFlight || billNumberTaken(c, business, number, id)) {
            if (!number.isEmpty())
                notice(QStringLiteral("Invoice number taken, numbered afresh: "), number);
            const qint64 next = lastBillSequence(c, business, prefix) + 1;
            m_lastSequence.insert(business + prefix, next);
            handedOut = next;
            number = sale_rows::billNumber(prefix, next);
            m_inFlightNumbers.insert(number);
            marks.number = number;
        }

        const DeviceSessionService& device = ctx.service<DeviceSessionService>();
        PosShiftsNotifier& shifts = posShiftsProvider(ctx.scope());
        const std::optional<PosShiftModel> shift = shifts.activeShift();
        const std::optional<CashierAllocationModel> allocation = activeAllocation(ctx);
        sale_rows::CashierCandidates who;
        who.given = sale.cashierName;
        who.givenSlot = sale.cashierSlot;
        if (allocation) {
            who.allocationName = allocation->cashierName;
            who.allocationSlot = allocation->slotDisplay();
        }
        if (shift)
            who.shiftCashier = shift->cashierName;
        who.cashierDevice = device.isCashier();
        who.deviceName = device.activeDeviceDisplayName();
        who.deviceSlot = device.cachedCashierSlot();
        const QDateTime createdAt = Clock::instance().now().toLocalTime();
        bill = sale_rows::billOf(sale, id, number, business, createdAt, sale_rows::resolveCashier(who),
                                 shift ? std::optional<QString>(shift->id) : std::nullopt);
        // A bill reported at its sale names this counter, as a later answer does.
        bill.nameFbrReporter(device.activeDeviceDisplayName(), device.currentSessionId());

        // The bill first, so its lines never reach the backend before it.
        unit.insert(kTable, id, sale_rows::billRow(bill));
        for (const InvoiceItemModel& line : *bill.items)
            unit.insert(kItemsTable, line.id, sale_rows::lineRow(line));
        unit.append(productsProvider(ctx.scope()).bookingsOf(sale_rows::saleMovements(sale, bill), ProductNotifier::MissingProduct::skip)(business));
        if (shift)
            unit.append(shifts.shiftWrites(
                PosShiftsNotifier::withTransaction(*shift, false, bill.paymentMethodText(), sale.totalAmount, sale.paidAmount,
                                                   PosShiftsNotifier::paidIntoOf(bill))));
        // The voucher books the sale's money in the double-entry books. A voucher the books
        // refuse is left out and posted again later: the sale itself is never lost for it.
        VoucherRepository& vouchers = voucherRepositoryProvider(ctx.scope());
        VoucherModel draft = saleVoucherOf(sale, bill);
        voucherAmount = draft.totalAmount;
        unit.append(keptVoucherWrites(vouchers, std::move(draft), tag, voucher));
    } catch (...) {
        giveNumberBack();
        notice(kSaleError, error_hooks::currentExceptionText());
        setOutcome(StoreOutcome::notSaved(kNotSaved));
        co_return false;
    }

    QCoro::Task<bool> storing = storeBillUnit(std::move(unit), kSaleError, QStringLiteral("the bill and its lines were not stored on this PC"));
    const bool stored = co_await storing;
    if (!self)
        co_return stored;
    if (!stored) {
        giveNumberBack();
        co_return false;
    }
    setStoredOutcome(voucher->has_value(), voucherAmount);
    m_lastSaved = bill;
    // A number of this counter's own that came with the sale (asked for ahead by the payment
    // screen) moves the counter's sequence on, so the next bill is never offered it again.
    if (const QString key = business + prefix; m_lastSequence.contains(key) && !prefix.isEmpty() && number.startsWith(prefix)) {
        bool whole = false;
        const qint64 sequence = number.mid(prefix.size()).toLongLong(&whole);
        if (whole && sequence > m_lastSequence.value(key))
            m_lastSequence.insert(key, sequence);
    }
    placeNew(bill);
    record_store_steps::nudge(ctx, table(), id, QStringLiteral("insert"));

    if (*voucher)
        afterVouchersChanged({**voucher});
    // The other counters keep the cashier details even where a backend row lacks them.
    startDetached([](AppContext& ctx, QString business, QString id, QJsonObject entry) -> QCoro::Task<> {
        try {
            const ContextAlive alive = ContextAlive::of(ctx);
            RetailCloudMirror& mirror = ctx.service<RetailCloudMirror>();
            QCoro::Task<QJsonValue> loading = mirror.loadDomain(business, kCashierMetaDomain);
            const QJsonValue stored = co_await loading;
            alive.check();
            QJsonObject meta = stored.isObject() ? stored.toObject() : QJsonObject();
            meta.insert(id, entry);
            QCoro::Task<> saving = mirror.saveDomain(business, kCashierMetaDomain, meta);
            co_await saving;
            alive.check();
            QCoro::Task<> telling = mirror.broadcastDomainChange(business, kChangedDomain);
            co_await telling;
        } catch (...) {
            notice(QStringLiteral("Invoice cashier meta notice: "), error_hooks::currentExceptionText());
        }
    }(ctx, business, id, sale_rows::cashierMetaEntry(bill, ctx.service<DeviceSessionService>().currentRole(),
                                                     ctx.service<DeviceSessionService>().activeDeviceDisplayName())));
    co_return true;
}

} // namespace tv
