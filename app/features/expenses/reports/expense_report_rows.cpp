#include "expense_report_rows.h"

#include "core/documents/report_theme.h"
#include "core/ledger/party_link_helper.h"
#include "core/utils/clock.h"
#include "features/cashbook/reports/cash_book_report.h"
#include "features/expenses/models/expense_entry_helper.h"

namespace tv {

ReportDateRange expenseReportDays(QDate first, QDate last)
{
    // To the last millisecond of the last day: an entry at 23:59:59.5 is still that day's.
    return {QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(23, 59, 59, 999))};
}

bool inExpenseRange(const ExpenseEntryModel& entry, const ReportDateRange& range)
{
    if (!entry.expenseDate.isValid())
        return true;
    return entry.expenseDate >= range.start && entry.expenseDate <= range.end;
}

QString expenseReportDescription(const std::optional<QString>& description)
{
    // The type tag is taken out whatever its letter case, as it is read.
    const QString words = ExpenseEntryHelper::stripTypeTag(PartyLinkHelper::stripPartyTag(description));
    QString text = words;
    if (const std::optional<LinkedPartyInfo> party = PartyLinkHelper::parsePartyFromNotes(description))
        text = words.isEmpty() ? party->name : party->name + QStringLiteral(" - ") + words;
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString expenseReportAmount(const QString& currencySymbol, Money amount)
{
    return cashBookExactAmount(currencySymbol, amount);
}

QString expensePrintedAmount(const QString& currencySymbol, Money amount)
{
    // The cash book's report prints money the same way.
    return cashBookAmount(currencySymbol, amount);
}

QString expenseReportDate(const QDateTime& when)
{
    return formatReportDate(when.isValid() ? when.toLocalTime().date() : Clock::instance().now().date());
}

ExpenseReportRow expenseReportRow(const ExpenseEntryModel& entry)
{
    ExpenseReportRow row;
    row.date = entry.expenseDate;
    row.cashIn = ExpenseEntryHelper::isCashIn(entry);
    row.category = entry.category ? *entry.category : QStringLiteral("Other");
    row.description = expenseReportDescription(entry.description);
    row.amount = entry.amount;
    return row;
}

void addToTotals(ExpenseTotals& totals, bool cashIn, Money amount)
{
    (cashIn ? totals.in : totals.out) += amount;
}

ExpenseTotals& NamedTotals::of(const QString& name)
{
    auto at = m_at.constFind(name);
    if (at == m_at.constEnd()) {
        at = m_at.insert(name, m_list.size());
        m_list.append({name, {}});
    }
    return m_list[*at].totals;
}

} // namespace tv
