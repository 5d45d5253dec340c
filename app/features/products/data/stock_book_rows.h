#pragma once
// The stock screens' list read from the file: a stretch of the products a tab, its search and its
// category pass, in name order, with how many pass. Everything is answered by indexed SQL and the
// record's own rules as SQL functions (see product_sql); only the stretch becomes records.
#include "features/products/data/product_lookup.h"
#include "features/products/models/product_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

class SqliteConnection;

// Which products a list of the stock screens holds.
enum class StockList {
    all,
    // Low as the store calls it (ProductModel::isLowStock): never a service.
    lowStock,
    // Stock on hand at or under the query's threshold, services and negative stock included.
    atOrUnder,
    // At or under its own threshold (ProductModel::isAtLowStockLevel), services included.
    atOwnLevel,
    // Expired, or at most 30 whole days left (ProductModel::isExpired, isExpiringSoon).
    expiring,
};

struct StockBookQuery {
    // As typed: trimmed, in any letter case (product_lookup::search, of the scope's fields).
    QString search;
    product_lookup::Scope scope = product_lookup::Scope::stockBook;
    StockList list = StockList::all;
    // Compared exactly, case and blanks included.
    std::optional<QString> category{};
    // For atOrUnder.
    int threshold = 0;
    // For expiring: the time the rule is taken at, in ms since the epoch.
    qint64 now = 0;
    bool operator==(const StockBookQuery&) const = default;
};

struct StockBookPage {
    // What the page answers.
    StockBookQuery query{};
    // Where rows starts among the passing products, and how many pass.
    int offset = 0;
    QList<ProductModel> rows;
    qsizetype total = 0;
};

namespace stock_book_rows {

// Products waiting for deletion pass nothing. A known total (the same query's, nothing written
// since) is taken instead of counting again. Throws SqliteError.
StockBookPage page(SqliteConnection& c, const QString& businessId, const StockBookQuery& query, int offset, int limit,
                   std::optional<qsizetype> knownTotal = std::nullopt);

// The test of "low" as the stock book's Low Stock tab and its count take it, on products `p`.
QByteArray lowStockTest();

} // namespace stock_book_rows
} // namespace tv
