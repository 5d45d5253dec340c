#include "voucher_line_balance_bar.h"

#include "features/vouchers/models/voucher_amount_text.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

VoucherLineBalanceBar::VoucherLineBalanceBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("journalBalanceBar"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(22, 22);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("balanceTitle"));
    m_title->setWordWrap(true);
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("balanceTotals"));
    m_totals->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_totals);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    KitTheme::follow(this, [this] { restyle(); });
}

void VoucherLineBalanceBar::showBalance(const JournalBalance& balance)
{
    m_balance = balance;
    restyle();
}

void VoucherLineBalanceBar::restyle()
{
    using State = JournalBalance::State;
    const ThemeColors& c = KitTheme::colors();
    QColor background;
    QColor colour;
    IconKind icon = IconKind::info;
    switch (m_balance.state) {
    case State::balanced:
        background = QColor(0xDC, 0xFC, 0xE7);
        colour = QColor(0x15, 0x80, 0x3D);
        icon = IconKind::checkCircle;
        m_title->setText(translate(QStringLiteral("Journal Balanced! Total Debits = Total Credits.")));
        break;
    case State::unbalanced:
        background = QColor(0xFE, 0xE2, 0xE2);
        colour = QColor(0xB9, 0x1C, 0x1C);
        icon = IconKind::error;
        m_title->setText(translate(QStringLiteral("Unbalanced difference")) + QStringLiteral(": ") + voucherAmountText(m_balance.difference));
        break;
    case State::empty:
        background = c.dark ? QColor(0x33, 0x41, 0x55) : QColor(0xF8, 0xFA, 0xFC);
        colour = QColor(0x64, 0x74, 0x8B);
        m_title->setText(translate(QStringLiteral("Enter matching debit & credit amounts.")));
        break;
    }
    const QColor titleColour = m_balance.state == State::empty ? c.bodyLarge : colour;
    m_totals->setText(translate(QStringLiteral("Total Dr")) + QStringLiteral(": ") + voucherAmountText(m_balance.debits)
                      + QStringLiteral(" | ") + translate(QStringLiteral("Total Cr")) + QStringLiteral(": ")
                      + voucherAmountText(m_balance.credits));
    setProperty("state", int(m_balance.state));
    // Set only on a change of state or theme: the bar is redrawn on every keystroke in the rows.
    const QString sheet = QStringLiteral("#journalBalanceBar { background: %1; border-radius: 10px; }"
                                         "QLabel#balanceTitle { color: %2; font-weight: 700; font-size: 13px; background: transparent; }"
                                         "QLabel#balanceTotals { color: %3; font-size: 12px; background: transparent; }")
                              .arg(background.name(), titleColour.name(), KitTheme::rgba(colour, 0.8));
    if (styleSheet() != sheet) {
        setStyleSheet(sheet);
        m_icon->setPixmap(makeIcon(icon, colour).pixmap(22, 22));
    }
}

} // namespace tv

#include "moc_voucher_line_balance_bar.cpp"
