#pragma once
// What a counter's product area shows: the products its search text and category find, in name
// order and no more than the area holds, read on the database worker. Each keystroke asks again
// without waiting; an answer overtaken by a newer query is dropped, and the last answer stays on
// screen while the next is read. Pulled products and this PC's product writes read it again; a
// list scrolled near its end reads only the products after those it shows.
#include "features/products/data/product_lookup.h"
#include "features/products/models/product_model.h"

#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"

#include <QtCore/QList>

#include <memory>

namespace tv {

struct CounterSearchAnswer {
    QList<ProductModel> products;
    // The query this answers.
    product_lookup::Search asked;
    // Rows of the file it came to, unreadable ones too: whether more may follow.
    int reached = 0;
};

class CounterSearchNotifier : public QueryNotifier<QueryState<CounterSearchAnswer>> {
    Q_OBJECT
public:
    // A few screens of tiles at a desk's widest: what a query asks for first, and each more.
    static constexpr int kFirstAsked = 120;

    // The search's limit is the notifier's own: firstAsked, and as many more each time.
    CounterSearchNotifier(AppContext& context, product_lookup::Search search, QObject* parent = nullptr, int firstAsked = kFirstAsked);
    ~CounterSearchNotifier() override;

    const product_lookup::Search& search() const { return *m_search; }
    // A changed query is read for its first products; the same one reads nothing.
    void setSearch(product_lookup::Search search);
    // Once the last answer filled what was asked (the list scrolled near its end), as many more.
    void askMore();
    // The products of the last answer, empty before the first.
    const QList<ProductModel>& products() const;
    bool hasAnswer() const { return state().value.has_value(); }

private:
    struct Continued;
    CounterSearchNotifier(AppContext& context, std::shared_ptr<product_lookup::Search> search, std::shared_ptr<Continued> continued,
                          int firstAsked, QObject* parent);

    std::shared_ptr<product_lookup::Search> m_search;
    std::shared_ptr<Continued> m_continued;
    int m_firstAsked;
};

} // namespace tv
