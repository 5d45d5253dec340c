#pragma once
// The whole tracking tab's A4 audit: every day of the shown groups with its figures, a line per
// cashier and a table of its bills.
#include "core/documents/report_document.h"
#include "core/documents/report_kit.h"
#include "features/cashiers/services/cashier_sales_analytics.h"
#include "l10n/app_locale.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct CashierTrackingPdfInput {
    // Empty: "Talvoro".
    QString businessName;
    QString currencySymbol;
    QString rangeTitle;
    std::optional<QString> cashier;
    QDateTime generatedAt;
    AppLocale locale;
    QList<WholeTrackingDateGroup> groups;
    QList<CashierAllocationModel> allocations;
    // Customer id → name, for bills without a party name.
    QHash<QString, QString> customerNames;
};

// Pure layout; runs on any thread.
ReportDocument layOutCashierTrackingPdf(const ReportKit& kit, const CashierTrackingPdfInput& in);

// "Whole_Cashier_Tracking_20250305".
QString cashierTrackingPdfFileName(const QDate& today);

} // namespace tv
