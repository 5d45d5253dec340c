#pragma once
// The all-entries list of the active business, read from the local books on the database worker
// and prepared there for listing (sides, links, parties owed, oldest first), so the list needs no
// store's whole list and the book lives only while a list is open. A write the ledger, cash-book
// or expense store announces, or rows of its tables pulled from the backend, read it again; an
// older answer never overwrites a newer one, and a burst of changes asks for one read, not one each.
#include "features/ledger/services/all_entries_ledger.h"

#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"

#include <QtCore/QPair>

class QTimer;

#include <functional>
#include <memory>

namespace tv {

struct AllEntriesBook {
    std::shared_ptr<const AllEntriesLedger::Book> book;
};

class AllEntriesNotifier : public QueryNotifier<QueryState<AllEntriesBook>> {
    Q_OBJECT
public:
    // Id to name, in list order.
    using Names = QList<QPair<QString, QString>>;
    // The party on the other side of an entry, over the parties read with it and the banks
    // handed over; made and called on the database worker, so it only reads what it holds.
    using LinkRule = std::function<AllEntriesLedger::LinkOf(Names customers, Names suppliers, Names banks)>;
    // The tables whose rows make up the list.
    static const QStringList& tables();

    AllEntriesNotifier(AppContext& context, LinkRule rule, Names banks, QObject* parent = nullptr);

    // Reads again once the changes announced in this turn of the event loop are in; while no
    // list shows the book, once one does.
    void readSoon();
    // Whether a list shows the book now. A hidden one keeps the shared database worker free of
    // reads nobody sees: a write meanwhile is read when it shows again.
    void setShown(bool shown);
    // The bank accounts a link may name; other names read the list again.
    void setBanks(Names banks);
    // The prepared book of the last answer; none before it.
    std::shared_ptr<const AllEntriesLedger::Book> book() const;

private:
    struct Ask {
        LinkRule rule;
        Names banks;
    };
    AllEntriesNotifier(AppContext& context, std::shared_ptr<Ask> ask, QObject* parent);

    std::shared_ptr<Ask> m_ask;
    QTimer* m_soon;
    bool m_shown = true;
    bool m_stale = false;
};

} // namespace tv
