#pragma once
// The "Bank / Digital" tab: the method chips, the reference, the chosen account and the business's accounts with their search and the add-bank dialog.
// It reads and writes the payment screen's PaymentDraft.
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <QCoro/QCoroTask>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tv {

class KitButton;
class LabeledField;
class PaymentBankCard;
class PaymentDraft;

class PaymentBankTab : public QWidget {
    Q_OBJECT
public:
    // The method labels in their order; the chosen one goes on the bill as its payment method.
    static const QStringList& methodLabels();

    PaymentBankTab(PaymentDraft* draft, QWidget* parent = nullptr);

    const QList<KitButton*>& methodChips() const { return m_methods; }
    LabeledField* referenceField() const { return m_reference; }
    LabeledField* searchField() const { return m_search; }
    KitButton* addBankButton() const { return m_addBank; }
    PaymentBankCard* card() const { return m_card; }

    // Opens the add-bank dialog with the search as its name; a stored account becomes the chosen one.
    QCoro::Task<> addBank();

private:
    void refresh();
    void refreshChoice();
    void refreshList();
    void showEmpty(bool noAccounts);

    QPointer<PaymentDraft> m_draft;
    QLabel* m_waiting;
    QLabel* m_error;
    QWidget* m_content;
    QScrollArea* m_scroll;
    QList<KitButton*> m_methods;
    LabeledField* m_reference;
    PaymentBankCard* m_card;
    LabeledField* m_search;
    KitButton* m_addBank;
    QVBoxLayout* m_rows;
    QWidget* m_empty;
    QLabel* m_emptyTitle;
    QLabel* m_emptyText;
    KitButton* m_emptyAdd;
};

} // namespace tv
