#include "stock_import_plan.h"

#include "features/products/state/product_notifier.h"

#include <QtCore/QHash>

namespace tv {

namespace {

QString nameKey(const QString& name) { return name.trimmed().toLower(); }

// Where a row's product is: an existing product (by position) or a new one of this file.
struct Place {
    bool isNew = false;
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

Money rupees(double value) { return Money::fromRupees(value); }

// The row's values over a new product.
void fill(ProductModel& p, const stock_csv::ImportRow& row)
{
    p.name = row.name;
    if (row.barcode)
        p.barcode = row.barcode;
    if (row.sku)
        p.sku = row.sku;
    if (row.purchasePrice)
        p.purchasePrice = rupees(*row.purchasePrice);
    p.sellingPrice = rupees(row.sellingPrice);
    if (row.wholesalePrice)
        p.wholesalePrice = rupees(*row.wholesalePrice);
    if (row.openingStock)
        p.stockQuantity = *row.openingStock;
    if (row.category)
        p.categoryName = row.category;
    if (row.brand)
        p.brandName = row.brand;
    if (row.unit) {
        p.purchaseUnit = *row.unit;
        p.saleUnit = *row.unit;
    }
    if (row.rack)
        p.rackLocation = row.rack;
}

// The row's values as an edit of an existing product: an empty cell keeps what it holds.
void fill(ProductEdit& e, const stock_csv::ImportRow& row)
{
    e.name = row.name;
    if (row.barcode)
        e.barcode = row.barcode;
    if (row.sku)
        e.sku = row.sku;
    if (row.purchasePrice)
        e.purchasePrice = rupees(*row.purchasePrice);
    e.sellingPrice = rupees(row.sellingPrice);
    if (row.wholesalePrice)
        e.wholesalePrice = rupees(*row.wholesalePrice);
    if (row.openingStock)
        e.stockQuantity = *row.openingStock;
    if (row.category)
        e.categoryName = row.category;
    if (row.brand)
        e.brandName = row.brand;
    if (row.unit) {
        e.purchaseUnit = *row.unit;
        e.saleUnit = *row.unit;
    }
    if (row.rack)
        e.rackLocation = row.rack;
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
            fill(plan.added[place->at], row);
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
            }
            fill(plan.updated[at].edit, row);
            plan.updated[at].line = row.line;
            continue;
        }
        ProductModel p = ProductNotifier::draft();
        fill(p, row);
        const Place made{true, plan.added.size()};
        plan.added << p;
        plan.addedLines << row.line;
        index.add(p.barcode, p.sku, p.name, made);
    }
    return plan;
}

} // namespace tv
