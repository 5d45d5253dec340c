#include "opening_item_picker.h"

#include "core/widgets/kit_theme.h"
#include "features/entry_form/widgets/entry_pickers.h"
#include "features/products/state/product_notifier.h"

namespace tv {

QCoro::Task<std::optional<TransactionItem>> pickOpeningItem(QWidget* host)
{
    const QList<ProductModel> products = productsProvider().state().list();
    const QColor accent = KitTheme::colors().primary;
    co_return co_await pickItemLine(host, products, accent);
}

} // namespace tv
