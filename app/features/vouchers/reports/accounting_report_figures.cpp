#include "accounting_report_figures.h"

#include "l10n/translate.h"

namespace tv {

bool countsInDayBook(const DayBookRow& row)
{
    return row.voucher.isApproved();
}

QString dayBookMark(const DayBookRow& row, const AppLocale& locale)
{
    if (countsInDayBook(row))
        return {};
    // Only the statuses this book writes have a text; another counter's word is shown as it came.
    const QString status = row.voucher.status.trimmed().toUpper();
    for (const char* known : {"DRAFT", "PENDING"})
        if (status == QLatin1String(known))
            return translate(locale, status);
    return status;
}

QString trialBalanceTypeText(const TrialBalanceRow& row, const AppLocale& locale)
{
    if (!row.knownType)
        return row.storedType.trimmed().toUpper();
    return translate(locale, voucher_account_type::toText(row.accountType)).toUpper();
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
    return {QDateTime(local.date().addDays(-30), QTime(0, 0)), QDateTime(local.date(), QTime(0, 0))};
}

} // namespace tv
