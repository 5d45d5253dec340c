#include "till_party_names.h"

#include "core/ledger/party_link_helper.h"
#include "core/ledger/party_phrases.h"
#include "core/offline/sqlite_connection.h"

#include <QtCore/QSet>

#include <algorithm>
#include <tuple>

namespace tv::till_party_names {

namespace {

// What one list must answer for the rows: the ids they name and the names their notes give.
struct WantedNames {
    QSet<QString> ids;
    QStringList names;
};

struct FoundParty {
    QString id;
    QString name;
    qint64 rowid = 0;
};

bool asciiOnly(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// The list's order: by name (as the store orders it), then as the table holds the rows.
constexpr char kPartyListOrder[] = " ORDER BY name, rowid";

Names namesFound(SqliteConnection& c, const char* table, const QString& businessId, const WantedNames& wanted)
{
    const QByteArray live = QByteArray("SELECT id, coalesce(name, ''), rowid FROM ") + table +
                            " WHERE business_id = ?1 AND coalesce(_sync_status, '') <> 'pending_delete'";
    QList<FoundParty> found;
    const auto take = [&found](const SqliteCells& cells) { found.append({cells.text(0).value_or(QString()), cells.text(1).value_or(QString()), cells.integer(2)}); };
    for (const QString& id : wanted.ids)
        c.eachRow(live + " AND id = ?2 LIMIT 1", {businessId, id}, take);
    for (const QString& name : wanted.names) {
        // Names compare ignoring letter case, as the resolver compares them. SQLite folds ASCII
        // letters only, so a name with others is compared here among the names of its length.
        if (asciiOnly(name)) {
            c.eachRow(live + " AND lower(name) = lower(?2)" + kPartyListOrder + " LIMIT 1", {businessId, name}, take);
            continue;
        }
        const QString folded = name.toLower();
        bool first = true;
        c.eachRow(live + " AND length(name) = length(?2)" + kPartyListOrder, {businessId, name}, [&](const SqliteCells& cells) {
            if (first && cells.text(1).value_or(QString()).toLower() == folded) {
                take(cells);
                first = false;
            }
        });
    }
    std::sort(found.begin(), found.end(), [](const FoundParty& a, const FoundParty& b) { return std::tie(a.name, a.rowid) < std::tie(b.name, b.rowid); });
    Names out;
    QSet<QString> listed;
    for (const FoundParty& f : found)
        if (!listed.contains(f.id)) {
            listed.insert(f.id);
            out.append({f.id, f.name});
        }
    return out;
}

} // namespace

Read forEntries(SqliteConnection& c, const QString& businessId, const QList<CashEntryModel>& entries)
{
    WantedNames customers, suppliers;
    for (const CashEntryModel& e : entries) {
        // A row's party tag names it whole; then its party columns; older rows name it in words.
        if (PartyLinkHelper::parsePartyFromNotes(e.description))
            continue;
        if (e.partyType && e.partyId && !e.partyId->isEmpty()) {
            if (*e.partyType == CashEntryModel::kCustomer)
                customers.ids.insert(*e.partyId);
            else if (*e.partyType == CashEntryModel::kSupplier)
                suppliers.ids.insert(*e.partyId);
            continue;
        }
        for (const QString& name : party_phrases::cashPartyNames(e.description.value_or(QString())))
            for (WantedNames* list : {&customers, &suppliers})
                if (!list->names.contains(name))
                    list->names << name;
    }
    Read out;
    if (!customers.ids.isEmpty() || !customers.names.isEmpty())
        out.customers = namesFound(c, "customers", businessId, customers);
    if (!suppliers.ids.isEmpty() || !suppliers.names.isEmpty())
        out.suppliers = namesFound(c, "suppliers", businessId, suppliers);
    return out;
}

} // namespace tv::till_party_names
