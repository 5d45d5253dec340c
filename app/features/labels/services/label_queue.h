#pragma once
// The label studio's print queue and the figures drawn from it: adding a label, the row buttons,
// queueing the whole stock list, the opening entry, the search over products and the size of the
// strip or sheet the queue prints on. The queue lives only while the studio is open.
#include "features/labels/models/barcode_print_queue_item.h"
#include "features/labels/models/barcode_settings_model.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

namespace tv {

class LabelQueue {
public:
    // The product cards the studio shows at most.
    static constexpr int kListedProducts = 40;
    static constexpr int kMaxStockCopies = 50;

    const QList<BarcodePrintQueueItem>& items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }

    // One more copy of the label, or a new entry of one copy; at most 500.
    void add(const ProductModel& product, const std::optional<ProductVariation>& variation = std::nullopt);
    void plus(int index);
    // An entry of one copy leaves the queue.
    void minus(int index);
    void clear() { m_items.clear(); }
    // An entry as it stands (the studio's opening entry).
    void append(const BarcodePrintQueueItem& item) { m_items.append(item); }
    // Every product not queued yet (with or without a variation), as many copies as its whole
    // stock holds, 1 to 50.
    void queueAll(const QList<ProductModel>& products);
    // Every entry of the product now holds the stored record, with its own copies and variation.
    void replaceProduct(const ProductModel& product);

    // The entry a studio opened for a product starts with: its whole stock as copies when 1 to
    // 50, else 1.
    static BarcodePrintQueueItem openingEntry(const ProductModel& product);
    // The copies of every entry.
    int totalCopies() const;
    // What the preview shows: the first entry, else the first product, else the sample.
    BarcodePrintQueueItem previewEntry(const QList<ProductModel>& products, const BarcodeSettingsModel& settings) const;
    // The summary beside the preview heading ("68x40 mm · Dynamic Roll (72×304mm strip)"): an
    // English template and its arguments, for the screen to translate and fill.
    struct SizeSummary {
        QString text;
        QStringList arguments;
        QString filled() const;
    };
    SizeSummary sizeSummary(const BarcodeSettingsModel& settings) const;

    // The item the preview shows when there is nothing else to show; never stored.
    static ProductModel sampleProduct(const BarcodeSettingsModel& settings);

private:
    QList<BarcodePrintQueueItem> m_items;
};

} // namespace tv
