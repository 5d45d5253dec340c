/*
 * Gathers one payout and keeps its limit, warning and button in step with the choices. Everything
 * runs through refresh(): a change of partner, type, amount or theme calls it, and it works out
 * the limit afresh from the widgets instead of storing it. draft() reads the same widgets when the
 * payout is to be written. The buttons exist only after setDisburseAction(), so refresh() has to
 * cope without a save button before that.
 */
#include "payout_dialog_form.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_payout_views.h"
#include "l10n/translate.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace amounts = partnership_amounts;

namespace {

// The types travel as item data and go into the payout as they are; only the item texts are
// translated, so comparisons hold in any language.
const QString kProfitPayout = QStringLiteral("profit_payout");
const QString kCapitalWithdrawal = QStringLiteral("capital_withdrawal");

// Adds a caption and an empty combo box to the column. The same label serves as the accessible
// name, and the object name also names the caption, with "Label" added.
QComboBox* choice(const QString& label, const char* name, QWidget* parent, QVBoxLayout* column)
{
    QLabel* title = textLabel(label, "fieldLabel", parent);
    title->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
    column->addWidget(title);
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(label);
    column->addWidget(box);
    title->setBuddy(box);
    return box;
}

Money atLeastZero(Money amount)
{
    return amount.isNegative() ? Money() : amount;
}

} // namespace

PayoutDialog::PayoutDialog(PartnershipModel partnership, QList<PartnerModel> partners, QHash<QString, Money> payable, QWidget* parent)
    : PartnershipDialog(translate(QStringLiteral("Disburse Payout to Partner")), parent), m_partnership(std::move(partnership)),
      m_partners(std::move(partners)), m_payable(std::move(payable))
{
    setObjectName("payoutDialog");
    // Laid out as the window is: right to left in Urdu.
    setScrollable(true);
    QVBoxLayout* column = contentLayout();
    column->setSpacing(6);

    m_partner = choice(translate(QStringLiteral("Partner")), "payoutPartnerChoice", this, column);
    // Partner names are the shop's own words: shown as typed.
    m_partner->setProperty("tvData", true);
    // The id goes along as item data because partner() looks the choice up by it; two partners may
    // share a name.
    for (const PartnerModel& p : m_partners)
        m_partner->addItem(p.fullName, p.id);
    column->addSpacing(6);

    m_type = choice(translate(QStringLiteral("Payout Type")), "payoutTypeChoice", this, column);
    m_type->addItem(translate(QStringLiteral("Profit Share Payout")), kProfitPayout);
    m_type->addItem(translate(QStringLiteral("Capital Withdrawal")), kCapitalWithdrawal);
    column->addSpacing(10);

    m_balanceBox = new QFrame(this);
    m_balanceBox->setObjectName("payoutBalanceBox");
    m_balanceBox->setAttribute(Qt::WA_StyledBackground, true);
    auto* balance = new QHBoxLayout(m_balanceBox);
    balance->setContentsMargins(12, 10, 12, 10);
    m_balanceCaption = textLabel(QString(), "bodyMedium", m_balanceBox);
    m_balanceCaption->setObjectName("payoutBalanceCaption");
    m_balanceCaption->setWordWrap(true);
    balance->addWidget(m_balanceCaption, 1);
    m_balanceFigure = payoutCardLabel("payoutBalanceFigure", "bodyLarge", m_balanceBox, Qt::AlignTrailing | Qt::AlignVCenter);
    balance->addWidget(m_balanceFigure);
    column->addWidget(m_balanceBox);
    column->addSpacing(10);

    m_method = choice(translate(QStringLiteral("Payment Method")), "payoutMethodChoice", this, column);
    m_method->addItem(translate(QStringLiteral("Bank Transfer")), QStringLiteral("bank_transfer"));
    m_method->addItem(translate(QStringLiteral("Cash in Hand")), QStringLiteral("cash"));
    m_method->addItem(translate(QStringLiteral("EasyPaisa")), QStringLiteral("easypaisa"));
    m_method->addItem(translate(QStringLiteral("JazzCash")), QStringLiteral("jazzcash"));
    column->addSpacing(6);

    m_amount = new LabeledField({.label = translate(QStringLiteral("Amount (%1) *")).arg(amounts::currencyCode(m_partnership.currency)),
                                 .icon = IconKind::payments},
                                this);
    m_amount->setObjectName("payoutAmountField");
    m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_amount);

    m_reference = new LabeledField({.label = translate(QStringLiteral("Reference # / Transaction ID")), .icon = IconKind::receipt}, this);
    m_reference->setObjectName("payoutReferenceField");
    column->addWidget(m_reference);

    // Connected only once the boxes are filled and all the fields exist: adding the first item to
    // a combo box already changes its index, and refresh() would then use widgets not yet made.
    connect(m_partner, &QComboBox::currentIndexChanged, this, &PayoutDialog::refresh);
    connect(m_type, &QComboBox::currentIndexChanged, this, &PayoutDialog::refresh);
    connect(m_amount, &LabeledField::textChanged, this, &PayoutDialog::refresh);
    // The colours are written into style sheets by refresh(), so a theme change has to run it
    // again.
    KitTheme::follow(this, [this] { refresh(); });
    refresh();
}

