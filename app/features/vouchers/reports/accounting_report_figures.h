#pragma once
// What the accounting reports screen and the printed reports both work out from the book rows:
// the books' totals (a line of a voucher not approved listed, never counted), the marks and type
// words the rows are shown with, the day and period labels, the starting period of the cash and
// bank books.
#include "features/vouchers/models/voucher_book_rows.h"

#include "core/utils/money.h"
#include "l10n/app_locale.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

struct BookTotals {
    Money debit;
    Money credit;
    Money net() const { return debit - credit; }
};

// A day book line counts only when its voucher is approved, as in the trial balance and the cash
// and bank books: a draft or a pending voucher posts nothing yet.
bool countsInDayBook(const DayBookRow& row);
BookTotals dayBookTotals(const QList<DayBookRow>& rows);
// What marks a line that does not count: its voucher's status in capitals ("DRAFT", "PENDING"),
// translated where the word has a text; empty for a counted line.
QString dayBookMark(const DayBookRow& row, const AppLocale& locale);
// The trial balance's type word in capitals: one of the five classes translated, any other
// stored type as it was stored.
QString trialBalanceTypeText(const TrialBalanceRow& row, const AppLocale& locale);
BookTotals bookLineTotals(const QList<VoucherBookLine>& lines);

// "5/1/2026": no leading zeros.
QString reportDayText(QDate day);
// "3/3 - 9/4/2026".
QString reportRangeLabel(QDate first, QDate last);

// The cash and bank books open on the last thirty days, from the start of the first of them
// (its morning's lines included) to today's midnight, which the books' query takes as the whole
// of today. Both ends are days, so every opening on one day asks for the same books.
struct BookPeriod {
    QDateTime start;
    QDateTime end;
};
BookPeriod initialBookPeriod(const QDateTime& now);

} // namespace tv
