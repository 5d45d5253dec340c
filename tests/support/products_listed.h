#pragma once
// The product store's whole list for a test that looks at it: the store reads none until a
// screen asks, so the first look asks, and each look answers whether the list has been read.
#include "core/utils/async.h"
#include "features/products/state/product_notifier.h"

namespace tv::test {

inline bool productsListed(ProductNotifier& store = productsProvider())
{
    if (!store.listAsked())
        startDetached(store.loadProducts());
    return !store.state().loading;
}

} // namespace tv::test
