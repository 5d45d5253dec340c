/*
 * Keeps one list of customers, suppliers and banks and answers searches on it. rebuild() copies
 * the chosen tab's records into m_items together with lower-cased names and phones; query()
 * filters and sorts those entries without touching the sources again. Balances and photos are
 * therefore as fresh as the last rebuild(), which must run before query() can return anything.
 */
#include "unified_party_list.h"

#include "features/customers/models/customer_model.h"
#include "features/ledger/services/party_ledger.h"
#include "features/suppliers/models/supplier_model.h"

#include <QtCore/QSet>

#include <algorithm>

namespace tv {

namespace {

std::optional<QString> photoOf(const std::optional<QString>& own, const QString& businessId, PartyItemType type, const QString& id,
                               const UnifiedPartyList::Sources& s)
{
    // A photo text of spaces only counts as none. The mirrored photo is looked up by id, so a
    // record without an id can show only its own photo.
    if (own && !own->trimmed().isEmpty())
        return own;
    if (id.isEmpty() || !s.mirroredPhoto)
        return std::nullopt;
    return s.mirroredPhoto(businessId, type, id);
}

QString matchText(const QString& name, const QString& phone)
{
    // " Ali " with "0300 " gives "ali_0300". The id takes no part in the key.
    return name.toLower().trimmed() + u'_' + phone.trimmed();
}

} // namespace

void UnifiedPartyList::rebuild(const QString& tab, const Sources& s)
{
    m_items.clear();
    const bool all = tab == kAll;
    const auto add = [this](UnifiedPartyItem item) {
        Entry e{std::move(item), {}, {}};
        e.foldedName = e.item.name.toLower();
        e.foldedPhone = e.item.phone.toLower();
        m_items.append(std::move(e));
    };
    if ((all || tab == kCustomers) && s.customers) {
        // Kept apart from the suppliers' set, so somebody who is both a customer and a supplier is
        // listed as each.
        QSet<QString> seen;
        for (const CustomerModel& c : *s.customers) {
            // Skipped before the key is noted, so an archived customer cannot hide an active one
            // with the same name and phone.
            if (c.isArchived)
                continue;
            const QString key = matchText(c.name, c.phoneNumber);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            const QString id = c.id.value_or(QString());
            // Without a ledger the balance is zero and the last value is false, which tells it
            // from a balance the ledger gave. A missing creation date becomes s.now.
            add({id, c.name, c.phoneNumber, PartyItemType::customer, s.ledger ? s.ledger->balanceOf(PartyKind::customer, id) : Money(),
                 c.createdAt.value_or(s.now), c.riskScore, std::nullopt, photoOf(c.photoUrl, c.businessId, PartyItemType::customer, id, s),
                 s.ledger != nullptr});
        }
    }
    if ((all || tab == kSuppliers) && s.suppliers) {
        QSet<QString> seen;
        for (const SupplierModel& sp : *s.suppliers) {
            const QString key = matchText(sp.name, sp.phoneNumber);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            const QString id = sp.id.value_or(QString());
            add({id, sp.name, sp.phoneNumber, PartyItemType::supplier, s.ledger ? s.ledger->balanceOf(PartyKind::supplier, id) : Money(),
                 sp.createdAt.value_or(s.now), 100, std::nullopt, photoOf(sp.photoUrl, sp.businessId, PartyItemType::supplier, id, s),
                 s.ledger != nullptr});
        }
    }
    if ((all || tab == kBanks) && s.banks) {
        for (const BankParty& b : *s.banks)
            add({b.id, b.bankName, b.accountNumber, PartyItemType::bank, b.balance, b.createdAt.value_or(s.now), 100, b.bankCode,
                 photoOf(b.logoUrl, b.businessId, PartyItemType::bank, b.id, s)});
    }
}

bool UnifiedPartyList::decidesByBalance(PartyFilterType filter, PartySortType sort)
{
    return filter != PartyFilterType::all || sort == PartySortType::highAmount || sort == PartySortType::lowAmount;
}

QList<UnifiedPartyItem> UnifiedPartyList::query(const QString& search, PartyFilterType filter, PartySortType sort) const
{
    const QString text = search.toLower();
    // Pointers spare copying items while sorting; they stay valid because m_items does not change
    // during the call.
    QList<const Entry*> kept;
    kept.reserve(m_items.size());
    for (const Entry& e : m_items) {
        if (!text.isEmpty() && !e.foldedName.contains(text) && !e.foldedPhone.contains(text))
            continue;
        if (!e.item.passes(filter))
            continue;
        kept.append(&e);
    }
    const auto byName = [](const Entry* a, const Entry* b) { return QStringView(a->foldedName).compare(b->foldedName) < 0; };
    switch (sort) {
    case PartySortType::recent:
        // std::sort promises no order between equal keys, so parties with the same date may come
        // in either order.
        std::sort(kept.begin(), kept.end(), [](const Entry* a, const Entry* b) { return a->item.createdAt > b->item.createdAt; });
        break;
    case PartySortType::oldest:
        std::sort(kept.begin(), kept.end(), [](const Entry* a, const Entry* b) { return a->item.createdAt < b->item.createdAt; });
        break;
    case PartySortType::highAmount:
        // Sorted by size, so -500 comes before 300.
        std::sort(kept.begin(), kept.end(), [](const Entry* a, const Entry* b) { return a->item.balance.abs() > b->item.balance.abs(); });
        break;
    case PartySortType::lowAmount:
        std::sort(kept.begin(), kept.end(), [](const Entry* a, const Entry* b) { return a->item.balance.abs() < b->item.balance.abs(); });
        break;
    case PartySortType::nameAZ:
        std::sort(kept.begin(), kept.end(), byName);
        break;
    case PartySortType::nameZA:
        // Swapping the arguments keeps the comparison strict; negating byName would answer true
        // for equal names, which std::sort forbids.
        std::sort(kept.begin(), kept.end(), [&](const Entry* a, const Entry* b) { return byName(b, a); });
        break;
    }
    QList<UnifiedPartyItem> out;
    out.reserve(kept.size());
    for (const Entry* e : kept)
        out.append(e->item);
    return out;
}

} // namespace tv
