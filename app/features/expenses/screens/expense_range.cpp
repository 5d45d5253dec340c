#include "expense_range.h"

#include "l10n/shown_dates.h"

#include <algorithm>

namespace tv {

namespace {
constexpr int kAccountReportDays = 3650;

std::optional<ExpenseReportDays> entriesDays(const QList<ExpenseEntryModel>& entries)
{
    if (entries.isEmpty())
        return std::nullopt;
    const auto [oldest, newest] = std::minmax_element(entries.begin(), entries.end(), [](const ExpenseEntryModel& a, const ExpenseEntryModel& b) {
        return a.expenseDate < b.expenseDate;
    });
    return ExpenseReportDays{oldest->expenseDate.toLocalTime().date(), newest->expenseDate.toLocalTime().date()};
}
} // namespace

ExpenseRange ExpenseRange::of(QDate first, QDate last)
{
    if (last < first)
        std::swap(first, last);
    return ExpenseRange{first, last};
}

std::optional<QDateTime> ExpenseRange::from() const
{
    if (!chosen())
        return std::nullopt;
    return QDateTime(*first, QTime(0, 0));
}

std::optional<QDateTime> ExpenseRange::to() const
{
    if (!chosen())
        return std::nullopt;
    return QDateTime(*last, QTime(23, 59, 59, 999));
}

QString ExpenseRange::label(const AppLocale& locale) const
{
    if (!chosen())
        return {};
    return shownDate(locale, *first, QStringLiteral("MMM d")) + QStringLiteral(" - ") + shownDate(locale, *last, QStringLiteral("MMM d, yyyy"));
}

ExpenseReportDays bookReportDays(const ExpenseRange& range, const QList<ExpenseEntryModel>& entries, const QDateTime& now)
{
    if (range.chosen())
        return {*range.first, *range.last};
    if (const std::optional<ExpenseReportDays> days = entriesDays(entries))
        return *days;
    const QDate today = now.toLocalTime().date();
    return {QDate(today.year(), today.month(), 1), today};
}

ExpenseReportDays accountReportDays(const ExpenseRange& range, const QList<ExpenseEntryModel>& entries, const QDateTime& now)
{
    if (range.chosen())
        return {*range.first, *range.last};
    if (const std::optional<ExpenseReportDays> days = entriesDays(entries))
        return *days;
    const QDate today = now.toLocalTime().date();
    return {today.addDays(-kAccountReportDays), today};
}

} // namespace tv
