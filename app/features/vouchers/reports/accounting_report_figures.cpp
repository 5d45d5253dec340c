#include "accounting_report_figures.h"

namespace tv {

bool countsInDayBook(const DayBookRow& row)
{
    return !row.voucher.isDraft();
}

BookTotals dayBookTotals(const QList<DayBookRow>& rows)
{
    BookTotals totals;
    for (const DayBookRow& row : rows) {
        if (!countsInDayBook(row))
            continue;
        totals.debit += row.debit.value_or(Money());
        totals.credit += row.credit.value_or(Money());
    }
    return totals;
}

BookTotals bookLineTotals(const QList<VoucherBookLine>& lines)
{
    BookTotals totals;
    for (const VoucherBookLine& line : lines) {
        totals.debit += line.entry.debit;
        totals.credit += line.entry.credit;
    }
    return totals;
}

QString reportDayText(QDate day)
{
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

QString reportRangeLabel(QDate first, QDate last)
{
    return QStringLiteral("%1/%2 - ").arg(first.day()).arg(first.month()) + reportDayText(last);
}

BookPeriod initialBookPeriod(const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    return {QDateTime(local.date().addDays(-30), QTime(0, 0)), local};
}

} // namespace tv
