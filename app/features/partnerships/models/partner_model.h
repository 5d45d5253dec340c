#pragma once
// A partner of a partnership with the capital brought in and the agreed shares. The map keys are
// the columns of the local table `partners`.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct PartnerModel {
    QString id{};
    QString partnershipId{};
    QString businessId{};
    QString code{};
    QString fullName{};
    std::optional<QString> phone{};
    std::optional<QString> email{};
    std::optional<QString> cnic{};
    std::optional<QString> address{};
    QDateTime joiningDate{};
    Money initialInvestment{};
    // As stored; later capital movements go to the capital ledger and leave it as it is.
    Money additionalInvestment{};
    // The stored copy; lists of partners carry the capital ledger's sum instead.
    Money currentCapitalBalance{};
    double profitSharePercent = 0;
    double lossSharePercent = 0;
    std::optional<QString> agreementDetails{};
    QString agreementVersion = QStringLiteral("1.0");
    std::optional<QDateTime> agreementEffectiveDate{};
    // "bank_transfer", "cash", "easypaisa" or "jazzcash".
    QString paymentMethod = QStringLiteral("bank_transfer");
    std::optional<QString> paymentDetails{};
    QString status = QStringLiteral("active");
    QDateTime createdAt{};
    std::optional<QDateTime> updatedAt{};

    static PartnerModel fromMap(const QVariantMap& row);
    QVariantMap toMap() const;
    // "active" in any letter case.
    bool isActive() const;
    PartnerModel copyWith(Money currentCapitalBalance, std::optional<Money> initialInvestment = std::nullopt) const;
};

} // namespace tv
