#pragma once
// The counter's quick add of a new item: name, barcode, cost, selling price and opening stock.
// The item is filed under the rail's selected category, and an item added with its barcode goes
// straight into the basket, one unit, as if it had been scanned.
#include "core/widgets/bottom_sheet.h"

#include <QCoro/QCoroTask>

namespace tv {

class KitButton;
class LabeledField;

class QuickAddItemSheet : public BottomSheet {
    Q_OBJECT
public:
    // category: the rail's selection; "All" files the item under none.
    QuickAddItemSheet(QString barcode, QString category, QWidget* parent = nullptr);

    // Opens a sheet over the parent's window that deletes itself once closed.
    static QuickAddItemSheet* open(QWidget* parent, const QString& barcode, const QString& category);

    // "Add Product": stays open, with what was typed and the reason, when nothing was added.
    QCoro::Task<> addProduct();

private:
    LabeledField* m_name;
    LabeledField* m_barcode;
    LabeledField* m_cost;
    LabeledField* m_price;
    LabeledField* m_stock;
    KitButton* m_add;
    QString m_category;
};

} // namespace tv
