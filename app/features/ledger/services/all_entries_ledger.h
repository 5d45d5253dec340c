#pragma once
// Every money movement of the business as one ledger: the combined entry list filtered by text,
// kind of party and date range, with the running balance of the listed entries and the totals of
// both sides. Entries are prepared once per list (names, linked party, lower-cased texts, sort);
// a change of filter then only walks the prepared entries, so typing stays quick on huge books.
#include "core/ledger/linked_party_info.h"
#include "features/ledger/models/ledger_column.h"
#include "features/ledger/models/transaction_model.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>

#include <functional>
#include <memory>
#include <optional>

namespace tv {

// The party filter's values: "All", "Customer", "Supplier", "Bank", "Cash".
enum class EntryPartyFilter { all, customer, supplier, bank, cash };

struct AllEntriesFilter {
    // As typed; compared lower-cased, not trimmed.
    QString searchText{};
    EntryPartyFilter party = EntryPartyFilter::all;
    std::optional<QDate> startDate{};
    std::optional<QDate> endDate{};
    bool operator==(const AllEntriesFilter&) const = default;
};

// One listed entry as screens show it and hand it on.
struct AllEntriesRow {
    TransactionModel transaction;
    // The balance of the listed entries up to and including this one.
    Money runningBalance;
    QString partyName;
    // The badge beside the name; none when it would repeat the name.
    std::optional<LinkedPartyInfo> linkedParty;
    bool isYouGot = false;
    bool isYouGave() const { return !isYouGot; }
};

// A period of two local moments; the ledger book counts whole days of it.
struct EntryPeriod {
    QDateTime start;
    QDateTime end;
    bool operator==(const EntryPeriod&) const = default;
};

class AllEntriesLedger {
public:
    // Id to name of the loaded customers and suppliers.
    struct Names {
        QHash<QString, QString> customers;
        QHash<QString, QString> suppliers;
    };
    // The party on the other side of an entry, without a party being viewed.
    using LinkOf = std::function<std::optional<LinkedPartyInfo>(const TransactionModel&)>;

    static inline const QString kCashEntry = QStringLiteral("Cash Entry");

    // Money got without a party: "payment_received" and "debit_entry" entries, and every "income"
    // entry. A party's entry takes the column of the ledger's rule for its kind of party.
    static bool isMoneyGot(const TransactionModel& entry);
    // The amount as plain decimal text, searched as typed: 500 is "500.0", 1500.75 "1500.75".
    static QString amountSearchText(Money amount);

    // The entries prepared for filtering: names, linked parties, lower-cased texts, oldest first.
    // Immutable once made, so it can be made on a worker thread and shared.
    struct Book;
    static std::shared_ptr<const Book> prepare(const QList<TransactionModel>& entries, const Names& names, const LinkOf& linkOf);
    // Installs a prepared book; the filter is applied afresh.
    void setBook(std::shared_ptr<const Book> book);
    // Both at once, on this thread.
    void setEntries(const QList<TransactionModel>& entries, const Names& names, const LinkOf& linkOf);
    void setFilter(const AllEntriesFilter& filter);
    const AllEntriesFilter& filter() const { return m_filter; }

    // Listed rows, newest first.
    int rowCount() const { return int(m_listed.size()); }
    AllEntriesRow row(int index) const;
    QList<AllEntriesRow> rows() const;
    const TransactionModel& transactionAt(int index) const;
    const QString& partyNameAt(int index) const { return at(index).partyName; }
    const std::optional<LinkedPartyInfo>& badgeAt(int index) const { return at(index).badge; }
    // The user's own note when it is worth a line: not empty and not the party name.
    const QString& noteLineAt(int index) const { return at(index).noteLine; }
    bool isYouGotAt(int index) const { return at(index).got; }
    Money runningBalanceAt(int index) const { return m_running[m_listed.size() - 1 - index]; }
    // The oldest listed entry's date; none without rows.
    std::optional<QDateTime> oldestDate() const;

    // The period a printout (forPrint) or a PDF of the listed rows covers: the chosen days, else
    // up to now, from 30 days back for a printout and from the oldest listed row for a PDF.
    EntryPeriod reportPeriod(bool forPrint, const QDateTime& now) const;

    Money totalGot() const { return m_totalGot; }
    Money totalGave() const { return m_totalGave; }
    // What the listed parties owe the business and what it owes them, each party's entries netted
    // first; the net is the business's position, positive when it will get.
    Money receivable() const { return m_receivable; }
    Money payable() const { return m_payable; }
    Money netBalance() const { return m_receivable - m_payable; }

private:
    struct Prepared {
        // The entry's place in the book's copy of the list it was prepared from.
        qsizetype source = 0;
        Money amount;
        QString partyName;
        std::optional<LinkedPartyInfo> badge;
        QString noteLine;
        qint64 at = 0;
        bool got = false;
        bool hasCustomer = false;
        bool hasSupplier = false;
        bool notesNameBank = false;
        // The linked party's type; empty without one.
        QString linkType;
        // The party the entry counts for ("c:", "s:" or the tag's kind with its id or name), and
        // what it adds to what that party owes the business; empty for money without a party.
        QString partyKey;
        Money owed;
    };

    const Prepared& at(int index) const;
    bool passes(const Prepared& p, bool searched) const;
    void apply();

    std::shared_ptr<const Book> m_book;
    AllEntriesFilter m_filter;
    // Whether each entry holds the search text, found by one scan over all of them.
    QList<bool> m_found;
    QList<int> m_listed; // oldest first
    QList<Money> m_running;
    Money m_totalGot;
    Money m_totalGave;
    Money m_receivable;
    Money m_payable;
};

} // namespace tv
