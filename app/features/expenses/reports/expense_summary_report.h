#pragma once
// The expense summary report: money out, money in and the net of a period over every account,
// one row per account, then a section of its own for each account's entries.
#include "expense_report_rows.h"
#include "core/documents/report_document.h"
#include "features/expenses/models/expense_account_model.h"

namespace tv {

class ReportKit;
struct ReportHeaderInfo;

inline const QString kExpenseSummaryTitle = QStringLiteral("Expense Summary Report");
// Where entries of an account not among the accounts are counted.
inline const QString kUncategorizedAccount = QStringLiteral("Uncategorized");

struct ExpenseAccountSection {
    QString accountName;
    QList<ExpenseReportRow> rows;
    ExpenseTotals totals;
};

struct ExpenseSummaryContent {
    ExpenseTotals total;
    // By account name in the accounts' order, then "Uncategorized"; only names that moved money.
    QList<NamedExpenseTotals> accounts;
    // One per account with entries in the period, in the accounts' order; entries of unknown
    // accounts are in the totals only.
    QList<ExpenseAccountSection> sections;
};

// The entries within the range (both ends included, exact moments), in the order given.
ExpenseSummaryContent expenseSummaryContent(const QList<ExpenseAccountModel>& accounts, const QList<ExpenseEntryModel>& entries,
                                            const ReportDateRange& range);

// Pure layout; runs on any thread.
ReportDocument layOutExpenseSummary(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                                    const ExpenseSummaryContent& content);

} // namespace tv
