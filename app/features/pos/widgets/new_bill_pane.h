#pragma once
// The bill side of the new-bill screen: the bill number, date and customer, the lines with their
// steppers and editor, the discount, tax and other-charges pills with their dialogs, the payment
// method with the bank account it is paid into, the amount received, the note, the totals and "SAVE & PREVIEW BILL", which hands the
// bill to the bill preview. It reads and writes the screen's NewBillDraft.
#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include "features/pos/models/bill_adjustments.h"

#include <QtWidgets/QWidget>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tv {

class KitButton;
class LabeledField;
class NewBillBankPicker;
class NewBillDraft;

class NewBillPane : public QWidget {
    Q_OBJECT
public:
    NewBillPane(NewBillDraft* draft, QWidget* parent = nullptr);

    // Once, after the screen's first frame: proposes the bill number (unless one is typed) and
    // takes the POS settings' default tax rate.
    void fillStartValues();

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Narrower than this, the footer's button goes under the totals.
    static constexpr int kNarrowFooterBelow = 560;

    void refresh();
    void rebuildLines();
    QCoro::Task<> startValues();
    QCoro::Task<> pickDate();
    QCoro::Task<> pickCustomer();
    QCoro::Task<> quickAddCustomer();
    QCoro::Task<> editLine(qsizetype index);
    QCoro::Task<> askCharge(BillAdjustments::Kind kind);
    QCoro::Task<> save();
    std::optional<QString> refusal() const;

    NewBillDraft* m_draft;
    LabeledField* m_billNumber;
    KitButton* m_date;
    KitButton* m_customer;
    QToolButton* m_clearCustomer;
    QToolButton* m_quickAdd;
    QWidget* m_emptyBill;
    QScrollArea* m_scroll;
    QWidget* m_linesBody;
    QVBoxLayout* m_lines;
    QPushButton* m_discount;
    QPushButton* m_tax;
    QPushButton* m_other;
    QList<KitButton*> m_paymentChips;
    NewBillBankPicker* m_bank;
    LabeledField* m_received;
    LabeledField* m_notes;
    QLabel* m_subtotal;
    QLabel* m_netPayable;
    KitButton* m_save;
    QBoxLayout* m_footer;
    bool m_saving = false;
};

} // namespace tv
