#include "entry_search.h"

#include "core/offline/local_schema.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/trigram_search.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <sqlite3.h>

#include <memory>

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

// A text of one or two letters is looked for by the index's own terms that begin with it: no more
// of them than this, each read from the index with its count.
constexpr int kMostShortTerms = 200;
// The mark that ends each searched text (and parts it): no text looked for holds it.
constexpr char32_t kTextMark = 1;

// Whether the index holds `needle`'s letters as they are, so its terms can be found by their first
// letters: small ASCII letters, digits and signs, and letters of a script without capitals (Urdu's);
// a letter the index would fold again is left to the texts themselves.
bool shortTextFoldsToItself(const QString& needle)
{
    const QList<uint> letters = needle.toUcs4();
    if (letters.isEmpty() || letters.size() > 2)
        return false;
    for (const uint letter : letters) {
        if (letter == 0 || letter == kTextMark || (letter >= 0xD800 && letter <= 0xDFFF))
            return false;
        if (letter < 0x80) {
            if (letter >= 'A' && letter <= 'Z')
                return false;
            continue;
        }
        const QChar::Category kind = QChar::category(char32_t(letter));
        if (kind == QChar::Letter_Lowercase || kind == QChar::Letter_Uppercase || kind == QChar::Letter_Titlecase)
            return false;
    }
    return true;
}

// The index's terms, counted, as this connection's own table (nothing is written to the file).
bool shortTermsReadable(SqliteConnection& c)
{
    if (c.scalar("SELECT count(*) FROM temp.sqlite_master WHERE name = '_entry_search_terms'").toInt() > 0)
        return true;
    try {
        c.exec("CREATE VIRTUAL TABLE IF NOT EXISTS temp._entry_search_terms USING fts5vocab(main, _entry_search, row)");
        return true;
    } catch (const SqliteError&) {
        // A connection that takes no writes makes no table of its own either: the texts answer.
        return false;
    }
}

// What the index says of a text of one or two letters: every text that holds it has a term that
// begins with it (each letter of a text is followed by at least the two marks that end it), so
// the entries of those terms are those that may hold it.
struct ShortTerms {
    // Any of the terms, as an FTS query; none when no entry may hold the text.
    std::optional<QString> query;
    // Up to how many entries hold them (each counted once per term it has).
    qint64 entries = 0;
    // More than `most` entries or more terms than are looked up: the text is common.
    bool common = false;
};

std::optional<ShortTerms> shortTermsOf(SqliteConnection& c, const QString& needle, int most)
{
    if (!shortTextFoldsToItself(needle) || !shortTermsReadable(c))
        return std::nullopt;
    // Stepped here, not through the connection's rows: a common text stops at its first terms, and
    // each term costs the reading of all its entries.
    const QByteArray sql = "SELECT term, doc FROM temp._entry_search_terms WHERE term >= ?1 AND term < ?1 || char(1114111)";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(c.raw(), sql.constData(), int(sql.size()), &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        throw SqliteError(std::string("prepare: ") + sqlite3_errmsg(c.raw()));
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, &sqlite3_finalize);
    const QByteArray first = needle.toUtf8();
    sqlite3_bind_text(raw, 1, first.constData(), int(first.size()), SQLITE_TRANSIENT);
    ShortTerms out;
    QStringList terms;
    for (int rc = sqlite3_step(raw);; rc = sqlite3_step(raw)) {
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw SqliteError(std::string("step: ") + sqlite3_errmsg(c.raw()));
        out.entries += sqlite3_column_int64(raw, 1);
        terms << trigram_search::quoted(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)), sqlite3_column_bytes(raw, 0)));
        if (out.entries > most || terms.size() > kMostShortTerms) {
            out.common = true;
            return out;
        }
    }
    if (!terms.isEmpty())
        out.query = terms.join(QLatin1String(" OR "));
    return out;
}

// The query the index answers for a search text, as for candidates(); nullopt in `query` with
// common set when the text is common.
struct Narrowed {
    std::optional<QString> query;
    bool common = false;
    // Nothing in the index holds the text.
    bool none = false;
};

std::optional<Narrowed> narrowedOf(SqliteConnection& c, const QString& needle, int most)
{
    if (!filled(c))
        return std::nullopt;
    if (const std::optional<QString> query = trigram_search::sparseTrigramQuery(needle))
        return Narrowed{query};
    const std::optional<ShortTerms> terms = shortTermsOf(c, needle, most);
    if (!terms)
        return std::nullopt;
    return Narrowed{terms->query, terms->common, !terms->common && !terms->query};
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
    const std::optional<Narrowed> narrowed = narrowedOf(c, needle, most);
    if (!narrowed)
        return std::nullopt;
    if (narrowed->common)
        return qint64(most) + 1;
    if (narrowed->none)
        return 0;
    return c.scalar("SELECT count(*) FROM (SELECT rowid FROM _entry_search WHERE _entry_search MATCH ? LIMIT ?)", {*narrowed->query, most + 1})
        .toLongLong();
}

std::optional<Among> candidates(SqliteConnection& c, const QString& businessId, const QString& needle, int most)
{
    // Each entry is still tested by its own text: the fewer trigrams (or the terms a short text
    // begins) find more than hold it, never less.
    const std::optional<Narrowed> narrowed = narrowedOf(c, needle, most);
    if (!narrowed || narrowed->common)
        return std::nullopt;
    // Matched once: the page's figures and rows then read the same few ids.
    QJsonArray ids;
    if (narrowed->query)
        c.eachRow(kMatching, {*narrowed->query, businessId, most + 1},
                  [&ids](const SqliteCells& cells) { ids.append(QString::fromUtf8(cells.bytes(0))); });
    if (ids.size() > most)
        return std::nullopt;
    // The few matches lead, each decision found by its key (CROSS JOIN keeps them the outer loop).
    return Among{" FROM (SELECT value AS cid FROM json_each(?)) m CROSS JOIN _entry_links ON _entry_links.business_id = ? AND _entry_links.id = m.cid",
                 {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact)), businessId}};
}

} // namespace tv::entry_search
