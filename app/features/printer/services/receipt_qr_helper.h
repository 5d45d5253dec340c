#pragma once
// The slip QR printed on ordinary receipts, and the reader of whatever a cashier scans or types
// to find a bill again: a slip QR, a verification link with a "bill" parameter, or a bare number.
#include "features/pos/models/invoice_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace tv {

// What a scanned token says. Only isGenuineSlipOf() vouches for a slip: an unsigned form is
// "valid" merely because it carries nothing to check.
struct ReceiptQrParseResult {
    QString invoiceNumber{};
    std::optional<QString> shopId{};
    std::optional<double> amount{};
    std::optional<QDateTime> issuedAt{};
    bool isStructured = false;
    bool isSignatureValid = false;

    // A slip QR of that business whose fields are as it printed them.
    bool isGenuineSlipOf(const QString& businessId) const;

    bool operator==(const ReceiptQrParseResult&) const = default;
};

// Builds and reads slip QR texts: "TVR1|shop|bill|paisa|yyyyMMddhhmmss|TAG". The tag is keyed
// with the build's slip salt, so a slip of another build or a hand-edited one fails the check.
// Both sides clean the fields the same way, so every slip the builder makes reads back genuine.
// Pure: no state beyond the salt, no storage, nothing thrown.
class ReceiptQrHelper {
public:
    static inline const QString kMagic = QStringLiteral("TVR1");
    static inline const QString kDefaultShop = QStringLiteral("TV-SHOP");
    static inline const QString kDefaultBill = QStringLiteral("INV001");

    // Keyed with the build's salt (slipSigningSalt()).
    ReceiptQrHelper();
    explicit ReceiptQrHelper(QString salt);

    QString buildUniqueQrPayload(const QString& billNumber, const QString& shopId, const QDateTime& billDate,
                                 Money amount) const;
    // The amount rounded to the paisa as Money rounds it; empty (no slip) for one that is no
    // finite number or beyond the range a bill can hold.
    QString buildUniqueQrPayload(const QString& billNumber, const QString& shopId, const QDateTime& billDate,
                                 double amount) const;
    // None when the text is none of the three accepted forms.
    std::optional<ReceiptQrParseResult> parseScannedToken(const QString& raw) const;
    // The bill a scanned text names, by number ignoring case and surrounding blanks; a slip's own
    // shop is searched first. The tag plays no part: callers tell the cashier about a bad one.
    std::optional<InvoiceModel> findMatchingInvoice(const QString& raw, const QList<InvoiceModel>& bills) const;

    // 32-bit FNV-1a over the low byte of each UTF-16 unit, as 8 upper-case hex digits.
    static QString sign(const QString& text);
    static QString formatTs(const QDateTime& when);
    static std::optional<QDateTime> parseTs(const QString& text);

    // A field as a slip carries it, on both sides: no control characters, no separator, no
    // blanks around it.
    static QString cleanField(const QString& text);

private:
    QString tagOf(const QString& body) const;

    QString m_salt;
};

} // namespace tv
