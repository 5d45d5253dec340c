#pragma once
// The sheet that changes a saved sales bill: units taken back, units put back on, products added
// in exchange, the new amounts and the refund due shown while editing: the cash handed back and
// what comes off the customer's balance, or, when the exchange raises the bill, what the cashier
// takes and what is added to the customer's balance. It writes nothing itself: "Confirm Return &
// Save" hands the edit to the invoice store, with the cash handed back or taken booked into the
// open shift in the same transaction.
#include "pos_dialog_launchers.h"

#include "core/offline/local_unit_of_work.h"
#include "core/widgets/bottom_sheet.h"
#include "features/pos/services/bill_return_edit.h"

#include <QCoro/QCoroTask>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace tv {

class KitButton;

// Where the sheet's save goes; the stores' own operations unless a test puts others in.
struct BillReturnActions {
    // Stores the edit with what goes alongside it, all or nothing.
    std::function<QCoro::Task<bool>(QString invoiceId, QList<KeptLine> kept, QList<ReturnedLine> returned, QString status, Money discount,
                                    Money refund, Money taxAmount, Money total, WritesAlongside alongside)>
        updateInvoice;
    // The open shift's booking of the cash handed back as a return, for the edit's transaction.
    std::function<WritesAlongside(QString paymentMethod, Money refund)> returnBooking;
    // The open shift's booking of the extra an exchange takes at the counter, for the edit's transaction.
    std::function<WritesAlongside(QString paymentMethod, Money collected)> exchangeBooking;
    // The products offered for an exchange, read when the dialog is asked for; empty when none
    // could be read.
    std::function<QCoro::Task<QList<ProductModel>>()> products;

    static BillReturnActions fromStores();
};

class EditBillReturnSheet : public BottomSheet {
    Q_OBJECT
public:
    EditBillReturnSheet(InvoiceModel bill, QString partyName, BillReturnSaved onSaved, BillReturnActions actions = BillReturnActions::fromStores(),
                        QWidget* parent = nullptr);

    const BillReturnEdit& edit() const { return m_edit; }
    bool isSaving() const { return m_saving; }
    KitButton* confirmButton() const { return m_confirm; }
    KitButton* cancelButton() const { return m_cancel; }
    KitButton* addButton() const { return m_addItem; }
    // The summary rows as shown: label → amount text, in order, only the rows that show.
    const QList<std::pair<QString, QString>>& summaryRows() const { return m_summaryRows; }

    // Saves the edit; a press while a save runs is ignored. Completes with whether it was stored.
    QCoro::Task<bool> save();
    // Opens the add / exchange dialog, or says there are no products.
    QCoro::Task<> addOrExchange();

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    // The sheet opens with its confirm holding the keys, so Enter saves.
    void showEvent(QShowEvent* event) override;
    // Enter saves, unless a button with the keys takes it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct ItemCard;
    void addCard(int index);
    void refresh();
    // The amount in the selected currency, with its sign (or none) before the symbol.
    QString money(Money amount, QChar sign = {}) const;

    BillReturnEdit m_edit;
    QString m_partyName;
    BillReturnSaved m_onSaved;
    BillReturnActions m_actions;
    bool m_saving = false;

    QVBoxLayout* m_cardsLayout;
    QList<std::shared_ptr<ItemCard>> m_cards;
    QList<std::pair<QString, QString>> m_summaryRows;
    QWidget* m_summary;
    QVBoxLayout* m_summaryLayout;
    KitButton* m_addItem;
    KitButton* m_cancel;
    KitButton* m_confirm;
};

} // namespace tv
