#pragma once
// The period the expense screens count, list and print: none chosen (the book counts this month,
// an account all time) or a run of days picked together, both ends included whole.
#include "features/expenses/models/expense_entry_model.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <optional>

namespace tv {

struct AppLocale;

struct ExpenseRange {
    std::optional<QDate> first{};
    std::optional<QDate> last{};

    static ExpenseRange of(QDate first, QDate last);
    bool chosen() const { return first && last; }
    // The ends as the book's reads take them (both included): the first day's midnight and the
    // last moment of the last day; none while no range is chosen.
    std::optional<QDateTime> from() const;
    std::optional<QDateTime> to() const;
    // "Dec 1 - Dec 14, 2026", the months in the interface language; empty while none is chosen.
    QString label(const AppLocale& locale) const;

    bool operator==(const ExpenseRange&) const = default;
};

// The days a report covers.
struct ExpenseReportDays {
    QDate start;
    QDate end;
    bool operator==(const ExpenseReportDays&) const = default;
};

// The book's report: the chosen days; else the earliest to the latest expense date of the
// entries; else the first of this month to today.
ExpenseReportDays bookReportDays(const ExpenseRange& range, const QList<ExpenseEntryModel>& entries, const QDateTime& now);
// An account's report: as the book's, but an account without entries covers the last 3,650 days.
ExpenseReportDays accountReportDays(const ExpenseRange& range, const QList<ExpenseEntryModel>& entries, const QDateTime& now);

} // namespace tv
