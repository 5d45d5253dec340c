/*
 * Shows today's cash figures and the period's net profit, with a button that asks for settlement.
 * The constructor builds the labels once, and showSummary() then rewrites their texts and sign
 * colours whenever the owner has new numbers. The card computes no figures, and a click only emits
 * settleRequested(). Theme colours are kept apart in restyle(), so a theme change needs no new
 * summary.
 */
#include "partnership_live_card.h"

#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/stacking_row.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_dashboard_colours.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace amounts = partnership_amounts;

namespace {

// A small grey caption above its figure; the figure takes two lines rather than being cut.
ElidedLabel* figure(QBoxLayout* into, QWidget* parent, const QString& caption, const char* name)
{
    // The column joins the row with stretch 1, so figures added to the same row share its width
    // evenly. The returned label starts blank and is filled by showSummary().
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* label = new ElidedLabel(caption, "bodySmall", 2, parent);
    column->addWidget(label);
    auto* value = new ElidedLabel(QString(), "bodyMedium", 2, parent);
    value->setObjectName(QLatin1String(name));
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    column->addWidget(value);
    into->addLayout(column, 1);
    return value;
}

void colour(QLabel* label, const QColor& c)
{
    // This replaces the label's whole style sheet. Weight and size are therefore set through
    // QFont, where a change of colour does not wipe them out.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(c.name()));
}

} // namespace

PartnershipLiveCard::PartnershipLiveCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("partnershipLiveCard");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);

    auto* head = new StackingRow(this);
    auto* bolt = new QLabel(head);
    bolt->setPixmap(makeIcon(IconKind::sparkle, partnership_colours::amber, 20).pixmap(20, 20));
    bolt->setFixedSize(20, 20);
    head->row()->addWidget(bolt);
    QLabel* title = textLabel(translate(QStringLiteral("Live Talvoro Profit Engine")), "bodyLarge", head);
    title->setObjectName("liveCardTitle");
    title->setWordWrap(false);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    head->row()->addWidget(title);
    head->row()->addStretch(1);
    m_badge = new QLabel(translate(QStringLiteral("REAL-TIME CASH STREAM")), head);
    m_badge->setObjectName("liveCardBadge");
    head->row()->addWidget(m_badge);
    column->addWidget(head);

    auto* today = new QHBoxLayout;
    today->setSpacing(10);
    m_todayIn = figure(today, this, translate(QStringLiteral("Today Cash In")), "liveTodayIn");
    colour(m_todayIn, partnership_colours::green);
    m_todayOut = figure(today, this, translate(QStringLiteral("Today Cash Out")), "liveTodayOut");
    colour(m_todayOut, partnership_colours::red);
    m_todayProfit = figure(today, this, translate(QStringLiteral("Today Live Profit")), "liveTodayProfit");
    column->addLayout(today);

    auto* rule = new QFrame(this);
    rule->setObjectName("liveCardRule");
    rule->setFrameShape(QFrame::HLine);
    column->addWidget(rule);

    auto* period = new StackingRow(this);
    auto* net = new QVBoxLayout;
    net->setSpacing(2);
    QLabel* netCaption = textLabel(translate(QStringLiteral("Period Net Distributable Profit")), "bodySmall", period);
    netCaption->setWordWrap(false);
    net->addWidget(netCaption);
    // A plain label rather than an eliding one, so the main figure is not shortened with dots.
    m_net = new QLabel(period);
    m_net->setObjectName("liveNetProfit");
    QFont large = m_net->font();
    large.setBold(true);
    large.setPixelSize(22);
    m_net->setFont(large);
    net->addWidget(m_net);
    period->row()->addLayout(net);
    period->row()->addStretch(1);
    // Qt buttons read a single ampersand as a shortcut marker, so it is doubled to appear as a
    // character. The replacement comes after translation and so covers translated captions too.
    m_settle = new KitButton(translate(QStringLiteral("Settle & Distribute Live Profit")).replace(u'&', QStringLiteral("&&")), ButtonKind::filled, period);
    m_settle->setObjectName("liveSettleButton");
    m_settle->setLeadingIcon(IconKind::sparkle);
    period->row()->addWidget(m_settle);
    column->addWidget(period);

    connect(m_settle, &QPushButton::clicked, this, &PartnershipLiveCard::settleRequested);
    KitTheme::follow(this, [this] { restyle(); });
    // Called directly as well, so the card has its look before any theme change.
    restyle();
    // Fills the figures from a default summary with no currency until the owner supplies a real
    // one. It must stay after the labels are created.
    showSummary({}, QString());
}

// Today's figures go through wholeMoney() and the net profit through money(). Only a negative
// profit turns red; any other value is green for today and teal for the period. The summary is
// also kept, so that summary() returns what the card is showing.
void PartnershipLiveCard::showSummary(const LiveCashSummary& summary, const QString& currency)
{
    m_summary = summary;
    m_todayIn->setFullText(amounts::wholeMoney(currency, summary.todayIn));
    m_todayOut->setFullText(amounts::wholeMoney(currency, summary.todayOut));
    m_todayProfit->setFullText(amounts::wholeMoney(currency, summary.todayProfit));
    colour(m_todayProfit, summary.todayProfit.isNegative() ? partnership_colours::red : partnership_colours::green);
    m_net->setText(amounts::money(currency, summary.netProfit));
    colour(m_net, summary.netProfit.isNegative() ? partnership_colours::red : partnership_colours::teal);
}

// The figures' colours come from partnership_colours rather than the theme, so they are not
// renewed here.
void PartnershipLiveCard::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    // The selectors name the card and its rule; bare declarations would pass the border and
    // background on to the child labels.
    setStyleSheet(QStringLiteral("#partnershipLiveCard { background: %1; border: 1px solid %2; border-radius: 14px; }"
                                 " #liveCardRule { color: %3; }")
                      .arg(c.card.name(), KitTheme::rgba(partnership_colours::teal, 0.35), c.fieldBorder.name()));
    m_badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 3px 8px; font-weight: bold; font-size: 10px;")
                               .arg(KitTheme::rgba(partnership_colours::green, 0.14), partnership_colours::green.name()));
}

} // namespace tv

#include "moc_partnership_live_card.cpp"
