#pragma once
// One entry of the label print queue: a product, or one of its variations, and how many labels of
// it to print.
#include "features/products/models/product_model.h"
#include "features/products/models/product_variation.h"

#include <optional>

namespace tv {

struct BarcodePrintQueueItem {
    static constexpr int kMaxCopies = 500;

    ProductModel product{};
    int copies = 1;
    std::optional<ProductVariation> variation{};

    // The product's name; with a variation, followed by the variation's name in brackets.
    QString displayName() const;
    // The variation's own barcode when it has one, else the product's display barcode.
    QString barcodeValue() const;
    // The variation's own SKU when it has one, else the product's (empty when none).
    QString skuValue() const;
    // The first wholesale price above 0 of the variation and the product, else the selling price.
    Money wholesalePrice() const;
    // The variation's selling price when above 0, else the product's.
    Money labelPrice() const;
    // The copies as they are laid out: at least 1, at most 500.
    int printedCopies() const;
    // Whether the two stand for the same label: same product, same variation (or none on both).
    bool sameLabelAs(const BarcodePrintQueueItem& other) const;
    // The same label with another number of copies.
    BarcodePrintQueueItem withCopies(int count) const;

    bool operator==(const BarcodePrintQueueItem&) const = default;
};

} // namespace tv
