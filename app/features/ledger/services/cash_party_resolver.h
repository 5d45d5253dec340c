#pragma once
// Which customer or supplier a cash-book entry belongs to: its own party columns, else the party
// tag of its description, else a description or category that is one party's whole name. The
// combined list and the books' aggregates resolve by this one rule.
#include "core/ledger/linked_party_info.h"
#include "features/ledger/services/movement_entries.h"
#include "features/ledger/services/party_ledger.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>

#include <optional>

namespace tv {

struct CashEntryModel;

class CashPartyResolver {
public:
    // What the rule reads of an entry.
    struct Facts {
        std::optional<QString> partyType{};
        std::optional<QString> partyId{};
        std::optional<LinkedPartyInfo> descriptionTag{};
        // nameKey of the description as the user typed it, and of the category.
        QString descriptionName{};
        QString categoryName{};
    };
    static Facts factsOf(const CashEntryModel& cash);
    // nameKey of the user's own words in a description.
    static QString descriptionNameKey(const std::optional<QString>& description);

    void setParties(const QList<LedgerParty>& customers, const QList<LedgerParty>& suppliers);
    // The same with each party's PartyLedger::nameKey already worked out, in list order.
    void setParties(const QList<LedgerParty>& customers, const QList<LedgerParty>& suppliers, const QList<QString>& customerNames,
                    const QList<QString>& supplierNames);
    bool hasCustomer(const QString& id) const { return m_customers.contains(id); }
    bool hasSupplier(const QString& id) const { return m_suppliers.contains(id); }

    movement_entries::CashParty resolve(const Facts& facts) const;
    // The same, reading the description only as far as the rule needs.
    movement_entries::CashParty resolve(const CashEntryModel& cash) const;

private:
    template <typename Tag, typename Names>
    movement_entries::CashParty resolveWith(const std::optional<QString>& partyType, const std::optional<QString>& partyId, Tag tagOf,
                                            Names namesOf) const;
    std::optional<QString> byName(const QHash<QString, QString>& names, const QString& key) const;

    QSet<QString> m_customers;
    QSet<QString> m_suppliers;
    // Whole names (trimmed, lower case) of one party only; a name two parties share names no one.
    QHash<QString, QString> m_customerByName;
    QHash<QString, QString> m_supplierByName;
};

} // namespace tv
