#pragma once
// The editor's card of a bundle's component lines, and the "Add Combo Component" dialog that
// adds one.
#include "features/products/models/product_combo_item.h"
#include "features/products/models/product_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tv {

class KitButton;

class ProductBundleSection : public QWidget {
    Q_OBJECT
public:
    explicit ProductBundleSection(QWidget* parent = nullptr);
    const QList<ProductComboItem>& items() const { return m_items; }
    void setItems(QList<ProductComboItem> items);
    void append(const ProductComboItem& item);
    KitButton* addButton() const { return m_add; }

signals:
    void addRequested();
    void changed();

private:
    void rebuild();

    QList<ProductComboItem> m_items;
    QLabel* m_title;
    QVBoxLayout* m_rows;
    KitButton* m_add;
};

// The line added from the candidates (at least one), or none when cancelled.
QCoro::Task<std::optional<ProductComboItem>> showAddComboItemDialog(QWidget* host, QList<ProductModel> candidates);

} // namespace tv
