#pragma once
// The "Partial" tab: the part paid now, where it goes (cash in hand or a bank account), the customer who owes the rest, the split and its posting.
// It reads and writes the payment screen's PaymentDraft.
#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QScrollArea;

namespace tv {

class KitButton;
class LabeledField;
class PaymentDraft;

class PaymentPartialTab : public QWidget {
    Q_OBJECT
public:
    PaymentPartialTab(PaymentDraft* draft, QWidget* parent = nullptr);

    // "Add Bank": the account stored becomes the one the part paid now goes into.
    QCoro::Task<> addBank();

private:
    void refresh();
    void refreshSplit();
    void refreshAccount();
    void refreshCustomer();
    void refreshCustomerList();

    PaymentDraft* m_draft;
    QLabel* m_total;
    QLabel* m_paid;
    QLabel* m_due;
    LabeledField* m_amount;
    QList<KitButton*> m_accountChips;
    QWidget* m_noBanks;
    QWidget* m_bankRow;
    QComboBox* m_banks;
    QWidget* m_customerSearchBox;
    LabeledField* m_search;
    QScrollArea* m_customers;
    QFrame* m_customerCard;
    QLabel* m_customerName;
    QLabel* m_customerBalance;
    LabeledField* m_reference;
    QLabel* m_postAccount;
    QLabel* m_postParty;
    QLabel* m_postSales;
    QLabel* m_postBalanced;
    // What the customer list was last built from.
    std::optional<QString> m_listedFor;
    bool m_filling = false;
};

} // namespace tv
