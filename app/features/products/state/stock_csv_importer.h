#pragma once
// The stock import of a file's content: read and matched against the products the file holds on
// the database worker, then written through the product store in batches. Re-importing a file
// updates the products it made instead of making them again.
#include "features/products/services/stock_csv_import.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>

namespace tv {

class ProductNotifier;

struct StockImportReport {
    // Fewer than a header and one more line: nothing was read.
    bool tooShort = false;
    // Not a text file at all: nothing was read.
    bool notText = false;
    int added = 0;
    int updated = 0;
    // Rows the store did not write: the device may not add or edit, or the product was deleted.
    int refused = 0;
    // Rows not stored on this PC.
    int failed = 0;
    QList<stock_csv::SkippedRow> skipped;
    // Lines whose product an earlier line of the file already named; counted in that product.
    QList<int> mergedLines;

    int imported() const { return added + updated; }
    // What the screen says: what was imported, and every row that was not with its line.
    QString summary() const;
};

// progress hears (rows written, rows to write).
QCoro::Task<StockImportReport> importStockCsv(ProductNotifier& store, QByteArray content, std::function<void(int, int)> progress = {});

} // namespace tv
