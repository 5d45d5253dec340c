#include "categories_in_use.h"

#include "core/ledger/party_link_helper.h"
#include "core/offline/sqlite_connection.h"
#include "ledger_sums.h"
#include "party_text_sql.h"

namespace tv::categories_in_use {

QStringList read(SqliteConnection& c, const QString& businessId)
{
    QStringList found;
    const auto note = [&found](const std::optional<QString>& name) {
        const QString n = name.value_or(QString()).trimmed();
        if (!n.isEmpty() && !found.contains(n))
            found << n;
    };
    // Each distinct text once: the whole book is never read into memory.
    c.eachRow("SELECT trim(category) AS name FROM cash_entries WHERE business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete' "
              "AND trim(coalesce(category, '')) <> '' GROUP BY name ORDER BY max(rowid) DESC",
              {businessId}, [&note](const SqliteCells& cells) { note(cells.text(0)); });
    // A tag is read from the notes, or from the description when there are no notes; each name
    // comes back once, however many wordings carry it.
    party_text_sql::addTo(c);
    c.eachRow(QByteArray("SELECT tv_category(tagged) AS name FROM (SELECT CASE WHEN coalesce(t.notes, '') <> '' THEN t.notes ELSE t.description END "
                         "AS tagged, t.rowid AS at FROM transactions t WHERE t.business_id = ? AND ") +
                  ledger_sums::kListed + " AND tagged LIKE '%[Category:%') WHERE name IS NOT NULL GROUP BY name ORDER BY max(at) DESC",
              {businessId}, [&note](const SqliteCells& cells) { note(cells.text(0)); });
    return found;
}

} // namespace tv::categories_in_use
