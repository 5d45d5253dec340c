// The invoice store's changes to a saved bill: returns, payment status, delete and restore. Each
// is one local transaction of every row it moves with their queue entries: the backend learns
// of them only through the sync queue.
#include "invoice_notifier.h"

#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/pos/services/bill_return_edit.h"
#include "features/pos/services/invoice_remote_lines.h"
#include "features/pos/services/sale_rows.h"
#include "features/pos/state/pos_shifts_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/models/voucher_type.h"
#include "features/vouchers/state/voucher_providers.h"

#include "core/app_context.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "core/providers/record_store_steps.h"
#include "core/services/business_service.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>
#include <QtCore/QUuid>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

namespace tv {

namespace {

const QString kChgUpdateError = QStringLiteral("Error updating invoice: ");
const QString kChgStatusError = QStringLiteral("Error updating payment status: ");
const QString kChgDeleteError = QStringLiteral("Error deleting invoice: ");
const QString kChgRestoreError = QStringLiteral("Error restoring invoice: ");
const QString kChgBadLine = QStringLiteral("A line of the bill has a quantity or price that is not a number, or is below 0. Nothing was changed.");
const QString kChgNoBill = QStringLiteral("This bill no longer exists.");
const QString kChgBadCopy = QStringLiteral("The deleted bill's copy could not be read.");
const QString kChgUnknownStatus = QStringLiteral("This payment status is not one the bill can have. Nothing was changed.");
const QString kChgLinesAway = QStringLiteral("This bill's lines have not reached this PC yet. Connect to the internet and try again.");
// Whether a removed ledger entry had its cash-book copy, kept beside it in the recycle bin.
const QString kChgCashCopyKey = QStringLiteral("_cash_copy");

// The system's notes on the ledger entries booked for a bill; the bill number is unique per
// business, so they find exactly the bill's own entries.
QString chgReceivedNotes(const QString& number) { return QStringLiteral("Payment received for ") + number; }
QString chgUnpaidNotes(const QString& number) { return QStringLiteral("Invoice ") + number + QStringLiteral(" marked unpaid"); }
QString chgRefundNotes(const QString& number) { return QStringLiteral("Cash refund for return on ") + number; }
QString chgCreditNotes(const QString& number) { return QStringLiteral("Credit adjustment for return on ") + number; }

std::optional<QString> chgUuidOrNone(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && BusinessService::isValidUuid(t) ? std::optional<QString>(t) : std::nullopt;
}

QList<InvoiceItemModel> chgStoredLines(SqliteConnection& c, const QString& billId)
{
    QList<InvoiceItemModel> lines;
    for (const QVariantMap& row : c.query("SELECT * FROM invoice_items WHERE invoice_id = ? AND coalesce(_sync_status, '') <> 'pending_delete' "
                                          "ORDER BY sort_order",
                                          {billId}))
        if (const std::optional<InvoiceItemModel> line = InvoiceItemModel::fromJson(QJsonObject::fromVariantMap(row)))
            lines.append(*line);
    return lines;
}

// The live bill of the business with its lines; none when there is none (or it is deleted).
std::optional<InvoiceModel> chgLiveBill(SqliteConnection& c, const QString& id, const QString& business)
{
    const QList<QVariantMap> rows =
        c.query("SELECT * FROM invoices WHERE id = ? AND business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete' LIMIT 1", {id, business});
    if (rows.isEmpty())
        return std::nullopt;
    std::optional<InvoiceModel> bill = InvoiceModel::fromJson(QJsonObject::fromVariantMap(rows.first()));
    if (bill)
        bill->items = chgStoredLines(c, id);
    return bill;
}

QString chgStoredStatus(SqliteConnection& c, const QString& id)
{
    return c.scalar("SELECT status FROM invoices WHERE id = ? LIMIT 1", {id}).toString();
}

// The live ledger entries the bill's payment-status changes and returns booked.
QList<TransactionModel> chgBillEntries(SqliteConnection& c, const QString& business, const QString& number)
{
    QList<TransactionModel> entries;
    for (const QVariantMap& row : c.query("SELECT * FROM transactions WHERE business_id = ? AND notes IN (?, ?, ?, ?) "
                                          "AND coalesce(_sync_status, '') <> 'pending_delete' ORDER BY created_at",
                                          {business, chgReceivedNotes(number), chgUnpaidNotes(number), chgRefundNotes(number), chgCreditNotes(number)}))
        if (const std::optional<TransactionModel> t = TransactionModel::fromRow(row))
            entries.append(*t);
    return entries;
}

bool chgHasCashCopy(SqliteConnection& c, const QString& id)
{
    return !c.scalar("SELECT 1 FROM cash_entries WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete' LIMIT 1", {id}).isNull();
}

// The amount the sale itself booked into the shift and the books: the stored total plus what
// came back by returns (an edit lowers the total by the goods returned).
Money chgSaleTotal(const InvoiceModel& bill)
{
    return bill.totalAmount + bill.computedReturnedTotal();
}

// What was paid at the sale: the stored paid amount without what the bill's own entries moved
// since (a payment marked, a payment taken back, a cash refund).
Money chgSalePaid(const InvoiceModel& bill, const QList<TransactionModel>& entries)
{
    Money paid = bill.paidAmount;
    for (const TransactionModel& e : entries) {
        const QString notes = e.notes.value_or(QString());
        if (notes == chgReceivedNotes(bill.invoiceNumber))
            paid -= e.amount;
        else if (notes == chgUnpaidNotes(bill.invoiceNumber) || notes == chgRefundNotes(bill.invoiceNumber))
            paid += e.amount;
    }
    return std::clamp(paid, Money{}, std::max(chgSaleTotal(bill), Money{}));
}

// One movement per product (and variation) the bill still sells, in base units: the sold lines
// hold what stays after returns.
QList<StockMovementRequest> chgNetMovements(const InvoiceModel& bill, StockDirection direction, StockReason reason, const QString& notes)
{
    using Goods = std::pair<QString, std::optional<QString>>;
    std::map<Goods, double> perProduct;
    QList<Goods> order;
    for (const InvoiceItemModel& line : bill.items.value_or(QList<InvoiceItemModel>())) {
        if (!line.productId || line.productId->isEmpty() || !(line.quantity > 0))
            continue;
        const Goods goods{*line.productId, line.variationId};
        if (!perProduct.count(goods))
            order.append(goods);
        perProduct[goods] += line.quantity * line.unitMultiplier;
    }
    QList<StockMovementRequest> moves;
    for (const Goods& goods : order) {
        StockMovementRequest r;
        r.direction = direction;
        r.productId = goods.first;
        r.variationId = goods.second;
        r.quantity = perProduct[goods];
        r.notes = notes;
        r.reason = reason;
        r.referenceType = StockReference::invoice;
        r.referenceId = bill.id;
        moves.append(r);
    }
    return moves;
}

// Fixed for ever: every counter names the goods a bill's delete gives back alike.
const QUuid kChgGoodsBackNamespace(QStringLiteral("{9d3c5a17-2e84-4b6f-a0c9-71e5f2b8d346}"));

// The id of the movement by which a delete gives the product's goods of the bill back. Two
// counters deleting the same bill write the same row, which the backend counts once; a restored
// bill has an id of its own, so its next delete moves the stock again. A variation's goods come
// back by a row of their own.
QString chgGoodsBackId(const QString& billId, const QString& productId, const std::optional<QString>& variationId)
{
    QString name = billId + QStringLiteral("/goods-back/") + productId;
    if (variationId)
        name += QStringLiteral("/variation/") + *variationId;
    return QUuid::createUuidV5(kChgGoodsBackNamespace, name).toString(QUuid::WithoutBraces);
}

// The delete's movements, but those this PC holds already: another counter's delete of the bill,
// pulled before the bill's own delete, gave the goods back here too.
QList<StockMovementRequest> chgGoodsBack(SqliteConnection& c, const InvoiceModel& bill)
{
    QList<StockMovementRequest> moves =
        chgNetMovements(bill, StockDirection::stockIn, StockReason::manual, QStringLiteral("Deleted Invoice ") + bill.invoiceNumber);
    for (StockMovementRequest& m : moves)
        m.movementId = chgGoodsBackId(bill.id, m.productId, m.variationId);
    moves.removeIf([&c](const StockMovementRequest& m) {
        return !c.scalar("SELECT 1 FROM stock_movements WHERE id = ? LIMIT 1", {*m.movementId}).isNull();
    });
    return moves;
}

// A bill whose lines may still be on their way from the backend (they follow the bills in a pull
// of their own): one this PC did not make, with goods on it by its figures, and no line here. A
// bill of none (a hand-written one) has nothing to wait for once the backend says so.
bool chgLinesMayBeAway(SqliteConnection& c, const InvoiceModel& bill)
{
    if (!bill.items.value_or(QList<InvoiceItemModel>()).isEmpty() || !(bill.totalAmount + bill.discount).isPositive())
        return false;
    return c.scalar("SELECT coalesce(_sync_status, '') FROM invoices WHERE id = ?", {bill.id}).toString() != QLatin1String("pending_create");
}

// The lines of the bill from the backend, stored here; the reason when they could not be had.
// An answer of none leaves the bill without lines: it has none.
QCoro::Task<std::optional<QString>> chgFetchAwayLines(AppContext& ctx, QString business, QString billId)
{
    if (!record_store_steps::backendReachable(ctx))
        co_return QStringLiteral("the backend cannot be reached");
    QCoro::Task<std::optional<QString>> pulling = invoice_remote_lines::pullOf(ctx, business, {billId});
    co_return co_await pulling;
}

// The shift this device has open, when it is the bill's.
std::optional<PosShiftModel> chgBillsOpenShift(PosShiftsNotifier& shifts, const InvoiceModel& bill)
{
    const std::optional<PosShiftModel> open = shifts.activeShift();
    if (!open || !bill.shiftId || *bill.shiftId != open->id)
        return std::nullopt;
    return open;
}

// The bill's sales voucher still in force: the one named from the bill, else (a bill sold before
// its voucher was) the sales voucher whose narration names this very bill number. Never by the
// voucher number or reference alone, which another bill's may share.
QString chgSalesVoucherId(SqliteConnection& c, const QString& business, const InvoiceModel& bill)
{
    QVariant id = c.scalar("SELECT id FROM vouchers WHERE id = ? AND business_id = ? AND lower(status) <> ?",
                           {sale_rows::salesVoucherIdOf(bill.id), business, VoucherModel::kCancelled});
    if (id.isNull())
        id = c.scalar("SELECT id FROM vouchers WHERE business_id = ? AND voucher_type = ? AND substr(narration, 1, ?) = ? AND lower(status) <> ? "
                      "ORDER BY created_at DESC LIMIT 1",
                      {business, voucher_type::name(VoucherType::sales), QStringLiteral("Sales Invoice ").size() + bill.invoiceNumber.size() + 2,
                       QStringLiteral("Sales Invoice ") + bill.invoiceNumber + QStringLiteral(" ("), VoucherModel::kCancelled});
    return id.toString();
}

// Where the bill's sale booked its money (see sale_rows::BillBooking); nothing for a bill whose
// voucher is not here.
sale_rows::BillBooking chgSaleBooking(SqliteConnection& c, const QString& business, const InvoiceModel& bill)
{
    sale_rows::BillBooking b;
    const QString id = chgSalesVoucherId(c, business, bill);
    if (id.isEmpty())
        return b;
    const QList<QVariantMap> rows = c.query("SELECT party_type, party_id, party_name, account_id, account_name FROM vouchers WHERE id = ?", {id});
    if (rows.isEmpty())
        return b;
    const auto text = [&](const char* key) {
        const QString t = rows.first().value(QLatin1String(key)).toString();
        return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
    };
    b.partyType = text("party_type");
    b.partyId = text("party_id");
    b.partyName = text("party_name");
    b.accountId = text("account_id");
    b.accountName = text("account_name");
    return b;
}

// The bill's vouchers in force that its delete cancels: every one naming the bill, and a sales
// voucher of a bill sold before vouchers named their bill.
QStringList chgBillVoucherIds(SqliteConnection& c, const QString& business, const InvoiceModel& bill)
{
    QStringList ids;
    for (const QVariantMap& row : c.query("SELECT id FROM vouchers WHERE business_id = ? AND invoice_id = ? AND lower(status) = ? ORDER BY created_at",
                                          {business, bill.id, VoucherModel::kApproved}))
        ids << row.value(QStringLiteral("id")).toString();
    if (const QString sale = chgSalesVoucherId(c, business, bill); !sale.isEmpty() && !ids.contains(sale))
        ids.prepend(sale);
    return ids;
}

// What the bill's vouchers since its sale put into its paid amount: payments marked on it, and
// the cash its returns handed back.
Money chgMarkedPaid(SqliteConnection& c, const QString& business, const QString& billId)
{
    Money marked;
    const QString receipt = voucher_type::name(VoucherType::receipt);
    const QString back = voucher_type::name(VoucherType::salesReturn);
    for (const QVariantMap& row : c.query("SELECT voucher_type, total_amount, paid_amount FROM vouchers WHERE business_id = ? AND invoice_id = ? "
                                          "AND lower(status) = ? AND voucher_type IN (?, ?, ?)",
                                          {business, billId, VoucherModel::kApproved, receipt, voucher_type::name(VoucherType::payment), back})) {
        const QString type = row.value(QStringLiteral("voucher_type")).toString();
        const Money amount =
            Money::fromDouble(row.value(type == back ? QStringLiteral("paid_amount") : QStringLiteral("total_amount")).toDouble()).value_or(Money());
        marked += type == receipt ? amount : -amount;
    }
    return marked;
}

// A removed entry as the ledger writes it again (a new id, its own date).
TransactionNotifier::NewEntry chgEntryAgain(const TransactionModel& t, bool cashCopy)
{
    TransactionNotifier::NewEntry e;
    e.amount = t.amount;
    e.customerId = t.customerId;
    e.supplierId = t.supplierId;
    e.notes = t.notes;
    e.type = t.type;
    e.subType = t.subType;
    e.description = t.description;
    e.paymentMethod = t.paymentMethod;
    e.date = t.transactionDate;
    e.skipCashMirror = !cashCopy;
    return e;
}

QVariantMap chgLineRow(const InvoiceItemModel& line, const QDateTime& now)
{
    QVariantMap row = sale_rows::lineRow(line);
    row.insert(QStringLiteral("_local_updated_at"), now.toString(Qt::ISODateWithMs));
    return row;
}

const InvoiceItemModel* chgLineById(const QList<InvoiceItemModel>& lines, const QString& id)
{
    for (const InvoiceItemModel& l : lines)
        if (!id.isEmpty() && l.id == id)
            return &l;
    return nullptr;
}

// The stored line that sold the product: its returns count in the unit it was sold in, and go
// back to its variation. The line of the returned name first, as lines of two variations of one
// product differ by it.
const InvoiceItemModel* chgSoldLineOf(const QList<InvoiceItemModel>& lines, const QString& productId, const std::optional<QString>& name)
{
    const InvoiceItemModel* first = nullptr;
    for (const InvoiceItemModel& l : lines) {
        if (productId.isEmpty() || l.productId != productId || !(l.quantity > 0))
            continue;
        if (l.productName == name)
            return &l;
        if (!first)
            first = &l;
    }
    return first;
}

bool chgLinesAreSound(const QList<KeptLine>& kept, const QList<ReturnedLine>& returned)
{
    for (const KeptLine& k : kept)
        if (!std::isfinite(k.quantity) || k.quantity < 0 || k.unitPrice.isNegative())
            return false;
    for (const ReturnedLine& r : returned)
        if (!std::isfinite(r.quantity) || r.unitPrice.isNegative())
            return false;
    return true;
}

} // namespace

void InvoiceNotifier::showStored(const InvoiceModel& bill)
{
    tellChanged(bill.id);
}

QCoro::Task<bool> InvoiceNotifier::updateInvoice(QString invoiceId, QList<KeptLine> kept, QList<ReturnedLine> returned, QString status,
                                                 Money discount, Money refundAmount, Money taxAmount, Money totalAmount, WritesAlongside alongside)
{
    auto billVoucher = std::make_shared<std::optional<VoucherModel>>();
    if (!permitted(StoreRight::edit))
        co_return false;
    // Every line is checked before anything is written: a bad one refuses the whole edit.
    if (!chgLinesAreSound(kept, returned) || discount.isNegative() || taxAmount.isNegative() || totalAmount.isNegative()) {
        notice(kChgUpdateError, QStringLiteral("a line or amount that is not a number or below 0 on ") + invoiceId);
        setOutcome(StoreOutcome::refused(kChgBadLine));
        co_return false;
    }
    AppContext& ctx = context();
    const QPointer<InvoiceNotifier> self(this);
    LocalUnitOfWork unit;
    try {
        QCoro::Task<std::optional<InvoiceModel>> finding = liveBillForChange(invoiceId, kChgUpdateError);
        const std::optional<InvoiceModel> bill = co_await finding;
        if (!self || !bill)
            co_return false;
        const QString business = bill->businessId;
        const QDateTime now = Clock::instance().now().toLocalTime();
        const QList<InvoiceItemModel> stored = bill->items.value_or(QList<InvoiceItemModel>());

        // The store books what the sheet showed: both work the figures out in one place, and an
        // edit whose refund or total disagrees with them is refused before anything is written.
        if (const std::optional<QString> refusal = BillReturnEdit::refusalOf(*bill, kept, returned, discount, taxAmount, refundAmount, totalAmount)) {
            notice(kChgUpdateError, *refusal + QStringLiteral(" (") + invoiceId + u')');
            setOutcome(StoreOutcome::refused(*refusal));
            co_return false;
        }
        const BillReturnFigures figures = BillReturnEdit::figuresOf(*bill, kept);

        // The bill row first, so its lines never reach the backend before it.
        // The discount and tax stay with the goods kept: what comes back takes its share along.
        QVariantMap billChange{{"total_amount", totalAmount.toDouble()},
                               {"discount", figures.newDiscount.toDouble()},
                               {"tax_amount", figures.newTax.toDouble()},
                               {"status", figures.status ? toText(*figures.status) : status}};
        if (figures.cashBack.isPositive() || figures.collected.isPositive())
            billChange.insert(QStringLiteral("paid_amount"), figures.paidAfter.toDouble());
        // The extra taken at the counter is money handed over too, so the receipt's received
        // less change stays what was paid.
        if (figures.collected.isPositive() && bill->receivedAmount && bill->receivedAmount->isPositive())
            billChange.insert(QStringLiteral("received_amount"), (*bill->receivedAmount + figures.collected).toDouble());
        unit.update(kTable, invoiceId, billChange);

        QSet<QString> keptIds;
        int position = 0;
        for (const KeptLine& k : kept) {
            const InvoiceItemModel* old = chgLineById(stored, k.id);
            InvoiceItemModel line = old ? *old : InvoiceItemModel{};
            line.id = old ? old->id : (k.id.isEmpty() ? newUuid() : k.id);
            line.invoiceId = invoiceId;
            line.productId = chgUuidOrNone(k.productId);
            line.productName = k.name;
            line.sortOrder = position++;
            const bool unchanged = old && old->quantity == k.quantity && old->unitPrice == k.unitPrice;
            line.quantity = k.quantity;
            line.unitPrice = k.unitPrice;
            line.totalPrice = unchanged ? old->totalPrice : k.unitPrice.times(k.quantity);
            keptIds.insert(line.id);
            if (old)
                unit.upsert(kItemsTable, line.id, chgLineRow(line, now));
            else
                unit.insert(kItemsTable, line.id, chgLineRow(line, now));
        }
        for (const InvoiceItemModel& old : stored) {
            if (keptIds.contains(old.id))
                continue;
            if (old.quantity < 0) {
                // A return of an earlier edit stays on the bill, after the kept lines.
                unit.update(kItemsTable, old.id, {{"sort_order", position++}});
                continue;
            }
            unit.remove(kItemsTable, old.id);
        }

        QList<StockMovementRequest> back;
        for (const ReturnedLine& r : returned) {
            if (!(r.quantity > 0))
                continue;
            const InvoiceItemModel* sold = chgSoldLineOf(stored, r.productId, r.name);
            InvoiceItemModel line;
            line.id = newUuid();
            line.invoiceId = invoiceId;
            line.productId = chgUuidOrNone(r.productId);
            line.productName = r.name;
            line.sortOrder = position++;
            line.quantity = -r.quantity;
            line.unitPrice = r.unitPrice;
            line.totalPrice = -r.unitPrice.times(r.quantity);
            if (sold) {
                line.unitName = sold->unitName;
                line.unitMultiplier = sold->unitMultiplier;
                line.variationId = sold->variationId;
            }
            unit.insert(kItemsTable, line.id, chgLineRow(line, now));
            if (r.productId.isEmpty())
                continue;
            StockMovementRequest in;
            in.direction = StockDirection::stockIn;
            in.productId = r.productId;
            in.quantity = r.quantity;
            in.unitMultiplier = sold ? sold->unitMultiplier : 1;
            in.variationId = sold ? sold->variationId : std::nullopt;
            in.notes = QStringLiteral("Return from Bill ") + bill->invoiceNumber;
            in.referenceType = StockReference::invoiceReturn;
            in.referenceId = invoiceId;
            back.append(in);
        }
        // Units put on the bill beyond what it sold (an exchange) leave the stock.
        for (const UnitsLeaving& more : BillReturnEdit::unitsLeaving(*bill, kept, returned)) {
            if (!chgUuidOrNone(more.productId))
                continue;
            StockMovementRequest out;
            out.direction = StockDirection::stockOut;
            out.productId = more.productId;
            out.quantity = more.saleUnits;
            out.notes = QStringLiteral("Exchange on Bill ") + bill->invoiceNumber;
            out.reason = StockReason::sale;
            out.referenceType = StockReference::invoice;
            out.referenceId = invoiceId;
            back.append(out);
        }
        unit.append(productsProvider(ctx.scope()).bookingsOf(back, ProductNotifier::MissingProduct::skip)(business));

        // The refund goes through the books as a return voucher of the bill: the cash handed back
        // (never more than was paid beyond the new total) leaves the till, the rest comes off what
        // the sale's party owes. The goods are the edit's own movements above.
        // An exchange that raises the bill books its extra as a sale of the bill: taken now where
        // the sale's money went, or owed by the sale's party.
        if (figures.refund.isPositive() || figures.extra.isPositive()) {
            SqliteConnection& c = ctx.service<OfflineDatabase>().connection();
            const sale_rows::BillBooking booking = chgSaleBooking(c, business, *bill);
            const VoucherModel change = figures.refund.isPositive()
                                            ? sale_rows::returnVoucherOf(*bill, booking, figures.refund, figures.cashBack, now)
                                            : sale_rows::exchangeVoucherOf(*bill, booking, figures.extra, figures.collected, now);
            QCoro::Task<LocalUnitOfWork> writing = changeVoucherWrites(change, billVoucher);
            unit.append(co_await writing);
            if (!self)
                co_return false;
        }
        if (alongside)
            unit.append(alongside(business));
    } catch (...) {
        notice(kChgUpdateError, error_hooks::currentExceptionText());
        setOutcome(StoreOutcome::notSaved(kNotSaved));
        co_return false;
    }

    QCoro::Task<bool> storing = storeBillUnit(std::move(unit), kChgUpdateError, QStringLiteral("the edit of the bill was not stored on this PC"));
    const bool storedAll = co_await storing;
    if (!self)
        co_return storedAll;
    if (!storedAll) {
        co_return false;
    }
    if (*billVoucher)
        afterVouchersChanged({**billVoucher});
    showEditedBill(invoiceId);
    co_return true;
}

QCoro::Task<std::optional<InvoiceModel>> InvoiceNotifier::liveBillForChange(QString invoiceId, QString errorPrefix)
{
    const ContextAlive alive = ContextAlive::of(context());
    const QPointer<InvoiceNotifier> self(this);
    QCoro::Task<QString> asking = record_store_steps::business(context());
    const QString business = co_await asking;
    alive.check();
    if (!self)
        co_return std::nullopt;
    std::optional<InvoiceModel> bill = chgLiveBill(context().service<OfflineDatabase>().connection(), invoiceId, business);
    if (!bill) {
        notice(errorPrefix, QStringLiteral("no bill ") + invoiceId);
        setOutcome(StoreOutcome::refused(kChgNoBill));
    }
    co_return bill;
}

void InvoiceNotifier::showEditedBill(const QString& invoiceId)
{
    record_store_steps::nudge(context(), table(), invoiceId, QStringLiteral("update"));
    tellChanged(invoiceId);
}

QCoro::Task<LocalUnitOfWork> InvoiceNotifier::changeVoucherWrites(VoucherModel draft, std::shared_ptr<std::optional<VoucherModel>> out)
{
    AppContext& ctx = context();
    const ContextAlive alive = ContextAlive::of(ctx);
    QCoro::Task<QString> tagging = voucherRepositoryProvider(ctx.scope()).counterTag();
    const QString tag = co_await tagging;
    alive.check();
    VoucherRepository& vouchers = voucherRepositoryProvider(ctx.scope());
    LocalUnitOfWork unit;
    unit.write(QStringLiteral("vouchers"), [&vouchers, draft = std::move(draft), tag, out](SqliteConnection& conn) { *out = vouchers.storeWithin(conn, draft, tag); });
    co_return unit;
}

QCoro::Task<bool> InvoiceNotifier::updatePaymentStatus(QString invoiceId, QString status)
{
    if (!permitted(StoreRight::edit))
        co_return false;
    AppContext& ctx = context();
    const QPointer<InvoiceNotifier> self(this);
    LocalUnitOfWork unit;
    auto marked = std::make_shared<std::optional<VoucherModel>>();
    try {
        QCoro::Task<std::optional<InvoiceModel>> finding = liveBillForChange(invoiceId, kChgStatusError);
        const std::optional<InvoiceModel> bill = co_await finding;
        if (!self || !bill)
            co_return false;
        const QString business = bill->businessId;
        SqliteConnection& c = ctx.service<OfflineDatabase>().connection();
        // Only a status the books know what to do with: any other was stored and booked nothing.
        if (status != toText(InvoiceStatus::paid) && status != toText(InvoiceStatus::unpaid) && status != toText(InvoiceStatus::partial)) {
            notice(kChgStatusError, QStringLiteral("unknown payment status ") + status);
            setOutcome(StoreOutcome::notSaved(kChgUnknownStatus));
            co_return false;
        }
        // A second tap, or a bill that already has the status: nothing to book.
        if (chgStoredStatus(c, invoiceId) == status) {
            setOutcome(StoreOutcome::done());
            co_return true;
        }
        QVariantMap change{{"status", status}};
        // The money the mark moves goes through the books as a voucher of the bill, like its sale.
        std::optional<VoucherModel> mark;
        if (status == toText(InvoiceStatus::paid)) {
            const Money net = bill->effectiveNetTotal();
            change.insert(QStringLiteral("paid_amount"), net.toDouble());
            if (const Money owed = net - bill->paidAmount; owed.isPositive())
                mark = sale_rows::paymentMarkVoucherOf(*bill, chgSaleBooking(c, business, *bill), owed, true, Clock::instance().now().toLocalTime());
        } else if (status == toText(InvoiceStatus::unpaid)) {
            // What was counted as paid was never taken, a walk-in's too: it leaves the till.
            change.insert(QStringLiteral("paid_amount"), 0.0);
            if (bill->paidAmount.isPositive())
                mark = sale_rows::paymentMarkVoucherOf(*bill, chgSaleBooking(c, business, *bill), bill->paidAmount, false,
                                                       Clock::instance().now().toLocalTime());
        }
        unit.update(kTable, invoiceId, change);
        if (mark) {
            QCoro::Task<LocalUnitOfWork> writing = changeVoucherWrites(*mark, marked);
            unit.append(co_await writing);
            if (!self)
                co_return false;
        }
    } catch (...) {
        notice(kChgStatusError, error_hooks::currentExceptionText());
        setOutcome(StoreOutcome::notSaved(kNotSaved));
        co_return false;
    }

    QCoro::Task<bool> storing = storeBillUnit(std::move(unit), kChgStatusError, QStringLiteral("the status of the bill was not stored on this PC"));
    const bool storedAll = co_await storing;
    if (!self)
        co_return storedAll;
    if (!storedAll) {
        co_return false;
    }
    if (*marked)
        afterVouchersChanged({**marked});
    showEditedBill(invoiceId);
    co_return true;
}

QCoro::Task<bool> InvoiceNotifier::deleteInvoice(QString invoiceId)
{
    if (!permitted(StoreRight::remove))
        co_return false;
    AppContext& ctx = context();
    const QPointer<InvoiceNotifier> self(this);
    LocalUnitOfWork unit;
    auto cancelled = std::make_shared<QList<VoucherModel>>();
    RecycleBinNotifier::NewItem copy;
    try {
        QCoro::Task<std::optional<InvoiceModel>> finding = liveBillForChange(invoiceId, kChgDeleteError);
        std::optional<InvoiceModel> bill = co_await finding;
        if (!self || !bill)
            co_return false;
        const QString business = bill->businessId;
        SqliteConnection& c = ctx.service<OfflineDatabase>().connection();
        // The goods go back by the bill's lines: a bill whose lines have not arrived gets them
        // first, and without them nothing is deleted.
        if (chgLinesMayBeAway(c, *bill)) {
            const ContextAlive alive = ContextAlive::of(ctx);
            QCoro::Task<std::optional<QString>> fetching = chgFetchAwayLines(ctx, business, invoiceId);
            const std::optional<QString> failed = co_await fetching;
            alive.check();
            if (!self)
                co_return false;
            if (failed) {
                notice(kChgDeleteError, QStringLiteral("the lines of ") + invoiceId + QStringLiteral(" are not here: ") + *failed);
                setOutcome(StoreOutcome::refused(kChgLinesAway));
                co_return false;
            }
            bill = chgLiveBill(c, invoiceId, business);
            if (!bill) {
                notice(kChgDeleteError, QStringLiteral("no bill ") + invoiceId);
                setOutcome(StoreOutcome::refused(kChgNoBill));
                co_return false;
            }
        }
        // The bill's entries are found by their notes, which no index holds: read on the database
        // worker, so a big book's walk never holds the window.
        std::function<QList<TransactionModel>(SqliteConnection&)> findEntries = [business, number = bill->invoiceNumber](SqliteConnection& worker) {
            return chgBillEntries(worker, business, number);
        };
        QCoro::Task<QueryOutcome<QList<TransactionModel>>> readingEntries = worker_read::onWorker<QList<TransactionModel>>(
            ctx, QStringLiteral("Bill entries"), QStringLiteral("The bill's ledger entries could not be read"), std::move(findEntries));
        const QueryOutcome<QList<TransactionModel>> billEntries = co_await std::move(readingEntries);
        if (!self)
            co_return false;
        if (!billEntries.ok())
            throw std::runtime_error(billEntries.error.toStdString());
        const QList<TransactionModel> entries = *billEntries.value;
        // Read again after the wait: a delete or a payment of the same bill may have been stored
        // meanwhile, and the goods must go back once, by the bill as it is now.
        bill = chgLiveBill(c, invoiceId, business);
        if (!bill) {
            notice(kChgDeleteError, QStringLiteral("no bill ") + invoiceId);
            setOutcome(StoreOutcome::refused(kChgNoBill));
            co_return false;
        }

        unit.append(productsProvider(ctx.scope()).bookingsOf(chgGoodsBack(c, *bill), ProductNotifier::MissingProduct::skip)(business));
        // The books forget the sale with the bill: a voucher that cannot be cancelled keeps the
        // bill too, so the books never show a sale that is gone (or lose one that is not).
        VoucherRepository& vouchers = voucherRepositoryProvider(ctx.scope());
        const QString reason = QStringLiteral("Invoice ") + bill->invoiceNumber + QStringLiteral(" deleted");
        for (const QString& voucherId : chgBillVoucherIds(c, business, *bill))
            unit.write(QStringLiteral("vouchers"), [&vouchers, voucherId, business, reason, cancelled](SqliteConnection& conn) {
                cancelled->append(vouchers.cancelWithin(conn, voucherId, business, reason));
            });
        const Money markedPaid = chgMarkedPaid(c, business, bill->id);
        TransactionNotifier& ledger = transactionsProvider(ctx.scope());
        QJsonArray removedEntries;
        for (const TransactionModel& e : entries) {
            const bool cashCopy = chgHasCashCopy(c, e.id);
            unit.append(ledger.mirroredRemoveWrites(e.id, cashCopy));
            QJsonObject kept = QJsonObject::fromVariantMap(e.toRow());
            kept.insert(kChgCashCopyKey, cashCopy);
            removedEntries.append(kept);
        }
        PosShiftsNotifier& shifts = posShiftsProvider(ctx.scope());
        if (const std::optional<PosShiftModel> shift = chgBillsOpenShift(shifts, *bill))
            unit.append(shifts.shiftWrites(PosShiftsNotifier::withoutTransaction(*shift, false, bill->paymentMethodText(), chgSaleTotal(*bill),
                                                                                 std::max(Money(), chgSalePaid(*bill, entries) - markedPaid),
                                                                                 PosShiftsNotifier::paidIntoOf(*bill))));
        // The lines stay in invoice_items, so a restore shows them again.
        unit.remove(kTable, invoiceId);

        copy.title = QStringLiteral("Invoice #") + bill->invoiceNumber;
        copy.amountOrDetails = QStringLiteral("Rs ") + QString::number(bill->totalAmount.paisas() / 100) + QStringLiteral(" • ")
                               + chgStoredStatus(c, invoiceId).toUpper();
        copy.entityType = QStringLiteral("invoice");
        copy.moduleCategory = QStringLiteral("bills");
        copy.originalData = bill->toJson();
        copy.originalData.insert(kRemovedEntriesKey, removedEntries);
        // Its lines too, so that any counter of the business can put the whole bill back.
        QJsonArray lines;
        for (const InvoiceItemModel& line : bill->items.value_or(QList<InvoiceItemModel>()))
            lines.append(line.toJson());
        copy.originalData.insert(QStringLiteral("invoice_items"), lines);
        if (m_recycleBin)
            unit.append(m_recycleBin(std::move(copy), business));
    } catch (...) {
        notice(kChgDeleteError, error_hooks::currentExceptionText());
        setOutcome(StoreOutcome::notSaved(kNotSaved));
        co_return false;
    }

    QCoro::Task<bool> storing = storeBillUnit(std::move(unit), kChgDeleteError, QStringLiteral("the delete of the bill was not stored on this PC"));
    const bool storedAll = co_await storing;
    if (!self)
        co_return storedAll;
    if (!storedAll) {
        co_return false;
    }
    tellChanged(invoiceId);
    record_store_steps::pushRemoval(ctx, table(), invoiceId, [self, invoiceId] {
        // A delete the backend refused puts the bill back: the screens read it again.
        if (self)
            self->tellChanged(invoiceId);
    });
    afterVouchersChanged(*cancelled);
    co_return true;
}

QCoro::Task<bool> InvoiceNotifier::restoreInvoice(QJsonObject data)
{
    AppContext& ctx = context();
    const QPointer<InvoiceNotifier> self(this);
    LocalUnitOfWork unit;
    auto voucher = std::make_shared<std::optional<VoucherModel>>();
    Money voucherAmount;
    InvoiceModel bill;
    try {
        const ContextAlive alive = ContextAlive::of(ctx);
        QCoro::Task<QString> asking = record_store_steps::business(ctx, true);
        const QString business = co_await asking;
        alive.check();
        QCoro::Task<QString> tagging = voucherRepositoryProvider(ctx.scope()).counterTag();
        const QString tag = co_await tagging;
        alive.check();
        if (!self)
            co_return false;
        SqliteConnection& c = ctx.service<OfflineDatabase>().connection();
        const QString given = data.value(QStringLiteral("id")).toString().trimmed();
        // A second tap on restore: the bill is back already.
        if (!given.isEmpty() && chgLiveBill(c, given, business)) {
            setOutcome(StoreOutcome::done());
            co_return true;
        }
        // The backend refuses a deleted bill's id for good once the delete has reached it (a
        // counter that had not heard of the delete must not bring the bill back), so the bill
        // comes back under a new id, its lines with it.
        const QString id = newUuid();
        // Only the bill's own columns are stored; the rest of the copy is the delete's record.
        const QJsonObject columns = InvoiceModel{}.toJson();
        QJsonObject row;
        for (auto it = data.constBegin(); it != data.constEnd(); ++it)
            if (columns.contains(it.key()))
                row.insert(it.key(), it.value());
        row.insert(QStringLiteral("id"), id);
        row.insert(QStringLiteral("business_id"), business);
        const QString createdAt = data.value(QStringLiteral("created_at")).toString();
        if (createdAt.trimmed().isEmpty())
            row.insert(QStringLiteral("created_at"), Clock::instance().now().toLocalTime().toString(Qt::ISODateWithMs));
        QString error;
        const std::optional<InvoiceModel> read = InvoiceModel::fromJson(row, &error);
        if (!read) {
            notice(kChgRestoreError, QStringLiteral("unreadable copy: ") + error);
            setOutcome(StoreOutcome::refused(kChgBadCopy));
            co_return false;
        }
        bill = *read;
        // The lines this PC kept of the deleted bill, else those its copy carries (a bill deleted
        // on another counter).
        QList<InvoiceItemModel> lines = given.isEmpty() ? QList<InvoiceItemModel>() : chgStoredLines(c, given);
        if (lines.isEmpty())
            for (const QJsonValue& v : data.value(QStringLiteral("invoice_items")).toArray())
                if (const std::optional<InvoiceItemModel> line = InvoiceItemModel::fromJson(v.toObject()))
                    lines.append(*line);
        for (InvoiceItemModel& line : lines) {
            line.id = newUuid();
            line.invoiceId = id;
        }
        bill.items = lines;

        QList<TransactionModel> entries;
        QList<bool> cashCopies;
        for (const QJsonValue& v : data.value(kRemovedEntriesKey).toArray()) {
            const QJsonObject kept = v.toObject();
            if (const std::optional<TransactionModel> t = TransactionModel::fromRow(kept.toVariantMap())) {
                entries.append(*t);
                cashCopies.append(kept.value(kChgCashCopyKey).toBool());
            }
        }
        const Money salePaid = chgSalePaid(bill, entries);

        // The bill row first, so the rows that follow it never reach the backend before it.
        unit.insert(kTable, id, row.toVariantMap());
        const QDateTime now = Clock::instance().now();
        for (const InvoiceItemModel& line : lines)
            unit.insert(kItemsTable, line.id, chgLineRow(line, now));
        unit.append(productsProvider(ctx.scope()).bookingsOf(chgNetMovements(bill, StockDirection::stockOut, StockReason::sale,
                                                                             QStringLiteral("Restored Invoice ") + bill.invoiceNumber),
                                                                  ProductNotifier::MissingProduct::skip)(business));
        TransactionNotifier& ledger = transactionsProvider(ctx.scope());
        for (qsizetype i = 0; i < entries.size(); ++i)
            unit.append(ledger.mirroredEntryWrites(chgEntryAgain(entries[i], cashCopies[i]), business));
        PosShiftsNotifier& shifts = posShiftsProvider(ctx.scope());
        if (const std::optional<PosShiftModel> shift = chgBillsOpenShift(shifts, bill))
            unit.append(shifts.shiftWrites(
                PosShiftsNotifier::withTransaction(*shift, false, bill.paymentMethodText(), chgSaleTotal(bill), salePaid,
                                                   PosShiftsNotifier::paidIntoOf(bill))));

        // The sale's voucher again. A bill whose returns and payments were vouchers of its own
        // (cancelled with its delete) is booked as it stands; one whose changes were ledger entries,
        // put back above, as the sale made it. As at the sale, a voucher the books refuse is
        // left out and posted again later: the bill itself is never lost for it.
        const bool asItStands = entries.isEmpty();
        InvoiceModel asSold = bill;
        asSold.paidAmount = salePaid;
        const Money saleTotal = asItStands ? bill.totalAmount : chgSaleTotal(bill);
        asSold.status = salePaid >= saleTotal ? InvoiceStatus::paid : salePaid.isPositive() ? InvoiceStatus::partial : InvoiceStatus::unpaid;
        NewSale sale = sale_rows::saleOf(asSold);
        if (asItStands) {
            sale.totalAmount = bill.totalAmount;
            sale.taxAmount = bill.taxAmount;
            sale.discount = bill.discount;
            sale.remainingBalance = std::max(Money(), bill.totalAmount - salePaid);
        }
        VoucherModel draft = sale_rows::salesVoucherOf(sale, asSold);
        VoucherRepository& vouchers = voucherRepositoryProvider(ctx.scope());
        voucherAmount = draft.totalAmount;
        unit.append(keptVoucherWrites(vouchers, draft, tag, voucher));
    } catch (...) {
        notice(kChgRestoreError, error_hooks::currentExceptionText());
        setOutcome(StoreOutcome::notSaved(kNotSaved));
        co_return false;
    }

    QCoro::Task<bool> storing = storeBillUnit(std::move(unit), kChgRestoreError, QStringLiteral("the restored bill was not stored on this PC"));
    const bool storedAll = co_await storing;
    if (!self)
        co_return storedAll;
    if (!storedAll) {
        co_return false;
    }
    setStoredOutcome(voucher->has_value(), voucherAmount);
    showStored(bill);
    record_store_steps::nudge(ctx, table(), bill.id, QStringLiteral("insert"));
    if (*voucher)
        afterVouchersChanged({**voucher});
    co_return true;
}

} // namespace tv
