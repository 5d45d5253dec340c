/*
 * Shows one set of payment amounts twice, as ring sections and as legend lines. Both come from
 * methodsOf(), so a method has the same colour in the ring and in the legend, and each view then
 * drops the entries it does not want. setStats() replaces everything shown before and can be
 * called any number of times. Whether the section is worth showing is a separate question, which
 * the caller asks through shows().
 */
#include "analytics_payment_methods.h"

#include "core/utils/amount_text.h"
#include "features/analytics/widgets/analytics_palette.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tv {

using namespace analytics_palette;

namespace {

// In pixels: the ring is 18 wide around a hole of radius 25, so its outer radius is 43 and its
// diameter of 86 fits the fixed 100 by 100 widget. The middle of the ring has radius 25 + 9 = 34,
// and the gap of 2 / 34 radians comes to about 3.4 degrees.
constexpr qreal kAnalyticsRingThickness = 18;
constexpr qreal kAnalyticsRingHole = 25;
// Two pixels between sections, measured along the middle of the ring.
const qreal kAnalyticsRingGapDegrees = 2.0 / (kAnalyticsRingHole + kAnalyticsRingThickness / 2) * 180.0 / M_PI;

QWidget* analyticsLegendLine(const AnalyticsPaymentMethods::Method& method, const QString& symbol, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("analyticsPaymentLegend"));
    // The label is also kept as a dynamic property, so a line can be told from the others without
    // looking into its children.
    line->setProperty("method", method.label);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* square = new QLabel(line);
    square->setFixedSize(10, 10);
    square->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(cssColour(method.colour)));
    row->addWidget(square);
    auto* label = new QLabel(method.label, line);
    label->setObjectName(QStringLiteral("analyticsPaymentLabel"));
    row->addWidget(label, 1);
    auto* amount = new QLabel(amountGroupedText(symbol, method.amount), line);
    amount->setObjectName(QStringLiteral("analyticsPaymentAmount"));
    amount->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; background: transparent;").arg(cssColour(method.colour)));
    row->addWidget(amount);
    return line;
}

} // namespace

AnalyticsPaymentMethods::AnalyticsPaymentMethods(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("analyticsPaymentMethods"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(20);
    m_ring = new RingChart(this);
    m_ring->setObjectName(QStringLiteral("analyticsPaymentRing"));
    m_ring->setGeometry(kAnalyticsRingThickness, kAnalyticsRingHole, kAnalyticsRingGapDegrees);
    m_ring->setFixedSize(100, 100);
    row->addWidget(m_ring, 0, Qt::AlignVCenter);
    m_legend = new QVBoxLayout;
    m_legend->setSpacing(8);
    row->addLayout(m_legend, 1);
}

// "Other" has to stay last, because legendOf() drops it with removeLast().
QList<AnalyticsPaymentMethods::Method> AnalyticsPaymentMethods::methodsOf(const PaymentMethodStats& stats)
{
    return {{QStringLiteral("Cash"), stats.cash, kGreen},
            {QStringLiteral("Bank"), stats.bank, kBlue},
            {QStringLiteral("Online"), stats.online, kViolet},
            {QStringLiteral("Cheque"), stats.cheque, kAmber},
            {QStringLiteral("Other"), stats.other, kGrey}};
}

// Sections carry the amount itself in paisas, not a share. Zero and negative amounts are left out,
// since neither has an arc to draw: cash 500, online 200 and nothing else gives two sections,
// while the legend still has four lines.
QList<RingChart::Section> AnalyticsPaymentMethods::ringOf(const PaymentMethodStats& stats)
{
    QList<RingChart::Section> sections;
    for (const Method& m : methodsOf(stats))
        if (m.amount.isPositive())
            sections.append({double(m.amount.paisas()), m.colour});
    return sections;
}

QList<AnalyticsPaymentMethods::Method> AnalyticsPaymentMethods::legendOf(const PaymentMethodStats& stats)
{
    QList<Method> lines = methodsOf(stats);
    if (!stats.other.isPositive())
        lines.removeLast();
    return lines;
}

void AnalyticsPaymentMethods::setStats(const PaymentMethodStats& stats, const QString& currencySymbol)
{
    m_ring->setSections(ringOf(stats));
    // takeAt() only detaches an item from the layout. The line's widget is still a child of this
    // frame and would stay visible under the new ones, so it is deleted along with its item.
    while (QLayoutItem* item = m_legend->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Method& m : legendOf(stats))
        m_legend->addWidget(analyticsLegendLine(m, currencySymbol, this));
}

} // namespace tv

#include "moc_analytics_payment_methods.cpp"
