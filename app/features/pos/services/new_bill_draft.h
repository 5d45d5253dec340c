#pragma once
// The sales bill being written by hand on the new-bill screen: its lines, price tier, number,
// date, customer, bill discount, tax, other charges, payment method with the bank account it is
// paid into, amount received and note.
// It lives as long as the screen and is never stored: the bill preview saves the bill it is
// handed. The amounts are worked out from it each time they are read, in Money, by the rule of
// every bill (BillAdjustments), so the totals shown are the totals handed on.
#include "features/banks/models/bank_account_model.h"
#include "features/customers/models/customer_model.h"
#include "features/ledger/models/transaction_item.h"
#include "features/pos/models/bill_adjustments.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

class NewBillDraft : public QObject {
    Q_OBJECT
public:
    static inline const QString kRetail = QStringLiteral("retail");
    static inline const QString kWholesale = QStringLiteral("wholesale");
    static inline const QString kCredit = QStringLiteral("Credit");
    static inline const QStringList kPaymentMethods{QStringLiteral("Cash"), QStringLiteral("Bank"), QStringLiteral("Online"),
                                                    QStringLiteral("Credit")};
    static inline const QString kWalkInName = QStringLiteral("Walk-in / Cash Customer");
    static inline const QString kChooseBank = QStringLiteral("Choose the bank account the money goes into");

    explicit NewBillDraft(QObject* parent = nullptr);

    // The lines in the order shown. An edit puts a new line in the place of the old one.
    const QList<TransactionItem>& items() const { return m_items; }
    void appendItem(TransactionItem item);
    void replaceItem(qsizetype index, TransactionItem item);
    void removeItem(qsizetype index);
    void clearItems();
    // The steppers of a line: up adds 1; down takes 1 off, and removes a line of 1 or less.
    void stepItem(qsizetype index, bool up);
    // The line editor's answer: none keeps that value of the line; a quantity of 0 or less
    // removes the line; a rate below 0 keeps the line's rate.
    void editItem(qsizetype index, std::optional<double> quantity, std::optional<Money> rate);
    // A quantity as the bill writes it: "2" when whole, else its shortest decimals ("0.5", "1.25");
    // never rounded to another quantity than the one held.
    static QString quantityText(double quantity);
    // The units on the bill of every line of the product, its variations' lines included.
    double quantityOfProduct(const QString& productId) const;

    // "retail" or "wholesale": the price of lines added from now on.
    const QString& priceTier() const { return m_priceTier; }
    void togglePriceTier();

    const QString& billNumber() const { return m_billNumber; }
    void setBillNumber(QString number);
    // Whether the number was proposed once at start; a proposal never overwrites a typed number.
    bool billNumberFilled() const { return m_billNumberFilled; }
    void markBillNumberFilled() { m_billNumberFilled = true; }

    const QDateTime& billDate() const { return m_billDate; }
    void setBillDate(QDateTime date);

    // None is a walk-in sale.
    const std::optional<CustomerModel>& customer() const { return m_customer; }
    void setCustomer(std::optional<CustomerModel> customer);

    // Starts with the discount as a percent and the tax and other charges as amounts, all 0.
    const BillAdjustments& adjustments() const { return m_adjustments; }
    void setDiscount(double value, bool isAmount);
    void setTax(double value, bool isAmount);
    void setOtherCharges(double value, bool isAmount);
    void setAdjustment(BillAdjustments::Kind kind, double value, bool isAmount);

    // One of kPaymentMethods.
    const QString& paymentMethod() const { return m_paymentMethod; }
    void setPaymentMethod(QString method);
    // Bank and Online money goes into one of the shop's bank accounts.
    static bool paysIntoBank(const QString& method);
    bool paysIntoBank() const { return paysIntoBank(m_paymentMethod); }
    // The account a Bank or Online bill is paid into; kept while another method is chosen, so
    // switching back does not ask again, but handed on only with a method that pays into it.
    const std::optional<BankAccountModel>& bank() const { return m_bank; }
    void setBank(std::optional<BankAccountModel> bank);
    // As typed; empty means paid in full.
    const QString& receivedText() const { return m_receivedText; }
    void setReceivedText(QString text);
    const QString& notes() const { return m_notes; }
    void setNotes(QString notes);

    Money itemsTotal() const;
    Money discountAmount() const;
    Money taxAmount() const;
    Money otherChargesAmount() const;
    // Items total less the discount plus tax and other charges; not below 0.
    Money invoiceAmount() const;
    // 0 on credit; else the amount typed, or the invoice amount when the field is blank or holds
    // no number (refusal() names the latter).
    Money receivedAmount() const;
    // What is handed back; not below 0.
    Money changeAmount() const;

    // Why the bill can't be handed on yet, or none: no lines, an amount received that is no
    // number or is below 0, Bank or Online with no account chosen. An unreadable amount is
    // refused rather than read as paid in full, so a mistyped "1,000" never books the whole bill
    // as paid.
    std::optional<QString> refusal() const;

    // The map "/bill_preview" is pushed with: "billNo" (trimmed, "1" when blank), "date", "party"
    // (the CustomerModel, or none), "partyName", "partyPhone", "customerId", "paymentMethod",
    // "items" (TransactionItem values), "discount", "isDiscountAmount" (true), "tax",
    // "isTaxAmount" (true), "otherCharges", "total", "receivedAmount", "changeAmount", "notes",
    // and, for Bank or Online with an account chosen, "bankId" and "bankName".
    QVariantMap billPreviewExtra() const;

signals:
    // Any change: the panes redraw their amounts from it.
    void changed();
    // The lines changed (also signalled through changed()).
    void itemsChanged();

private:
    void linesChanged();

    QList<TransactionItem> m_items;
    QString m_priceTier = kRetail;
    QString m_billNumber;
    bool m_billNumberFilled = false;
    QDateTime m_billDate;
    std::optional<CustomerModel> m_customer;
    BillAdjustments m_adjustments{};
    QString m_paymentMethod = QStringLiteral("Cash");
    std::optional<BankAccountModel> m_bank;
    QString m_receivedText;
    QString m_notes;
};

} // namespace tv
