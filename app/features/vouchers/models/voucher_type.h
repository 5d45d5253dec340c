#pragma once
// The sixteen kinds of voucher of the double-entry book, in their fixed order, with the texts
// and flags each kind carries: its number prefix, its labels, and which parts of a voucher it uses.
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

enum class VoucherType {
    receipt,
    payment,
    journal,
    contra,
    sales,
    purchase,
    salesReturn,
    purchaseReturn,
    expense,
    income,
    advance,
    openingBalance,
    stockAdjustment,
    debitNote,
    creditNote,
    payroll,
};

namespace voucher_type {

// Every type in index order, the order every list of types is shown in.
const QList<VoucherType>& all();

// The stored form: the value's name in lower camel case ("salesReturn").
QString name(VoucherType type);
// The number prefix ("RV"; a purchase is "PurchV", not the payment's "PV").
QString code(VoucherType type);
// The voucher's title ("Receipt Voucher"; the two notes carry no "Voucher").
QString longLabel(VoucherType type);
// For chips and cards ("Opening Bal", "Stock Adj").
QString shortLabel(VoucherType type);
// The short label with the code in brackets: "Stock Adj (SAV)".
QString badgeLabel(VoucherType type);
// "VoucherType." followed by the name.
QString displayText(VoucherType type);

// Vouchers of these types carry item lines, and only their posting moves stock.
bool isItemBased(VoucherType type);
bool isPartyApplicable(VoucherType type);
bool isAccountApplicable(VoucherType type);

// The type whose name or code equals the text, letter case ignored (names are tried before codes
// within each value, in index order); a receipt for anything else, so a row never fails to read
// on its type.
VoucherType fromString(const QString& text);

} // namespace voucher_type
} // namespace tv
