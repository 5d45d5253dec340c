#pragma once
// One item line of the item editor: the product with its suggestions, the quantity, the rate,
// the discount per cent or (on a stock adjustment) the adjustment's kind, and the line's total.
// It shows the line it is given and reports each edit as the changed line, amounts worked out.
#include "features/vouchers/models/voucher_item_model.h"
#include "features/vouchers/models/voucher_type.h"

#include <QtCore/QList>
#include <QtWidgets/QFrame>

class QAbstractItemModel;
class QComboBox;
class QLabel;
class QToolButton;

namespace tv {

class LabeledField;
class VoucherLineSuggestions;
struct VoucherProductChoice;

class VoucherLineItemRow : public QFrame {
    Q_OBJECT
public:
    // names: the offered products' names; offers: the choices they stand for, row for row;
    // known: every product offered so far (the offers follow a search), to know a linked one by.
    VoucherLineItemRow(QAbstractItemModel* names, const QList<VoucherProductChoice>* offers, const QList<VoucherProductChoice>* known,
                       QWidget* parent = nullptr);

    // Every field follows the line; one whose text already reads as the line's value is left
    // alone, so typing into it keeps its caret.
    void showLine(int index, const VoucherItemModel& line, VoucherType type);
    const VoucherItemModel& line() const { return m_line; }

    LabeledField* productField() const { return m_product; }
    VoucherLineSuggestions* productCompleter() const { return m_completer; }
    LabeledField* quantityField() const { return m_quantity; }
    LabeledField* rateField() const { return m_rate; }
    LabeledField* discountField() const { return m_discount; }
    QComboBox* adjustmentBox() const { return m_adjustment; }
    QLabel* totalLabel() const { return m_total; }
    QToolButton* removeButton() const { return m_remove; }

    // A code or name entered (a scanner's Enter): picks the one offer whose name holds it; false
    // when none or several do.
    bool pickOnlyOffer(const QString& typed);
    // New offers arrived for the text being typed: the line links the product it now names.
    void relinkTyped();

signals:
    void edited(const VoucherItemModel& line);
    void removeClicked();
    void productTyped(const QString& text);
    void codeEntered(const QString& text);

private:
    void edit(VoucherItemModel line);
    // The offered product at this row of the offers.
    void pick(int product);
    // The product the typed text names (trimmed, in any letter case): the linked one while it names
    // it, else an offered one of that name, else the one the line came with when it is no longer
    // offered; none for any other text.
    std::optional<QString> productNamedBy(const QString& text) const;

    VoucherItemModel m_line;
    // The line as it reached this row, for the name of a linked product the offers no longer hold.
    VoucherItemModel m_arrived;
    VoucherType m_type = VoucherType::sales;
    const QList<VoucherProductChoice>* m_offers;
    const QList<VoucherProductChoice>* m_known;
    QFrame* m_divider;
    QLabel* m_number;
    LabeledField* m_product;
    VoucherLineSuggestions* m_completer;
    LabeledField* m_quantity;
    LabeledField* m_rate;
    LabeledField* m_discount;
    QWidget* m_adjustmentColumn;
    QComboBox* m_adjustment;
    QLabel* m_total;
    QToolButton* m_remove;
};

} // namespace tv
