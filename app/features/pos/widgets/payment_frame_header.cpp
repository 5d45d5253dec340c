/*
 * Shows the grand total above the payment tabs, with a second line that depends on the tab chosen.
 * On the cash tab that line is a link which enters the exact total as the cash received; on the
 * others it states the bill total. Both the link and the redraw go through the shared draft, so
 * the cash tab follows a tap without knowing this header.
 */
#include "payment_frame_header.h"

#include "payment_draft.h"

#include "core/theme/app_theme.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/pos/services/cash_keypad.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {

PaymentFrameHeader::PaymentFrameHeader(PaymentDraft* draft, QWidget* parent) : QFrame(parent), m_draft(draft)
{
    setObjectName("paymentHeader");
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    auto* captions = new QVBoxLayout;
    captions->setSpacing(2);
    QLabel* caption = textLabel(translate(QStringLiteral("Net Amount")), "bodyMedium", this);
    caption->setObjectName("paymentNetCaption");
    captions->addWidget(caption);
    m_exact = new QPushButton(translate(QStringLiteral("Tap to equal Total")), this);
    m_exact->setObjectName("paymentExactTotal");
    m_exact->setFlat(true);
    m_exact->setCursor(Qt::PointingHandCursor);
    // Keeps the link no wider than its text, so the empty space beside it does not react to taps.
    m_exact->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The total is read at the moment of the tap and replaces whatever was typed. A second tap
    // yields the same text, so the draft signals nothing.
    connect(m_exact, &QPushButton::clicked, this, [this] {
        const QString exact = cash_keypad::exactTotalText(m_draft->grandTotal());
        m_draft->change([exact](PaymentChoice& c) { c.enteredAmount = exact; });
    });
    captions->addWidget(m_exact, 0, Qt::AlignLeading);
    m_billTotal = textLabel(QString(), "bodyMedium", this);
    m_billTotal->setObjectName("paymentBillTotal");
    captions->addWidget(m_billTotal);
    row->addLayout(captions, 1);

    m_total = new QLabel(this);
    m_total->setObjectName("paymentGrandTotal");
    m_total->setLayoutDirection(Qt::LeftToRight);
    QFont big = m_total->font();
    big.setPixelSize(32);
    big.setBold(true);
    m_total->setFont(big);
    row->addWidget(m_total, 0, Qt::AlignVCenter);

    // A currency change alters how the totals are written while the draft stays the same, so it
    // needs its own connection.
    connect(m_draft, &PaymentDraft::changed, this, &PaymentFrameHeader::refresh);
    connect(&currencyProvider(), &CurrencyNotifier::changed, this, &PaymentFrameHeader::refresh);
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
    refresh();
}

// The link and the bill total are never shown together. The bill total's text is set even while
// hidden, so it is right as soon as the tab changes.
void PaymentFrameHeader::refresh()
{
    const bool cash = m_draft->choice().tab == PaymentTab::cash;
    m_total->setText(CurrencyNotifier::amountText(m_draft->grandTotal()));
    m_exact->setVisible(cash);
    m_billTotal->setVisible(!cash);
    m_billTotal->setText(translate(QStringLiteral("Bill Total: %1")).arg(currencyProvider().format(m_draft->grandTotal())));
}

// The hover and pressed states are listed with the normal one so that the button keeps looking
// like an underlined link and takes on no button background.
void PaymentFrameHeader::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    setStyleSheet(QStringLiteral("#paymentHeader { background: %1; border-bottom: 1px solid %2; }"
                                 "#paymentGrandTotal { color: %3; }"
                                 "#paymentExactTotal, #paymentExactTotal:hover, #paymentExactTotal:pressed { background: transparent; color: %3; text-decoration: underline;"
                                 " border: none; padding: 2px 0; font-weight: 600; }")
                      .arg(c.card.name(), c.fieldBorder.name(), c.primary.name()));
}

} // namespace tv

#include "moc_payment_frame_header.cpp"
