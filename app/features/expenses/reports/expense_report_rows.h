#pragma once
// What the two expense reports print of one entry, and the period they cover: both keep money
// out and money in apart, sum every amount exactly and print it in whole units of the business's
// currency. Their texts are fixed English, as every printed business report.
#include "features/expenses/models/expense_entry_model.h"
#include "features/expenses/state/expense_book_notifier.h"
#include "features/reports/models/report_date_range.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

inline const QString kNoExpenseRows = QStringLiteral("No expenses found in selected date range");

// One printed row.
struct ExpenseReportRow {
    QDateTime date;
    bool cashIn = false;
    QString category;
    QString description;
    Money amount;
};

// Totals of one name (an account, a category), in the order the names first came.
struct NamedExpenseTotals {
    QString name;
    ExpenseTotals totals;
};

// The whole days from the first to the last, as the screens hand their periods over.
ReportDateRange expenseReportDays(QDate first, QDate last);
// Both ends included, compared as exact moments. An entry without a usable date is never left out.
bool inExpenseRange(const ExpenseEntryModel& entry, const ReportDateRange& range);

// The row of an entry: its way by the type tag, its category or "Other" when it has none, and
// the description below.
ExpenseReportRow expenseReportRow(const ExpenseEntryModel& entry);
// The linked party's name, " - " and the note without its tags; the note alone without a party;
// "-" when nothing is left.
QString expenseReportDescription(const std::optional<QString>& description);
// "Rs 1,234.50", "Rs 500", "Rs -40.90": exactly, digits grouped by thousands (the entry screens).
QString expenseReportAmount(const QString& currencySymbol, Money amount);
// What the reports print: whole units, the fraction dropped toward zero, plain digits ("Rs 1999"
// for 1999.99, "Rs -10" for -10.50). Only the printed text is cut; every sum stays exact.
QString expensePrintedAmount(const QString& currencySymbol, Money amount);
// The entry's local day, "05 Mar 2025"; today for an entry without a usable date.
QString expenseReportDate(const QDateTime& when);

// Adds the amount to the side its way says.
void addToTotals(ExpenseTotals& totals, bool cashIn, Money amount);

// Totals kept by name in the order each name first came; names that match share one.
class NamedTotals {
public:
    ExpenseTotals& of(const QString& name);
    const QList<NamedExpenseTotals>& list() const { return m_list; }

private:
    QList<NamedExpenseTotals> m_list;
    QHash<QString, qsizetype> m_at;
};

} // namespace tv
