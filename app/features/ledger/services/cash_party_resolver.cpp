/*
 * Finds the customer or supplier a cash entry belongs to, from the strongest evidence to the
 * weakest: the entry's own party id, then a tag in its description, then a description or category
 * that equals a party's name. setParties must run first, since name lookups and the correction of
 * a wrong type read the ids and name tables it fills. Both resolve overloads share resolveWith, so
 * an entry and the facts taken from it follow the same rules. The result holds at most one of the
 * two ids, and neither when nothing matches.
 */
#include "cash_party_resolver.h"

#include "core/ledger/party_link_helper.h"
#include "features/cashbook/models/cash_entry_model.h"

#include <utility>

namespace tv {

namespace {

bool hasPartyId(const std::optional<QString>& v)
{
    return v && !v->isEmpty();
}

void addUniqueName(QHash<QString, QString>& names, const LedgerParty& p, const QString& key)
{
    if (key.isEmpty())
        return;
    // A second party of the same name makes the name ambiguous: it names neither.
    const auto it = names.find(key);
    // An empty id marks an ambiguous name, and it stays so: with ids 1, 2 and 3 under one name,
    // the second empties the value and the third leaves it empty. The same id listed twice changes
    // nothing.
    if (it == names.end())
        names.insert(key, p.id);
    else if (*it != p.id)
        *it = QString();
}

} // namespace

QString CashPartyResolver::descriptionNameKey(const std::optional<QString>& description)
{
    return PartyLedger::nameKey(PartyLinkHelper::cleanUserNotes(description));
}

CashPartyResolver::Facts CashPartyResolver::factsOf(const CashEntryModel& cash)
{
    return {cash.partyType, cash.partyId, PartyLinkHelper::parsePartyFromNotes(cash.description), descriptionNameKey(cash.description),
            PartyLedger::nameKey(cash.category.value_or(QString()))};
}

void CashPartyResolver::setParties(const QList<LedgerParty>& customers, const QList<LedgerParty>& suppliers)
{
    const auto keysOf = [](const QList<LedgerParty>& parties) {
        QList<QString> keys;
        keys.reserve(parties.size());
        for (const LedgerParty& p : parties)
            keys.append(PartyLedger::nameKey(p.name));
        return keys;
    };
    setParties(customers, suppliers, keysOf(customers), keysOf(suppliers));
}

// The name lists run parallel to the party lists by index, and their keys must come from
// PartyLedger::nameKey, as the looked-up keys do. Earlier parties are dropped, not merged.
void CashPartyResolver::setParties(const QList<LedgerParty>& customers, const QList<LedgerParty>& suppliers, const QList<QString>& customerNames,
                                   const QList<QString>& supplierNames)
{
    m_customers.clear();
    m_suppliers.clear();
    m_customerByName.clear();
    m_supplierByName.clear();
    m_customers.reserve(customers.size());
    m_suppliers.reserve(suppliers.size());
    const auto add = [](const QList<LedgerParty>& parties, const QList<QString>& names, QSet<QString>& ids, QHash<QString, QString>& byName) {
        for (qsizetype i = 0; i < parties.size(); ++i) {
            const LedgerParty& p = parties[i];
            // An empty id would read as the mark of an ambiguous name.
            if (p.id.isEmpty())
                continue;
            ids.insert(p.id);
            // A name list that is too short gives an empty key here, so that party is known by id
            // but not by name.
            addUniqueName(byName, p, names.value(i));
        }
    };
    add(customers, customerNames, m_customers, m_customerByName);
    add(suppliers, supplierNames, m_suppliers, m_supplierByName);
}

// A tag names its party by id when it has one; without an id, by a whole name that only one
// party of its kind carries.
std::optional<QString> CashPartyResolver::byName(const QHash<QString, QString>& names, const QString& key) const
{
    if (key.isEmpty())
        return std::nullopt;
    const auto it = names.constFind(key);
    if (it == names.constEnd() || it->isEmpty())
        return std::nullopt;
    return *it;
}

// The tag and the names come as callables so that their text is parsed only when the earlier steps
// have not settled the party.
template <typename Tag, typename Names>
movement_entries::CashParty CashPartyResolver::resolveWith(const std::optional<QString>& partyType, const std::optional<QString>& partyId,
                                                           Tag tagOf, Names namesOf) const
{
    movement_entries::CashParty out;
    const QString type = partyType.value_or(QString());
    // The written type yields only when the id is known solely as the other kind: "supplier" with
    // an id found just among customers gives a customer. An id in both sets or in neither keeps
    // the written type.
    if (hasPartyId(partyId) && (type == CashEntryModel::kCustomer || type == CashEntryModel::kSupplier)) {
        const QString& id = *partyId;
        // The id decides the kind when the type was written wrong.
        const bool supplier = type == CashEntryModel::kSupplier ? !(m_customers.contains(id) && !m_suppliers.contains(id))
                                                                 : m_suppliers.contains(id) && !m_customers.contains(id);
        (supplier ? out.supplierId : out.customerId) = id;
        return out;
    }
    if (const std::optional<LinkedPartyInfo> tag = tagOf()) {
        if (tag->type == LinkedPartyInfo::kCustomer)
            out.customerId = tag->id && !tag->id->isEmpty() ? tag->id : byName(m_customerByName, PartyLedger::nameKey(tag->name));
        else if (tag->type == LinkedPartyInfo::kSupplier)
            out.supplierId = tag->id && !tag->id->isEmpty() ? tag->id : byName(m_supplierByName, PartyLedger::nameKey(tag->name));
        // A tag without an id whose name is unknown or ambiguous settles nothing, so the plain
        // names are still tried.
        if (out.customerId || out.supplierId)
            return out;
    }
    // Without a tag, only a description or category that is a party's whole name names it.
    const auto [description, category] = namesOf();
    // The description is tried against both kinds before the category is looked at, and customers
    // come before suppliers for each key.
    for (const QString& key : {description, category}) {
        if ((out.customerId = byName(m_customerByName, key)))
            return out;
        if ((out.supplierId = byName(m_supplierByName, key)))
            return out;
    }
    return out;
}

movement_entries::CashParty CashPartyResolver::resolve(const Facts& f) const
{
    return resolveWith(
        f.partyType, f.partyId, [&f] { return f.descriptionTag; }, [&f] { return std::pair(f.descriptionName, f.categoryName); });
}

// Parses the description on demand, while the overload for Facts reuses what factsOf worked out
// beforehand.
movement_entries::CashParty CashPartyResolver::resolve(const CashEntryModel& cash) const
{
    return resolveWith(
        cash.partyType, cash.partyId, [&cash] { return PartyLinkHelper::parsePartyFromNotes(cash.description); },
        [&cash] { return std::pair(descriptionNameKey(cash.description), PartyLedger::nameKey(cash.category.value_or(QString()))); });
}

} // namespace tv
