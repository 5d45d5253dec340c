#pragma once
// The bill book: the sales bills of a period, one row each with its number, time, customer and
// cashier, items with their returns, discount, tax and charges, method and status and amount,
// closed by the period's sales totals and bill counts.
#include "core/documents/report_document.h"
#include "features/pos/models/invoice_model.h"
#include "features/reports/models/report_date_range.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QList>

namespace tv {

class ReportKit;
struct ReportHeaderInfo;

// The period's sales as the summary box prints them.
struct BillBookTotals {
    // What the bills that are no return bills sold before their returns.
    Money gross{};
    // Return bills and the returned lines of the other bills.
    Money returns{};
    // Bills that are no return bills, by whether their status is "paid".
    int paidBills = 0;
    int unpaidBills = 0;
    // Every listed bill, return bills included.
    int totalBills = 0;

    Money net() const { return gross - returns; }
    bool operator==(const BillBookTotals&) const = default;
};

namespace bill_book_report {

inline const QString kTitle = QStringLiteral("Bill Book Report");
// The business name of files and headers when there is no active business or it has no name.
inline const QString kUnnamedBusiness = QStringLiteral("My Business");

// A bill made by a return (it points to the bill it returns from, or its status is "returned").
bool isReturnBill(const InvoiceModel& bill);
// The bills whose local calendar day of creation lies within the range's days, both included,
// in the order given.
QList<InvoiceModel> billsIn(const QList<InvoiceModel>& invoices, const ReportDateRange& range);
BillBookTotals totalsOf(const QList<InvoiceModel>& bills);

// The cells of a bill's row.
QString customerText(const InvoiceModel& bill, const QHash<QString, QString>& customerNames);
QString itemsText(const InvoiceModel& bill);
QString methodAndStatusText(const InvoiceModel& bill);
QString amountText(const QString& currencySymbol, const InvoiceModel& bill);

// Pure layout; runs on any thread.
ReportDocument layOut(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                      const QHash<QString, QString>& customerNames, const QList<InvoiceModel>& bills);

// "<business>_BillReport.pdf", the business name made safe by the one file-name rule ("My
// Business" when it is blank).
QString fileName(const QString& businessName);

} // namespace bill_book_report

// The finished document; the rows and pages are worked out on the report thread.
QCoro::Task<ReportDocument> buildBillBookPdfDoc(QString businessName, QString currencySymbol, QHash<QString, QString> customerNames,
                                                QList<InvoiceModel> invoices, ReportDateRange range,
                                                QString reportTitle = bill_book_report::kTitle);

} // namespace tv
