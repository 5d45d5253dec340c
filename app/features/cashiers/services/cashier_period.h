#pragma once
// The period the hub and the sales sheet show, and its title.
#include "features/cashiers/services/cashier_sales_analytics.h"

#include <QtCore/QString>

#include <optional>

namespace tv {

struct CashierPeriod {
    // "today", "7d", "all" or "custom".
    QString rangeKey = QStringLiteral("today");
    // The range last picked; kept while another chip is chosen.
    std::optional<CashierDateRange> customRange;
    bool operator==(const CashierPeriod&) const = default;
};

// "Today", "Last 7 Days", "05 Mar - 12 Mar 2025" for a picked range, else "All Time"; translated.
QString cashierRangeTitle(const CashierPeriod& period);

} // namespace tv
