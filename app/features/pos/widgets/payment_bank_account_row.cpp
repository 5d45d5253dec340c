/*
 * Tests one account against a search and builds the clickable row that shows one account. Neither
 * function keeps state or connects a signal: PaymentBankTab runs listsAccount first, calls
 * accountRow for the accounts that pass, and connects the click itself. A row is a snapshot of the
 * account and the chosen flag it was given, so a new balance or another choice shows only when the
 * row is built again.
 */
#include "payment_bank_account_row.h"

#include "payment_bank_look.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv::payment_bank {

bool listsAccount(const BankAccountModel& account, const QString& search)
{
    // Both sides are lowered, so "SAMPLE" finds "Sample Bank". The three fields are tested one by
    // one, so a search running from the bank name into the number, such as "sample 123", finds
    // nothing unless one field holds it whole.
    const QString q = search.toLower();
    return q.isEmpty() || account.bankName.toLower().contains(q) || account.accountTitle.toLower().contains(q) ||
           account.accountNumber.toLower().contains(q);
}

QPushButton* accountRow(const BankAccountModel& account, bool chosen, QWidget* parent)
{
    const ThemeColors& colours = KitTheme::colors();
    auto* row = new QPushButton(parent);
    row->setObjectName("paymentBankRow");
    row->setProperty("accountId", account.idOrEmpty());
    row->setProperty("chosen", chosen);
    row->setCursor(Qt::PointingHandCursor);
    row->setFlat(true);
    // Within a dialog a push button is auto-default unless told otherwise, and Enter could then
    // choose an account.
    row->setAutoDefault(false);
    // A push button takes its size from its own text and icon, not from a layout put inside it, so
    // the height is set here. The margins of 6 above and below leave 52 for the texts.
    row->setMinimumHeight(64);
    const QString tint = chosen ? KitTheme::rgba(kDepositGreen, 0.12) : QStringLiteral("transparent");
    const QString edge = chosen ? kDepositGreen.name() : KitTheme::rgba(colours.onSurface, 0.12);
    row->setStyleSheet(QStringLiteral("QPushButton#paymentBankRow { text-align: left; border: 1px solid %2; border-radius: 10px; background: %1; }"
                                      "QPushButton#paymentBankRow:hover, QPushButton#paymentBankRow:focus { background: %3; }")
                           .arg(tint, edge, KitTheme::rgba(kDepositGreen, 0.18)));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 6, 10, 6);
    line->setSpacing(10);
    auto* mark = new QLabel(row);
    // The corner radius of 18 below is half of this side, which makes the mark a circle; change
    // both together.
    mark->setFixedSize(36, 36);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(makeIcon(IconKind::bank, kDepositGreen, 20).pixmap(20, 20));
    mark->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 18px; }").arg(KitTheme::rgba(kDepositGreen, 0.15)));
    line->addWidget(mark);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = new ElidedLabel(account.bankName, "bodyLarge", 1, row);
    name->setObjectName("paymentBankRowName");
    texts->addWidget(name);
    auto* details = new ElidedLabel(account.accountTitle + QStringLiteral(" • ") + account.accountNumber, "bodyMedium", 1, row);
    details->setObjectName("paymentBankRowDetails");
    texts->addWidget(details);
    auto* badge = new QLabel(translate(QStringLiteral("Incoming Deposit Account")), row);
    badge->setObjectName("paymentBankRowBadge");
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 1px 6px; font-size: 10px; }")
                             .arg(kDepositGreen.name(), KitTheme::rgba(kDepositGreen, 0.12)));
    texts->addWidget(badge, 0, Qt::AlignLeading);
    line->addLayout(texts, 1);

    auto* money = new QVBoxLayout;
    money->setSpacing(0);
    // This is cachedBalance, the same figure PaymentBankCard adds the bill to.
    auto* balance = new QLabel(currencyProvider().format(account.cachedBalance), row);
    balance->setObjectName("paymentBankRowBalance");
    balance->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    money->addWidget(balance, 0, Qt::AlignTrailing);
    auto* word = new QLabel(translate(QStringLiteral("Balance")), row);
    word->setStyleSheet(QStringLiteral("QLabel { font-size: 10px; }"));
    money->addWidget(word, 0, Qt::AlignTrailing);
    line->addLayout(money);
    if (chosen) {
        auto* check = new QLabel(row);
        check->setObjectName("paymentBankRowCheck");
        check->setPixmap(makeIcon(IconKind::check, kDepositGreen, 20).pixmap(20, 20));
        line->addWidget(check);
    }
    // The labels lie over the button and would take the clicks meant for it. This runs last
    // because findChildren sees only the labels that already exist.
    for (QLabel* label : row->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

} // namespace tv::payment_bank
