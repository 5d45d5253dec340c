#pragma once
// Every money movement of the business as one ledger: the combined entry list filtered by text,
// kind of party and date range, with the running balance of the listed entries and the totals of
// both sides. Entries are prepared once per list in two steps: first what the list, its running
// balance and its totals need (linked party, side, sort), so the first rows show at once; then
// the searched texts and the shown names and notes, which a row on screen also works out for
// itself until they are there. A change of filter then only walks the prepared entries.
#include "core/ledger/linked_party_info.h"
#include "features/ledger/models/ledger_column.h"
#include "features/ledger/models/transaction_model.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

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

    enum class LinkKind : quint8 { none, customer, supplier, bank, other };
    // What the list decides for one entry and its linked party: the party it counts for (its kind
    // and a customer's or supplier's id, or "name:" and the lower-cased name of a tag without
    // one), its column, and what it adds to what that party owes the business.
    struct Decision {
        std::optional<std::pair<PartyKind, QString>> party;
        Money owed;
        bool got = false;
        bool hasCustomer = false;
        bool hasSupplier = false;
        LinkKind linkKind = LinkKind::none;
    };
    static Decision decide(const TransactionModel& entry, const std::optional<LinkedPartyInfo>& link);
    // The texts a search looks in, lower-cased and kept apart: the search name (the linked
    // party's before the shown name's rules), the notes, the amount.
    static QString searchTextOf(const TransactionModel& entry, const std::optional<LinkedPartyInfo>& link, const Names& names);
    // Whether lower-cased notes name a bank or a mobile wallet (the Bank filter).
    static bool namesBank(const QString& lowerNotes);
    // What separates the searched texts: a search holding it matches nothing.
    static constexpr char16_t kApart = u'\u0001';

    // What a row shows: its party name, its note line and whether the link is a badge beside the name.
    struct Shown {
        QString partyName;
        QString noteLine;
        bool badge = false;
    };
    // hasCustomer/hasSupplier as decided for the entry.
    static Shown shownOf(const TransactionModel& entry, const std::optional<LinkedPartyInfo>& link, bool hasCustomer, bool hasSupplier,
                         const Names& names);

    // The figures of the entries a filter keeps in the whole book, read elsewhere (the file's SQL).
    struct Totals {
        qint64 entries = 0;
        Money got;
        Money gave;
        Money receivable;
        Money payable;
        Money net() const { return got - gave; }
        bool operator==(const Totals&) const = default;
    };

    // The entries prepared for listing: sides, linked parties, parties owed, oldest first.
    // Immutable once made, so it can be made on a worker thread and shared. A long list is
    // prepared in stretches on the thread pool: linkOf is then called from several threads at
    // once, so it only reads what it holds.
    struct Book;
    static std::shared_ptr<const Book> prepare(const QList<TransactionModel>& entries, const Names& names, const LinkOf& linkOf);
    // How many entries a book holds; none for no book.
    static qsizetype sizeOf(const std::shared_ptr<const Book>& book);
    // What a book's entries show and are searched by: the lower-cased texts, the shown names and
    // the user's notes cleaned. Made from a book, on any thread.
    struct Details;
    static std::shared_ptr<const Details> detail(const std::shared_ptr<const Book>& book);
    // Installs a prepared book; the filter is applied afresh. Until its details are set, a row
    // works out what it shows when it is first read, and a search or the bank filter reads the
    // texts here.
    void setBook(std::shared_ptr<const Book> book);
    // The same with a new filter, applied once.
    void setBook(std::shared_ptr<const Book> book, const AllEntriesFilter& filter);
    // The details of the installed book; details of another book change nothing (false). The
    // listed rows stay as they are: what a row read for itself is what the details hold.
    bool setDetails(std::shared_ptr<const Details> details);
    bool detailed() const { return m_details != nullptr; }
    // Both at once, on this thread.
    void setEntries(const QList<TransactionModel>& entries, const Names& names, const LinkOf& linkOf);
    void setFilter(const AllEntriesFilter& filter);
    const AllEntriesFilter& filter() const { return m_filter; }
    const std::shared_ptr<const Book>& book() const { return m_book; }
    // Whether the installed book is the whole book, not its newest stretch only: a stretch's
    // running balances, totals and parties owed count only its own entries.
    void setWhole(bool whole)
    {
        m_whole = whole;
        placeRunning();
    }
    bool whole() const { return m_whole; }
    // The whole book's figures under the filter set now, for a book that is its newest stretch:
    // the totals, parties owed and entry count are then theirs, and each running balance counts
    // the older entries the stretch does not hold. None, or figures of another filter, clears them.
    void setBookTotals(std::optional<Totals> totals, const AllEntriesFilter& filter);
    // Whether the figures below are the whole book's: a whole book, or a stretch with its totals.
    bool figuresKnown() const { return m_whole || m_bookTotals.has_value(); }
    // How many entries the filter keeps in the whole book when known, else the listed rows.
    qint64 entryCount() const { return !m_whole && m_bookTotals ? m_bookTotals->entries : rowCount(); }

    // Listed rows, newest first.
    int rowCount() const { return int(m_listed.size()); }
    AllEntriesRow row(int index) const;
    QList<AllEntriesRow> rows() const;
    const TransactionModel& transactionAt(int index) const;
    const QString& partyNameAt(int index) const { return shown(index).partyName; }
    const std::optional<LinkedPartyInfo>& badgeAt(int index) const;
    // The user's own note when it is worth a line: not empty and not the party name.
    const QString& noteLineAt(int index) const { return shown(index).noteLine; }
    bool isYouGotAt(int index) const { return at(index).got; }
    Money runningBalanceAt(int index) const { return m_running[m_listed.size() - 1 - index] + m_olderBalance; }
    // The oldest listed entry's date; none without rows.
    std::optional<QDateTime> oldestDate() const;

    // The period a printout (forPrint) or a PDF of the listed rows covers: the chosen days, else
    // up to now, from 30 days back for a printout and from the oldest listed row for a PDF.
    EntryPeriod reportPeriod(bool forPrint, const QDateTime& now) const;
    // The same for the filter and the oldest listed row's date (none without rows).
    static EntryPeriod reportPeriod(const AllEntriesFilter& filter, const std::optional<QDateTime>& oldest, bool forPrint,
                                    const QDateTime& now);

    Money totalGot() const { return bookTotals() ? bookTotals()->got : m_totalGot; }
    Money totalGave() const { return bookTotals() ? bookTotals()->gave : m_totalGave; }
    // What the listed parties owe the business and what it owes them, each party's entries netted
    // first; the net is the business's position, positive when it will get.
    Money receivable() const { return bookTotals() ? bookTotals()->receivable : m_receivable; }
    Money payable() const { return bookTotals() ? bookTotals()->payable : m_payable; }
    Money netBalance() const { return receivable() - payable(); }

