#pragma once
// The income statement of a date range: what was sold, what the goods sold cost, what was spent
// and by category, and what is left. Read from the books by SQL (data/profit_loss_rows).
#include "core/utils/money.h"
#include "features/reports/models/report_date_range.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

// One category's amount; a statement lists them in the order each first appeared.
struct CategoryAmount {
    QString category;
    Money amount{};
    bool operator==(const CategoryAmount&) const = default;
};

struct ProfitLossStatement {
    Money revenue{};
    Money cogs{};
    Money grossProfit{};
    Money expenses{};
    // May be negative (a loss).
    Money netProfit{};
    // Every amount added to `expenses` under exactly one category.
    QList<CategoryAmount> expenseByCategory{};
    // The range as it was asked for, not widened to whole days.
    ReportDateRange range{};

    bool profitable() const { return netProfit >= Money{}; }
    bool operator==(const ProfitLossStatement&) const = default;
};

} // namespace tv
