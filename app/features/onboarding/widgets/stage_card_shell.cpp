/*
 * Paints the common frame in three layers, shadow, panel and then the card's own content, which
 * subclasses draw through paintContent. A card redraws on clock ticks only after it calls
 * followPulse or followAmbient.
 */
#include "stage_card_shell.h"

#include "features/onboarding/state/onboarding_clocks.h"
#include "showcase_paint.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tv {

using namespace showcase;

StageCardShell::StageCardShell(const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent)
    : QWidget(parent), m_slide(slide), m_clocks(clocks)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void StageCardShell::followPulse()
{
    connect(&m_clocks, &OnboardingClocks::pulseTicked, this, qOverload<>(&QWidget::update));
}

void StageCardShell::followAmbient()
{
    connect(&m_clocks, &OnboardingClocks::ambientTicked, this, qOverload<>(&QWidget::update));
}

void StageCardShell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The margins leave room for the shadow, which reaches 9 px below the panel and 4.5 px past
    // its sides.
    const QRectF panel = QRectF(rect()).adjusted(6, 2, -6, -12);
    // The soft shadow under the panel.
    for (int i = 6; i >= 1; --i) {
        const double grow = i * 1.5;
        // Six faint layers overlap, so the shadow is darkest close to the panel and fades
        // outwards.
        fillRounded(p, panel.adjusted(-grow / 2, grow, grow / 2, grow), kRadius + grow, withAlpha(Qt::black, 0.035));
    }
    fillRounded(p, panel, kRadius, withAlpha(colour::navy, 0.84), withAlpha(outlineColour(), 0.35), 1.2);

    const QRectF inner = panel.adjusted(kInset, kInset, -kInset, -kInset);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    const double scale = std::min(1.0, inner.height() / contentHeight());
    // Content 400 high in a box 300 high gets scale 0.75; the width is divided by it, so 300 px
    // become 400 units and the box stays filled.
    p.save();
    p.translate(inner.left(), inner.top() + (inner.height() - contentHeight() * scale) / 2);
    p.scale(scale, scale);
    p.setClipRect(QRectF(0, 0, inner.width() / scale, contentHeight()));
    paintContent(p, QSizeF(inner.width() / scale, contentHeight()));
    p.restore();
}

} // namespace tv

#include "moc_stage_card_shell.cpp"
