#pragma once
// What the stock book offers for one product: book stock in or out, its label, its editor, and
// deleting it (a copy goes to the recycle bin).
#include "core/widgets/bottom_sheet.h"
#include "features/products/models/product_model.h"

namespace tv {

class KitButton;

class ProductOptionsSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit ProductOptionsSheet(ProductModel product, QWidget* parent = nullptr);

    static ProductOptionsSheet* open(const ProductModel& product, QWidget* parent);

    // Stock In, Stock Out, Print Barcode Label, Edit Item, Delete.
    const QList<KitButton*>& rows() const { return m_rows; }

private:
    void deleteProduct();

    ProductModel m_product;
    QList<KitButton*> m_rows;
};

} // namespace tv
