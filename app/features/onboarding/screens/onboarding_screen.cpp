/*
 * Builds the introduction out of a top bar, a pager and a bottom bar over a painted gradient, and
 * steers it from one slide index. Buttons, dots and keys only ask the pager to move; the pager's
 * currentChanged signal leads to onSlideChanged(), which sets m_index, starts the background blend
 * and calls refresh() to bring the controls in line. Painting reads m_index, m_blend and the two
 * "from" colours through backgroundColours(). Leaving goes through completeOnboarding(), which
 * tries to store the seen flag and then opens the login route.
 */
#include "onboarding_screen.h"

#include "core/routing/router_provider.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "core/utils/talvoro_logo.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "features/onboarding/models/onboarding_slide.h"
#include "features/onboarding/state/onboarding_clocks.h"
#include "features/onboarding/state/onboarding_seen.h"
#include "features/onboarding/widgets/onboarding_slide_body.h"
#include "features/onboarding/widgets/page_dots.h"
#include "features/onboarding/widgets/showcase_paint.h"
#include "features/onboarding/widgets/slide_pager.h"
#include "l10n/translate.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

using showcase::cardFont;

namespace {
// Mixes each channel in a straight line, a at t = 0 and b at t = 1: a red of 30 and a red of 2
// give 16 halfway. Alpha is not carried over, so the result is opaque.
QColor blend(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QPixmap roundedLogo(int size, int radius)
{
    // Twice the pixels at a ratio of 2, so a logo of size 28 is stored as 56 by 56 while the
    // drawing below still counts in units of 28. The ratio is set before the painter opens, as the
    // painter takes its scale from it.
    QPixmap pm(size * 2, size * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, size, size), radius, radius);
    p.setClipPath(clip);
    p.drawImage(QRectF(0, 0, size, size), talvoroLogo());
    return pm;
}

// The arrow of the reading direction's way forward or back.
QIcon arrowIcon(bool forward, const QColor& colour, Qt::LayoutDirection direction)
{
    return makeIcon(forward ? IconKind::forward : IconKind::back, colour, 20, direction);
}
} // namespace

OnboardingScreen::OnboardingScreen(QWidget* parent)
    : QWidget(parent), m_clocks(new OnboardingClocks(this)), m_background(new QVariantAnimation(this))
{
    setObjectName("OnboardingScreen");
    // Lets the screen itself hold the keyboard focus, so keyPressEvent() gets the arrows and Enter
    // without a focused child.
    setFocusPolicy(Qt::StrongFocus);
    // The introduction keeps its own typeface whatever the application's look sets.
    setStyleSheet(QStringLiteral("QWidget { font-family: \"%1\", \"Noto Naskh Arabic\"; }").arg(kOnboardingFontFamily));
    const OnboardingSlideSpec& first = OnboardingSlides::at(0);
    m_fromStart = first.gradientStart;
    m_fromEnd = first.gradientEnd;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBrandTopBar());
    // m_clocks is made in the initializer list, so it exists whenever the pager calls this
    // factory. The slides share that one pair of clocks and so move in step.
    m_pager = new SlidePager(OnboardingSlides::kCount, [this](int i, QWidget* parent) -> QWidget* {
        return new OnboardingSlideBody(i, OnboardingSlides::at(i), *m_clocks, parent);
    }, this);
    m_pager->setObjectName("onboardingPager");
    connect(m_pager, &SlidePager::currentChanged, this, &OnboardingScreen::onSlideChanged);
    column->addWidget(m_pager, 1);
    column->addWidget(buildBottomNavigationBar());

    // The animation runs from 0 to 1 and carries no colours. It only moves m_blend, and
    // paintEvent() works out the colours from that, so one animation serves both ends of the
    // gradient.
    m_background->setDuration(kBackgroundMs);
    m_background->setEasingCurve(QEasingCurve::OutCubic);
    m_background->setStartValue(0.0);
    m_background->setEndValue(1.0);
    connect(m_background, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_blend = v.toDouble();
        update();
    });
    // Has to come after both bars are built, since it writes to the counter, the back button, the
    // dots and the next button.
    refresh();
}

