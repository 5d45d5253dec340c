#include "entry_search.h"

#include "core/offline/local_schema.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/trigram_search.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv::entry_search {

namespace {

// The entries of the business whose trigrams hold the query's; joined, not `IN (…)`, so the
// matches stream and a count stops at its limit.
constexpr char kMatching[] = "SELECT k.id FROM _entry_search s CROSS JOIN _entry_search_keys k ON k.key = s.rowid "
                             "WHERE _entry_search MATCH ? AND k.business_id = ? LIMIT ?";
// Past this many texts taken out at once, their table is merged into one piece after them: a text
// taken out or rewritten leaves its old piece behind until merged, and a search reads every piece.
constexpr int kMergeAfter = 10000;

// Whether the file holds the texts at all (its SQLite may lack FTS5): the decisions are written
// and searched without them.
bool kept(SqliteConnection& c)
{
    return c.hasTable(QStringLiteral("_entry_search_keys")) && c.hasTable(QStringLiteral("_entry_search"));
}

void merge(SqliteConnection& c)
{
    c.run("INSERT INTO _entry_search (_entry_search) VALUES ('optimize')");
}

} // namespace

bool filled(SqliteConnection& c)
{
    // A file whose texts could not be made is searched by the texts themselves.
    return kept(c) && c.hasTable(QStringLiteral("_entry_search_fill")) && c.scalar("SELECT done FROM _entry_search_fill WHERE one = 1").toInt() == 1;
}

bool fillBatch(SqliteConnection& c, int rows)
{
    // A file without the fill's state (its texts could not be made) has nothing to fill.
    if (!kept(c) || !c.hasTable(QStringLiteral("_entry_search_fill")))
        return true;
    SqliteTransaction batch(c);
    bool done = true;
    QVariant afterBusiness;
    QVariant afterId;
    c.eachRow("SELECT done, after_business, after_id FROM _entry_search_fill WHERE one = 1", {}, [&](const SqliteCells& cells) {
        done = cells.integer(0) != 0;
        if (const auto b = cells.text(1))
            afterBusiness = *b;
        if (const auto i = cells.text(2))
            afterId = *i;
    });
    if (done)
        return true;
    // The batch's decisions in key order, from after the last one filled.
    QByteArray stretch = "SELECT business_id, id FROM _entry_links";
    QVariantList binds;
    if (afterBusiness.isValid()) {
        stretch += " WHERE (business_id, id) > (?, ?)";
        binds << afterBusiness << afterId;
    }
    stretch += " ORDER BY business_id, id LIMIT ?";
    binds << rows;
    QVariant lastBusiness;
    QVariant lastId;
    c.eachRow("SELECT business_id, id FROM (" + stretch + ") ORDER BY business_id DESC, id DESC LIMIT 1", binds, [&](const SqliteCells& cells) {
        lastBusiness = cells.text(0).value_or(QString());
        lastId = cells.text(1).value_or(QString());
    });
    if (!lastBusiness.isValid()) {
        c.run("UPDATE _entry_search_fill SET done = 1 WHERE one = 1");
        batch.commit();
        return true;
    }
    // A decision written since the texts stood has its text already (its key stays); keys only
    // grow, so the texts to add are those of the keys above the largest before.
    const qint64 above = c.scalar("SELECT coalesce(max(key), 0) FROM _entry_search_keys").toLongLong();
    c.run("INSERT OR IGNORE INTO _entry_search_keys (business_id, id) " + stretch, binds);
    c.run("INSERT INTO _entry_search (rowid, doc) SELECT k.key, " + local_schema::entrySearchDoc("l") +
              " FROM _entry_search_keys k JOIN _entry_links l ON l.business_id = k.business_id AND l.id = k.id WHERE k.key > ?",
          {above});
    c.run("UPDATE _entry_search_fill SET after_business = ?, after_id = ? WHERE one = 1", {lastBusiness, lastId});
    batch.commit();
    return false;
}

void written(SqliteConnection& c, const QString& businessId, const QStringList& ids)
{
    if (ids.isEmpty() || !kept(c))
        return;
    const QString list = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
    const QByteArray keys = " FROM (SELECT value AS wid FROM json_each(?)) j CROSS JOIN _entry_search_keys k ON k.business_id = ? AND k.id = j.wid";
    // A decision written again had its text: it goes first.
    c.run("DELETE FROM _entry_search WHERE rowid IN (SELECT k.key" + keys + ")", {list, businessId});
    c.run("INSERT OR IGNORE INTO _entry_search_keys (business_id, id) SELECT ?, value FROM json_each(?)", {businessId, list});
    c.run("INSERT INTO _entry_search (rowid, doc) SELECT k.key, " + local_schema::entrySearchDoc("l") + keys +
              " CROSS JOIN _entry_links l ON l.business_id = k.business_id AND l.id = k.id",
          {list, businessId});
}

void dropping(SqliteConnection& c, const QString& businessId, const QByteArray& only, const QVariantList& onlyBinds)
{
    if (!kept(c))
        return;
    QByteArray which = " FROM _entry_search_keys WHERE business_id = ?";
    QVariantList binds{businessId};
    if (!only.isEmpty()) {
        which += " AND id IN " + only;
        binds += onlyBinds;
    }
    const int takenOut = c.run("DELETE FROM _entry_search WHERE rowid IN (SELECT key" + which + ")", binds);
    c.run("DELETE" + which, binds);
    if (takenOut >= kMergeAfter)
        merge(c);
}

std::optional<qint64> mayHold(SqliteConnection& c, const QString& needle, int most)
{
    const std::optional<QString> query = trigram_search::sparseTrigramQuery(needle);
    if (!query || !filled(c))
        return std::nullopt;
    return c.scalar("SELECT count(*) FROM (SELECT rowid FROM _entry_search WHERE _entry_search MATCH ? LIMIT ?)", {*query, most + 1}).toLongLong();
}

std::optional<Among> candidates(SqliteConnection& c, const QString& businessId, const QString& needle, int most)
{
    // Each entry is still tested by its own text: the fewer trigrams find more than hold it, never less.
    const std::optional<QString> query = trigram_search::sparseTrigramQuery(needle);
    if (!query || !filled(c))
        return std::nullopt;
    // Matched once: the page's figures and rows then read the same few ids.
    QJsonArray ids;
    c.eachRow(kMatching, {*query, businessId, most + 1}, [&ids](const SqliteCells& cells) { ids.append(QString::fromUtf8(cells.bytes(0))); });
    if (ids.size() > most)
        return std::nullopt;
    // The few matches lead, each decision found by its key (CROSS JOIN keeps them the outer loop).
    return Among{" FROM (SELECT value AS cid FROM json_each(?)) m CROSS JOIN _entry_links ON _entry_links.business_id = ? AND _entry_links.id = m.cid",
                 {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact)), businessId}};
}

} // namespace tv::entry_search
