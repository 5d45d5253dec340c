#pragma once
// One product's card of the quick stock entry: its name, unit and brand, and the seven small
// fields of its prices, stock, alert level, rack and barcode. A card is bound to a product and
// bound again to another as the list scrolls; its fields show what the drafts say.
#include "features/products/models/product_model.h"
#include "features/products/services/quick_stock_drafts.h"

#include <QtWidgets/QFrame>

#include <array>

class QLabel;
class QLineEdit;

namespace tv {

class QuickStockCard : public QFrame {
    Q_OBJECT
public:
    explicit QuickStockCard(QWidget* parent = nullptr);

    // Shows the product with the drafts' texts; a field whose text is the same keeps its cursor.
    void bind(const ProductModel& product, const QuickStockDrafts& drafts);
    const ProductModel& product() const { return m_product; }
    QLineEdit* field(DraftField field) const { return m_fields[int(field)]; }
    QLabel* nameLabel() const { return m_name; }
    // The green border of a card with changes not saved yet.
    void setChanged(bool changed);
    bool isChanged() const { return m_changed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void edited(const ProductModel& product, DraftField field, const QString& text);

private:
    // The name, cut with an ellipsis to the room it has; the whole name is its tooltip.
    void fitName();

    ProductModel m_product;
    QLabel* m_name;
    QLabel* m_unit;
    std::array<QLabel*, kDraftFields> m_captions{};
    std::array<QLineEdit*, kDraftFields> m_fields{};
    bool m_changed = false;
    bool m_binding = false;
    bool m_styled = false;
};

} // namespace tv
