#pragma once
// The editor's card of a product's variations (sizes, colours, packs), and the "Add Variant"
// dialog that adds one.
#include "features/products/models/product_kinds.h"
#include "features/products/models/product_variation.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tv {

class KitButton;

class ProductVariationsSection : public QWidget {
    Q_OBJECT
public:
    explicit ProductVariationsSection(QWidget* parent = nullptr);
    const QList<ProductVariation>& variations() const { return m_variations; }
    void setVariations(QList<ProductVariation> variations);
    void append(const ProductVariation& variation);
    KitButton* addButton() const { return m_add; }
    // The second line of a variation's row: its barcode (or "-"), retail price in the shop's
    // currency and stock as a plain number (3, 2.5).
    static QString detailLine(const ProductVariation& variation);

signals:
    void addRequested();
    void changed();

private:
    void rebuild();

    QList<ProductVariation> m_variations;
    QLabel* m_title;
    QVBoxLayout* m_rows;
    KitButton* m_add;
};

// What the dialog starts with: the editor's format and prices.
struct VariantPrefill {
    BarcodeSymbology symbology = BarcodeSymbology::code128;
    QString purchasePrice{};
    QString sellingPrice{};
    QString wholesalePrice{};
};
// The variation added, or none when cancelled. The dialog stays open while the name is blank.
QCoro::Task<std::optional<ProductVariation>> showAddVariantDialog(QWidget* host, VariantPrefill prefill);

} // namespace tv
