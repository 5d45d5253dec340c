#pragma once
// The one ledger engine of customers and suppliers: which entries belong to a party, its
// balance, its entries with the running balance, and the totals over one kind of party. Entries
// are indexed by the ids and tag names they carry, and balances are kept per party, so adding an
// entry recomputes only the parties it names.
#include "core/ledger/linked_party_info.h"
#include "features/ledger/models/ledger_column.h"
#include "features/ledger/models/transaction_model.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>
#include <vector>

namespace tv {

// What the engine needs of a customer or supplier record.
struct LedgerParty {
    QString id{};
    QString businessId{};
    QString name{};
    QString phone{};
    Money cachedBalance{};
    std::optional<QDateTime> createdAt{};
    bool archived = false;
};

// Both zero or above: what the business will get and what it will give.
struct NetLedgerBalance {
    Money toGet{};
    Money toGive{};
    bool operator==(const NetLedgerBalance&) const = default;
};

// One entry of a party's ledger with the party's balance after it.
struct LedgerRow {
    TransactionModel transaction;
    Money runningBalance;
    // What the entry adds to this party's balance.
    Money counted;
    // Written for the same person under the other kind of party.
    bool merged = false;
};

// The column of a listed row under the one rule of the ledger.
inline LedgerColumn columnOf(PartyKind kind, const LedgerRow& row)
{
    return ledgerColumn(kind, row.transaction.subType, row.merged);
}

// Which rows of a party's ledger are shown: by the side of the money ("YOU GAVE" or "YOU GOT"),
// by a search in the user's notes or the amount, in the chosen order.
enum class LedgerDirection { all, gave, got };
enum class LedgerOrder { newest, oldest, highAmount, lowAmount };

class PartyLedger {
public:
    // A phone with fewer digits than this names no one in particular.
    static constexpr int kMinPhoneDigits = 7;
    // The national digits of a mobile number, else the digits of a phone, or the empty text when
    // too few to tell people apart.
    static QString phoneKey(const QString& phone);
    // A whole name compared without letter case and surrounding blanks.
    static QString nameKey(const QString& name);
    static QString openingRowId(PartyKind kind, const QString& partyId);
    // The entry type that reproduces a cached opening balance under the sign rule.
    static TransactionSubType openingSubType(Money cachedBalance);

    void setParties(PartyKind kind, QList<LedgerParty> parties);
    // The entries in the combined list's order.
    void setEntries(QList<TransactionModel> entries);
    // An entry whose party tag was read already, by the books' own query: its notes are not read
    // again.
    struct TaggedEntry {
        TransactionModel entry;
        std::optional<LinkedPartyInfo> tag;
    };
    void setTaggedEntries(QList<TaggedEntry> entries);
    // One entry added in front of the list (newest first), recomputing only the parties it names.
    void addEntry(TransactionModel entry);

    int entryCount() const { return int(m_base.size() + m_added.size()); }
    const QList<LedgerParty>& parties(PartyKind kind) const { return side(kind).parties; }
    std::optional<LedgerParty> party(PartyKind kind, const QString& id) const;

    // The entries that belong to the party, in list order.
    QList<TransactionModel> entriesOf(PartyKind kind, const QString& id) const;
    // Positive: a customer owes the business, or the business owes a supplier.
    Money balanceOf(PartyKind kind, const QString& id) const;
    // Newest first; a party without entries but with an opening balance gets the made-up
    // opening row alone.
    QList<LedgerRow> runningBalanceOf(PartyKind kind, const QString& id, const QDateTime& now = QDateTime::currentDateTime()) const;
    // Over the listed parties (customers not archived), then every other id the entries name.
    NetLedgerBalance netBalance(PartyKind kind) const;

    // The rows of runningBalanceOf that pass, their running balances unchanged.
    static QList<LedgerRow> queryRows(PartyKind kind, QList<LedgerRow> rows, const QString& search, LedgerDirection direction,
                                      LedgerOrder order);

private:
    struct Side {
        QList<LedgerParty> parties;
        QHash<QString, int> byId;
        // phoneKey of each listed party, read once per list.
        QList<QString> phoneKeys;
    };
    // What a read of the notes gives once per entry.
    struct EntryKeys {
        Money signedAmount;
        std::optional<PartyKind> tagKind;
        QString tagId;
        QString tagName; // of a tag without an id only
    };
    // One match of an entry in a party's feed, with the sign it counts with there.
    struct Member {
        int index;
        bool flipped;
    };
    // Entry indexes by what names their party.
    using EntryIndex = QHash<QString, QList<int>>;

    Side& side(PartyKind kind) { return kind == PartyKind::customer ? m_customers : m_suppliers; }
    const Side& side(PartyKind kind) const { return kind == PartyKind::customer ? m_customers : m_suppliers; }
    const EntryIndex& byColumn(PartyKind kind) const { return kind == PartyKind::customer ? m_byCustomer : m_bySupplier; }
    // Entries in the combined list's order, then the added ones, newest last.
    const TransactionModel& entryAt(int i) const { return i < m_base.size() ? m_base[i] : m_added[i - m_base.size()]; }
    // Place in the combined list; entries added later come before every earlier one.
    qint64 positionOf(int i) const { return i < m_base.size() ? qint64(i) : -qint64(i - m_base.size()) - 1; }
    // The phone key of a listed party; empty for an unknown one.
    QString phoneKeyOf(PartyKind kind, const QString& id) const;
    void index(int i);
    void reindex();
    // The entries of the party in no particular order; sorted() puts them in the list's order.
    QList<Member> members(PartyKind kind, const QString& id) const;
    QList<Member> sorted(QList<Member> found) const;
    // The ids of both kinds that are the same person as the party.
    void gather(PartyKind kind, const QString& id, QSet<QString>& own, QSet<QString>& other) const;
    void forget(const QString& id);
    bool uniqueName(PartyKind kind, const QString& name) const;

    static QString cacheKey(PartyKind kind, const QString& id);

    Side m_customers;
    Side m_suppliers;
    // The combined list as handed over, shared rather than copied: a cold start of a long book
    // pays for no second copy of it. Entries added since live apart.
    QList<TransactionModel> m_base;
    QList<TransactionModel> m_added;
    QList<EntryKeys> m_keys;
    // The tags of the entries handed over already read, in m_base's order; empty when the notes
    // are read here.
    QList<std::optional<LinkedPartyInfo>> m_givenTags;
    // Entry indexes by customer id, supplier id, tag id and the name of a tag without an id.
    EntryIndex m_byCustomer;
    EntryIndex m_bySupplier;
    EntryIndex m_byTag;
    EntryIndex m_byTagName;
    QHash<QString, QList<QString>> m_phoneGroups;   // phone key to cacheKeys of parties
    QHash<QString, QList<QString>> m_nameGroups;    // name key to cacheKeys of parties
    // One stamp per entry: an entry already taken by the members() call holding the stamp.
    mutable std::vector<quint32> m_taken;
    mutable quint32 m_stamp = 0;
    mutable QHash<QString, Money> m_balances;
    mutable std::optional<NetLedgerBalance> m_net[2];
};

} // namespace tv
