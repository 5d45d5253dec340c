#include "till_table.h"

#include "till_sql.h"

#include "core/offline/sqlite_connection.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QElapsedTimer>

#include <sqlite3.h>

namespace tv::till_table {

namespace {

// Rows taken from one book per batch of the first fill, each batch a transaction of its own so
// the write lock is never held for long; a read fills for about kFillMs, then the books answer,
// so a big book fills over a few reads.
constexpr int kFillBatch = 5'000;
constexpr qint64 kFillMs = 300;

// The local zone as SQLite reads it (winter and summer offsets of two years): the stored days are
// the local days of the zone they were read in.
constexpr char kZone[] = "SELECT strftime('%H:%M', '2000-01-15T12:00:00Z', 'localtime') || strftime('%H:%M', '2000-07-15T12:00:00Z', 'localtime') || "
                         "strftime('%H:%M', '2026-01-15T12:00:00Z', 'localtime') || strftime('%H:%M', '2026-07-15T12:00:00Z', 'localtime')";

using till_rows::BookPart;

const BookPart kNoCash{"cash_entries e", " AND 0"};
const BookPart kNoLedger{"transactions t", " AND 0"};

// The zone and the rule the stored rows were decided by: a changed rule (a new version of the
// app) or another zone decides every row again.
QString decidedBy(SqliteConnection& c)
{
    static const QByteArray rule =
        QCryptographicHash::hash(till_rows::bookRowsSql({"cash_entries e", {}}, {"transactions t", {}}), QCryptographicHash::Sha1).toHex().left(16);
    return QString::fromLatin1(rule) + QLatin1Char('|') + c.scalar(kZone).toString();
}

void insertRows(SqliteConnection& c, const QVariantList& binds, const BookPart& cash, const BookPart& ledger)
{
    c.run("INSERT OR REPLACE INTO _till_rows (business_id, src, id, at, day, got, paisas, category, created) SELECT ?1, src, id, at, day, got, "
          "paisas, category, created FROM (" + till_rows::bookRowsSql(cash, ledger) + ")",
          binds);
}

// A book's rows of the ids a query lists (as `k`), each looked up by its key.
BookPart byIds(bool cash, const QByteArray& ids)
{
    return cash ? BookPart{"(" + ids + ") n CROSS JOIN cash_entries e", " AND e.id = n.k"}
                : BookPart{"(" + ids + ") n CROSS JOIN transactions t", " AND t.id = n.k"};
}

void restart(SqliteConnection& c, const QString& businessId, const QString& decided)
{
    for (const char* table : {"_till_rows", "_till_rows_changed", "_till_parties_changed"})
        c.run(QByteArray("DELETE FROM ") + table + " WHERE business_id = ?", {businessId});
    c.run("INSERT OR REPLACE INTO _till_rows_filled (business_id, decided_by, src, last_id, done) VALUES (?, ?, 0, '', 0)", {businessId, decided});
}

// The ids noted since the last settling, by their own change (both books) or a party's.
void settleNoted(SqliteConnection& c, const QString& businessId)
{
    const QVariantList binds{businessId};
    if (c.scalar("SELECT EXISTS (SELECT 1 FROM _till_rows_changed WHERE business_id = ?1)", binds).toBool()) {
        const QByteArray noted = "SELECT id AS k FROM _till_rows_changed WHERE business_id = ?1";
        c.run("DELETE FROM _till_rows WHERE business_id = ?1 AND id IN (" + noted + ")", binds);
        insertRows(c, binds, byIds(true, noted), byIds(false, noted));
        c.run("DELETE FROM _till_rows_changed WHERE business_id = ?1", binds);
    }
    if (!c.scalar("SELECT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = ?1)", binds).toBool())
        return;
    // A party's name is the category of its entries; a bank account's name decides the rows that
    // name it, and every row whose category reads like a bank's.
    const QByteArray parties = "(t.customer_id IN (SELECT key FROM _till_parties_changed WHERE business_id = ?1 AND kind = 'c') OR t.supplier_id IN "
                               "(SELECT key FROM _till_parties_changed WHERE business_id = ?1 AND kind = 's'))";
    c.run("DELETE FROM _till_rows WHERE business_id = ?1 AND src = 1 AND id IN (SELECT t.id FROM transactions t WHERE t.business_id = ?1 AND " +
              parties + ")",
          binds);
    insertRows(c, binds, kNoCash, {"transactions t", " AND " + parties});
    if (c.scalar("SELECT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = ?1 AND kind = 'b')", binds).toBool()) {
        const QByteArray folded = "lower(trim(coalesce(e.category, '')))";
        const QByteArray named = "(" + folded + " IN (SELECT key FROM _till_parties_changed WHERE business_id = ?1 AND kind = 'b') OR " + folded +
                                 " LIKE 'bank - %' OR " + folded + " LIKE 'bank — %')";
        c.run("DELETE FROM _till_rows WHERE business_id = ?1 AND src = 0 AND id IN (SELECT e.id FROM cash_entries e WHERE e.business_id = ?1 AND " +
                  named + ")",
              binds);
        insertRows(c, binds, {"cash_entries e", " AND " + named}, kNoLedger);
    }
    c.run("DELETE FROM _till_parties_changed WHERE business_id = ?1", binds);
}

enum class Filled { more, nextBook, done };

// The next batch of the first fill, in id order through the cash book, then the ledger.
Filled fillBatch(SqliteConnection& c, const QString& businessId, int src, const QString& lastId)
{
    const QByteArray table = src == 0 ? "cash_entries" : "transactions";
    // In key order (the business's own index would read the whole book for every batch).
    const QByteArray ids = "SELECT id AS k FROM " + table + " WHERE id > ?2 AND +business_id = ?1 ORDER BY id LIMIT " + QByteArray::number(kFillBatch);
    const QVariantList binds{businessId, lastId};
    insertRows(c, binds, src == 0 ? byIds(true, ids) : kNoCash, src == 0 ? kNoLedger : byIds(false, ids));
    QVariant bound;
    c.eachRow("SELECT count(*), max(k) FROM (" + ids + ")", binds, [&](const SqliteCells& cells) {
        if (cells.integer(0) == kFillBatch)
            bound = cells.text(1).value_or(QString());
    });
    if (!bound.isNull()) {
        c.run("UPDATE _till_rows_filled SET src = ?2, last_id = ?3 WHERE business_id = ?1", {businessId, src, bound});
        return Filled::more;
    }
    if (src == 0) {
        c.run("UPDATE _till_rows_filled SET src = 1, last_id = '' WHERE business_id = ?1", {businessId});
        return Filled::nextBook;
    }
    c.run("UPDATE _till_rows_filled SET done = 1 WHERE business_id = ?1", {businessId});
    return Filled::done;
}

bool settleIn(SqliteConnection& c, const QString& businessId)
{
    const QString decided = decidedBy(c);
    bool known = false, done = false;
    int src = 0;
    QString lastId;
    c.eachRow("SELECT decided_by, src, last_id, done FROM _till_rows_filled WHERE business_id = ?", {businessId}, [&](const SqliteCells& cells) {
        known = cells.text(0).value_or(QString()) == decided;
        src = int(cells.integer(1));
        lastId = cells.text(2).value_or(QString());
        done = cells.integer(3) != 0;
    });
    if (!known) {
        restart(c, businessId, decided);
        src = 0;
        lastId.clear();
        done = false;
    }
    // Rows noted while a fill is under way are decided as the books hold them now; a later batch
    // that takes them again decides the same.
    settleNoted(c, businessId);
    if (done)
        return true;
    // A batch that finds its book at its end goes on to the next, so a small book fills in one read.
    Filled filled = fillBatch(c, businessId, src, lastId);
    if (filled == Filled::nextBook)
        filled = fillBatch(c, businessId, 1, QString());
    return filled == Filled::done;
}

} // namespace

bool settle(SqliteConnection& c, const QString& businessId)
{
    if (c.scalar("PRAGMA query_only").toInt() != 0)
        return false;
    // Most reads find nothing to do: known without taking the write lock.
    if (c.scalar("SELECT (SELECT decided_by FROM _till_rows_filled WHERE business_id = ?1 AND done = 1) IS ?2 AND NOT EXISTS (SELECT 1 FROM "
                 "_till_rows_changed WHERE business_id = ?1) AND NOT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = ?1)",
                 {businessId, decidedBy(c)})
            .toBool())
        return true;
    // Inside a caller's transaction the snapshot is the caller's; a file another connection is
    // writing leaves the books to answer this time.
    try {
        if (sqlite3_get_autocommit(c.raw()) == 0) {
            SqliteSavepoint settling(c);
            const bool kept = settleIn(c, businessId);
            settling.release();
            return kept;
        }
        QElapsedTimer spent;
        spent.start();
        for (;;) {
            SqliteTransaction settling(c);
            const bool kept = settleIn(c, businessId);
            settling.commit();
            if (kept || spent.elapsed() >= kFillMs)
                return kept;
        }
    } catch (const SqliteError&) {
        return false;
    }
}

} // namespace tv::till_table