QWidget* OnboardingScreen::buildBrandTopBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("brandTopBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 14, 14, 6);
    row->setSpacing(10);

    auto* tile = new QLabel(bar);
    // The style sheet below selects by this object name, so the two must change together. The logo
    // of 28 in a tile of 36 leaves a white rim of 4 on each side.
    tile->setObjectName("brandLogo");
    tile->setFixedSize(36, 36);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(roundedLogo(28, 7));
    tile->setStyleSheet(QStringLiteral("QLabel#brandLogo { background: white; border-radius: 10px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(tile);
    shadow->setBlurRadius(14);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 60));
    tile->setGraphicsEffect(shadow);
    row->addWidget(tile);

    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    auto* product = new QLabel(QStringLiteral("Talvoro"), bar);
    product->setObjectName("brandName");
    product->setFont(cardFont(16, QFont::Bold));
    product->setStyleSheet(QStringLiteral("color: white;"));
    // Cut with an ellipsis where a phone leaves it too little room, the whole line its tooltip.
    auto* tagLine = new ElidedLabel(translate(QStringLiteral("Smart Business Ledger & POS")), "brandTagLine", 1, bar);
    tagLine->setObjectName("brandTagLine");
    tagLine->setFont(cardFont(11.5, QFont::Medium));
    tagLine->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.70);"));
    // With its width hint ignored, the name takes what room the row leaves and does not push the
    // counter or the Skip button out.
    product->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    names->addWidget(product);
    names->addWidget(tagLine);
    row->addLayout(names, 1);

    m_counter = new QLabel(bar);
    m_counter->setObjectName("pageCounter");
    m_counter->setFont(cardFont(12, QFont::Bold));
    m_counter->setStyleSheet(QStringLiteral("QLabel#pageCounter { color: white; background: rgba(255, 255, 255, 0.14);"
                                            " border: 1px solid rgba(255, 255, 255, 0.18); border-radius: 13px; padding: 4px 11px; }"));
    row->addWidget(m_counter);

    m_skip = new QPushButton(translate(QStringLiteral("Skip")), bar);
    m_skip->setObjectName("skipButton");
    m_skip->setCursor(Qt::PointingHandCursor);
    m_skip->setFlat(true);
    m_skip->setFont(cardFont(14, QFont::Bold));
    m_skip->setStyleSheet(QStringLiteral("QPushButton#skipButton { color: white; background: transparent; border: none;"
                                         " border-radius: 10px; padding: 8px 12px; }"
                                         "QPushButton#skipButton:hover { background: rgba(255, 255, 255, 0.12); }"));
    connect(m_skip, &QPushButton::clicked, this, &OnboardingScreen::completeOnboarding);
    row->addWidget(m_skip);
    return bar;
}

QWidget* OnboardingScreen::buildBottomNavigationBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("bottomNavigationBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 8, 20, 18);
    row->setSpacing(12);

    m_back = new QToolButton(bar);
    m_back->setObjectName("backButton");
    m_back->setFixedSize(kButtonHeight, kButtonHeight);
    m_back->setIconSize(QSize(20, 20));
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setStyleSheet(QStringLiteral("QToolButton#backButton { background: transparent; border: 1px solid rgba(255, 255, 255, 0.25);"
                                         " border-radius: 14px; }"
                                         "QToolButton#backButton:hover { background: rgba(255, 255, 255, 0.10); }"));
    // On the first slide its place stays empty, so the dots do not shift.
    QSizePolicy keep = m_back->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_back->setSizePolicy(keep);
    connect(m_back, &QToolButton::clicked, this, &OnboardingScreen::prevSlide);
    row->addWidget(m_back);

    m_dots = new PageDots(OnboardingSlides::kCount, bar);
    // Only the pager is told. m_index and the marked dot follow once it reports the change, so a
    // swipe and a click on a dot take the same path.
    connect(m_dots, &PageDots::dotClicked, this, [this](int i) { m_pager->animateTo(i, kDotMs, QEasingCurve::OutCubic); });
    row->addWidget(m_dots, 1);

    m_next = new QPushButton(bar);
    m_next->setObjectName("nextButton");
    m_next->setCursor(Qt::PointingHandCursor);
    m_next->setFixedHeight(kButtonHeight);
    m_next->setFont(cardFont(14.5, QFont::ExtraBold));
    m_next->setIconSize(QSize(18, 18));
    connect(m_next, &QPushButton::clicked, this, &OnboardingScreen::nextSlide);
    row->addWidget(m_next);
    return bar;
}

