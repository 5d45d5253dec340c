/*
 * Turns a NewSale into what gets stored for it, and a stored bill back into a NewSale. The sale
 * goes through billOf first, because the rows, stock movements, sales voucher and cashier entry
 * take their id, number, time or cashier from the resulting bill. The movements and the sales
 * voucher read the sale as well, since it holds what the bill drops, such as product ids that are
 * not UUIDs. Later money on a bill starts from paymentMarkVoucherOf, whose voucher the return and
 * exchange builders then partly overwrite.
 */
#include "sale_rows.h"

#include "features/pos/services/cashier_allocation.h"
#include "features/vouchers/services/voucher_book_effects.h"

#include "core/services/business_service.h"
#include "core/utils/text_values.h"

#include <algorithm>
#include <cmath>

#include <QtCore/QUuid>

namespace tv::sale_rows {

namespace {

std::optional<QString> trimmedOrNone(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

// Text that is not a UUID is dropped, not refused: a customer id of "walk-in" leaves the bill
// without a customer, and the sale still goes through.
std::optional<QString> uuidOrNone(const std::optional<QString>& text)
{
    const std::optional<QString> t = trimmedOrNone(text);
    return t && BusinessService::isValidUuid(*t) ? t : std::nullopt;
}

// Absent text becomes an explicit null, so the key stays in the object; empty text stays empty
// text.
QJsonValue textOrNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QJsonValue moneyOrNull(const std::optional<Money>& m)
{
    return m ? QJsonValue(m->toDouble()) : QJsonValue(QJsonValue::Null);
}

} // namespace

QString billNumberPrefix(const QString& counterTag)
{
    return QStringLiteral("INV-") + counterTag + u'-';
}

// Sequence 7 gives "0007" and 12345 stays whole, as the width is only a minimum. The prefix is
// joined after the padding, so a percent sign in it is not taken for a placeholder.
QString billNumber(const QString& prefix, qint64 sequence)
{
    return prefix + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
}

// Works in two passes, name first and then slot, each taking the first usable candidate. The two
// are chosen apart, so a name from the shift can stand with a slot from the allocation.
Cashier resolveCashier(const CashierCandidates& c)
{
    Cashier out;
    for (const std::optional<QString>& name : {c.given, c.allocationName, c.shiftCashier})
        if (!isGenericCashierLabel(name)) {
            // The name is dereferenced here, which relies on isGenericCashierLabel answering true
            // for an absent one.
            out.name = name->trimmed();
            break;
        }
    if (!out.name && c.cashierDevice)
        out.name = c.deviceName.trimmed().isEmpty() ? QStringLiteral("Cashier") : c.deviceName.trimmed();
    // Leaves before the slots are looked at, so a slot never stands on a bill without a name.
    if (!out.name)
        return out;
    // On a device that is not a cashier's, its slot text is no candidate even when filled in.
    const std::optional<QString> deviceSlot = c.cashierDevice ? std::optional<QString>(c.deviceSlot) : std::nullopt;
    for (const std::optional<QString>& slot : {c.givenSlot, c.allocationSlot, deviceSlot})
        if (const std::optional<QString> s = trimmedOrNone(slot)) {
            out.slot = s;
            break;
        }
    return out;
}

// Copies the sale's figures as given, without adding up the lines to check them. The id, number,
// time, cashier and shift come from the caller and must be settled before, since each line takes
// the bill's id and the vouchers later repeat the number.
InvoiceModel billOf(const NewSale& sale, const QString& id, const QString& number, const QString& business,
                    const QDateTime& createdAt, const Cashier& cashier, const std::optional<QString>& shiftId)
{
    InvoiceModel b;
    b.id = id;
    b.businessId = business;
    b.customerId = uuidOrNone(sale.customerId);
    b.invoiceNumber = number;
    b.totalAmount = sale.totalAmount;
    b.discount = sale.discount;
    b.taxAmount = sale.taxAmount;
    b.paidAmount = sale.paidAmount;
    b.receivedAmount = sale.receivedAmount;
    b.changeAmount = sale.changeAmount;
    b.bankName = sale.bankName;
    b.referenceNo = sale.referenceNo;
    b.partyName = sale.partyName;
    b.partyPhone = sale.partyPhone;
    b.otherCharges = sale.otherCharges;
    b.paymentMethod = paymentMethodFromText(sale.paymentMethod);
    // Case and outer spaces don't count as a difference. When the enum's own text still differs
    // from what was given, the original wording is kept beside it, so that it isn't lost; a blank
    // method leaves nothing to keep.
    if (toText(b.paymentMethod).compare(sale.paymentMethod.trimmed(), Qt::CaseInsensitive) != 0 && !sale.paymentMethod.trimmed().isEmpty())
        b.unknownPaymentMethod = sale.paymentMethod;
    b.notes = sale.notes;
    b.priceTier = priceTierFromText(sale.priceTier);
    b.cashierName = cashier.name;
    b.cashierSlot = cashier.slot;
    b.shiftId = shiftId;
    b.status = invoiceStatusFromText(sale.status);
    b.invoiceMode = invoiceModeFromText(sale.invoiceMode);
    b.fbrInvoiceNumber = sale.fbrInvoiceNumber;
    b.fbrStatus = sale.fbrStatus;
    b.fbrQrCode = sale.fbrQrCode;
    b.fbrPosId = sale.fbrPosId;
    b.createdAt = createdAt;
    QList<InvoiceItemModel> lines;
    for (const SaleLine& in : sale.items) {
        InvoiceItemModel l;
        l.id = newUuid();
        l.invoiceId = id;
        // The line keeps its product name even when the id is dropped here, so it can still be
        // shown.
        l.productId = uuidOrNone(in.productId);
        l.productName = in.productName;
        l.unitName = in.unitName;
        l.imeiSerial = in.imeiSerial;
        l.batchNumber = in.batchNumber;
        l.variationId = in.variationId;
        l.unitMultiplier = in.unitMultiplier;
        l.discountAmount = in.discountAmount;
        l.taxAmount = in.taxAmount;
        // Taken before the append, so the first line gets 0 and the order follows the input.
        l.sortOrder = int(lines.size());
        l.quantity = in.quantity;
        l.unitPrice = in.unitPrice;
        // A total the caller gave wins; otherwise 3 at 50 with 10 off makes 140.
        l.totalPrice = in.lineTotal();
        lines.append(l);
    }
    b.items = lines;
    return b;
}

// The two keys are taken out of the row, not set to null, so the row says nothing about those
// columns.
QVariantMap billRow(const InvoiceModel& bill)
{
    QJsonObject row = bill.toJson();
    row.remove(QStringLiteral("due_date"));
    row.remove(QStringLiteral("signature_url"));
    return row.toVariantMap();
}

QVariantMap lineRow(const InvoiceItemModel& line)
{
    return line.toJson().toVariantMap();
}

// Reads the sale's lines, not the bill's: a product id such as "77" is missing from the bill's
// line but still moves stock here. The bill gives only its id and number, which tie each movement
// to it.
QList<StockMovementRequest> saleMovements(const NewSale& sale, const InvoiceModel& bill)
{
    QList<StockMovementRequest> moves;
    for (const SaleLine& line : sale.items) {
        if (line.productId.isEmpty())
            continue;
        StockMovementRequest r;
        r.direction = StockDirection::stockOut;
        r.productId = line.productId;
        // The store counts stock in the product's sale unit: a dozen of 12 moves 12.
        r.quantity = line.quantity;
        // Quantity and multiplier travel apart: two dozen goes as 2 with 12, not as 24.
        r.unitMultiplier = line.unitMultiplier;
        r.notes = QStringLiteral("Sold via Invoice ") + bill.invoiceNumber;
        r.reason = StockReason::sale;
        r.referenceType = StockReference::invoice;
        r.referenceId = bill.id;
        r.batchNumber = line.batchNumber;
        r.variationId = line.variationId;
        moves.append(r);
    }
    return moves;
}

// Rebuilds the sale from the stored lines and figures, so salesVoucherOf can work on it as on a
// fresh one. The bill's id and number are carried over as draftId and billNumber.
NewSale saleOf(const InvoiceModel& bill)
{
    NewSale sale;
    sale.draftId = bill.id;
    sale.billNumber = bill.invoiceNumber;
    sale.customerId = bill.customerId;
    // A bill whose items are absent gives a sale with no lines and a subtotal of zero.
    for (const InvoiceItemModel& in : bill.items.value_or(QList<InvoiceItemModel>())) {
        if (in.quantity == 0)
            continue;
        SaleLine l;
        l.productId = in.productId.value_or(QString());
        l.productName = in.productName;
        // The sign is dropped from quantity and total alike: a line of -2 for -100 comes back as 2
        // for 100. Dropping only one would leave a line whose price and total disagree.
        l.quantity = std::abs(in.quantity);
        l.unitPrice = in.unitPrice;
        l.unitMultiplier = in.unitMultiplier;
        l.discountAmount = in.discountAmount;
        l.taxAmount = in.taxAmount;
        l.unitName = in.unitName;
        l.imeiSerial = in.imeiSerial;
        l.batchNumber = in.batchNumber;
        l.variationId = in.variationId;
        l.totalPrice = in.totalPrice.abs();
        sale.items.append(l);
        // Sums the line totals, so a line's own discount is already off the subtotal.
        sale.subtotal += in.totalPrice.abs();
    }
    // A bill standing at 300 after 100 came back was sold for 400.
    sale.totalAmount = bill.totalAmount + bill.computedReturnedTotal();
    sale.discount = bill.discount;
    sale.taxAmount = bill.taxAmount;
    sale.otherCharges = bill.otherCharges;
    sale.paidAmount = bill.paidAmount;
    sale.receivedAmount = bill.receivedAmount;
    sale.changeAmount = bill.changeAmount;
    // Measured against the rebuilt total and held at zero, so a bill paid beyond its total shows
    // nothing owed.
    sale.remainingBalance = std::max(sale.totalAmount - bill.paidAmount, Money{});
    sale.paymentMethod = bill.paymentMethodText();
    sale.bankName = bill.bankName;
    sale.referenceNo = bill.referenceNo;
    sale.partyName = bill.partyName;
    sale.partyPhone = bill.partyPhone;
    sale.notes = bill.notes;
    sale.priceTier = toText(bill.priceTier);
    sale.status = toText(bill.status);
    sale.cashierName = bill.cashierName;
    sale.cashierSlot = bill.cashierSlot;
    sale.invoiceMode = toText(bill.invoiceMode);
    sale.fbrInvoiceNumber = bill.fbrInvoiceNumber;
    sale.fbrStatus = bill.fbrStatus;
    sale.fbrQrCode = bill.fbrQrCode;
    sale.fbrPosId = bill.fbrPosId;
    return sale;
}

// The prefix test minds case: "inv-100" gets "SVN-inv-100", not "SV-100".
QString salesVoucherNumber(const QString& billNumber)
{
    static const QString kInv = QStringLiteral("INV-");
    // Two bill numbers never share a voucher number: "INV-100" and "100" were both "SV-100".
    if (billNumber.startsWith(kInv))
        return QStringLiteral("SV-") + billNumber.mid(kInv.size());
    return QStringLiteral("SVN-") + billNumber;
}

// A version 5 UUID is a hash of the namespace and the text, so the same bill id gives the same
// voucher id with nothing looked up. Changing the namespace or the suffix would cut stored bills
// off from their vouchers.
QString salesVoucherIdOf(const QString& billId)
{
    // Fixed for ever: every counter names a bill's voucher alike.
    static const QUuid kNamespace(QStringLiteral("{9d3c6a41-52e8-4f17-b0a6-7e2c1d8f5b93}"));
    return QUuid::createUuidV5(kNamespace, billId + QStringLiteral("/sales-voucher")).toString(QUuid::WithoutBraces);
}

// Settles how much counts as paid and owed, then the party, then the account, and last copies the
// lines. The bill must come from the same sale, as its id, number, time and customer are used
// beside the sale's own figures.
VoucherModel salesVoucherOf(const NewSale& sale, const InvoiceModel& bill)
{
    const QString method = sale.paymentMethod.toLower();
    // Either sign is enough, the method's wording or the status, so a sale marked "unpaid" counts
    // as credit whatever its method says.
    const bool credit = method.contains(QStringLiteral("credit")) || sale.status == QStringLiteral("unpaid");
    const bool partial = method.contains(QStringLiteral("partial")) || sale.status == QStringLiteral("partial");
    const Money total = sale.totalAmount;
    // What is unpaid is never taken as paid: only a sale paid on the spot with no figure given is
    // paid in whole.
    const Money paid = sale.paidAmount > Money{} ? sale.paidAmount : credit || partial ? Money{} : total;
    Money remaining;
    // Partial is looked at first, so a sale that reads as both credit and partial is worked from
    // what was paid. A balance the caller gave wins; without one, 500 with 200 paid leaves 300,
    // never less than zero.
    if (!partial)
        remaining = credit ? total : Money{};
    else
        remaining = sale.remainingBalance > Money{} ? sale.remainingBalance : std::max(total - paid, Money{});

    VoucherModel v;
    v.id = salesVoucherIdOf(bill.id);
    v.businessId = bill.businessId;
    v.voucherNumber = salesVoucherNumber(bill.invoiceNumber);
    v.voucherType = VoucherType::sales;
    v.voucherDate = bill.createdAt;
    v.createdAt = bill.createdAt;
    v.status = VoucherModel::kApproved;
    const std::optional<QString> supplier = uuidOrNone(sale.supplierId);
    // The customer goes before the supplier when both are given. Both ids have passed the UUID
    // test by now; with neither, the party is "other" without an id, though its name and phone are
    // still kept.
    if (bill.customerId) {
        v.partyType = QStringLiteral("customer");
        v.partyId = bill.customerId;
    } else if (supplier) {
        v.partyType = QStringLiteral("supplier");
        v.partyId = supplier;
    } else {
        v.partyType = QStringLiteral("other");
    }
    v.partyName = sale.partyName;
    v.partyPhone = sale.partyPhone;
    // Must be the whole word, unlike the credit and partial tests above, which look for it
    // anywhere in the method.
    const bool cashSale = method == QStringLiteral("cash");
    // A bank id decides the account even on a cash sale. With no bank id, a sale that is not cash
    // gets no account id.
    if (sale.bankId && !sale.bankId->isEmpty())
        v.accountId = sale.bankId;
    else if (cashSale)
        v.accountId = VoucherModel::kCashInHand;
    if (sale.bankName && !sale.bankName->isEmpty())
        v.accountName = sale.bankName;
    else
        v.accountName = cashSale ? QStringLiteral("Cash in Hand") : QStringLiteral("Bank Account");
    v.paymentMethod = method;
    // "Bank Transfer" ends up as "bank_transfer"; the narration below keeps the wording as given.
    v.paymentMethod.replace(u' ', u'_');
    v.referenceNo = sale.referenceNo && !sale.referenceNo->isEmpty() ? *sale.referenceNo : bill.invoiceNumber;
    v.narration = QStringLiteral("Sales Invoice ") + bill.invoiceNumber + QStringLiteral(" (") + sale.paymentMethod + u')';
    v.subtotal = sale.subtotal;
    v.discount = sale.discount;
    v.taxAmount = sale.taxAmount;
    v.totalAmount = total;
    v.paidAmount = paid;
    v.remainingBalance = remaining;
    v.isReversed = false;
    // Its stock is the sale's own movements; the mark keeps the posting from moving it again.
    v.isPos = true;
    v.invoiceId = bill.id;
    for (const SaleLine& line : sale.items) {
        VoucherItemModel item;
        item.id = newUuid();
        item.businessId = bill.businessId;
        // The id goes in as the sale gave it, without the UUID test the bill's lines apply.
        item.productId = line.productId;
        item.productName = line.productName && !line.productName->isEmpty() ? *line.productName : QStringLiteral("Item");
        item.quantity = line.quantity;
        item.unit = QStringLiteral("pcs");
        item.rate = line.unitPrice;
        // What the line was charged, as the bill holds it.
        item.totalAmount = line.lineTotal();
        v.items.append(item);
    }
    return v;
}

// Books the whole amount as both total and paid, so nothing stays owed on this voucher. The
// received flag picks the voucher type, the account and the narration together.
VoucherModel paymentMarkVoucherOf(const InvoiceModel& bill, const BillBooking& sale, Money amount, bool received, const QDateTime& at)
{
    VoucherModel v;
    v.id = newUuid();
    v.businessId = bill.businessId;
    v.voucherType = received ? VoucherType::receipt : VoucherType::payment;
    v.voucherDate = at;
    v.createdAt = at;
    v.status = VoucherModel::kApproved;
    v.partyType = sale.partyType;
    v.partyId = sale.partyId;
    v.partyName = sale.partyName;
    // Falls back to the bill's customer when the sale's booking names no party id. Type, id and
    // name are replaced together, so the voucher never mixes two parties.
    if (!v.partyId && bill.customerId && !bill.customerId->isEmpty()) {
        v.partyType = QStringLiteral("customer");
        v.partyId = bill.customerId;
        v.partyName = bill.partyName;
    }
    // Money taken back leaves the account the sale put it in; money paid now comes into the till.
    const bool fromSaleAccount = !received && sale.accountId && !sale.accountId->isEmpty();
    v.accountId = fromSaleAccount ? sale.accountId : std::optional<QString>(VoucherModel::kCashInHand);
    v.accountName = fromSaleAccount ? sale.accountName : std::optional<QString>(QStringLiteral("Cash in Hand"));
    // The account is dereferenced only once fromSaleAccount has shown it is there. Taking money
    // back from a bank account gives "bank"; money received now gives "cash".
    v.paymentMethod = fromSaleAccount && !voucher_book_effects::isCashAccount(*sale.accountId) ? QStringLiteral("bank") : QStringLiteral("cash");
    v.referenceNo = bill.invoiceNumber;
    v.narration = (received ? QStringLiteral("Payment received for ") : QStringLiteral("Payment taken back, marked unpaid: ")) + bill.invoiceNumber;
    v.totalAmount = amount;
    v.paidAmount = amount;
    v.invoiceId = bill.id;
    // Money only: the bill's goods stay as they are.
    v.isPos = true;
    return v;
}

// Starts from a received payment for the whole refund, then overwrites what differs. With a refund
// of 300 and 100 handed back, the total is 300 and the paid part 100, which leaves 200 to come off
// the debt.
VoucherModel returnVoucherOf(const InvoiceModel& bill, const BillBooking& sale, Money refund, Money cashBack, const QDateTime& at)
{
    VoucherModel v = paymentMarkVoucherOf(bill, sale, refund, true, at);
    v.voucherType = VoucherType::salesReturn;
    v.accountId = VoucherModel::kCashInHand;
    v.accountName = QStringLiteral("Cash in Hand");
    // Nothing handed back: all of it comes off what is owed.
    v.paymentMethod = cashBack.isPositive() ? QStringLiteral("cash") : QStringLiteral("credit");
    v.paidAmount = cashBack;
    v.narration = QStringLiteral("Return on ") + bill.invoiceNumber;
    return v;
}

// Starts from a received payment for the extra and turns it into a sale. The caller has to keep
// collected at or below extra, or the remaining balance goes negative.
VoucherModel exchangeVoucherOf(const InvoiceModel& bill, const BillBooking& sale, Money extra, Money collected, const QDateTime& at)
{
    VoucherModel v = paymentMarkVoucherOf(bill, sale, extra, true, at);
    v.voucherType = VoucherType::sales;
    // Set again from the booking, because the shared builder puts received money into cash in
    // hand.
    v.accountId = sale.accountId;
    v.accountName = sale.accountName;
    const bool intoBank = sale.accountId && !sale.accountId->isEmpty() && !voucher_book_effects::isCashAccount(*sale.accountId);
    // A shortfall makes it credit even when part was collected: 100 of 250 gives "credit", 100
    // paid and 150 remaining. Only a full collection is named after the account.
    v.paymentMethod = collected < extra ? QStringLiteral("credit") : intoBank ? QStringLiteral("bank") : QStringLiteral("cash");
    v.paidAmount = collected;
    v.remainingBalance = extra - collected;
    v.narration = QStringLiteral("Exchange on ") + bill.invoiceNumber;
    return v;
}

// Every key is written, with null for an absent value, so a reader can tell "not given" from zero.
// Role and device come from the caller; the rest is the bill's, with amounts as plain numbers and
// the time to the millisecond.
QJsonObject cashierMetaEntry(const InvoiceModel& bill, const QString& role, const QString& deviceName)
{
    return QJsonObject{{"cashierName", textOrNull(bill.cashierName)},
                       {"cashierSlot", textOrNull(bill.cashierSlot)},
                       {"cashierRole", role},
                       {"deviceName", deviceName},
                       {"receivedAmount", moneyOrNull(bill.receivedAmount)},
                       {"changeAmount", moneyOrNull(bill.changeAmount)},
                       {"bankName", textOrNull(bill.bankName)},
                       {"referenceNo", textOrNull(bill.referenceNo)},
                       {"partyName", textOrNull(bill.partyName)},
                       {"partyPhone", textOrNull(bill.partyPhone)},
                       {"otherCharges", bill.otherCharges.toDouble()},
                       {"createdAt", bill.createdAt.toString(Qt::ISODateWithMs)}};
}

} // namespace tv::sale_rows
