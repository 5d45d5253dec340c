/*
 * Paints a gradient card with the user's referral code and opens the referral sheet on a left
 * click or on Return, Enter or Space. The constructor builds the labels and follows the referral
 * store; refresh copies the code from it and, when nothing is loaded or loading, queues the first
 * load. That load hangs on construction and store changes, not on the card being shown. Showing
 * drives only the entrance: the first showEvent calls enter, which animates opacity and layout
 * margins and then removes its effect.
 */
#include "referral_banner_card.h"

#include "features/more/state/referral_notifier.h"
#include "referral_bottom_sheet.h"
#include "referral_sharing.h"

#include "core/utils/async.h"
#include "core/widgets/icons.h"
#include "l10n/translate.h"

#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

constexpr int kBannerEnterMs = 400;
const QColor kBannerFrom(0x4F, 0x46, 0xE5);
const QColor kBannerTo(0x7C, 0x3A, 0xED);

// White text on a transparent ground, so the gradient painted by the card shows through. Plain
// text format keeps codes and translations from being read as markup.
QLabel* bannerText(const QString& text, const char* name, int pixelSize, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; font-size: %1px; font-weight: %2; }")
                             .arg(pixelSize)
                             .arg(bold ? 700 : 500));
    return label;
}

QLabel* bannerMark(IconKind kind, int size, const char* name, QWidget* parent)
{
    auto* mark = new QLabel(parent);
    mark->setObjectName(QString::fromLatin1(name));
    // The pixmap is drawn in white at the label's exact size, so the icon fills it without
    // scaling.
    mark->setPixmap(makeIcon(kind, Qt::white, size).pixmap(size, size));
    mark->setFixedSize(size, size);
    mark->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    return mark;
}

} // namespace

ReferralBannerCard::ReferralBannerCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("referralBannerCard"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(translate(QStringLiteral("Refer a Friend")));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);

    m_mark = new QLabel(this);
    m_mark->setObjectName(QStringLiteral("referralBannerMark"));
    m_mark->setFixedSize(44, 44);
    m_mark->setAlignment(Qt::AlignCenter);
    m_mark->setPixmap(makeIcon(IconKind::campaign, Qt::white, 24).pixmap(24, 24));
    m_mark->setStyleSheet(QStringLiteral("QLabel { background: rgba(255, 255, 255, 0.22); border-radius: 22px; }"));
    row->addWidget(m_mark, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    m_title = bannerText(translate(QStringLiteral("Refer a Friend")), "referralBannerTitle", 16, true, this);
    column->addWidget(m_title);
    m_line = bannerText(translate(QStringLiteral("Earn Rs 100 per referral")), "referralBannerLine", 12, false, this);
    m_line->setWordWrap(true);
    column->addWidget(m_line);

    auto* pill = new QWidget(this);
    pill->setObjectName(QStringLiteral("referralBannerPill"));
    // The attribute has the style sheet's background painted for this plain widget. The selector
    // names the pill, so the fill does not also apply to the labels inside it.
    pill->setAttribute(Qt::WA_StyledBackground);
    pill->setStyleSheet(QStringLiteral("#referralBannerPill { background: rgba(255, 255, 255, 0.20); border-radius: 10px; }"));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(10, 3, 10, 3);
    pillRow->setSpacing(6);
    m_code = bannerText(QString(), "referralBannerCode", 13, true, pill);
    QFont spaced = m_code->font();
    // Adds 2 pixels between the characters of the code; the style sheet from bannerText sets only
    // size and weight.
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    m_code->setFont(spaced);
    m_code->setProperty("tvData", true);
    pillRow->addWidget(m_code);
    m_copyMark = bannerMark(IconKind::contentCopy, 14, "referralBannerCopyMark", pill);
    pillRow->addWidget(m_copyMark);
    auto* pillLine = new QHBoxLayout;
    pillLine->setContentsMargins(0, 4, 0, 0);
    pillLine->addWidget(pill);
    // The stretch takes the spare width, so the pill stays as wide as its code instead of filling
    // the column.
    pillLine->addStretch(1);
    column->addLayout(pillLine);
    row->addLayout(column, 1);

    m_shareMark = bannerMark(IconKind::share, 22, "referralBannerShareMark", this);
    row->addWidget(m_shareMark, 0, Qt::AlignVCenter);

    connect(&more::referralProvider(), &Notifier::changed, this, &ReferralBannerCard::refresh);
    // The change signal covers only later changes, so the current state is read once here; m_code
    // exists by now, as refresh needs.
    refresh();
}

