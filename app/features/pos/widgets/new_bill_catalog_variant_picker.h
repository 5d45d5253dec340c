#pragma once
// "Select Variant - <product>": one entry per variation with its stock, barcode and price for the
// bill's tier; choosing one answers it, closing the dialog answers nothing.
#include "features/products/models/product_model.h"
#include "features/products/models/product_variation.h"

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

namespace tv {

class NewBillCatalogVariantPicker {
public:
    static QCoro::Task<std::optional<ProductVariation>> pick(QWidget* host, ProductModel product, QString tier, QString symbol);
};

} // namespace tv
