/*
 * Fills two full-text tables, one for bills and one for their lines, in batches, and turns a
 * search of one or two letters into queries over their trigrams. fillBatch takes the bills first
 * and the lines after, and keeps its place per source in _bill_search_fill, so filling goes on
 * from the last committed batch. A key row goes in before its text, and the text takes that key as
 * its rowid, which is how a match leads back to its bill.
 */
#include "bill_search.h"

#include "core/offline/local_schema.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/trigram_search.h"


namespace tv::bill_search {

namespace {

// insertKeys binds the rowid to start after and the batch size; insertTexts binds the largest key
// there was before the batch.
struct Source {
    const char* name;
    const char* keys;
    QByteArray insertKeys;
    QByteArray insertTexts;
};

// The keys of a batch's rows not indexed yet (the triggers index a row written meanwhile), then
// the texts of the keys it added: keys only grow, so those are the ones above the largest before.
Source billsSource()
{
    // The inner select cuts the batch by rowid before rows without an id are dropped, so it spans
    // the same rows fillBatch measures with max(rowid).
    return {"invoices", "_bill_search_keys",
            "INSERT OR IGNORE INTO _bill_search_keys (bill_id) SELECT id FROM (SELECT id FROM invoices WHERE rowid > ?1 ORDER BY rowid LIMIT ?2) "
            "WHERE id IS NOT NULL",
            "INSERT INTO _bill_search (rowid, doc) SELECT k.key, " + local_schema::billSearchDoc("i") +
                " FROM _bill_search_keys k JOIN invoices i ON i.id = k.bill_id WHERE k.key > ?1"};
}

Source linesSource()
{
    // The batch's subquery is named invoice_items again because the lineUnnamedProduct expression
    // is built for that name.
    return {"invoice_items", "_bill_line_search_keys",
            "INSERT OR IGNORE INTO _bill_line_search_keys (line_id, bill_id, unnamed_product) SELECT id, invoice_id, " +
                local_schema::lineUnnamedProduct("invoice_items") +
                " FROM (SELECT * FROM invoice_items WHERE rowid > ?1 ORDER BY rowid LIMIT ?2) invoice_items WHERE id IS NOT NULL AND invoice_id IS NOT NULL",
            "INSERT INTO _bill_line_search (rowid, doc) SELECT k.key, " + local_schema::lineSearchDoc("it") +
                " FROM _bill_line_search_keys k JOIN invoice_items it ON it.id = k.line_id WHERE k.key > ?1"};
}

} // namespace

bool filled(SqliteConnection& c)
{
    // Bills and lines are marked done apart, and one of them alone is not enough.
    return c.scalar("SELECT count(*) FROM _bill_search_fill WHERE done = 1").toInt() == 2;
}

bool fillBatch(SqliteConnection& c, int rows)
{
    // A source already done gives no next_rowid and is passed over; the first open one gets its
    // batch and ends the call.
    for (const Source& source : {billsSource(), linesSource()}) {
        SqliteTransaction batch(c);
        const QVariant next = c.scalar("SELECT next_rowid FROM _bill_search_fill WHERE source = ? AND done = 0", {source.name});
        if (next.isNull())
            continue;
        const qint64 from = next.toLongLong();
        const QByteArray table(source.name);
        // Rowids may have gaps, so the end of the batch is looked up, not added up: with rowids 3,
        // 7 and 9, from 0 and rows 2, it is 7.
        const QVariant last = c.scalar("SELECT max(rowid) FROM (SELECT rowid FROM " + table + " WHERE rowid > ? ORDER BY rowid LIMIT ?)",
                                       {from, rows});
        if (last.isNull()) {
            // The end is found by a call of its own: 1000 bills at 1000 a batch need a second call
            // to be marked done.
            c.run("UPDATE _bill_search_fill SET done = 1 WHERE source = ?", {source.name});
        } else {
            // Read before the keys go in; afterwards it would count the new keys too, and their
            // texts would not be written.
            const qint64 above = c.scalar("SELECT coalesce(max(key), 0) FROM " + QByteArray(source.keys)).toLongLong();
            c.run(source.insertKeys, {from, rows});
            c.run(source.insertTexts, {above});
            // Moved in the same transaction as the rows, so the mark and the texts cannot part.
            c.run("UPDATE _bill_search_fill SET next_rowid = ? WHERE source = ?", {last.toLongLong(), source.name});
        }
        batch.commit();
        return filled(c);
    }
    return true;
}

namespace {

// The trigrams of one text table that begin with `prefix`, or none past `terms` of them.
std::optional<QString> termsFrom(SqliteConnection& c, const QByteArray& vocabulary, const QString& prefix, int terms)
{
    // The end of the range is the prefix with its last letter raised by one: "ab" reads the terms
    // from "ab" up to but without "ac". The prefix must not be empty.
    QString after = prefix;
    after[after.size() - 1] = QChar(after.back().unicode() + 1);
    QStringList found;
    c.eachRow("SELECT term FROM temp." + vocabulary + " WHERE term >= ? AND term < ? LIMIT ?", {prefix, after, terms + 1},
              [&found](const SqliteCells& cells) { found << trigram_search::quoted(QString::fromUtf8(cells.bytes(0))); });
    // One term more than allowed was asked for, which tells a full list from one that is too long.
    if (found.size() > terms)
        return std::nullopt;
    return found.join(QLatin1String(" OR "));
}

} // namespace

std::optional<ShortQuery> shortQuery(SqliteConnection& c, const QString& search, int terms)
{
    if (search.isEmpty() || search.size() > 2)
        return std::nullopt;
    // The texts' trigrams are kept in small letters; an ASCII search is already so.
    for (QChar letter : search)
        if (letter.unicode() < 0x20 || letter.unicode() >= 0x7f || (letter >= u'A' && letter <= u'Z'))
            return std::nullopt;
    // Tables in temp belong to one connection, so each connection makes its own the first time it
    // gets here.
    c.exec("CREATE VIRTUAL TABLE IF NOT EXISTS temp._bill_search_terms USING fts5vocab(main, _bill_search, 'row');"
           "CREATE VIRTUAL TABLE IF NOT EXISTS temp._bill_line_search_terms USING fts5vocab(main, _bill_line_search, 'row')");
    const std::optional<QString> bills = termsFrom(c, "_bill_search_terms", search, terms);
    // Too many terms in either table give up both; an empty text is still an answer and means no
    // trigram begins so.
    const std::optional<QString> lines = bills ? termsFrom(c, "_bill_line_search_terms", search, terms) : std::nullopt;
    if (!lines)
        return std::nullopt;
    return ShortQuery{*bills, *lines};
}

} // namespace tv::bill_search
