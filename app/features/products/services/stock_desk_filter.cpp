/*
 * Applies the stock view's search and tab in two ways: to products already in memory, position by
 * position, and as a query put to the file. A history search goes through the movement's note text
 * instead.
 */
#include "stock_desk_filter.h"

#include "features/products/services/stock_book_filter.h"
#include "features/products/services/stock_movement_note.h"
#include "l10n/translate.h"

namespace tv::stock_desk {

bool matchesSearch(const ProductModel& product, const QString& search)
{
    if (stock_book::matchesSearch(product, search))
        return true;
    const QString q = search.trimmed().toLower();
    return product.subCategoryName && product.subCategoryName->toLower().contains(q);
}

bool listedOn(const ProductModel& product, Tab tab)
{
    return tab != Tab::lowStock || product.isAtLowStockLevel();
}

QList<int> listed(const QList<ProductModel>& products, const QList<int>& found, Tab tab)
{
    QList<int> shown;
    shown.reserve(found.size());
    // A position outside the list is dropped before it can index past the end, and the order of
    // `found` is kept: with five products, {4, 7, 1} on the all-items tab gives {4, 1}.
    for (int i : found)
        if (i >= 0 && i < products.size() && listedOn(products[i], tab))
            shown.append(i);
    return shown;
}

StockBookQuery queryOf(const QString& search, Tab tab)
{
    StockBookQuery q;
    q.search = search;
    q.scope = product_lookup::Scope::stockDesk;
    q.list = tab == Tab::lowStock ? StockList::atOwnLevel : StockList::all;
    return q;
}

bool historyFinds(const StockMovement& m, const QString& q, const AppLocale& locale)
{
    // The note as stored and as shown: an old English note and its words in the language both find it.
    const auto holds = [&q](const std::optional<QString>& text) { return text && text->toLower().contains(q); };
    // An empty search finds every movement. Only the texts are lower-cased here, so a capital left
    // in `q` would match nothing.
    return q.isEmpty() || holds(m.notes) || holds(stockNoteText(m, locale)) || toText(m.referenceType).toLower().contains(q);
}

} // namespace tv::stock_desk
