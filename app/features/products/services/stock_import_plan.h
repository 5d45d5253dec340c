#pragma once
// What an import file does to the catalogue: each row either updates the product it names or
// makes a new one. A row names a product by its barcode when it has one, else by its SKU, else by
// its name (trimmed, in any letter case); a later row naming a product an earlier row of the
// same file names is folded into that row's product, and its line kept to say so. Pure: it reads
// a copy of the list.
#include "features/products/models/product_model.h"
#include "features/products/services/stock_csv_import.h"

#include <QtCore/QList>

namespace tv {

struct StockImportPlan {
    struct Update {
        QString productId;
        ProductEdit edit;
        int line = 0;
    };
    // New products in file order; those without a barcode get one when they are stored.
    QList<ProductModel> added;
    QList<int> addedLines;
    QList<Update> updated;
    // Rows that name the product an earlier row of the same file names: folded into that one.
    QList<int> mergedLines;

    static StockImportPlan of(const QList<stock_csv::ImportRow>& rows, const QList<ProductModel>& existing);
};

} // namespace tv
