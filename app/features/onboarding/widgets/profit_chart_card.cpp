/*
 * Paints a profit figure with a growth pill, a week of bars and three status chips. One eased
 * pulse value feeds the figure, the pill and the bar heights, so they rise and fall together; the
 * chips stay fixed. The bands are stacked at set heights: headings at the top, bars from 50 to
 * 162, chips from 170 to 214.
 */
#include "profit_chart_card.h"

#include "features/onboarding/models/showcase_figures.h"
#include "features/onboarding/state/onboarding_clocks.h"
#include "l10n/translate.h"
#include "showcase_paint.h"

#include <QtGui/QPainter>

namespace tv {

using namespace showcase;

namespace {
// A figure chip: the label small and grey above its value.
void kpiChip(QPainter& p, const QRectF& box, const QString& label, const QString& value, const QColor& colour)
{
    fillRounded(p, box, 12, withAlpha(Qt::white, 0.06), withAlpha(Qt::white, 0.06));
    // A chip 44 high leaves 32 inside, split into 16 for the label and 16 for the value.
    const QRectF in = box.adjusted(10, 6, -10, -6);
    drawLine(p, QRectF(in.left(), in.top(), in.width(), in.height() / 2), label, cardFont(10), colour::grey);
    drawLine(p, QRectF(in.left(), in.center().y(), in.width(), in.height() / 2), value, cardFont(12, QFont::ExtraBold), colour);
}
} // namespace

ProfitChartCard::ProfitChartCard(const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent)
    : StageCardShell(slide, clocks, parent)
{
    setObjectName("profitChartCard");
    followPulse();
}

double ProfitChartCard::contentHeight() const
{
    // Matches the lower edge of the chips, 170 + 44.
    return 214;
}

void ProfitChartCard::paintContent(QPainter& p, QSizeF size)
{
    const double t = easeOutCubic(clocks().pulse());
    const double w = size.width();
    drawLine(p, QRectF(0, 0, w - 80, 14), translate(QStringLiteral("REAL-TIME BUSINESS P&L")), cardFont(10, QFont::DemiBold, 1.2), colour::grey);
    drawLine(p, QRectF(0, 16, w - 80, 28), profitFigure(t), cardFont(21, QFont::Bold), colour::amber);
    pill(p, QPointF(w, 6), true, growthChip(t), cardFont(11.5, QFont::ExtraBold), colour::paleAmber, withAlpha(colour::amber, 0.16));

    p.save();
    p.translate(0, 50);
    // At t = 0 the bars get a progress of 0.55 and at t = 1 the full 1, so they do not collapse at
    // the low end of the pulse.
    paintSparkBars(p, QSizeF(w, 112), 0.55 + 0.45 * t);
    p.restore();

    // Two gaps of 8 separate the three chips: with w = 316 each is 100 wide and they start at 0,
    // 108 and 216.
    const double chipWidth = (w - 16) / 3;
    struct Chip {
        const char* label;
        const char* value;
        QColor colour;
    };
    static const Chip chips[] = {{"Cash Book", "Live", colour::green}, {"Banks", "Synced", colour::sky}, {"Payroll", "Automated", colour::amber}};
    for (int i = 0; i < 3; ++i)
        kpiChip(p, QRectF(i * (chipWidth + 8), 170, chipWidth, 44), translate(QString::fromUtf8(chips[i].label)),
                translate(QString::fromUtf8(chips[i].value)), chips[i].colour);
}

} // namespace tv

#include "moc_profit_chart_card.cpp"
