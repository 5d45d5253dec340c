#pragma once
// The dialog through which the return sheet adds a product to a saved bill (an exchange): the
// product, how many, at its selling price.
#include "core/widgets/app_dialog.h"
#include "features/products/models/product_model.h"

#include <QtCore/QList>

class QComboBox;
class QLabel;

namespace tv {

class KitButton;

class AddExchangeItemDialog : public AppDialog {
    Q_OBJECT
public:
    // moneyPrefix is the currency symbol followed by one blank.
    AddExchangeItemDialog(QList<ProductModel> products, QString moneyPrefix, QWidget* parent = nullptr);

    const ProductModel* chosen() const;
    int quantity() const { return m_quantity; }
    Money rate() const { return m_rate; }

    QComboBox* productPicker() const { return m_picker; }
    KitButton* minusButton() const { return m_minus; }
    KitButton* plusButton() const { return m_plus; }
    QLabel* quantityLabel() const { return m_quantityText; }
    QLabel* totalLabel() const { return m_total; }
    KitButton* addButton() const { return m_add; }

protected:
    // Enter adds the chosen product, once one is chosen.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int index);
    void refresh();

    QList<ProductModel> m_products;
    QString m_prefix;
    int m_chosen = -1;
    int m_quantity = 1;
    Money m_rate{};

    QComboBox* m_picker;
    QWidget* m_details;
    KitButton* m_minus;
    KitButton* m_plus;
    QLabel* m_quantityText;
    QLabel* m_rateText;
    QLabel* m_total;
    KitButton* m_add;
};

} // namespace tv
