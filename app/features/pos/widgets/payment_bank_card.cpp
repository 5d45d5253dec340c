/*
 * Shows which account a bank sale goes into and what its balance would be with the bill added. The
 * constructor lays out empty labels once, and showAccount fills them and makes the card visible.
 * The card keeps no account, so the caller passes the values again after a change and hides the
 * card when no account is chosen.
 */
#include "payment_bank_card.h"

#include "payment_bank_look.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

PaymentBankCard::PaymentBankCard(QWidget* parent) : QFrame(parent)
{
    using payment_bank::kDepositGreen;
    setObjectName("paymentBankCard");
    // A QLabel is a QFrame too, so without the object name in the selector the labels inside would
    // get this border and background as well.
    setStyleSheet(QStringLiteral("QFrame#paymentBankCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(KitTheme::rgba(kDepositGreen, 0.10), KitTheme::rgba(kDepositGreen, 0.55)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    m_receiving = new ElidedLabel(QString(), "bodyLarge", 2, this);
    m_receiving->setObjectName("paymentBankCardReceiving");
    m_receiving->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(kDepositGreen.name()));
    top->addWidget(m_receiving, 1);
    m_method = new QLabel(this);
    m_method->setObjectName("paymentBankCardMethod");
    m_method->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 8px; padding: 2px 8px; font-weight: bold; }")
                                .arg(kDepositGreen.name()));
    top->addWidget(m_method, 0, Qt::AlignTop);
    column->addLayout(top);
    m_account = new ElidedLabel(QString(), "bodyMedium", 2, this);
    m_account->setObjectName("paymentBankCardAccount");
    column->addWidget(m_account);
    m_balance = new QLabel(this);
    m_balance->setObjectName("paymentBankCardBalance");
    m_balance->setWordWrap(true);
    column->addWidget(m_balance);
}

void PaymentBankCard::showAccount(const BankAccountModel& account, const QString& method, Money billTotal)
{
    const CurrencyNotifier& currency = currencyProvider();
    m_receiving->setFullText(translate(QStringLiteral("Receiving via %1")).arg(account.bankName));
    m_method->setText(payment_bank::methodShown(method));
    // Both values go in with one arg call, so a "%2" inside an account title stays as text and is
    // not filled with the number.
    m_account->setFullText(translate(QStringLiteral("Account: %1 • %2")).arg(account.accountTitle, account.accountNumber));
    // A preview only, nothing is stored: a balance of 500 and a bill of 120 show 500 as current
    // and 620 after the deposit.
    m_balance->setText(translate(QStringLiteral("Current: %1  ➔  After Deposit: %2"))
                           .arg(currency.format(account.cachedBalance), currency.format(account.cachedBalance + billTotal)));
    // PaymentBankTab hides the card while no account is chosen, so it has to be brought back here.
    show();
}

} // namespace tv

#include "moc_payment_bank_card.cpp"
