#pragma once
// The item lines of a sale, purchase, return or stock adjustment: product, quantity, rate and a
// discount per cent or the adjustment's kind, with each line's total kept current. It shows the
// lines it is given and reports each change as the whole new list; the form keeps the lines.
#include "features/vouchers/models/voucher_item_model.h"
#include "features/vouchers/models/voucher_type.h"
#include "features/vouchers/services/voucher_line_edits.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QStringListModel;

namespace tv {
class AppContext;
class CounterSearchNotifier;
}

namespace tv {

class VoucherLineCard;
class VoucherLineItemRow;

class VoucherItemTable : public QWidget {
    Q_OBJECT
public:
    explicit VoucherItemTable(QWidget* parent = nullptr);
    void setType(VoucherType type);
    // Rows already shown take their line in place (a field being typed into keeps its caret);
    // rows are made or dropped only for lines added or removed.
    void setLines(const QList<VoucherItemModel>& lines);
    const QList<VoucherItemModel>& lines() const { return m_lines; }
    // Products without a name are never offered.
    void setProducts(const QList<VoucherProductChoice>& products);
    // The offers follow what is typed instead: the first products (in name order) whose name holds
    // the text, read from the book as each row is typed into, never the whole catalogue.
    void useProductSearch(AppContext& context);

    // The rows in display order, for the form's focus and for tests.
    const QList<VoucherLineItemRow*>& rows() const { return m_rows; }
    VoucherLineCard* card() const { return m_card; }

signals:
    void linesChanged(const QList<VoucherItemModel>& lines);

private:
    void addItem();
    void removeItem(int index);
    void updateItem(int index, const VoucherItemModel& line);
    void commit(const QList<VoucherItemModel>& lines);
    void showRows();
    VoucherLineItemRow* makeRow();
    void offer(const QList<VoucherProductChoice>& products);
    void searchFor(VoucherLineItemRow* row, const QString& text);
    void codeEntered(VoucherLineItemRow* row, const QString& text);
    void searchAnswered();

    VoucherType m_type = VoucherType::sales;
    QList<VoucherItemModel> m_lines;
    QList<VoucherLineItemRow*> m_rows;
    // The named products, row for row with the names the product fields offer.
    QList<VoucherProductChoice> m_products;
    // Every product offered so far, by which rows know the product a line is linked to.
    QList<VoucherProductChoice> m_known;
    QStringListModel* m_names;
    CounterSearchNotifier* m_search = nullptr;
    // The row typed into last, and a code entered there whose offers are still being read.
    QPointer<VoucherLineItemRow> m_typedRow;
    QString m_pendingCode;
    VoucherLineCard* m_card;
};

} // namespace tv
