/*
 * Opens the stock item picker in the theme's primary colour and passes its answer on, which may be
 * none.
 */
#include "opening_item_picker.h"

#include "core/widgets/kit_theme.h"
#include "features/entry_form/screens/stock_item_picker_screen.h"

namespace tv {

QCoro::Task<std::optional<TransactionItem>> pickOpeningItem(QWidget* host)
{
    const QColor accent = KitTheme::colors().primary;
    auto pick = StockItemPickerScreen::pick(host, accent);
    co_return co_await std::move(pick);
}

} // namespace tv
