#pragma once
// The stock book as a PDF: one row per product with its stock, prices and value, closed by the
// stock value, the profit the stock holds and the number of items at or under their threshold.
#include "core/documents/report_document.h"
#include "features/products/models/product_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>

namespace tv {

class ReportKit;
struct ReportHeaderInfo;

struct StockBookReportTotals {
    int products = 0;
    Money stockValue{};
    // (selling − purchase price) × stock, over every listed product.
    Money potentialProfit{};
    // At or under their threshold, services included, as the printed stock stands.
    int lowStock = 0;
};

namespace stock_book_report {

inline const QString kWholeTitle = QStringLiteral("Whole Stock Book Report");
inline const QString kPeriodTitle = QStringLiteral("Daily / Period Stock Report");

// With filterByDate: the products created from the first day 00:00 to the last day's end.
QList<ProductModel> productsIn(const QList<ProductModel>& products, const QDateTime& start, const QDateTime& end, bool filterByDate);
StockBookReportTotals totalsOf(const QList<ProductModel>& products);
// The whole number when the value lies within 0.005 of it (halves away from zero), else two
// decimals; no grouping: "12", "12.50", "3" for 2.999.
QString numberText(double value);
// An amount: whole rupees when it has no paisas, else two decimals.
QString numberText(Money amount);
// The text trimmed, "-" when it is absent or blank.
QString attributeText(const std::optional<QString>& value);
ReportDocument layOut(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol, const QList<ProductModel>& products);
// "<business>_AllStockReport.pdf" or "<business>_DailyStockReport.pdf", the business name made
// safe by the one file-name rule ("TALVORO" without one).
QString fileName(const QString& businessName, bool daily);

} // namespace stock_book_report

QCoro::Task<ReportDocument> buildStockBookPdfDoc(QString businessName, QString currencySymbol, QList<ProductModel> products,
                                                 QDateTime start, QDateTime end, bool filterByDate = false);

} // namespace tv
