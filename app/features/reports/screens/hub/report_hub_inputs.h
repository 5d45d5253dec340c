#pragma once
// What the reports hub hands its sections on every change: the selected period and its first
// moment, the business's name ("My Business" without one) and the currency's symbol.
#include "features/ledger/services/ledger_totals.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace tv {

struct ReportHubInputs {
    ReportPeriod period = ReportPeriod::daily;
    // Local 00:00 of the period's first day.
    QDateTime periodStart;
    QString businessName = QStringLiteral("My Business");
    QString currencySymbol = QStringLiteral("Rs.");
    bool operator==(const ReportHubInputs&) const = default;
};

} // namespace tv
