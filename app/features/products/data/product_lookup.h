#pragma once
// Finding products in the local file without reading the catalogue: a scanned or typed code to its
// product (and variation), a new code's uniqueness, and the counter's and stock book's text
// searches, each one indexed query. All throw SqliteError.
#include "features/products/models/product_model.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QVariantList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tv {

class SqliteConnection;

namespace product_lookup {

struct CodeHit {
    QString productId;
    // The position in the product's stored variations text of the variation whose own code
    // matched (counting every element); none when a code of the product itself matched.
    std::optional<int> variationAt{};
};

// The product the text names, by the rules of ScanResolution: an exact code wins over a tolerant
// one, among equals the first product in name order; a product's name, compared whole, only when
// no code matches. Products waiting for deletion name nothing.
std::optional<CodeHit> byScan(SqliteConnection& c, const QString& businessId, const QString& text);
// Whether any product of the business answers to the code (names aside).
bool isCodeTaken(SqliteConnection& c, const QString& businessId, const QString& code);

// Which fields a search looks in, and among which products.
enum class Scope {
    counter,   // active products; name, alternative name, barcode, SKU, brand, rack
    stockBook, // every product; those fields and the category
    stockDesk, // every product; those fields, the category and the sub-category
    picker,    // every product; the name alone, the text as typed (not trimmed)
    labels,    // every product; name, barcode, SKU, brand
};
// How a category narrows a search.
enum class CategoryRule {
    filed,       // filed under it by id, or by its name in any letter case
    filedOrName, // the same, or the product's name holds it ("Milk" holds "Milk Pak 1L")
};
struct Search {
    QString text;
    Scope scope = Scope::counter;
    // Empty: every category.
    QString category{};
    CategoryRule rule = CategoryRule::filedOrName;
    // At most this many; all when negative.
    int limit = -1;

    bool operator==(const Search&) const = default;
};
// The ids of the products holding the text (trimmed, in any letter case) in a searched field, in
// name order. Three letters or more are looked up in the trigram index; one or two are compared
// row by row in name order, which stops at the limit.
QStringList search(SqliteConnection& c, const QString& businessId, const Search& search);
// The FROM and WHERE of that search over products named `p`, with their binds in order: for
// reads that take more than the ids (a page of the stock book) and narrow it further.
struct Matching {
    QByteArray from;
    QByteArray where;
    QVariantList binds;
};
Matching matchingOf(const QString& businessId, const Search& search);

// The category names the business's products are filed under (trimmed, blanks left out), each
// once, in plain character order; products waiting for deletion are left out.
QStringList categoriesFiled(SqliteConnection& c, const QString& businessId);

// The products an import file's rows name, in name order, holding only what the import matches
// by (id, name, barcode, SKU): a barcode or SKU equal to one given once both are trimmed, or a
// name equal to one given once both are trimmed and their ASCII letters lower-cased. Products
// waiting for deletion are left out.
QList<ProductModel> namedByImport(SqliteConnection& c, const QString& businessId, const QStringList& barcodes,
                                  const QStringList& skus, const QStringList& names);

} // namespace product_lookup

} // namespace tv
