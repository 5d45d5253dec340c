#pragma once
// What one sale writes, worked out before anything is written: the bill with its lines, the
// stock each line takes, the sales voucher that books its money, and the cashier details kept
// for the other counters. Pure, so every rule is tested without a database.
#include "features/pos/models/invoice_model.h"
#include "features/pos/services/sale_input.h"
#include "features/products/models/stock_movement_request.h"
#include "features/vouchers/models/voucher_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv::sale_rows {

// "INV-K7Q2-": this counter's bill numbers before their sequence.
QString billNumberPrefix(const QString& counterTag);
// The prefix and the sequence, at least four digits.
QString billNumber(const QString& prefix, qint64 sequence);

// Who made the sale.
struct Cashier {
    std::optional<QString> name{};
    std::optional<QString> slot{};
};
struct CashierCandidates {
    std::optional<QString> given{};
    std::optional<QString> givenSlot{};
    std::optional<QString> allocationName{};
    std::optional<QString> allocationSlot{};
    std::optional<QString> shiftCashier{};
    bool cashierDevice = false;
    QString deviceName{};
    QString deviceSlot{};
};
// The first name that is not a generic label ("Owner", "POS Cashier" …): given, the allocation's,
// the open shift's, and on a cashier device its own name ("Cashier" when it has none). No name,
// no slot; else the first slot that is not blank: given, the allocation's, the device's.
Cashier resolveCashier(const CashierCandidates& candidates);

// The stored bill: its row fields and its lines (new line ids, in input order). The customer
// is kept only when it is a UUID, as is each line's product.
InvoiceModel billOf(const NewSale& sale, const QString& id, const QString& number, const QString& business,
                    const QDateTime& createdAt, const Cashier& cashier, const std::optional<QString>& shiftId);
// The `invoices` row as a sale writes it (no due date, no signature).
QVariantMap billRow(const InvoiceModel& bill);
QVariantMap lineRow(const InvoiceItemModel& line);

// One stock-out per line naming a product (any id, the store checks it), in base units.
QList<StockMovementRequest> saleMovements(const NewSale& sale, const InvoiceModel& bill);

// The approved sales voucher that books the sale's money: what was paid, and what stays owed
// by the party. It moves no stock (the sale's own movements do). Its id is the bill's.
VoucherModel salesVoucherOf(const NewSale& sale, const InvoiceModel& bill);
// Where a bill's money was booked at its sale: the party the sale's voucher charged and the
// account the paid part went into.
struct BillBooking {
    std::optional<QString> partyType, partyId, partyName;
    std::optional<QString> accountId, accountName;
};
// A payment marked on a bill after its sale, as a voucher of the bill: the money paid now on what
// was owed (received), or the money counted as paid that was never taken (given back, out of the
// account it was booked into). The party is the sale's, so the payment lands where the debt is.
VoucherModel paymentMarkVoucherOf(const InvoiceModel& bill, const BillBooking& sale, Money amount, bool received, const QDateTime& at);

// The refund of goods that came back on a bill, as a return voucher of the bill: the cash handed
// back out of the till, the rest off what the sale's party owes.
VoucherModel returnVoucherOf(const InvoiceModel& bill, const BillBooking& sale, Money refund, Money cashBack, const QDateTime& at);

// What an exchange adds to a bill when the goods put on cost more than those that came back, as a
// sales voucher of the bill: the part collected now goes where the sale's money went, the rest
// is owed by the sale's party. Money only: the exchange's own movements take the goods.
VoucherModel exchangeVoucherOf(const InvoiceModel& bill, const BillBooking& sale, Money extra, Money collected, const QDateTime& at);

// The sale a stored bill records, as it was made before its returns: each sold line, and each
// returned line's goods as a line sold again; the total is the stored one plus what came back.
// For the sales voucher of a restored bill (salesVoucherOf).
NewSale saleOf(const InvoiceModel& bill);
// The number of a bill's sales voucher, one of its own for every bill number: "SV-" and the
// number after its "INV-", or "SVN-" and a number typed without one.
QString salesVoucherNumber(const QString& billNumber);
// The id of a bill's sales voucher, the same on every counter: the bill finds its books by it.
QString salesVoucherIdOf(const QString& billId);

// The bill's entry in the cashier-meta document.
QJsonObject cashierMetaEntry(const InvoiceModel& bill, const QString& role, const QString& deviceName);

} // namespace tv::sale_rows
