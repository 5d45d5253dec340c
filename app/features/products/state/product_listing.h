#pragma once
// Products a screen shows, read from the file on the database worker by one search (in name order,
// a stretch of it at a time) and completed as the store completes its own reads: what a dialog
// that offers products or a list that pages through them reads instead of the store's list.
#include "features/products/data/product_lookup.h"
#include "features/products/models/product_model.h"

#include "core/providers/query_outcome.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class AppContext;

namespace product_listing {

struct Stretch {
    QList<ProductModel> products;
    // Rows of the file it came to, unreadable ones too: whether more may follow.
    int reached = 0;
};

// The products the search finds after the first `skipped` of them, at most the search's limit
// (all when negative).
QCoro::Task<QueryOutcome<Stretch>> read(AppContext& context, QString businessId, product_lookup::Search search, int skipped = 0);
// The same for the active business: none without one.
QCoro::Task<QueryOutcome<QList<ProductModel>>> ofActiveBusiness(AppContext& context, product_lookup::Search search);

} // namespace product_listing

} // namespace tv
