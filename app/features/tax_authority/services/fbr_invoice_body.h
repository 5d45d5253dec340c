#pragma once
// What the authority is sent for one bill and how its answer and its QR link read: the PostData
// body (keys in the authority's order, decimals always with a fraction), the payment-mode codes,
// the verification link. No network here.
#include "features/tax_authority/services/fbr_api_service.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <initializer_list>
#include <optional>
#include <utility>

namespace tv::fbr_invoice_body {

// The POS registration id as the authority knows it: a whole number above 0; none otherwise.
std::optional<qint64> posIdNumber(const QString& posId);
// 1 cash, 2 card (and the on-account "Credit"), 3 bank or cheque, 4 online wallet.
int paymentModeCode(const QString& paymentMethod);
// "ITM-" and up to five digits, the same for the same name on every PC.
QString itemCode(const QString& itemName);
// The bill's reference with the authority: "USIN-" and the bill's own id, so a re-post of the
// same bill is recognised.
QString usinOf(const FbrInvoiceRequest& invoice);
// The JSON text of the PostData body.
QByteArray requestBody(const FbrInvoiceRequest& invoice, const FbrSettingsModel& settings, qint64 posId);
// The connection test's body: POSID (as text), NTN, STRN, TestMode, Timestamp, Integrator.
QByteArray testBody(const FbrSettingsModel& settings, const QDateTime& at);
// A small JSON object of texts, keys in the order given.
QByteArray textObject(std::initializer_list<std::pair<const char*, QString>> fields);

// The portal address with the invoice's irn, posid, ntn, amount and date, each value
// percent-encoded so a "&" or "#" in one can never start another.
QString verificationLink(const QUrl& portal, const QString& irn, const QString& posId, const QString& ntn, Money amount,
                         const QDateTime& createdAt);

// The authority's answer to a posted bill.
struct Answer {
    enum class Kind { accepted, rejected, unreadable };
    Kind kind = Kind::unreadable;
    QString invoiceNumber{}; // accepted only
    QString message{};       // rejected: the authority's words; unreadable: why
};
Answer readAnswer(int httpStatus, const QByteArray& body);

} // namespace tv::fbr_invoice_body
