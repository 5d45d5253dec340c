#pragma once
#include "features/printer/services/receipt_line_item.h"
#include "l10n/app_locale.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

// Everything one printed receipt shows, in a form every caller can fill (bill preview, bill-book
// reprint, printer studio sample). Amounts are printed as given: the renderer recomputes no total.
struct ReceiptDocumentData {
    // The language of the receipt's own words; the shop's data prints as stored.
    AppLocale locale;
    QString shopId;
    QString billNo;
    QDateTime date;
    QString storeName;
    QString storeAddress;
    QString storePhone;
    std::optional<QByteArray> logoBytes;
    std::optional<QByteArray> appLogoBytes;
    QString partyName;
    QString partyPhone;
    std::optional<QString> cashierName;
    std::optional<QString> cashierSlot;
    QList<ReceiptLineItem> items;
    QList<ReceiptLineItem> returnedItems;
    Money subtotal;
    Money discount; // an amount, not a percent
    QString discountLabel = QStringLiteral("Discount:");
    Money tax;
    Money otherCharges;
    Money returnedAmount;
    Money netTotal;
    Money receivedAmount;
    Money changeAmount;
    std::optional<Money> paidAmount;
    std::optional<Money> balanceDue;
    // The money handed back when goods came back after the sale.
    std::optional<Money> refundedAmount;
    QString paymentMethod;
    std::optional<QString> bankName;
    std::optional<QString> referenceNo;
    std::optional<QString> invoiceMode; // "normal" or "fbr"
    // "accepted", "sandbox_accepted", "pending_upload" or "rejected"; none for a normal bill.
    std::optional<QString> fbrStatus;
    std::optional<QString> fbrInvoiceNumber;
    std::optional<QString> fbrQrCode;
    std::optional<QString> fbrPosId;
    std::optional<QString> headerNote; // replaces the profile's note when not blank
    std::optional<QString> footerNote;

    // Units sold; returned lines are left out so the count matches what left the shop.
    double totalUnitsQty() const;
    // Whether the receipt is a fiscal one: see isFiscalBill.
    bool isFiscal() const;
    // A bill of the tax-authority mode that only the authority's test service accepted.
    bool isSandboxTest() const;
    // Whether the shop's own slip QR may go on the receipt: a normal bill, or a sandbox test,
    // which prints as one. A bill reported to the authority carries the authority's QR alone.
    bool takesSlipQr() const;
    // What a bill of the tax-authority mode that is not fiscal prints in place of the
    // authority's block: "SANDBOX — not a tax invoice" for a sandbox test, "FBR: not accepted"
    // once refused, else "FBR: pending upload".
    QString unreportedFbrLabel() const;
};

// A bill prints as the tax authority's invoice (its block, number and QR) only when the
// authority accepted it and gave it a real number; a pending or refused bill never looks fiscal.
bool isFiscalBill(const QString& invoiceMode, const std::optional<QString>& fbrStatus,
                  const std::optional<QString>& fbrInvoiceNumber);

} // namespace tv
