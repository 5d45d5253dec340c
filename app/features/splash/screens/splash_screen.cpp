/*
 * Paints the whole splash from one elapsed time: each frame works out scale, opacity and position
 * anew, with no animation objects. A timer asks for the frames, while a navigator started in the
 * constructor picks the next page and hands it to the router. The entrances overlap by their start
 * times, and the light sweep and the ring go on for as long as the widget is shown.
 */
#include "splash_screen.h"

#include "core/routing/router_provider.h"
#include "core/utils/talvoro_logo.h"
#include "core/widgets/icons.h"
#include "features/splash/state/splash_navigator.h"
#include "l10n/translate.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace tv {

namespace {
constexpr double kLogoSize = 120;

// 0 before start, 1 after start + length, eased in between.
double progress(double t, double start, double length)
{
    // The clamp holds the ends, and the square slows the finish: the title at t = 300, starting at
    // 150 over 450 ms, has x = 1/3 and gives 1 - 4/9, about 0.56.
    const double x = std::clamp((t - start) / length, 0.0, 1.0);
    return 1 - (1 - x) * (1 - x);
}

// A gentle overshoot for the logo's entrance.
double backOut(double x)
{
    // The constants make the curve run from 0 at x = 0 to 1 at x = 1, with a peak of about 1.1
    // near x = 0.58.
    const double c1 = 1.70158, c3 = c1 + 1;
    return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2);
}

void glow(QPainter& p, QPointF centre, double radius, QColor colour)
{
    QRadialGradient g(centre, radius);
    colour.setAlphaF(0.35);
    g.setColorAt(0, colour);
    // The outer stop keeps the same hue at zero alpha, so the glow fades out without a visible
    // rim.
    colour.setAlphaF(0);
    g.setColorAt(1, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}
} // namespace

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent), m_frameTimer(new QTimer(this)), m_logo(talvoroLogo())
{
    setObjectName("SplashScreen");
    m_clock.start();
    // About 60 frames a second.
    m_frameTimer->setInterval(16);
    connect(m_frameTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_frameTimer->start();
    // Owned by this widget as its parent, so it goes when the splash does.
    m_navigator = new SplashNavigator([](const QString& location) { routerProvider().go(location); }, this);
    m_navigator->start();
}

SplashScreen::~SplashScreen() = default;

double SplashScreen::elapsedMs() const
{
    return m_offsetMs + double(m_clock.elapsed());
}

void SplashScreen::finishAnimations()
{
    // Adds five seconds to the clock, well past the last entrance, the footer's, which ends at 900
    // ms. The sweep and the ring still move on from there.
    m_offsetMs = 5000;
    update();
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = rect();
    const double t = elapsedMs();

    QLinearGradient bg(r.topLeft(), r.bottomRight());
    bg.setColorAt(0, QColor(0x0B, 0x12, 0x2B));
    bg.setColorAt(0.5, QColor(0x13, 0x1C, 0x3F));
    bg.setColorAt(1, QColor(0x0A, 0x0F, 0x24));
    p.fillRect(r, bg);
    glow(p, r.topRight() + QPointF(-60, 80), 260, QColor(0x5F, 0x5A, 0xF6));
    glow(p, r.bottomLeft() + QPointF(80, -60), 240, QColor(0x22, 0xD3, 0xEE));

    // Title, subtitle and ring are placed from this point, so moving it moves the group together.
    const QPointF c = r.center() - QPointF(0, 60);

    // Logo: scales in with an overshoot, fades in, then a light sweep runs across it.
    const double scale = backOut(std::clamp(t / 400.0, 0.0, 1.0));
    p.save();
    p.setOpacity(progress(t, 0, 300));
    // Moving the origin to the logo's centre before scaling makes it grow from its middle.
    p.translate(c);
    p.scale(scale, scale);
    const QRectF logoBox(-kLogoSize / 2, -kLogoSize / 2, kLogoSize, kLogoSize);
    QPainterPath clip;
    clip.addRoundedRect(logoBox, 28, 28);
    p.setClipPath(clip);
    p.drawImage(logoBox, m_logo);
    if (t > 600) {
        // One pass takes 1600 ms. The 60 px band starts 120 px left of the logo and ends beyond
        // its right edge, so the wrap to 0 isn't seen. At t = 1400 the sweep is 0.5 and the band
        // covers the right half.
        const double sweep = std::fmod((t - 600) / 1600.0, 1.0);
        QLinearGradient shine(logoBox.left() + (sweep * 3 - 1) * kLogoSize, 0, logoBox.left() + (sweep * 3 - 0.5) * kLogoSize, 0);
        shine.setColorAt(0, QColor(255, 255, 255, 0));
        shine.setColorAt(0.5, QColor(255, 255, 255, 70));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(logoBox, shine);
    }
    p.restore();

    auto drawLine = [&](const QString& text, const QFont& font, QColor colour, double top, double start) {
        // The same eased value drives opacity and position: the line starts 18 px low, is 9 px low
        // at half opacity and then settles.
        const double a = progress(t, start, 450);
        p.save();
        p.setOpacity(a);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QRectF(0, top + (1 - a) * 18, r.width(), 40), Qt::AlignHCenter | Qt::AlignTop, text);
        p.restore();
    };
    QFont title(font());
    title.setPixelSize(34);
    title.setWeight(QFont::Black);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    drawLine(QStringLiteral("TALVORO"), title, Qt::white, c.y() + kLogoSize / 2 + 28, 150);
    QFont sub(font());
    sub.setPixelSize(15);
    drawLine(translate(QStringLiteral("Smart AI Ledger & Ledger Vault")), sub, QColor(0x94, 0xA3, 0xB8), c.y() + kLogoSize / 2 + 76, 250);

    // Progress ring.
    p.save();
    p.setOpacity(progress(t, 350, 400));
    const QPointF ring(c.x(), c.y() + kLogoSize / 2 + 140);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree, and a negative angle runs clockwise. At 0.36
    // degrees per ms a turn takes one second: t = 250 gives -90 degrees, or -1440.
    const int startAngle = int(-std::fmod(t * 0.36, 360.0) * 16);
    p.drawArc(QRectF(ring.x() - 14, ring.y() - 14, 28, 28), startAngle, 270 * 16);
    p.restore();

    // Footer: the protection line above a small shield.
    p.save();
    const double f = progress(t, 450, 450);
    // Text and shield share this opacity, which stops at 0.55 to keep the footer faint.
    p.setOpacity(0.55 * f);
    QFont small(font());
    small.setPixelSize(10);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(small);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, r.bottom() - 70, r.width(), 20), Qt::AlignHCenter, translate(QStringLiteral("SECURED WITH MULTI-LAYER PROTECTION")));
    paintIcon(p, IconKind::shield, QRectF(r.center().x() - 9, r.bottom() - 44, 18, 18), Qt::white);
    p.restore();

    // By now the entrances are over, so 20 frames a second do for the sweep and the ring.
    if (t > 5000)
        m_frameTimer->setInterval(50);
}

} // namespace tv

#include "moc_splash_screen.cpp"
