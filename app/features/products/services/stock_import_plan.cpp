/*
 * Sorts import rows into new products and edits of existing ones, without changing the catalogue
 * it is given. The existing products are indexed first by barcode, SKU and name; then each row is
 * looked up in file order, and the products it creates join the same index. That is how a later
 * row finds a product made earlier in the file. Where rows meet on one product, the later row's
 * filled cells win.
 */
#include "stock_import_plan.h"

#include "features/products/state/product_notifier.h"

#include <QtCore/QHash>

namespace tv {

namespace {

QString nameKey(const QString& name) { return name.trimmed().toLower(); }

// Where a row's product is: an existing product (by position) or a new one of this file.
struct Place {
    bool isNew = false;
    // A position in the existing list, or in the plan's added list when isNew is set. Neither list
    // loses or reorders items while planning, so it stays valid.
    qsizetype at = -1;
};

struct Index {
    QHash<QString, Place> barcodes;
    QHash<QString, Place> skus;
    QHash<QString, Place> names;

    // The first product of a key keeps it, as the list's order says.
    void add(const std::optional<QString>& barcode, const std::optional<QString>& sku, const QString& name, Place place)
    {
        if (barcode && !barcode->trimmed().isEmpty() && !barcodes.contains(barcode->trimmed()))
            barcodes.insert(barcode->trimmed(), place);
        if (sku && !sku->trimmed().isEmpty() && !skus.contains(sku->trimmed()))
            skus.insert(sku->trimmed(), place);
        if (!names.contains(nameKey(name)))
            names.insert(nameKey(name), place);
    }
    std::optional<Place> find(const stock_csv::ImportRow& row) const
    {
        // Only one key is tried. A row whose barcode is unknown is not looked up again by SKU or
        // name, and so becomes a new product.
        const QHash<QString, Place>* in = &names;
        QString key = nameKey(row.name);
        if (row.barcode) {
            in = &barcodes;
            key = *row.barcode;
        } else if (row.sku) {
            in = &skus;
            key = *row.sku;
        }
        const auto it = in->constFind(key);
        return it == in->cend() ? std::nullopt : std::optional<Place>(*it);
    }
};

// The row's values over a product: a new one (ProductModel) or an edit of an existing one
// (ProductEdit), where an empty cell keeps what the product holds.
template <typename Target>
void fill(Target& t, const stock_csv::ImportRow& row)
{
    // Name and selling price are not optional in a row, so they are written every time: a product
    // found by its barcode takes the row's name.
    t.name = row.name;
    if (row.barcode)
        t.barcode = row.barcode;
    if (row.sku)
        t.sku = row.sku;
    if (row.purchasePrice)
        t.purchasePrice = *row.purchasePrice;
    t.sellingPrice = row.sellingPrice;
    if (row.wholesalePrice)
        t.wholesalePrice = *row.wholesalePrice;
    // The figure replaces the stock quantity; it is not added to it.
    if (row.openingStock)
        t.stockQuantity = *row.openingStock;
    if (row.category)
        t.categoryName = row.category;
    if (row.brand)
        t.brandName = row.brand;
    // The file has one unit cell, which serves for both buying and selling.
    if (row.unit) {
        t.purchaseUnit = *row.unit;
        t.saleUnit = *row.unit;
    }
    if (row.rack)
        t.rackLocation = row.rack;
}

} // namespace

StockImportPlan StockImportPlan::of(const QList<stock_csv::ImportRow>& rows, const QList<ProductModel>& existing)
{
    Index index;
    for (qsizetype i = 0; i < existing.size(); ++i) {
        const ProductModel& p = existing[i];
        index.add(p.barcode, p.sku, p.name, Place{false, i});
    }
    StockImportPlan plan;
    QHash<QString, qsizetype> updateOf; // product id → its update
    for (const stock_csv::ImportRow& row : rows) {
        const std::optional<Place> place = index.find(row);
        if (place && place->isNew) {
            plan.mergedLines << row.line;
            fill(plan.added[place->at], row);
            // addedLines runs parallel to added, and holds the last line that shaped the product.
            plan.addedLines[place->at] = row.line;
            const ProductModel& p = plan.added[place->at];
            index.add(p.barcode, p.sku, p.name, *place);
            continue;
        }
        if (place) {
            const QString id = existing[place->at].id;
            qsizetype at = updateOf.value(id, -1);
            if (at < 0) {
                at = plan.updated.size();
                updateOf.insert(id, at);
                plan.updated << Update{id, {}, row.line};
            } else {
                plan.mergedLines << row.line;
            }
            fill(plan.updated[at].edit, row);
            plan.updated[at].line = row.line;
            continue;
        }
        ProductModel p = ProductNotifier::draft();
        fill(p, row);
        // The size is taken before the append, so it is the position the new product is about to
        // get.
        const Place made{true, plan.added.size()};
        plan.added << p;
        plan.addedLines << row.line;
        index.add(p.barcode, p.sku, p.name, made);
    }
    return plan;
}

} // namespace tv
