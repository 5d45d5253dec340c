#pragma once
// Customers, suppliers and bank accounts as one list per hub tab ("Customers", "Suppliers",
// "Banks", "All"): built when the stores or balances change, then searched, filtered and sorted
// on every keystroke without building it again.
#include "features/parties/models/unified_party_item.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace tv {

struct CustomerModel;
struct SupplierModel;
class PartyLedger;

// A bank account as the list needs it; the bank store hands these over.
struct BankParty {
    QString id{};
    QString businessId{};
    QString bankName{};
    QString accountNumber{};
    std::optional<QString> bankCode{};
    std::optional<QString> logoUrl{};
    std::optional<QDateTime> createdAt{};
    Money balance{};
};

class UnifiedPartyList {
public:
    static inline const QString kCustomers = QStringLiteral("Customers");
    static inline const QString kSuppliers = QStringLiteral("Suppliers");
    static inline const QString kBanks = QStringLiteral("Banks");
    static inline const QString kAll = QStringLiteral("All");

    struct Sources {
        const QList<CustomerModel>* customers = nullptr;
        const QList<SupplierModel>* suppliers = nullptr;
        const QList<BankParty>* banks = nullptr;
        // The books' balances; none while not read, when every customer's and supplier's is unknown.
        const PartyLedger* ledger = nullptr;
        // The photo the media map holds for a record without one; none when not known.
        std::function<std::optional<QString>(const QString& businessId, PartyItemType type, const QString& id)> mirroredPhoto;
        QDateTime now;
    };
    // The kinds the tab holds, archived customers and repeated customers or suppliers (the same
    // name and phone) left out, in store order; an unknown tab holds nothing.
    void rebuild(const QString& tab, const Sources& sources);

    // The items whose name or phone contains the search text, passing the filter, in the sort's
    // order (names in lower-cased character order, amounts by size).
    QList<UnifiedPartyItem> query(const QString& search, PartyFilterType filter, PartySortType sort) const;

    int size() const { return int(m_items.size()); }

    // Whether the filter or the sort decides by balance: such a list of customers or suppliers
    // cannot be answered before their balances are read.
    static bool decidesByBalance(PartyFilterType filter, PartySortType sort);

private:
    struct Entry {
        UnifiedPartyItem item;
        QString foldedName;
        QString foldedPhone;
    };
    QList<Entry> m_items;
};

} // namespace tv
