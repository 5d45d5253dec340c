#pragma once
// The sheet through which one product's stock is booked in, out, or set to a counted quantity.
// It stores nothing itself: the product store books the movement with the stock it moves.
#include "core/widgets/bottom_sheet.h"
#include "features/products/models/product_model.h"
#include "features/products/models/stock_kinds.h"

#include <QCoro/QCoroTask>

class QLabel;

namespace tv {

class KitButton;
class LabeledField;

class StockAdjustmentSheet : public BottomSheet {
    Q_OBJECT
public:
    // The product as the stock book showed it; the direction the sheet was opened for.
    StockAdjustmentSheet(ProductModel product, StockDirection direction, QWidget* parent = nullptr);

    // Opens the sheet over the parent's window; it closes itself after a save.
    static StockAdjustmentSheet* open(const ProductModel& product, StockDirection direction, QWidget* parent);

    bool auditMode() const { return m_audit; }
    StockReason reason() const { return m_reason; }
    bool isSaving() const { return m_saving; }
    KitButton* saveButton() const { return m_save; }
    LabeledField* quantityField() const { return m_quantity; }
    LabeledField* notesField() const { return m_notes; }
    const QList<KitButton*>& modeChips() const { return m_modeChips; }
    const QList<KitButton*>& reasonChips() const { return m_reasonChips; }

    // Books what the fields hold; a press while a booking runs is ignored, so a double tap books
    // once. Completes with whether a booking was stored.
    QCoro::Task<bool> save();

private:
    void setAudit(bool audit);
    void setReason(StockReason reason);
    void refresh();
    QString title() const;

    ProductModel m_product;
    StockDirection m_direction;
    bool m_audit = false;
    StockReason m_reason;
    bool m_saving = false;
    QList<KitButton*> m_modeChips;
    QList<KitButton*> m_reasonChips;
    LabeledField* m_quantity;
    LabeledField* m_notes;
    KitButton* m_save;
};

} // namespace tv
