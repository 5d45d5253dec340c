#pragma once
// The printed receipt of a bill: the renderer's input filled from the preview's figures (a fresh
// or reopened bill) or from a stored bill (reprints from the bill book), with the shop's name,
// address, phone, logo and notes.
#include "features/bill_book/services/bill_preview_input.h"
#include "features/bill_book/services/bill_preview_people.h"
#include "features/printer/services/receipt_document_data.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QList>

#include <optional>

namespace tv {

struct Business;
struct CustomerModel;
struct InvoiceModel;
struct PosSettingsModel;
struct PrinterStudioSettingsModel;

// What the receipt takes of the shop; from the live stores by current().
struct ReceiptShop {
    QString id{};           // empty without an active business
    QString name{};         // trimmed; may be blank
    QString address{};      // the business's, else the signed-in user's, trimmed
    QString phone{};
    std::optional<QByteArray> logo{};
    std::optional<QString> headerNote{}, footerNote{}; // the profile's when not blank, else the POS settings'
    AppLocale language{}; // the receipt's own words; current() takes the interface language
    // The active business, profile and POS settings; the logo fetched when it is not on this PC
    // (a failed fetch: no logo).
    static QCoro::Task<ReceiptShop> current();
    // The business's logo for a receipt: none once cleared; this PC's copy of its address
    // (stored, else the record's, else the owner's fallback), else a fetch; none when that fails.
    static QCoro::Task<std::optional<QByteArray>> logoOf(std::optional<Business> business);
    // Everything but the logo, from what current() reads.
    static ReceiptShop of(const std::optional<Business>& business, const QString& userAddress, const PrinterStudioSettingsModel& profile,
                          const PosSettingsModel& posSettings);
};

// "Talvoro Store" for a blank name.
QString receiptStoreName(const ReceiptShop& shop);

ReceiptDocumentData receiptOfPreview(const BillPreviewInput& input, const BillPreviewState& state, const BillPreviewFigures& figures,
                                     const QString& partyName, const QString& partyPhone, const BillCashier& cashier,
                                     const ReceiptShop& shop);

// storeName: the active business's name, or "TALVORO" without one (the detail sheet's choice).
// The customer check reads the loaded customers.
ReceiptDocumentData receiptOfStoredBill(const InvoiceModel& bill, const CustomerModel& customer, const QString& storeName,
                                        const ReceiptShop& shop);
// A "Walk-in / Cash Customer" stand-in of a bill that names a customer is replaced by that
// customer from the list (the sheet may have been built before the customers loaded).
ReceiptDocumentData receiptOfStoredBill(const InvoiceModel& bill, const CustomerModel& customer, const QString& storeName,
                                        const ReceiptShop& shop, const QList<CustomerModel>& customers);

// "Bill_" + number + ".pdf", made safe by the one file-name rule.
QString billPdfFileName(const QString& billNo);

} // namespace tv
