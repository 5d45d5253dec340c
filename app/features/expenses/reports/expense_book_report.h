#pragma once
// The expense book report: the entries of a period with their date, category, description, way
// and amount, closed by money out, money in, the net, the count and each category's totals.
#include "expense_report_rows.h"
#include "core/documents/report_document.h"

namespace tv {

class ReportKit;
struct ReportHeaderInfo;

inline const QString kExpenseBookTitle = QStringLiteral("Expense Book Report");

struct ExpenseBookContent {
    QList<ExpenseReportRow> rows;
    ExpenseTotals total;
    // In the order each category first came among the rows.
    QList<NamedExpenseTotals> categories;
};

// The entries within the range (both ends included, exact moments), in the order given.
ExpenseBookContent expenseBookContent(const QList<ExpenseEntryModel>& entries, const ReportDateRange& range);

// Pure layout; runs on any thread.
ReportDocument layOutExpenseBook(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                                 const ExpenseBookContent& content);

} // namespace tv
