#pragma once
// Every stock movement the file holds for the active business (or one product of it), newest
// first, read as the screens read their stretches: for tests that check a whole history.
#include "features/products/data/stock_movement_rows.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/services/business_service.h"
#include "support/test_app.h"

#include <limits>
#include <optional>

namespace tv::test {

inline QList<StockMovement> storedMovements(std::optional<QString> productId = std::nullopt)
{
    AppContext& context = AppContext::current();
    const QString business = run(context.service<BusinessService>().getActiveBusinessId());
    return stock_movement_rows::page(context.service<OfflineDatabase>().connection(), business, {.productId = std::move(productId)}, 0,
                                     std::numeric_limits<int>::max())
        .rows;
}

} // namespace tv::test