void PayoutDialog::setDisburseAction(Action action)
{
    addCancel(translate(QStringLiteral("Cancel")));
    addSave(translate(QStringLiteral("Disburse")), std::move(action));
    // The new button has not been through refresh() yet; with no amount typed this disables it.
    refresh();
}

// With a capital balance of 50,000 and 12,000 payable, a profit payout may reach 12,000 and a
// withdrawal 38,000. With a balance of 10,000 and the same 12,000 payable, the difference is
// -2,000 and nothing can be withdrawn.
Money PayoutDialog::availableFor(const PartnerModel& partner, Money payable, const QString& payoutType)
{
    // Raised to zero before the subtraction below: a payable of -3,000 taken as it is would add
    // 3,000 to what can be withdrawn.
    const Money profit = atLeastZero(payable);
    if (payoutType == kProfitPayout)
        return profit;
    // The capital holds the credited profit until it is paid: withdrawing it as capital too
    // would pay it twice, so the book refuses what goes beyond the rest, and so does the form.
    return atLeastZero(partner.currentCapitalBalance - profit);
}

const PartnerModel& PayoutDialog::partner() const
{
    // The list is never empty: the dialog is not opened for a partnership without partners.
    const QString id = m_partner->currentData().toString();
    // Returns a reference into m_partners, good for as long as the dialog lives. An id that
    // matches nobody falls back to the first partner.
    for (const PartnerModel& p : m_partners)
        if (p.id == id)
            return p;
    return m_partners.first();
}

Money PayoutDialog::available() const
{
    const PartnerModel& p = partner();
    return availableFor(p, m_payable.value(p.id), m_type->currentData().toString());
}

Money PayoutDialog::amount() const
{
    return amounts::amountInput(m_amount->text());
}

bool PayoutDialog::canDisburse() const
{
    const Money a = amount();
    const Money limit = available();
    // The limit itself may be paid out: with 12,000 available, 12,000 passes while 12,000.01 and 0
    // do not.
    return a.isPositive() && !(a > limit) && limit.isPositive();
}

// A copy of the form as it stands at the call; later edits do not reach it. Nothing is checked
// here, since canDisburse() decides whether the button can be pressed.
PayoutModel PayoutDialog::draft() const
{
    const PartnerModel& p = partner();
    PayoutModel payout;
    payout.partnershipId = m_partnership.id;
    payout.businessId = m_partnership.businessId;
    payout.partnerId = p.id;
    payout.partnerName = p.fullName;
    payout.payoutType = m_type->currentData().toString();
    payout.paymentMethod = m_method->currentData().toString();
    payout.amount = amount();
    payout.referenceNo = m_reference->text().trimmed();
    payout.status = QStringLiteral("approved");
    return payout;
}

void PayoutDialog::refresh()
{
    const bool profit = m_type->currentData().toString() == kProfitPayout;
    const Money limit = available();
    const QString currency = m_partnership.currency;
    m_balanceCaption->setText(translate(profit ? QStringLiteral("Available Profit Balance:") : QStringLiteral("Available Capital Balance:")));
    m_balanceFigure->setText(amounts::money(currency, limit));
    const QColor accent = KitTheme::colors().primary;
    // With nothing available the box turns orange and the figure red; otherwise both take the
    // theme's primary colour.
    const QColor tint = limit.isPositive() ? accent : payout_colours::orange();
    paintPayoutLabel(m_balanceFigure, limit.isPositive() ? accent : payout_colours::red(), true);
    // The selector names the box, so the border and background do not spread to the labels inside
    // it.
    m_balanceBox->setStyleSheet(QStringLiteral("#payoutBalanceBox { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                    .arg(KitTheme::rgba(tint, 0.10), KitTheme::rgba(tint, 0.35)));
    // Only an amount over the limit gets a message. Zero or unreadable text shows none, though the
    // button stays disabled for it.
    m_amount->setError(amount() > limit ? translate(QStringLiteral("Amount exceeds available balance of %1")).arg(amounts::money(currency, limit))
                                        : QString());
    // While a disbursement runs the button is busy; it comes back as the form then says.
    if (saveButton() && !isRunning() && !isDone())
        saveButton()->setEnabled(canDisburse());
}

} // namespace tv

#include "moc_payout_dialog_form.cpp"
