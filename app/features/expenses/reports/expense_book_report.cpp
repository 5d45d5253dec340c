#include "expense_book_report.h"

#include "core/documents/report_kit.h"
#include "core/documents/report_pager.h"

namespace tv {

ExpenseBookContent expenseBookContent(const QList<ExpenseEntryModel>& entries, const ReportDateRange& range)
{
    ExpenseBookContent content;
    NamedTotals categories;
    for (const ExpenseEntryModel& entry : entries) {
        if (!inExpenseRange(entry, range))
            continue;
        ExpenseReportRow row = expenseReportRow(entry);
        addToTotals(content.total, row.cashIn, row.amount);
        addToTotals(categories.of(row.category), row.cashIn, row.amount);
        content.rows.append(std::move(row));
    }
    content.categories = categories.list();
    return content;
}

ReportDocument layOutExpenseBook(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                                 const ExpenseBookContent& content)
{
    const auto amount = [&currencySymbol](Money value) { return expensePrintedAmount(currencySymbol, value); };
    ReportPager pager(kit, header);
    const qreal width = pager.bodyWidth();
    const QList<int> weights{1, 3, 3, 5, 2, 3};
    pager.add(kit.tableHeaderWithFlex({QStringLiteral("#"), QStringLiteral("Date"), QStringLiteral("Category"),
                                       QStringLiteral("Description"), QStringLiteral("Type"),
                                       QStringLiteral("Amount (") + currencySymbol + u')'},
                                      weights, width));
    if (content.rows.isEmpty())
        pager.add(kit.tableRowWithFlex({QStringLiteral("-"), kNoExpenseRows, {}, {}, {}, {}}, weights, width));
    const QString in = QStringLiteral("Cash In");
    const QString out = QStringLiteral("Cash Out");
    for (int i = 0; i < content.rows.size(); ++i) {
        const ExpenseReportRow& row = content.rows[i];
        pager.add(kit.tableRowWithFlex({QString::number(i + 1), expenseReportDate(row.date), row.category, row.description,
                                        row.cashIn ? in : out, amount(row.amount)},
                                       weights, width, i % 2 == 1));
    }

    // Money out is what the business spent; money in stands beside it, never inside it, and each
    // category says which of the two it holds.
    QList<ReportSummaryItem> summary{{QStringLiteral("Total Expenses"), amount(content.total.out)},
                                     {QStringLiteral("Total Cash In"), amount(content.total.in)},
                                     {QStringLiteral("Net Balance"), amount(content.total.net())},
                                     {QStringLiteral("Total Entries"), QString::number(content.rows.size())}};
    const QString outSide = QStringLiteral(" (") + out + u')';
    const QString inSide = QStringLiteral(" (") + in + u')';
    for (const NamedExpenseTotals& category : content.categories) {
        if (!category.totals.out.isZero())
            summary.append({category.name + outSide, amount(category.totals.out)});
        if (!category.totals.in.isZero())
            summary.append({category.name + inSide, amount(category.totals.in)});
    }
    pager.addSummary(summary);
    pager.addEndStamp();
    return pager.finish();
}

} // namespace tv
