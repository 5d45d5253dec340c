#pragma once
// The comparison tab's A4 PDF: the before, working, after and whole-store windows of one cashier,
// and every cashier of the period side by side.
#include "core/documents/report_document.h"
#include "core/documents/report_kit.h"
#include "features/cashiers/services/cashier_sales_analytics.h"
#include "l10n/app_locale.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

struct CashierComparePdfInput {
    // Empty: "Talvoro".
    QString businessName;
    QString currencySymbol;
    QString rangeTitle;
    QDateTime generatedAt;
    AppLocale locale;
    CashierBeforeAfterComparison comparison;
    // Highest net first.
    QList<CashierSalesSummary> summaries;
};

// Pure layout; runs on any thread.
ReportDocument layOutCashierComparePdf(const ReportKit& kit, const CashierComparePdfInput& in);

// "Cashier_Compare_20250305".
QString cashierComparePdfFileName(const QDate& today);

} // namespace tv
