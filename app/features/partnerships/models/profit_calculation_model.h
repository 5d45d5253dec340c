#pragma once
// The profit or loss of one period of a partnership, and what of it the partners share. The map
// keys are the columns of `partnership_profit_calculations`; the four derived columns are written
// for other readers and always worked out again from the figures when read.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct ProfitCalculationModel {
    QString id{};
    QString partnershipId{};
    QString businessId{};
    QString periodTitle{};
    QDateTime startDate{};
    QDateTime endDate{};
    // "automatic" or "manual".
    QString calculationType = QStringLiteral("automatic");
    Money revenue{};
    Money cogs{};
    Money operatingExpenses{};
    Money otherExpenses{};
    Money taxes{};
    // Signed, added to the result.
    Money adjustments{};
    // Percent of a positive net profit kept in the business; held within 0-100 where it is used.
    double retainedProfitPercent = 0;
    // "draft", "approved" or "distributed".
    QString status = QStringLiteral("draft");
    std::optional<QString> notes{};
    std::optional<QString> createdBy{};
    QDateTime createdAt{};

    static ProfitCalculationModel fromMap(const QVariantMap& row);
    QVariantMap toMap() const;

    Money grossProfit() const;
    Money netProfitLoss() const;
    // 0 unless the net is a profit.
    Money retainedProfitAmount() const;
    // Never negative.
    Money distributableProfit() const;
    bool isProfitable() const;
    // The retained percent as it is applied: within 0-100 (not a number: 0), so a reserve never
    // hands out more than the net profit nor keeps more than all of it.
    double heldRetainedPercent() const;
};

} // namespace tv
