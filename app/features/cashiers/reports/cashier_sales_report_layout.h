#pragma once
// The A4 cashier sales report laid out: the business's header once, then per cashier a figures
// box, the products sold and every bill; a footer with the page count on every page. Pure: runs
// on any thread.
#include "cashier_sales_report_pdf.h"

#include "core/documents/report_document.h"
#include "l10n/app_locale.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtGui/QImage>

#include <optional>

namespace tv {

class ReportKit;

inline const QString kCashierReportTitle = QStringLiteral("CASHIER & SLOT SALES REPORT");
inline const QString kCashierReportStamp = QStringLiteral("Powered by: Talvoro | Digitally Audited Cashier Report");

struct CashierSalesReportContent {
    CashierReportBusiness business;
    std::optional<QImage> logo;
    // Already in the report's language ("Today", a picked range's title).
    QString periodLabel;
    std::optional<QString> slotFilter;
    QList<CashierSalesSummary> summaries;
    QList<CashierAllocationModel> allocations;
    // Customer id → name, for bills that carry no party name.
    QHash<QString, QString> customerNames;
    QString currencySymbol = QStringLiteral("Rs.");
    QDateTime generatedAt;
};

ReportDocument layOutCashierSalesReport(const ReportKit& kit, const CashierSalesReportContent& content, const AppLocale& locale = {});

} // namespace tv
