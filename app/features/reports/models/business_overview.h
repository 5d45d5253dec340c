#pragma once
// The figures of a report period that the hub's graphs and the analytics screen show: headline
// figures, chart series, rankings, payment methods, stock and expense categories.
#include "core/utils/money.h"
#include "features/reports/models/profit_loss_statement.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

struct FinancialOverview {
    Money revenue{};
    Money expenses{};
    Money netProfit{};
    Money taxCollected{};
    int invoiceCount = 0;
    // 0 when there is no bill.
    Money averageOrderValue{};
    bool operator==(const FinancialOverview&) const = default;
};

struct TimeSeriesPoint {
    // The bucket's first moment, local time.
    QDateTime date;
    Money value{};
    bool operator==(const TimeSeriesPoint&) const = default;
};

// One point per bucket of the period, the same buckets in all four.
struct ChartDataSeries {
    QList<TimeSeriesPoint> sales{};
    QList<TimeSeriesPoint> recovery{};
    QList<TimeSeriesPoint> expenses{};
    QList<TimeSeriesPoint> profit{};
    bool operator==(const ChartDataSeries&) const = default;
};

struct TopCustomer {
    QString name;
    Money totalAmount{};
    int invoiceCount = 0;
    bool operator==(const TopCustomer&) const = default;
};

struct TopProduct {
    QString name;
    Money revenue{};
    double quantity = 0;
    bool operator==(const TopProduct&) const = default;
};

struct PaymentMethodStats {
    Money cash{};
    Money bank{};
    Money online{};
    Money cheque{};
    Money other{};
    Money total() const { return cash + bank + online + cheque + other; }
    bool operator==(const PaymentMethodStats&) const = default;
};

// Over all products, whatever the period.
struct StockOverview {
    Money stockValue{};
    Money stockCost{};
    Money potentialProfit{};
    qint64 totalProducts = 0;
    qint64 lowStockCount = 0;
    bool operator==(const StockOverview&) const = default;
};

} // namespace tv
