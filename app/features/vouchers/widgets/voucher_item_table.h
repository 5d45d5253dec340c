#pragma once
// The item lines of a sale, purchase, return or stock adjustment: product, quantity, rate and a
// discount per cent or the adjustment's kind, with each line's total kept current. It shows the
// lines it is given and reports each change as the whole new list; the form keeps the lines.
#include "features/vouchers/models/voucher_item_model.h"
#include "features/vouchers/models/voucher_type.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

namespace tv {

// What the product field offers: a product of the catalogue with its two prices.
struct VoucherProductChoice {
    QString id;
    QString name;
    Money sellingPrice;
    Money purchasePrice;
};

class VoucherItemTable : public QWidget {
    Q_OBJECT
public:
    explicit VoucherItemTable(QWidget* parent = nullptr);
    void setType(VoucherType type);
    void setLines(const QList<VoucherItemModel>& lines);
    const QList<VoucherItemModel>& lines() const { return m_lines; }
    void setProducts(const QList<VoucherProductChoice>& products);

signals:
    void linesChanged(const QList<VoucherItemModel>& lines);

private:
    VoucherType m_type = VoucherType::sales;
    QList<VoucherItemModel> m_lines;
};

} // namespace tv
