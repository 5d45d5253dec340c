#pragma once
// The desktop stock view's small dialog that books one product's stock in or out with a reason.
// It books through the product store itself and closes only once the movement is stored: a
// refused or failed booking keeps it open with its input, saying so.
#include "core/widgets/app_dialog.h"
#include "features/products/models/product_model.h"
#include "features/products/models/stock_kinds.h"

#include <QCoro/QCoroTask>

namespace tv {

class LabeledField;

class QuickStockDialog : public AppDialog {
    Q_OBJECT
public:
    // The product as the view showed it; the symbol of the selected currency for the price label.
    QuickStockDialog(ProductModel product, StockDirection direction, QString currencySymbol, QWidget* parent = nullptr);

    StockDirection direction() const { return m_direction; }
    StockReason reason() const { return m_reason; }
    bool isSaving() const { return m_saving; }
    const QList<KitButton*>& reasonChips() const { return m_reasonChips; }
    LabeledField* quantityField() const { return m_quantity; }
    // Stock in: the unit cost booked; stock out has none (null).
    LabeledField* priceField() const { return m_price; }
    LabeledField* notesField() const { return m_notes; }
    KitButton* confirmButton() const { return m_confirm; }
    KitButton* cancelButton() const { return m_cancel; }

    // Books what the fields hold and closes on success. Nothing is booked for a quantity that is
    // not above 0, and a press while a booking runs is ignored. Completes with whether it booked.
    QCoro::Task<bool> confirm();

private:
    void setReason(StockReason reason);

    ProductModel m_product;
    StockDirection m_direction;
    StockReason m_reason;
    bool m_saving = false;
    QList<KitButton*> m_reasonChips;
    LabeledField* m_quantity;
    LabeledField* m_price = nullptr;
    LabeledField* m_notes;
    KitButton* m_confirm;
    KitButton* m_cancel;
};

} // namespace tv
