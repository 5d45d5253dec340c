/*
 * Works out what one queue entry prints: its name, codes, prices and number of copies. A
 * variation's own value wins and the product's fills the gap, with blank codes and prices not
 * above zero counting as absent. Nothing here changes the entry; withCopies returns a new one.
 */
#include "barcode_print_queue_item.h"

#include <algorithm>

namespace tv {

namespace {

// A text of spaces counts as none, so " 123 " gives "123" and "  " lets the caller fall back to
// the product.
std::optional<QString> ownText(const std::optional<QString>& text)
{
    if (text && !text->trimmed().isEmpty())
        return text->trimmed();
    return std::nullopt;
}

} // namespace

QString BarcodePrintQueueItem::displayName() const
{
    if (variation)
        return product.name + QStringLiteral(" (") + variation->name + QLatin1Char(')');
    return product.name;
}

QString BarcodePrintQueueItem::barcodeValue() const
{
    if (variation)
        if (const auto own = ownText(variation->barcode))
            return *own;
    return product.displayBarcode();
}

QString BarcodePrintQueueItem::skuValue() const
{
    if (variation)
        if (const auto own = ownText(variation->sku))
            return *own;
    return product.sku.value_or(QString());
}

Money BarcodePrintQueueItem::wholesalePrice() const
{
    if (variation && variation->wholesalePrice > Money{})
        return variation->wholesalePrice;
    if (product.wholesalePrice > Money{})
        return product.wholesalePrice;
    return product.sellingPrice;
}

Money BarcodePrintQueueItem::labelPrice() const
{
    if (variation && variation->sellingPrice > Money{})
        return variation->sellingPrice;
    return product.sellingPrice;
}

int BarcodePrintQueueItem::printedCopies() const
{
    // The stored count stays as it is and is bounded only here: 0 gives 1 and 750 gives 500.
    return std::clamp(copies, 1, kMaxCopies);
}

bool BarcodePrintQueueItem::sameLabelAs(const BarcodePrintQueueItem& other) const
{
    // Comparing has_value() on both first makes it valid to read other.variation below. Copies
    // play no part, unlike in operator==.
    if (product.id != other.product.id || variation.has_value() != other.variation.has_value())
        return false;
    return !variation || variation->id == other.variation->id;
}

BarcodePrintQueueItem BarcodePrintQueueItem::withCopies(int count) const
{
    BarcodePrintQueueItem item = *this;
    item.copies = count;
    return item;
}

} // namespace tv
