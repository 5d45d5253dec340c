#pragma once
// Money paid out of the business to a partner: a share of credited profit, a capital withdrawal
// or an advance, with its own "PAY-" voucher number. The map keys are the columns of
// `partnership_payouts`.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct PayoutModel {
    QString id{};
    QString partnershipId{};
    QString partnerId{};
    QString partnerName{};
    QString businessId{};
    QString voucherNo{};
    // "profit_payout", "capital_withdrawal" or "advance".
    QString payoutType = QStringLiteral("profit_payout");
    Money amount{};
    // "bank_transfer", "cash", "easypaisa" or "jazzcash".
    QString paymentMethod = QStringLiteral("cash");
    std::optional<QString> bankAccountId{};
    std::optional<QString> referenceNo{};
    std::optional<QString> notes{};
    QDateTime payoutDate{};
    std::optional<QString> approvedBy{};
    QString status = QStringLiteral("approved");
    QDateTime createdAt{};

    static PayoutModel fromMap(const QVariantMap& row);
    QVariantMap toMap() const;
    // English ("Profit Share Disbursement", …; any other type as stored).
    QString typeLabel() const;
};

} // namespace tv
