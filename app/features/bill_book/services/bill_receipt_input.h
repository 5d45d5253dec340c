#pragma once
// The printed receipt of a bill: the renderer's input filled from the preview's figures (a fresh
// or reopened bill) or from a stored bill (reprints from the bill book), with the shop's name,
// address, phone, logo and notes.
#include "features/bill_book/services/bill_preview_input.h"
#include "features/bill_book/services/bill_preview_people.h"
#include "features/printer/services/receipt_document_data.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

#include <optional>

namespace tv {

struct BusinessModel;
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
    // The active business, profile and POS settings; the logo fetched when it is not on this PC
    // (a failed fetch: no logo).
    static QCoro::Task<ReceiptShop> current();
};

// "Talvoro Store" for a blank name.
QString receiptStoreName(const ReceiptShop& shop);

ReceiptDocumentData receiptOfPreview(const BillPreviewInput& input, const BillPreviewState& state, const BillPreviewFigures& figures,
                                     const QString& partyName, const QString& partyPhone, const BillCashier& cashier,
                                     const ReceiptShop& shop);

// storeName: the active business's name, or "TALVORO" without one (the detail sheet's choice).
ReceiptDocumentData receiptOfStoredBill(const InvoiceModel& bill, const CustomerModel& customer, const QString& storeName,
                                        const ReceiptShop& shop);

// "Bill_" + number + ".pdf", made safe by the one file-name rule.
QString billPdfFileName(const QString& billNo);

} // namespace tv
