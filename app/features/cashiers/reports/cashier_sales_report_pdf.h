#pragma once
// The A4 cashier sales report: per cashier its figures, slots, products and bills of a period.
#include "core/models/cashier_allocation_model.h"
#include "features/cashiers/services/cashier_sales_analytics.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

class QWidget;

namespace tv {

// The business the report is headed with, read when the owner presses the button.
struct CashierReportBusiness {
    QString id;
    QString name;
    QString phone;
    QString address;
    QString logoUrl;
};

// Defined with the cashier screens (it opens the preview). Lays the report out off the GUI thread and shows it in the PDF preview; completes when the
// preview closes (at once when the context has gone). Says a failure itself. The slot filter,
// when given, is named in the header; customer names (by customer id) name the bills that carry
// no party name.
QCoro::Task<> exportCashierSummariesPdf(QWidget* context, QList<CashierAllocationModel> allocations, CashierReportBusiness business,
                                        QString periodLabel, QList<CashierSalesSummary> summaries,
                                        std::optional<QString> slotFilter = std::nullopt, QHash<QString, QString> customerNames = {});

// "Cashier_Sales_Report_20250305" for that day.
QString cashierSalesReportFileName(const QDate& day);

struct CashierSalesReportContent;
// The report's PDF file: the business logo looked up, then laid out and painted on the report
// thread in the chosen language. Failures reach the caller.
QCoro::Task<QByteArray> buildCashierSalesReportPdf(CashierSalesReportContent content);

} // namespace tv
