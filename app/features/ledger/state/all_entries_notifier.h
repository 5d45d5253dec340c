#pragma once
// The all-entries list of the active business, read from the local books on the database worker
// and prepared there for listing (sides, links, parties owed, oldest first), so the list needs no
// store's whole list and the book lives only while a list is open. A write the ledger, cash-book
// or expense store announces, or rows of its tables pulled from the backend, read it again; an
// older answer never overwrites a newer one, and a burst of changes asks for one read, not one each.
// A list opened with nothing read first gets the book's newest stretch, then the whole behind it.
#include "features/ledger/services/all_entries_ledger.h"

#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"

#include <QtCore/QPair>
#include <QtCore/QPointer>

class QTimer;

#include <functional>
#include <memory>

namespace tv {

struct AllEntriesBook {
    std::shared_ptr<const AllEntriesLedger::Book> book;
    // False for the newest stretch, shown while the whole is read (the state is loading then):
    // its totals, parties owed and running balances are not the book's.
    bool whole = true;
};

class AllEntriesNotifier : public QueryNotifier<QueryState<AllEntriesBook>> {
    Q_OBJECT
public:
    // Id to name, in list order.
    using Names = QList<QPair<QString, QString>>;
    // The party on the other side of an entry, over the parties read with it and the banks
    // handed over; made and called on the database worker, so it only reads what it holds.
    using LinkRule = std::function<AllEntriesLedger::LinkOf(Names customers, Names suppliers, Names banks)>;
    // Every name and party id the rule may look up for an entry (see entry_links::Rule).
    using LookedUp = std::function<QStringList(const TransactionModel&)>;
    // The tables whose rows make up the list.
    static const QStringList& tables();
    // How many of the newest entries show before the whole book is read: a few screens.
    static constexpr int kFirstStretch = 200;

    AllEntriesNotifier(AppContext& context, LinkRule rule, LookedUp lookedUp, Names banks, QObject* parent = nullptr);

    // Reads again once the changes announced in this turn of the event loop are in; while no
    // list shows the book, once one does.
    void readSoon();
    // Whether a list shows the book now. A hidden one keeps the shared database worker free of
    // reads nobody sees: a write meanwhile is read when it shows again.
    void setShown(bool shown);
    // The bank accounts a link may name; other names read the list again.
    void setBanks(Names banks);
    // The prepared book of the last answer, or the newest stretch before it; none before both.
    std::shared_ptr<const AllEntriesLedger::Book> book() const;
    // Whether book() is the whole book.
    bool whole() const;
    // The filter the list shows: while book() is the newest stretch, the whole book's figures
    // under it are read from the file's per-entry decisions.
    void setFilter(const AllEntriesFilter& filter);
    // The whole book's figures under totalsFilter(), once read; none before.
    const std::optional<AllEntriesLedger::Totals>& totals() const { return m_totals; }
    const AllEntriesFilter& totalsFilter() const { return m_totalsFilter; }

signals:
    void totalsChanged();

private:
    struct Ask {
        LinkRule rule;
        LookedUp lookedUp;
        Names banks;
        AllEntriesFilter filter;
        // The business the entries shown are of; figures of another are not taken.
        QString business;
        QPointer<AllEntriesNotifier> owner;
        // Changes of the state so far: a stretch read is shown only when nothing changed since.
        quint64 changes = 0;
    };
    AllEntriesNotifier(AppContext& context, std::shared_ptr<Ask> ask, QObject* parent);
    static QCoro::Task<QueryOutcome<AllEntriesBook>> read(AppContext& context, std::shared_ptr<Ask> ask, QString businessId);
    // Shows the newest stretch while the state holds no whole book and nothing changed since `asked`.
    void showStretch(AllEntriesBook stretch, quint64 asked);
    // Reads the figures under the filter asked for now.
    QCoro::Task<> readTotals();
    // ifKept: only when the file already keeps the decisions (making them first takes a while).
    enum class Decide { ifKept, all };
    static QCoro::Task<> readTotalsOf(AppContext& context, std::shared_ptr<Ask> ask, QString businessId, Decide decide);
    void takeTotals(const QString& businessId, const AllEntriesFilter& filter, AllEntriesLedger::Totals totals);
    void forgetTotals();

    std::shared_ptr<Ask> m_ask;
    QTimer* m_soon;
    bool m_shown = true;
    bool m_stale = false;
    std::optional<AllEntriesLedger::Totals> m_totals;
    AllEntriesFilter m_totalsFilter;
};

} // namespace tv
