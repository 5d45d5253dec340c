#pragma once
// The all-entries list of the active business, read in pages on the database worker from the
// file's per-entry decisions (entry_links): the filter's figures over the whole book and the
// stretch of rows on screen and near it, never the whole book. A write the ledger, cash-book or
// expense store announces, or rows of its tables pulled from the backend, read the held stretch
// again; an older answer never overwrites a newer one, and a burst of changes asks for one read.
// A file that keeps no decisions yet shows its newest entries while it makes them (once); a file
// that takes no writes is read whole in memory by the same rule. Its reads run on a thread and a
// connection of their own (AllEntriesReader); a read of a filter that was replaced meanwhile
// stops where it is and shows nothing, so the new filter's rows never wait for the old figures.
#include "features/ledger/data/entry_links.h"
#include "features/ledger/services/all_entries_ledger.h"

#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"

#include <QtCore/QPair>
#include <QtCore/QPointer>

class QTimer;

#include <atomic>
#include <functional>
#include <memory>

namespace tv {

class AllEntriesReader;

struct AllEntriesPage {
    // The filter the page was read under.
    AllEntriesFilter filter;
    entry_links::Page page;
    // False for the newest entries shown while the file first makes its decisions, or for a new
    // filter's first rows read ahead of its figures: their figures and running balances are not
    // the book's.
    bool known = true;
};

// The listed rows of one report: every row under the filter, and the filter's figures.
struct AllEntriesReportRows {
    entry_links::Figures figures;
    QList<entry_links::PageRow> rows;
};

class AllEntriesNotifier : public QueryNotifier<QueryState<AllEntriesPage>> {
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
    // How many of the newest entries show while a file first makes its decisions: a few screens.
    static constexpr int kFirstStretch = 200;
    // Rows held beyond those on screen, each way: a scroll of a few screens reads nothing.
    static constexpr int kAround = 150;
    // Rows a new filter shows ahead of its figures: more than a tall screen holds, and a search
    // read in the list's order stops after them.
    static constexpr int kFirstScreen = 60;

    AllEntriesNotifier(AppContext& context, LinkRule rule, LookedUp lookedUp, Names banks, QObject* parent = nullptr);
    ~AllEntriesNotifier() override;

    // Reads again once the changes announced in this turn of the event loop are in; while no
    // list shows the book, once one does.
    void readSoon();
    // Whether a list shows the book now. A hidden one keeps the shared database worker free of
    // reads nobody sees: a write meanwhile is read when it shows again.
    void setShown(bool shown);
    // The bank accounts a link may name; other names read the list again.
    void setBanks(Names banks);
    // The filter the list shows: its first rows are read.
    void setFilter(const AllEntriesFilter& filter);
    const AllEntriesFilter& filter() const;
    // The rows on screen now: the stretch around them is read unless it is held (or asked).
    void showRows(int first, int last);
    // The last page read; none before the first.
    const AllEntriesPage* page() const { return state().value ? &*state().value : nullptr; }
    // Whether page() is of the filter set now and of the book as the file holds it.
    bool current() const;

    // Every row under the filter with its figures, read on the worker, for a report.
    QCoro::Task<QueryOutcome<AllEntriesReportRows>> readReport(AllEntriesFilter filter);

private:
    struct Ask {
        LinkRule rule;
        LookedUp lookedUp;
        Names banks;
        AllEntriesFilter filter;
        qint64 offset = 0;
        int count = 2 * kAround;
        QPointer<AllEntriesNotifier> owner;
        // Answers published so far (a loading state is none): a stretch or a filter's first rows
        // are shown only when no answer came since they were asked.
        quint64 changes = 0;
        // Filters set so far, asked from the reader's thread: a read of an older one stops.
        std::shared_ptr<std::atomic<quint64>> filters = std::make_shared<std::atomic<quint64>>(0);
        std::shared_ptr<AllEntriesReader> reader;
    };
    AllEntriesNotifier(AppContext& context, std::shared_ptr<Ask> given, QObject* parent);
    static std::shared_ptr<Ask> withReader(AppContext& context, std::shared_ptr<Ask> ask);
    static QCoro::Task<QueryOutcome<AllEntriesPage>> read(AppContext& context, std::shared_ptr<Ask> ask, QString businessId);
    // Shows the newest entries while the state holds no page of the book, the filter is the same
    // and no answer came since `asked`.
    void showStretch(AllEntriesPage stretch, quint64 asked);
    // Shows a new filter's first rows, ahead of its figures, while no answer came since `asked`.
    void showFirstRows(AllEntriesPage rows, quint64 asked);

    std::shared_ptr<Ask> m_ask;
    QTimer* m_soon;
    bool m_shown = true;
    bool m_stale = false;
};

} // namespace tv
