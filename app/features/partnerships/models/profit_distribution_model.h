#pragma once
// One partner's share of a distributed calculation: what was posted to the partner's capital
// ledger (negative for a share of a loss). The map keys are the columns of
// `partnership_profit_distributions`.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace tv {

struct ProfitDistributionModel {
    QString id{};
    QString calculationId{};
    QString partnershipId{};
    QString partnerId{};
    QString businessId{};
    QString partnerName{};
    QString distributionMethod = QStringLiteral("proportional");
    Money partnerCapital{};
    double sharePercentage = 0;
    Money allocatedAmount{};
    Money retainedAmount{};
    Money netDistributable{};
    QString status = QStringLiteral("distributed");
    QDateTime distributedDate{};
    QDateTime createdAt{};

    static ProfitDistributionModel fromMap(const QVariantMap& row);
    QVariantMap toMap() const;
};

} // namespace tv
