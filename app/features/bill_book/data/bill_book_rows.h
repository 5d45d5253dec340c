#pragma once
// The bill book's reads on one connection: a page of the bills that pass its search, status and
// cashier filters, newest first, with how many pass and how many the book holds; and the cashiers
// its drop-down offers. Everything is answered by SQL; only the page becomes records.
#include "features/bill_book/services/bill_book_filter.h"
#include "features/pos/services/invoice_bills.h"

#include <QtCore/QHash>
#include <QtCore/QJsonValue>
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
    // The passing bills from the first, at most the limit asked for, and how many pass.
    BillPage bills;
    // The live bills of the business, passing or not: a book with none says so.
    qsizetype inBook = 0;
    bool operator==(const BillBookPage&) const = default;
};

// The cashier the mirror knows each bill by (bill id → name as written), for bills whose row has
// none of its own: the page shows that name, so the search and the cashier filter match it.
using MirrorCashiers = QHash<QString, QString>;

namespace bill_book_rows {

// The cashier names of the mirror's cashier details (invoice_cashier_meta), as the overlay fills them.
MirrorCashiers mirrorCashiers(const QJsonValue& meta);
// At most `limit` passing bills from the `offset`th on, and the counts. Throws SqliteError.
BillBookPage page(SqliteConnection& c, const QString& businessId, const BillBookQuery& query, int limit, const MirrorCashiers& mirrored = {},
                  int offset = 0);
// Every bill's cashier as reports name it, each once, the newest bill's first.
QStringList cashiers(SqliteConnection& c, const QString& businessId);

} // namespace bill_book_rows
} // namespace tv
