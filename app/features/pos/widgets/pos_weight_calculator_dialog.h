#pragma once
// The weight and scale calculator: a product, its rate, and a weight or an amount of money that
// follow one another; it answers the product with the weight to add to the basket.
#include "core/widgets/app_dialog.h"
#include "pos_dialog_launchers.h"

#include <QtCore/QList>

#include <optional>

class QComboBox;

namespace tv {

class KitButton;
class LabeledField;

class PosWeightCalculatorDialog : public AppDialog {
    Q_OBJECT
public:
    // currencyPrefix is the currency symbol followed by one blank ("Rs. ").
    PosWeightCalculatorDialog(QString currencyPrefix, QString priceTier, QList<ProductModel> products, QWidget* parent = nullptr);

    // The answer once "Add to Cart" closed the dialog; none otherwise.
    const std::optional<WeighedProduct>& answer() const { return m_answer; }

    const ProductModel* selectedProduct() const;
    QComboBox* productPicker() const { return m_picker; }
    LabeledField* rateField() const { return m_rate; }
    LabeledField* amountField() const { return m_amount; }
    LabeledField* weightField() const { return m_weight; }
    const QList<KitButton*>& presetChips() const { return m_presets; }
    KitButton* addButton() const { return m_add; }

protected:
    // Enter adds the weighed product, as "Add to Cart" does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selectProduct(int index);
    void weightChanged(const QString& text);
    void amountChanged(const QString& text);
    void refreshLabels();
    void addToCart();

    QString m_prefix;
    QString m_tier;
    QList<ProductModel> m_products;
    int m_selected = -1;
    // Set while one field is written from another, so that write does not start a second one.
    bool m_busy = false;
    std::optional<WeighedProduct> m_answer;

    QComboBox* m_picker;
    LabeledField* m_rate;
    LabeledField* m_amount;
    LabeledField* m_weight;
    QList<KitButton*> m_presets;
    KitButton* m_add;
};

} // namespace tv
