/*
 * Shows the daily and the monthly profit, each read from its own report stats provider. The
 * constructor builds the two cards, styles them and ends in follow, which connects both providers
 * to refresh and runs it once. From then on refresh alone writes the figures, whether a provider
 * changed or setSymbol brought another symbol. The first show event also fades the whole widget in
 * through a graphics effect, which is taken off again at the end.
 */
#include "report_hub_profit_cards.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/reports/screens/hub/report_hub_colours.h"
#include "features/reports/screens/hub/report_hub_figure_text.h"
#include "features/reports/state/period_providers.h"

#include <QtCore/QVariantAnimation>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {
constexpr int kProfitFadeMs = 400;
} // namespace

ReportHubProfitCards::ReportHubProfitCards(ProviderScope& scope, QWidget* parent) : QWidget(parent), m_scope(scope)
{
    setObjectName("reportHubProfitCards");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // card() fills m_daily and m_monthly through its reference parameter, so both calls must come
    // before follow(), whose refresh uses the labels without a null check.
    row->addWidget(card(QStringLiteral("Daily Profit"), "reportHubDailyProfit", m_daily), 1);
    row->addWidget(card(QStringLiteral("Monthly Profit"), "reportHubMonthlyProfit", m_monthly), 1);
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
    follow();
}

void ReportHubProfitCards::follow()
{
    // A repeated call may meet the same notifier again, and the unique connection then keeps
    // refresh from running twice per change. Qt supports this for member function slots but not
    // for lambdas, so the slot has to stay a method.
    for (ReportPeriod period : {ReportPeriod::daily, ReportPeriod::monthly})
        connect(&reportStatsProvider(m_scope, period), &Notifier::changed, this, &ReportHubProfitCards::refresh, Qt::UniqueConnection);
    // The signal reports later changes only, so the state the providers hold now is read here.
    refresh();
}

// Returns the finished card and hands its amount label back through the reference to the caller's
// pointer. The card also joins m_cards, through which restyle reaches it.
QWidget* ReportHubProfitCards::card(const QString& title, const char* name, QLabel*& amount)
{
    auto* card = new QFrame(this);
    card->setObjectName(QLatin1String(name));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    QLabel* caption = textLabel(title, "bodyMedium", card);
    caption->setObjectName("reportHubProfitTitle");
    top->addWidget(caption, 1);
    auto* badge = new QLabel(card);
    badge->setObjectName("reportHubRealtime");
    badge->setText(QStringLiteral("\u2191 Realtime"));
    badge->setLayoutDirection(Qt::LeftToRight);
    top->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(top);
    amount = new QLabel(kReportHubFigureComing, card);
    amount->setObjectName("reportHubProfitAmount");
    amount->setLayoutDirection(Qt::LeftToRight);
    QFont f = amount->font();
    f.setPixelSize(22);
    f.setBold(true);
    amount->setFont(f);
    // In a row of its own, so it stands under the title on the reading side.
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(amount);
    amountRow->addStretch(1);
    column->addLayout(amountRow);
    m_cards.append(card);
    return card;
}

void ReportHubProfitCards::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    // Kept in a member because a refresh started by a provider brings no symbol with it.
    m_symbol = symbol;
    refresh();
}

void ReportHubProfitCards::refresh()
{
    const auto profit = [](const PeriodFigures& f) { return f.profit(); };
    // The providers are looked up on each refresh rather than stored, so no reference to one is
    // held across a reset.
    const QueryState<PeriodFigures>& daily = reportStatsProvider(m_scope, ReportPeriod::daily).state();
    const QueryState<PeriodFigures>& monthly = reportStatsProvider(m_scope, ReportPeriod::monthly).state();
    m_daily->setText(reportHubFigureText(daily, m_symbol, profit));
    // An empty tooltip replaces the old error text once a read succeeds.
    m_daily->setToolTip(daily.error.value_or(QString()));
    m_monthly->setText(reportHubFigureText(monthly, m_symbol, profit));
    m_monthly->setToolTip(monthly.error.value_or(QString()));
}

void ReportHubProfitCards::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    // Each card gets its own sheet: the first rule names that card, the other two reach its badge
    // and amount by names that both cards share. The badge's background is its text colour at
    // alpha 36 of 255, about 14 percent.
    for (QWidget* card : m_cards)
        card->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 16px; }"
                                           " #reportHubRealtime { color: %4; background: %5; border-radius: 8px; padding: 2px 8px;"
                                           " font-size: 11px; font-weight: 600; }"
                                           " #reportHubProfitAmount { color: %6; }")
                                .arg(card->objectName(), c.card.name(), c.fieldBorder.name(), reportHubGotColour().name(),
                                     QColor(reportHubGotColour().red(), reportHubGotColour().green(), reportHubGotColour().blue(), 36)
                                         .name(QColor::HexArgb),
                                     c.displayMedium.name()));
}

void ReportHubProfitCards::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    // Show events come again whenever the widget is hidden and shown, so this flag limits the fade
    // to the first one.
    m_shownOnce = true;
    // The cards fade in once when the hub first shows them.
    auto* fade = new QGraphicsOpacityEffect(this);
    // Starts fully transparent so that the cards are not painted at full strength before the
    // animation's first step.
    fade->setOpacity(0);
    setGraphicsEffect(fade);
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(kProfitFadeMs);
    // The effect is the connection's context, so the connection ends with it and the lambda cannot
    // reach a deleted effect.
    connect(animation, &QVariantAnimation::valueChanged, fade, [fade](const QVariant& v) { fade->setOpacity(v.toDouble()); });
    // Taking the effect off deletes it, as the widget owns it, and the cards are then painted
    // directly rather than through the effect.
    connect(animation, &QVariantAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace tv

#include "moc_report_hub_profit_cards.cpp"
