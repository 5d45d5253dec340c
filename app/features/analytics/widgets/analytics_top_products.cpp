/*
 * Lists products with a bar under each that compares its revenue with the first product's.
 * setProducts() takes the first entry as the measure, turns each revenue into a share through
 * shareOf(), and hands that to a new AnalyticsShareBar, which only paints it. The list is expected
 * with the best seller first, as it is not sorted here. A bar never changes its share; new figures
 * mean new rows.
 */
#include "analytics_top_products.h"

#include "core/utils/amount_text.h"
#include "core/widgets/elided_label.h"
#include "features/analytics/widgets/analytics_palette.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tv {

using namespace analytics_palette;

// The share is clamped here as well as in shareOf(), so paintEvent() can rely on 0 to 1 whoever
// creates the bar.
AnalyticsShareBar::AnalyticsShareBar(double share, const QColor& colour, QWidget* parent)
    : QWidget(parent), m_share(std::clamp(share, 0.0, 1.0)), m_colour(colour)
{
    setObjectName(QStringLiteral("analyticsShareBar"));
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AnalyticsShareBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF track(rect());
    p.setBrush(kTrack);
    p.drawRoundedRect(track, 3, 3);
    // An empty share leaves just the track. Otherwise the fill is drawn over it from the left:
    // 0.75 of a bar 120 wide covers 90 pixels.
    if (m_share <= 0)
        return;
    p.setBrush(m_colour);
    p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * m_share, track.height()), 3, 3);
}

AnalyticsTopProducts::AnalyticsTopProducts(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("analyticsTopProducts"));
    setAttribute(Qt::WA_StyledBackground);
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(16, 14, 16, 14);
    m_rows->setSpacing(12);
}

// The paisas become doubles before dividing, as whole-number division would give 0 for anything
// below the first revenue. With a first revenue of 1000, 250 gives 0.25, a negative revenue 0, and
// 1200 is held at 1.
double AnalyticsTopProducts::shareOf(Money revenue, Money firstRevenue)
{
    if (!firstRevenue.isPositive())
        return 0;
    return std::clamp(double(revenue.paisas()) / double(firstRevenue.paisas()), 0.0, 1.0);
}

void AnalyticsTopProducts::setProducts(const QList<TopProduct>& products, const QString& currencySymbol)
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // first() must not be called on an empty list, hence the default Money; the loop below then
    // has nothing to do.
    const Money first = products.isEmpty() ? Money() : products.first().revenue;
    for (const TopProduct& product : products.mid(0, kShown)) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("analyticsProductRow"));
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* name = new ElidedLabel(product.name, "bodyLarge", 1, row);
        name->setObjectName(QStringLiteral("analyticsProductName"));
        line->addWidget(name, 1);
        auto* revenue = new QLabel(amountGroupedText(currencySymbol, product.revenue), row);
        revenue->setObjectName(QStringLiteral("analyticsProductRevenue"));
        line->addWidget(revenue);
        column->addLayout(line);
        column->addWidget(new AnalyticsShareBar(shareOf(product.revenue, first), kViolet, row));
        m_rows->addWidget(row);
    }
}

} // namespace tv

#include "moc_analytics_top_products.cpp"
