#pragma once
// The basket line editor: sale unit, quantity, rate, line discount, serial and note of one line.
// It works on a copy and answers the edited line; the caller puts it into the basket.
#include "core/widgets/bottom_sheet.h"
#include "features/pos/services/cart_line_edit.h"
#include "features/products/models/product_model.h"

#include <QtCore/QList>

#include <optional>

namespace tv {

class KitButton;
class LabeledField;

class PosCartItemEditorSheet : public BottomSheet {
    Q_OBJECT
public:
    // currencyPrefix is the currency symbol followed by one blank ("Rs. ").
    PosCartItemEditorSheet(QString currencyPrefix, CartLineItem line, QString priceTier, std::optional<ProductModel> product,
                           QWidget* parent = nullptr);

    // The answer once the sheet closed by one of its buttons; none when dismissed.
    const std::optional<CartLineItem>& answer() const { return m_answer; }

    LabeledField* quantityField() const { return m_quantity; }
    LabeledField* rateField() const { return m_rate; }
    LabeledField* discountField() const { return m_discount; }
    LabeledField* serialField() const { return m_serial; }
    LabeledField* noteField() const { return m_note; }
    // Empty unless the product is sold in two units: the sale unit, then the purchase unit.
    const QList<KitButton*>& unitChips() const { return m_unitChips; }
    KitButton* percentChip() const { return m_percentChip; }
    KitButton* amountChip() const { return m_amountChip; }
    KitButton* applyButton() const { return m_apply; }
    KitButton* removeButton() const { return m_remove; }

protected:
    // Enter applies the line changes.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void switchUnit(const QString& unitName, double multiplier);
    void setDiscountPercent(bool percent);
    void refresh();
    void apply();
    void removeLine();

    QString m_prefix;
    CartLineItem m_line;
    QString m_tier;
    std::optional<ProductModel> m_product;
    QString m_unitName;
    double m_unitMultiplier = 1;
    bool m_discountPercent = false;
    std::optional<CartLineItem> m_answer;

    QList<KitButton*> m_unitChips;
    LabeledField* m_quantity;
    LabeledField* m_rate;
    LabeledField* m_discount;
    KitButton* m_percentChip;
    KitButton* m_amountChip;
    LabeledField* m_serial;
    LabeledField* m_note;
    KitButton* m_remove;
    KitButton* m_apply;
};

} // namespace tv
