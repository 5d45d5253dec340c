#include "ledger_groups.h"

#include "core/offline/sqlite_connection.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/ledger/services/ledger_totals.h"
#include "ledger_sums.h"
#include "party_text_sql.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QSet>

namespace tv::ledger_groups {

namespace {

using Kind = SqliteCells::Kind;

bool hasPartyText(const std::optional<QString>& v)
{
    return v && !v->isEmpty();
}

// One summed entry standing for a group: its sum is its signed amount.
TransactionModel groupEntry(const movement_entries::CashParty& party, qint64 signedPaisas)
{
    TransactionModel t;
    t.customerId = party.customerId;
    t.supplierId = party.supplierId;
    t.amount = Money::fromPaisas(signedPaisas < 0 ? -signedPaisas : signedPaisas);
    t.subType = signedPaisas < 0 ? TransactionSubType::debitEntry : TransactionSubType::creditEntry;
    t.type = typeOf(t.subType);
    return t;
}

QList<LedgerParty> partyRowsOf(SqliteConnection& c, const QByteArray& table, const QString& businessId, bool archivable)
{
    QList<LedgerParty> out;
    const QByteArray sql = "SELECT id, business_id, name, phone_number, cached_balance, created_at" +
                           QByteArray(archivable ? ", is_archived" : ", 0") + " FROM " + table +
                           " WHERE business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'";
    c.eachRow(sql, {businessId}, [&](const SqliteCells& cells) {
        LedgerParty p;
        p.id = textOrNone(cells, 0).value_or(QString());
        p.businessId = textOrNone(cells, 1).value_or(QString());
        p.name = textOrNone(cells, 2).value_or(QString());
        p.phone = textOrNone(cells, 3).value_or(QString());
        if (cells.kind(4) == Kind::real || cells.kind(4) == Kind::integer)
            p.cachedBalance = Money::fromDouble(cells.real(4)).value_or(Money());
        if (const auto created = textOrNone(cells, 5)) {
            QDateTime when = QDateTime::fromString(*created, Qt::ISODateWithMs);
            if (when.isValid())
                p.createdAt = when;
        }
        p.archived = cells.kind(6) != Kind::null && cells.real(6) != 0;
        out.append(std::move(p));
    });
    return out;
}

const QByteArray kLedgerHoldsCash = "EXISTS (SELECT 1 FROM transactions t WHERE t.id = e.id AND t.business_id = e.business_id AND " +
                                QByteArray(ledger_sums::kListed) + ")";

QJsonArray partyNameKeys(const Parties& parties)
{
    QSet<QString> keys;
    for (const auto* list : {&parties.customers, &parties.suppliers})
        for (const LedgerParty& p : *list)
            if (const QString key = PartyLedger::nameKey(p.name); !key.isEmpty())
                keys.insert(key);
    QJsonArray out;
    for (const QString& k : keys)
        out.append(k);
    return out;
}

} // namespace

std::optional<QString> blankIsNone(std::optional<QString> id)
{
    if (id && id->trimmed().isEmpty())
        return std::nullopt;
    return id;
}

std::optional<QString> textOrNone(const SqliteCells& cells, int i)
{
    if (cells.kind(i) == Kind::null)
        return std::nullopt;
    return QString::fromUtf8(cells.bytes(i));
}

std::optional<LinkedPartyInfo> tagAt(const SqliteCells& cells, int i)
{
    const auto key = textOrNone(cells, i);
    return key ? party_text_sql::tagOfKey(*key) : std::nullopt;
}

QByteArray tagOf(const QByteArray& column)
{
    return "(CASE WHEN " + column + " LIKE '%[party:%' THEN tv_party_tag(" + column + ") END)";
}

bool customerOnly(const movement_entries::CashParty& p)
{
    return hasPartyText(p.customerId) && !hasPartyText(p.supplierId);
}

Parties readParties(SqliteConnection& c, const QString& businessId)
{
    Parties p;
    p.customers = partyRowsOf(c, "customers", businessId, true);
    p.suppliers = partyRowsOf(c, "suppliers", businessId, false);
    p.resolver.setParties(p.customers, p.suppliers);
    return p;
}

movement_entries::CashParty ledgerParty(const std::optional<QString>& customerId, const std::optional<QString>& supplierId,
                                        const std::optional<LinkedPartyInfo>& tag, const std::optional<QString>& mirrorType,
                                        const std::optional<QString>& mirrorId)
{
    movement_entries::CashParty p{customerId, supplierId};
    if (hasPartyText(customerId) || hasPartyText(supplierId))
        return p;
    if (tag && tag->id && !tag->id->isEmpty()) {
        if (tag->type == LinkedPartyInfo::kCustomer) {
            p.customerId = tag->id;
            return p;
        }
        if (tag->type == LinkedPartyInfo::kSupplier) {
            p.supplierId = tag->id;
            return p;
        }
    }
    if (hasPartyText(mirrorId)) {
        if (mirrorType == CashEntryModel::kCustomer)
            p.customerId = mirrorId;
        else if (mirrorType == CashEntryModel::kSupplier)
            p.supplierId = mirrorId;
    }
    return p;
}

Book read(SqliteConnection& c, const QString& businessId, const Parties& parties)
{
    party_text_sql::addTo(c);
    using namespace ledger_sums;
    QList<PartyLedger::TaggedEntry> entries;
    qint64 cashIn = 0;

    // The stored texts of the entry type and type are grouped as they are, and read by the
    // record's own rule per group. The whole book is walked in storage order: through an index
    // every row would be a lookup of its own.
    const QByteArray ledgerSql =
        "SELECT t.customer_id, t.supplier_id, coalesce(" + tagOf("t.notes") + ", " + tagOf("t.description") +
        "), m.party_type, m.party_id, t.sub_type, t.type, sum(" + kPaisas +
        ") FROM transactions t NOT INDEXED LEFT JOIN cash_entries m ON m.id = t.id AND m.business_id = t.business_id AND "
        "coalesce(m._sync_status, '') <> 'pending_delete' AND m.direction IN ('cash_in', 'cash_out') AND " +
        partyColumn("t.customer_id") + " IS NULL AND " + partyColumn("t.supplier_id") + " IS NULL WHERE t.business_id = ? AND " + kListed +
        " GROUP BY 1, 2, 3, 4, 5, 6, 7";
    c.eachRow(ledgerSql, {businessId}, [&](const SqliteCells& cells) {
        const auto tag = tagAt(cells, 2);
        // Grouped by the ids as stored; a blank one names no party, as the record reads it.
        const auto party = ledgerParty(blankIsNone(textOrNone(cells, 0)), blankIsNone(textOrNone(cells, 1)), tag, textOrNone(cells, 3),
                                       textOrNone(cells, 4));
        const TransactionType type = typeFromText(textOrNone(cells, 6).value_or(QString())).value_or(TransactionType::credit);
        const TransactionSubType sub = subTypeFromText(textOrNone(cells, 5).value_or(QString())).value_or(defaultSubType(type));
        const qint64 paisas = cells.integer(7);
        TransactionModel probe;
        probe.customerId = party.customerId;
        probe.supplierId = party.supplierId;
        probe.subType = sub;
        probe.type = type;
        if (ledger_totals::isMoneyIn(probe))
            cashIn += paisas;
        else if (ledger_totals::isMoneyBack(probe))
            cashIn -= paisas;
        entries.append({groupEntry(party, isPositive(sub) ? paisas : -paisas), tag});
    });

    const QByteArray valid = "(e.party_type IN ('customer', 'supplier') AND coalesce(e.party_id, '') <> '')";
    const QByteArray named = " IN (SELECT value FROM json_each(?))";
    const QByteArray cashSql =
        "SELECT p_type, p_id, note_tag, desc_set, CASE WHEN d_name" + named + " THEN d_name END AS dn, CASE WHEN c_name" + named +
        " THEN c_name END AS cn, cash_in, sum(paisas) FROM (SELECT CASE WHEN " + valid + " THEN e.party_type END AS p_type, CASE WHEN " +
        valid + " THEN e.party_id END AS p_id, CASE WHEN coalesce(e.description, '') <> '' THEN " + tagOf("e.description") +
        " WHEN coalesce(e.category, '') <> '' THEN " + tagOf("e.category") +
        " END AS note_tag, coalesce(e.description, '') <> '' AS desc_set, CASE WHEN NOT " + valid +
        " THEN tv_name_key(e.description, 1) END AS d_name, CASE WHEN NOT " + valid +
        " THEN tv_name_key(e.category, 0) END AS c_name, e.direction = 'cash_in' AS cash_in, CAST(ROUND(e.amount * 100) AS INTEGER) AS "
        "paisas FROM cash_entries e NOT INDEXED WHERE e.business_id = ? AND " +
        kCashListed + " AND NOT " + kLedgerHoldsCash + ") GROUP BY p_type, p_id, note_tag, desc_set, dn, cn, cash_in";
    const QString names = QString::fromUtf8(QJsonDocument(partyNameKeys(parties)).toJson(QJsonDocument::Compact));
    c.eachRow(cashSql, {names, names, businessId}, [&](const SqliteCells& cells) {
        const auto noteTag = tagAt(cells, 2);
        CashPartyResolver::Facts facts{textOrNone(cells, 0), textOrNone(cells, 1), cells.integer(3) != 0 ? noteTag : std::nullopt,
                                       textOrNone(cells, 4).value_or(QString()), textOrNone(cells, 5).value_or(QString())};
        const auto party = parties.resolver.resolve(facts);
        const bool in = cells.integer(6) != 0;
        const qint64 paisas = cells.integer(7);
        if (in)
            cashIn += paisas;
        else if (customerOnly(party))
            cashIn -= paisas;
        const qint64 sign = isPositive(movement_entries::cashSubType(in, party)) ? 1 : -1;
        entries.append({groupEntry(party, sign * paisas), noteTag});
    });

    // An expense names no party but by a tag; an untagged one changes no balance.
    const QByteArray expenseSql =
        "SELECT tag, sum(paisas) FROM (SELECT CASE WHEN coalesce(x.description, '') <> '' THEN " + tagOf("x.description") +
        " WHEN coalesce(x.category, '') <> '' THEN " + tagOf("x.category") +
        " END AS tag, CAST(ROUND(x.amount * 100) AS INTEGER) AS paisas FROM expense_entries x WHERE x.business_id = ? AND "
        "coalesce(x._sync_status, '') <> 'pending_delete' AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = x.id AND "
        "t.business_id = x.business_id AND " +
        kListed + ") AND NOT EXISTS (SELECT 1 FROM cash_entries e WHERE e.id = x.id AND e.business_id = x.business_id AND " + kCashListed +
        ")) WHERE tag IS NOT NULL GROUP BY tag";
    c.eachRow(expenseSql, {businessId}, [&](const SqliteCells& cells) {
        entries.append({groupEntry({}, cells.integer(1)), tagAt(cells, 0)});
    });

    Book book;
    book.ledger.setParties(PartyKind::customer, parties.customers);
    book.ledger.setParties(PartyKind::supplier, parties.suppliers);
    book.ledger.setTaggedEntries(std::move(entries));
    book.totalCashIn = Money::fromPaisas(cashIn);
    return book;
}

} // namespace tv::ledger_groups
