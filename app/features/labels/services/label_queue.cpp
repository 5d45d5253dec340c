/*
 * Keeps the list of labels to print and works out the figures shown about it. Edits change an
 * entry's copies in place or add and remove entries, and rows are addressed by position, so
 * removing one shifts the index of those after it. The totals, the preview entry and the size
 * summary are computed from the list at each call, so nothing has to be refreshed after an edit.
 */
#include "label_queue.h"

#include "features/products/models/product_kinds.h"

#include "core/utils/clock.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

int stockCopies(double stock, int most)
{
    // Covers zero, negative and fractional stock. Above that, 7.9 gives 7 and 120 gives the limit;
    // clamping before the cast keeps a huge stock within int.
    if (stock < 1)
        return 1;
    return int(std::clamp(std::trunc(stock), 1.0, double(most)));
}

} // namespace

void LabelQueue::add(const ProductModel& product, const std::optional<ProductVariation>& variation)
{
    const BarcodePrintQueueItem wanted{product, 1, variation};
    for (BarcodePrintQueueItem& item : m_items) {
        // The first matching entry takes the copy and keeps its place, so the same label does not
        // gain a second row.
        if (item.sameLabelAs(wanted)) {
            item = item.withCopies(std::min(item.copies + 1, BarcodePrintQueueItem::kMaxCopies));
            return;
        }
    }
    m_items.append(wanted);
}

void LabelQueue::plus(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index] = m_items[index].withCopies(std::min(m_items[index].copies + 1, BarcodePrintQueueItem::kMaxCopies));
}

void LabelQueue::minus(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // Taking the last copy removes the row, so no entry is left at zero copies.
    if (m_items[index].copies < 2)
        m_items.removeAt(index);
    else
        m_items[index] = m_items[index].withCopies(m_items[index].copies - 1);
}

void LabelQueue::queueAll(const QList<ProductModel>& products)
{
    for (const ProductModel& product : products) {
        // Compared by product id alone and against the growing queue, so a product listed twice is
        // added once and queued entries keep their copies.
        const bool queued = std::any_of(m_items.cbegin(), m_items.cend(), [&](const auto& item) { return item.product.id == product.id; });
        if (!queued)
            m_items.append({product, stockCopies(product.stockQuantity, kMaxStockCopies), std::nullopt});
    }
}

void LabelQueue::replaceProduct(const ProductModel& product)
{
    for (BarcodePrintQueueItem& item : m_items)
        if (item.product.id == product.id)
            item.product = product;
}

BarcodePrintQueueItem LabelQueue::openingEntry(const ProductModel& product)
{
    const double stock = product.stockQuantity;
    // Stock above the limit falls back to 1 here, where queueAll() would cap it: 120 opens with 1
    // copy, not 50.
    const int copies = stock >= 1 && stock <= kMaxStockCopies ? int(std::trunc(stock)) : 1;
    return {product, copies, std::nullopt};
}

int LabelQueue::totalCopies() const
{
    int total = 0;
    for (const BarcodePrintQueueItem& item : m_items)
        total += item.copies;
    return total;
}

BarcodePrintQueueItem LabelQueue::previewEntry(const QList<ProductModel>& products, const BarcodeSettingsModel& settings) const
{
    if (!m_items.isEmpty())
        return m_items.first();
    if (!products.isEmpty())
        return {products.first(), 1, std::nullopt};
    return {sampleProduct(settings), 1, std::nullopt};
}

QString LabelQueue::SizeSummary::filled() const
{
    QString out = text;
    // Each arg() call fills the lowest numbered marker left, so the arguments must stand in marker
    // order.
    for (const QString& argument : arguments)
        out = out.arg(argument);
    return out;
}

LabelQueue::SizeSummary LabelQueue::sizeSummary(const BarcodeSettingsModel& s) const
{
    // An empty queue is measured as one label, so the summary still shows a size.
    const int total = std::clamp(isEmpty() ? 1 : totalCopies(), 1, 5000);
    const int columns = std::clamp(s.columnsCount, 1, 3);
    // Rounds up to count a partly filled row: 7 labels in 3 columns take (7 + 2) / 3 = 3 rows.
    const int rows = std::clamp((total + columns - 1) / columns, 1, 500);
    const QStringList size{QString::number(int(s.labelWidthMm)), QString::number(int(s.labelHeightMm))};
    if (s.pageMode == BarcodeSettingsModel::kDynamicRoll) {
        // Gaps lie only between labels, one fewer than the columns: two 50 mm labels with a 3 mm
        // gap and 2 mm margins need 107 mm.
        const double stripWidth = s.labelWidthMm * columns + s.horizontalGapMm * (columns - 1) + 2 * s.pageMarginMm;
        const double stripLength = s.labelHeightMm * rows + s.verticalGapMm * (rows - 1) + 2 * s.pageMarginMm + 2;
        return {QStringLiteral("%1x%2 mm · Dynamic Roll (%3×%4mm strip)"),
                size + QStringList{QString::number(std::lround(stripWidth)), QString::number(std::lround(stripLength))}};
    }
    if (s.pageMode == BarcodeSettingsModel::kThermalRoll)
        return {QStringLiteral("%1x%2 mm • Thermal Roll"), size};
    return {QStringLiteral("%1x%2 mm • A4 Sheet"), size};
}

ProductModel LabelQueue::sampleProduct(const BarcodeSettingsModel& settings)
{
    ProductModel p;
    p.id = QStringLiteral("sample-label-item");
    p.name = QStringLiteral("Sample Item Label");
    p.barcode = QStringLiteral("8961234567894");
    p.sku = QStringLiteral("SKU-001");
    p.purchasePrice = Money::fromPaisas(12000);
    p.sellingPrice = Money::fromPaisas(15000);
    p.wholesalePrice = Money::fromPaisas(13500);
    p.stockQuantity = 10;
    p.lowStockThreshold = 5;
    // Follows the default symbology, so the sample previews what the settings ask for.
    p.barcodeSymbology = barcodeSymbologyFromText(settings.defaultSymbology);
    p.createdAt = Clock::instance().now().toLocalTime();
    return p;
}

} // namespace tv
