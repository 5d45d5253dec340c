#pragma once
// The closed sets of a saved bill, and the texts they are stored as. Reading is forgiving about
// letter case ("PAID" is paid); writing always uses the spelling listed beside each value.
#include <QtCore/QString>

namespace tv {

enum class InvoiceStatus {
    paid,     // "paid", also what an unknown status reads as
    unpaid,   // "unpaid"; "overdue" reads as it
    partial,  // "partial"
    returned, // "returned"
};

// The method as the cashier chose it at the payment step.
enum class PaymentMethod {
    cash,          // "cash", also what an unknown method reads as
    bank,          // "Bank"
    bankTransfer,  // "Bank Transfer"
    online,        // "Online"
    onlinePayment, // "Online Payment"
    jazzCash,      // "JazzCash"
    easyPaisa,     // "EasyPaisa"
    card,          // "Card"
    cheque,        // "Cheque"
    credit,        // "Credit"
    partial,       // "Partial"
};

enum class PriceTier {
    retail,    // "retail", also what an unknown tier reads as
    wholesale, // "wholesale"
};

enum class InvoiceMode {
    normal, // "normal", also what an unknown mode reads as
    fbr,    // "fbr": reported to the tax authority
};

// What the tax authority answered a bill, as `fbr_status` stores it. The status stays text on
// the bill, so a spelling a later build writes reads back as written.
inline const QString kFbrStatusAccepted = QStringLiteral("accepted");
// Accepted by the authority's test service: the number is kept for the audit trail, but the bill
// is no tax invoice.
inline const QString kFbrStatusSandboxAccepted = QStringLiteral("sandbox_accepted");
inline const QString kFbrStatusRejected = QStringLiteral("rejected");
inline const QString kFbrStatusPendingAuth = QStringLiteral("pending_fbr_auth");
inline const QString kFbrStatusPendingUpload = QStringLiteral("pending_upload");
// Posted, but the answer was lost: the authority may hold the invoice; the owner checks it there.
inline const QString kFbrStatusToCheck = QStringLiteral("to_check");

InvoiceStatus invoiceStatusFromText(const QString& text);
QString toText(InvoiceStatus status);
PaymentMethod paymentMethodFromText(const QString& text);
QString toText(PaymentMethod method);
PriceTier priceTierFromText(const QString& text);
QString toText(PriceTier tier);
InvoiceMode invoiceModeFromText(const QString& text);
QString toText(InvoiceMode mode);

} // namespace tv
