#pragma once
// The bill book's page for the active business: the bills on screen and near it that pass the
// filters, read on the database worker with the cashier details the mirror keeps laid over that
// page only (the mirror's document is walked once per change of it, not per page). A burst of
// changes to the bills (a pull and the bill store's word of it) is one read again. A new filter
// reads again from the first page; "show more" reads only the next page and adds it to the bills
// held; an older answer never overwrites a newer.
// The cashiers the drop-down offers, the mirror's among them, are read apart, once per change of
// the book.
#include "features/bill_book/data/bill_book_rows.h"

#include "features/bill_book/state/bill_book_query_notifier.h"

#include "core/providers/query_state.h"

#include <memory>
#include <optional>

namespace tv {

class BillBookPageNotifier : public BillBookQueryNotifier<QueryState<BillBookPage>> {
    Q_OBJECT
public:
    // Bills read at first, and added each time the list is scrolled to its end.
    static constexpr int kPageBills = 200;

    explicit BillBookPageNotifier(AppContext& context, QObject* parent = nullptr);

    const BillBookQuery& query() const { return m_ask->query; }
    int limit() const { return m_ask->limit; }
    // A changed query reads again from the first page; the same one reads nothing.
    void setQuery(BillBookQuery query);
    // The next page after those held, when more pass: only that page is read.
    void showMore();
    bool hasMore() const;
    // How many reads it has started; tests count them.
    int reads() const { return m_ask->reads; }

private:
    // What the next read asks: shared with the read itself, which the base starts while this
    // object is still being made.
    struct Ask {
        BillBookQuery query;
        int limit = kPageBills;
        // The bills held when the next page was asked for; the read after them takes them.
        std::optional<QList<InvoiceModel>> held;
        // The mirror's cashiers the filters last matched, kept until its document changes.
        std::shared_ptr<MirrorCashierCache> cashiers = std::make_shared<MirrorCashierCache>();
        int reads = 0;
    };
    BillBookPageNotifier(AppContext& context, std::shared_ptr<Ask> ask, QObject* parent);

    std::shared_ptr<Ask> m_ask;
};

class BillBookCashiersNotifier : public BillBookQueryNotifier<QueryState<QStringList>> {
    Q_OBJECT
public:
    explicit BillBookCashiersNotifier(AppContext& context, QObject* parent = nullptr);
    int reads() const { return *m_reads; }

private:
    BillBookCashiersNotifier(AppContext& context, std::shared_ptr<int> reads, QObject* parent);
    std::shared_ptr<int> m_reads;
};

} // namespace tv