private:
    // Kept small: a list of 200,000 entries is prepared into fresh memory on every change.
    struct Prepared {
        qint64 at = 0;
        Money amount;
        // What the entry adds to what its party owes the business.
        Money owed;
        // The entry's place in the book's copy of the list it was prepared from.
        int source = 0;
        // The party the entry counts for, numbered in the book; -1 for money without a party.
        int party = -1;
        // The linked party in the book's links; -1 without one.
        int link = -1;
        bool got = false;
        bool hasCustomer = false;
        bool hasSupplier = false;
        // The linked party's kind, so a party filter compares no texts.
        LinkKind linkKind = LinkKind::none;
    };
    // The lower-cased searched texts of a book's entries.
    struct Texts;
    // The prepared entries of a book, oldest first, written by several threads side by side.
    class PreparedEntries;
    // A stretch of the handed-over list prepared on one thread, its parties numbered in it.
    struct Stretch;
    static void prepareStretch(Stretch& stretch, const QList<TransactionModel>& entries, const LinkOf& linkOf,
                               std::vector<qint64>& times);

    static Shown shownOf(const Book& book, const Prepared& p);
    static std::shared_ptr<const Texts> textsOf(const Book& book);
    const Shown& shown(int index) const;
    const std::optional<Totals>& bookTotals() const
    {
        static const std::optional<Totals> none;
        return m_whole ? none : m_bookTotals;
    }
    // The running balances counted from the older entries' when the book's totals are known.
    void placeRunning();
    bool notesNameBank(qsizetype entry) const;
    const Prepared& at(int index) const;
    bool passes(qsizetype entry, bool searched) const;
    void apply();

    std::shared_ptr<const Book> m_book;
    std::shared_ptr<const Details> m_details;
    // The texts a search or the bank filter needed before the details came.
    std::shared_ptr<const Texts> m_texts;
    // What rows on screen showed before the details came, by entry of the book; entries stay
    // where they are, so a name read stays valid while others are added.
    mutable std::unordered_map<qsizetype, Shown> m_shown;
    AllEntriesFilter m_filter;
    // Whether each entry holds the search text, found by one scan over all of them.
    QList<bool> m_found;
    QList<int> m_listed; // oldest first
    QList<Money> m_running;
    Money m_totalGot;
    Money m_totalGave;
    Money m_receivable;
    Money m_payable;
    bool m_whole = true;
    std::optional<Totals> m_bookTotals;
    AllEntriesFilter m_totalsFilter;
    // What the entries older than the stretch add to each running balance.
    Money m_olderBalance;
};

} // namespace tv