// Derives the controls from m_index and the reading direction alone, so it can run after a slide
// change or a direction change without knowing which one it was.
void OnboardingScreen::refresh()
{
    const OnboardingSlideSpec& slide = OnboardingSlides::at(m_index);
    const bool last = m_index == OnboardingSlides::kCount - 1;
    // The index counts from 0 and the label from 1: index 2 reads "3 / 5".
    m_counter->setText(QStringLiteral("%1 / %2").arg(m_index + 1).arg(OnboardingSlides::kCount));
    m_back->setVisible(m_index > 0);
    m_back->setIcon(arrowIcon(false, Qt::white, layoutDirection()));
    m_dots->setCurrent(m_index);
    m_next->setText(translate(last ? QStringLiteral("Get Started") : QStringLiteral("Next")));
    m_next->setIcon(last ? makeIcon(IconKind::rocket, slide.gradientStart, 18) : arrowIcon(true, slide.gradientStart, layoutDirection()));
    // The label leads and its icon follows it, as the arrow points onwards.
    m_next->setLayoutDirection(layoutDirection() == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
    // Written anew for each slide, because the text takes the slide's gradientStart, the colour
    // its icon was given above.
    m_next->setStyleSheet(QStringLiteral("QPushButton#nextButton { background: white; color: %1; border: none; border-radius: 14px;"
                                         " padding: 0 %2px; }"
                                         "QPushButton#nextButton:hover { background: rgba(255, 255, 255, 0.92); }")
                              .arg(slide.gradientStart.name())
                              .arg(last ? 14 : 18));
}

std::pair<QColor, QColor> OnboardingScreen::backgroundColours() const
{
    const OnboardingSlideSpec& slide = OnboardingSlides::at(m_index);
    // From a full blend on, the slide's own colours are returned untouched, and m_fromStart and
    // m_fromEnd no longer matter.
    if (m_blend >= 1)
        return {slide.gradientStart, slide.gradientEnd};
    return {blend(m_fromStart, slide.gradientStart, m_blend), blend(m_fromEnd, slide.gradientEnd, m_blend)};
}

void OnboardingScreen::finishAnimations()
{
    // The pager comes first: should its jump report another slide, onSlideChanged() may start the
    // background again, and the lines below then stop it.
    if (m_pager->isAnimating())
        m_pager->jumpTo(m_pager->currentIndex());
    m_background->stop();
    // Stopping the animation leaves m_blend wherever it was, so it is set to its end value by
    // hand.
    m_blend = 1;
    m_dots->finishAnimation();
    update();
}

void OnboardingScreen::onSlideChanged(int index)
{
    // Read before m_index and m_blend change, as backgroundColours() depends on both. A slide
    // change at a blend of 0.5 thus starts from the mixed colours on show, and the background does
    // not jump.
    const auto [start, end] = backgroundColours();
    m_fromStart = start;
    m_fromEnd = end;
    m_index = index;
    m_blend = 0;
    // start() does nothing to an animation that is already running, so it is stopped first to
    // begin again from 0. A hidden screen skips the blend and takes the new colours at once.
    m_background->stop();
    if (isVisible())
        m_background->start();
    else
        m_blend = 1;
    refresh();
    update();
}

void OnboardingScreen::nextSlide()
{
    if (m_index >= OnboardingSlides::kCount - 1) {
        completeOnboarding();
        return;
    }
    // m_index is not touched here. A second press before the pager reports the change therefore
    // aims at the same slide and does not skip one.
    m_pager->animateTo(m_index + 1, kNextMs, QEasingCurve::OutCubic);
}

void OnboardingScreen::prevSlide()
{
    if (m_index > 0)
        m_pager->animateTo(m_index - 1, kPrevMs, QEasingCurve::OutCubic);
}

void OnboardingScreen::completeOnboarding()
{
    // A false result and an exception both end in a notice, so the call to go() is reached either
    // way and a failing store cannot hold the user on this screen.
    try {
        if (!markOnboardingSeen(Preferences::instance()))
            notice(QStringLiteral("Onboarding flag notice: "), QStringLiteral("not stored"));
    } catch (...) {
        notice(QStringLiteral("Onboarding flag notice: "), QStringLiteral("no preference store"));
    }
    routerProvider().go(QStringLiteral("/login"));
}

void OnboardingScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const auto [start, end] = backgroundColours();
    // Laid over the present rect() at each paint, so the gradient runs from corner to corner at
    // any window size.
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, start);
    g.setColorAt(1, end);
    p.fillRect(rect(), g);
}

// refresh() sets the direction of the next button and not of the screen, so it does not bring this
// event about again.
void OnboardingScreen::changeEvent(QEvent* event)
{
    // The arrows point the new reading direction's ways.
    if (event->type() == QEvent::LayoutDirectionChange)
        refresh();
    QWidget::changeEvent(event);
}

void OnboardingScreen::keyPressEvent(QKeyEvent* event)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    // The arrows only page; finishing stays with the buttons and Enter.
    case Qt::Key_Right:
    case Qt::Key_Left: {
        // Right means forward unless the layout runs right to left: true != false is true, true !=
        // true is false. Left is the mirror image, so in a right-to-left layout it gives false !=
        // true and goes forward.
        const bool forward = (event->key() == Qt::Key_Right) != rtl;
        // nextSlide() would finish the introduction on the last slide, hence the bound. The key
        // counts as handled there too and is not passed to the base class.
        if (forward && m_index < OnboardingSlides::kCount - 1)
            nextSlide();
        else if (!forward)
            prevSlide();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: nextSlide(); return;
    default: QWidget::keyPressEvent(event);
    }
}

} // namespace tv

#include "moc_onboarding_screen.cpp"
