#pragma once
// The cash book report: the till's cash movements of a period, one row each with its date, way,
// party or note and amount, closed by the totals in, out, the net and the count. The cash book
// prints it straight away or offers it through the print-or-download sheet. Its texts are fixed
// English whatever the screens' language, as every printed business report.
#include "core/documents/report_document.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/reports/models/report_date_range.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

class QWidget;

namespace tv {

class ReportKit;
struct ReportHeaderInfo;

inline const QString kCashBookTitle = QStringLiteral("Cash Book Report");
inline const QString kNoCashBookRows = QStringLiteral("No cash transactions found in selected date range");

// One printed row.
struct CashBookRow {
    QDateTime date;
    bool cashIn = false;
    QString details;
    Money amount;
};

struct CashBookContent {
    QList<CashBookRow> rows;
    Money totalIn;
    Money totalOut;
};

// The entries whose day lies within the range's whole days (the start's day up to the end's), in
// the order given, with the totals of both ways. A period without entries has no rows: entries
// of other days never stand in for it. Totals are exact sums of the rows' exact amounts.
CashBookContent cashBookContent(const QList<CashEntryModel>& entries, const ReportDateRange& range);
// The "Notes / Category" cell: "Customer: Ali (two bags)" for a tagged party, else the user's own
// words, else "-". Names and words stay as written.
QString cashBookDetails(const CashEntryModel& entry);
// An amount in whole units, the fraction dropped toward zero, plain digits: "Rs 1250" for
// 1250.75, "Rs -40" for -40.90. Only the printed text is cut; sums stay exact.
QString cashBookAmount(const QString& currencySymbol, Money amount);
// The same amount exactly, digits grouped by thousands, as the entry screens beside the books show
// it: "Rs 1,234.50", "Rs 500", "Rs -40.90".
QString cashBookExactAmount(const QString& currencySymbol, Money amount);
// The date cell: the day and time, or the day alone for an entry that keeps only its day.
QString cashBookDate(const QDateTime& when);

// Pure layout; runs on any thread.
ReportDocument layOutCashBook(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                              const CashBookContent& content);

// The finished document; the rows and pages are worked out on the report thread.
QCoro::Task<ReportDocument> buildCashBookPdfDoc(QString businessName, ReportDateRange range, QList<CashEntryModel> entries,
                                                QString currencySymbol = QStringLiteral("Rs"));

// "CashBook_01_Mar_2025_31_Mar_2025.pdf": the days' blanks made safe like any other file name.
QString cashBookFileName(const ReportDateRange& range);

// Builds the report under a progress dialog over the context's window and sends it to the system
// print dialog under cashBookFileName. A failure is logged and shown on the context as "Failed to
// generate report: " and the error. Lives with the widgets (reports/widgets/cash_book_print.cpp).
QCoro::Task<> generateCashBookPdf(QWidget* context, QString businessName, ReportDateRange range,
                                  QList<CashEntryModel> entries, QString currencySymbol);

} // namespace tv
