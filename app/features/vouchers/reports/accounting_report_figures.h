#pragma once
// What the accounting reports screen and the printed reports both work out from the book rows:
// the books' totals (a draft's lines listed, never counted), the day and period labels, the
// starting period of the cash and bank books.
#include "features/vouchers/models/voucher_book_rows.h"

#include "core/utils/money.h"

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

// A day book line counts only when its voucher is booked: a draft posts nothing yet.
bool countsInDayBook(const DayBookRow& row);
BookTotals dayBookTotals(const QList<DayBookRow>& rows);
BookTotals bookLineTotals(const QList<VoucherBookLine>& lines);

// "5/1/2026": no leading zeros.
QString reportDayText(QDate day);
// "3/3 - 9/4/2026".
QString reportRangeLabel(QDate first, QDate last);

// The cash and bank books open on the last thirty days, from the start of the first of them
// (its morning's lines included) up to now.
struct BookPeriod {
    QDateTime start;
    QDateTime end;
};
BookPeriod initialBookPeriod(const QDateTime& now);

} // namespace tv
