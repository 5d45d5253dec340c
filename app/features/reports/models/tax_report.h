#pragma once
// The sales tax charged on the bills of a date range: totals, one row per calendar month and the
// number of bills. The bills themselves are read in pages (data/tax_report_rows), so a year of a
// big shop is never held whole by a screen.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct TaxMonthEntry {
    // "yyyy-MM", the order of the months.
    QString key;
    // "MMM yyyy" in English: "Mar 2025".
    QString label;
    Money tax{};
    Money preTaxAmount{};
    int invoiceCount = 0;
    bool operator==(const TaxMonthEntry&) const = default;
};

struct TaxInvoiceEntry {
    QString invoiceId;
    QString invoiceNumber;
    QDateTime date;
    // Total − tax + discount.
    Money preTaxAmount{};
    Money tax{};
    Money total{};
    // None when the bill has no customer or no customer has its id.
    std::optional<QString> customerName{};
    bool operator==(const TaxInvoiceEntry&) const = default;
};

struct TaxReport {
    Money totalTax{};
    Money preTaxSales{};
    Money grossSales{};
    // Earliest month first.
    QList<TaxMonthEntry> months{};
    // Every bill of the range, whatever its status.
    int invoiceCount = 0;
    bool operator==(const TaxReport&) const = default;
};

} // namespace tv
