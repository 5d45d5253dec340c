#pragma once
// Bills read from SQLite straight into records, cell by cell with the reading rules of
// InvoiceModel::fromJson (a value of the wrong kind makes the bill unreadable), each with its
// lines found through invoice_items(invoice_id, sort_order): no JSON or row map between.
#include "features/pos/models/invoice_model.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace tv {

class SqliteConnection;

// The bills of a screen's page and how many the whole selection holds.
struct BillPage {
    QList<InvoiceModel> rows{};
    qsizetype total = 0;
    bool operator==(const BillPage&) const = default;
};

namespace invoice_bills {

// The columns a bill is read from, under the alias i: a read selects these first, in this order.
extern const QByteArray kBillColumns;
// A bill that is not waiting for its delete, under the alias i.
inline constexpr char kLiveBill[] = "coalesce(i._sync_status, '') <> 'pending_delete'";

struct BillRead {
    // In the statement's order, each with its lines (sold first as they were stored).
    QList<InvoiceModel> bills;
    // Bills that could not be read (a cell of the wrong kind in it or in one of its lines): left
    // out, so the rest still shows.
    int skipped = 0;
    QString firstError{};
};

// The bills the statement selects (kBillColumns first) with their live lines; a line's blank name
// is the product's current name. Throws SqliteError.
BillRead read(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds);

} // namespace invoice_bills
} // namespace tv
