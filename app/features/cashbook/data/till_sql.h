#pragma once
// The till's rows as SQL over the books themselves (till_rows' rule), for the table that keeps
// them: src (0 cash book, 1 ledger), id, at, day, got, paisas, category, created, with ?1 the
// business.
#include <QtCore/QByteArray>

namespace tv::till_rows {

// Which rows of one book: `from` names the book under its alias (e for the cash book, t for the
// ledger), maybe after a list of ids to look up by key; `where` (" AND ...") narrows it.
struct BookPart {
    QByteArray from;
    QByteArray where;
};

QByteArray bookRowsSql(const BookPart& cash, const BookPart& ledger);

} // namespace tv::till_rows
