#pragma once
// The bill book's reads on one connection: a page of the bills that pass its search, status and
// cashier filters, newest first, with whether more pass and how many the book holds; and the
// cashiers its drop-down offers. Everything is answered by SQL; only the page becomes records. A
// search narrows through the trigram texts of the bills and their lines once they are filled.
#include "features/bill_book/data/mirror_cashiers.h"
#include "features/bill_book/services/bill_book_filter.h"
#include "features/pos/services/invoice_bills.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

class SqliteConnection;

// What the bill book asks of the book.
struct BillBookQuery {
    // As typed (BillBookFilter::searchQuery reads it): the bill number, the party's name and phone
    // (the customer's where the bill has none), the cashier, a line's product name or the total
    // rounded to whole units hold it, in any ASCII letter case.
    QString search;
    BillStatusFilter status = BillStatusFilter::all;
    // A cashier's name as reports group bills (normalizeReportCashierName), compared in any letter
    // case; empty for every cashier.
    QString cashier;
    bool operator==(const BillBookQuery&) const = default;
};

struct BillBookPage {
    // The passing bills from the first, at most the limit asked for, and how many pass; a search
    // is not counted (-1): its page stops at the newest bills that hold the text.
    BillPage bills;
    // More bills pass after those read.
    bool more = false;
    // The live bills of the business, passing or not: a book with none says so. A search that
    // lists bills leaves it uncounted (-1).
    qsizetype inBook = 0;
    bool operator==(const BillBookPage&) const = default;
};

namespace bill_book_rows {

// At most `limit` passing bills from the `offset`th on, and the counts. Throws SqliteError.
BillBookPage page(SqliteConnection& c, const QString& businessId, const BillBookQuery& query, int limit, const MirrorCashiers& mirrored = {},
                  int offset = 0);
// Every live bill's cashier as reports name it and the page shows it (the mirror's where the row
// has none), each once in any letter case as its newest bill spells it, the newest bill's first.
QStringList cashiers(SqliteConnection& c, const QString& businessId, const MirrorCashiers& mirrored = {});

} // namespace bill_book_rows
} // namespace tv