void ReferralBannerCard::refresh()
{
    const more::ReferralState& state = more::referralProvider().state();
    m_code->setText(shownReferralCode(state));
    // The banner is what first loads the figures on the More screen: right after this build.
    if (!state.hasLoaded && !state.isLoading)
        QTimer::singleShot(0, this, [] {
            auto& referrals = more::referralProvider();
            // Asked again because the state may have moved on since the timer was set, for
            // instance when two refresh calls each queued one.
            if (!referrals.state().hasLoaded && !referrals.state().isLoading)
                startDetached(referrals.loadReferralData());
        });
}

void ReferralBannerCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event comes each time the card reappears, so the flag limits the entrance to the
    // first.
    if (!m_entered)
        enter();
}

// Fades in and rises from a tenth of its height the first time it is shown.
void ReferralBannerCard::enter()
{
    m_entered = true;
    auto* rise = new QVariantAnimation(this);
    rise->setDuration(kBannerEnterMs);
    rise->setStartValue(0.0);
    rise->setEndValue(1.0);
    rise->setEasingCurve(QEasingCurve::OutCubic);
    // The resting margins are taken before the first frame changes them; each frame is worked out
    // from these, so the shifts do not add up.
    const QMargins base = layout()->contentsMargins();
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(0.0);
    // The widget takes ownership of the effect. It is installed at opacity 0 before the animation
    // starts, so the card is not seen at full strength first.
    setGraphicsEffect(fade);
    connect(rise, &QVariantAnimation::valueChanged, this, [this, base, fade](const QVariant& v) {
        const double shown = v.toReal();
        fade->setOpacity(shown);
        // At a height of 100 the lift is 10 at the start and 5 at the halfway value. With margins
        // of 14 that gives top 24 and bottom 4, then 19 and 9. The sum stays 28, so the content
        // moves while the card keeps its height. From a height of 150 on, the first lift exceeds
        // 14 and the bottom stops at 0, since a margin must not go negative here.
        const int lift = int((1.0 - shown) * height() / 10.0);
        layout()->setContentsMargins(base.left(), base.top() + lift, base.right(), std::max(0, base.bottom() - lift));
    });
    // The effect goes once the card stands: it would otherwise repaint the card through a buffer.
    connect(rise, &QVariantAnimation::finished, this, [this, base] {
        layout()->setContentsMargins(base);
        // Clearing the effect deletes it, which leaves the captured fade pointer dangling; that is
        // fine only because a finished animation sends no further values and is deleted by
        // DeleteWhenStopped.
        setGraphicsEffect(nullptr);
    });
    rise->start(QAbstractAnimation::DeleteWhenStopped);
}

void ReferralBannerCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(rect().topLeft(), rect().bottomRight());
    // The gradient runs from the top left to the bottom right in widget coordinates, which Qt does
    // not mirror, so the two colours are swapped for a right-to-left layout.
    fill.setColorAt(0, isRightToLeft() ? kBannerTo : kBannerFrom);
    fill.setColorAt(1, isRightToLeft() ? kBannerFrom : kBannerTo);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(card, fill);
    if (hasFocus()) {
        p.setPen(QPen(Qt::white, 2));
        p.drawPath(card);
    }
}

void ReferralBannerCard::mouseReleaseEvent(QMouseEvent* event)
{
    // The labels do not handle the mouse, so a release over them reaches the card too; the whole
    // surface acts as one button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openSheet();
    QWidget::mouseReleaseEvent(event);
}

void ReferralBannerCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        openSheet();
        // Stops here so the handled key does not go on to a parent, for example a scroll area that
        // would scroll on Space.
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReferralBannerCard::openSheet()
{
    startDetached(showReferralBottomSheet(this));
}

} // namespace tv

#include "moc_referral_banner_card.cpp"
