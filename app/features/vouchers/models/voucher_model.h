#pragma once
// A voucher of the double-entry book: its header as stored in `vouchers`, with its item lines,
// ledger lines and audit rows, which live in their own tables.
#include "voucher_audit_model.h"
#include "voucher_entry_model.h"
#include "voucher_item_model.h"
#include "voucher_type.h"

#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tv {

struct VoucherModel {
    static inline const QString kDraft = QStringLiteral("draft");
    static inline const QString kApproved = QStringLiteral("approved");
    static inline const QString kCancelled = QStringLiteral("cancelled");
    // The account ids that stand for cash in hand; any other non-empty id is a bank account.
    static inline const QString kCashInHand = QStringLiteral("cash_in_hand");
    static inline const QString kCashDefault = QStringLiteral("cash_default");

    QString id{};
    QString businessId{};
    QString voucherNumber{};
    VoucherType voucherType = VoucherType::receipt;
    QDateTime voucherDate{};
    // Kept as written: a status in capitals still counts (see isApproved), and a word outside the
    // three is none of them rather than silently becoming one.
    QString status = kApproved;
    std::optional<QString> partyType{};
    // For a contra voucher, the destination account.
    std::optional<QString> partyId{};
    std::optional<QString> partyName{};
    std::optional<QString> partyPhone{};
    std::optional<QString> accountId{};
    std::optional<QString> accountName{};
    QString paymentMethod = QStringLiteral("cash");
    std::optional<QString> referenceNo{};
    std::optional<QString> narration{};
    Money subtotal{};
    Money discount{};
    Money taxAmount{};
    Money totalAmount{};
    Money paidAmount{};
    Money remainingBalance{};
    std::optional<QString> attachmentUrl{};
    std::optional<QString> createdBy{};
    std::optional<QString> approvedBy{};
    std::optional<QString> cancelledBy{};
    std::optional<QString> cancelledReason{};
    std::optional<QDateTime> cancelledAt{};
    bool isReversed = false;
    std::optional<QString> reversedVoucherId{};
    QDateTime createdAt{};
    // The sales voucher of a POS bill: the bill's store has booked its stock already, so its
    // posting and its cancel move none.
    bool isPos = false;
    // The bill this voucher books (its sale, a payment marked on it); none for a voucher of its own.
    std::optional<QString> invoiceId{};
    // The cash-book or ledger entry this voucher books: the entry's own rows are its posting, so
    // the voucher writes and takes back none, and it follows the entry's edits and its delete.
    std::optional<QString> entryId{};
    // The last save or cancellation, in UTC: devices of a business merge their copies of a
    // voucher by it, so an older copy never replaces a newer one.
    std::optional<QDateTime> updatedAt{};

    QList<VoucherItemModel> items{};
    QList<VoucherEntryModel> entries{};
    // Oldest first.
    QList<VoucherAuditModel> auditLogs{};

    // The columns of `vouchers` a voucher holds, in table order.
    static const QStringList& columns();

    // The header from a row or mirror document, with the lines the caller read from their own
    // tables. A missing date reads as now, an unknown type as a receipt; a number stored as text
    // fails the read (none, the key in *error).
    static std::optional<VoucherModel> fromMap(const QJsonObject& row, QList<VoucherItemModel> items = {},
                                               QList<VoucherEntryModel> entries = {}, QList<VoucherAuditModel> auditLogs = {},
                                               QString* error = nullptr);
    // The header's columns; the three lists are not in it.
    QJsonObject toMap() const;

    bool isApproved() const { return status.compare(kApproved, Qt::CaseInsensitive) == 0; }
    bool isDraft() const { return status.compare(kDraft, Qt::CaseInsensitive) == 0; }
    bool isCancelled() const { return status.compare(kCancelled, Qt::CaseInsensitive) == 0; }

    // The amount the voucher books. For a stock adjustment with item lines it is the lines' signed
    // sum, so a shortage written as a positive total still lowers inventory; otherwise the total.
    Money bookedTotal() const;

    bool operator==(const VoucherModel&) const = default;
};

} // namespace tv
