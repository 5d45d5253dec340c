/*
 * Paints a sidebar entry by hand from a single value between 0 and 1, which drives the fill, ink,
 * dot and font weight together. setHighlighted either sets that value at once or lets an animation
 * move it, and each step asks for a repaint. Geometry is worked out left to right and mirrored
 * just before drawing.
 */
#include "sidebar_entry_button.h"

#include "core/widgets/kit_theme.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tv {

namespace {

constexpr int kPadX = 12;
constexpr int kPadY = 9;
constexpr int kIcon = 18;
constexpr int kGap = 10;
constexpr qreal kDot = 6;
constexpr qreal kRadius = 10;

// Blends each channel in a straight line, alpha included: from 100 to 255 at t = 0.5 gives 177.5,
// rounded to 178.
QColor mixed(const QColor& from, const QColor& to, qreal t)
{
    const auto channel = [t](int a, int b) { return qRound(a + (b - a) * t); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()),
                  channel(from.alpha(), to.alpha()));
}

} // namespace

SidebarEntryButton::SidebarEntryButton(IconKind icon, const QString& label, QColor ink, QWidget* parent)
    : QPushButton(parent), m_icon(icon), m_label(label), m_ink(ink), m_animation(new QVariantAnimation(this))
{
    // The text stays the button's own for screen readers; the look is painted here.
    setText(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Reached by Tab, not taken by a click, so the focus ring means the keyboard is on it.
    setFocusPolicy(Qt::TabFocus);
    setStyleSheet(QStringLiteral("QPushButton { font-size: 13px; border: none; background: transparent; }"));
    m_animation->setDuration(kHighlightMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_highlight = v.toReal();
        update();
    });
}

void SidebarEntryButton::setHighlighted(bool lit, bool animate)
{
    const qreal target = lit ? 1.0 : 0.0;
    // Nothing to do if the entry is already at the target or fading towards it; restarting would
    // stretch the fade on each repeated call. A call with animate off during a fade goes on, so it
    // can jump to the end.
    if (lit == m_lit && (m_highlight == target || (animate && isAnimating())))
        return;
    m_lit = lit;
    m_animation->stop();
    if (!animate) {
        m_highlight = target;
        update();
        return;
    }
    // Starting from the value on show avoids a jump when the direction turns midway: darkened at
    // 0.4, it fades from 0.4 to 0.
    m_animation->setStartValue(m_highlight);
    m_animation->setEndValue(target);
    m_animation->start();
}

bool SidebarEntryButton::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize SidebarEntryButton::sizeHint() const
{
    // Measured in the lit weight, with room for the dot, so the hint stays the same when the entry
    // lights up. A label 80 px wide asks for 24 + 18 + 10 + 80 + 10 + 6 = 148 px.
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    const QFontMetrics fm(bold);
    return {kPadX * 2 + kIcon + kGap + fm.horizontalAdvance(m_label) + kGap + int(kDot), qMax(fm.height(), kIcon) + kPadY * 2};
}

QSize SidebarEntryButton::minimumSizeHint() const
{
    // Just the icon and its padding, 42 px; a narrower entry elides its label.
    return {kPadX * 2 + kIcon, sizeHint().height()};
}

void SidebarEntryButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_highlight;
    // The half-pixel inset centres the 1 px focus ring on whole pixels and keeps it inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = KitTheme::colors().primary;
    fill.setAlphaF(t);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    // The hover tint gives way as the fill comes in: alpha 18 when plain, 9 at halfway, none when
    // lit.
    if (underMouse() && t < 1.0)
        p.fillPath(shape, QColor(255, 255, 255, qRound(18 * (1.0 - t))));
    p.fillPath(shape, fill);
    if (hasFocus()) {
        p.setPen(QPen(QColor(255, 255, 255, 110), 1));
        p.drawPath(shape);
    }

    const QColor ink = mixed(m_ink, Qt::white, t);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Laid out left to right, then mirrored for a right-to-left window.
    const auto visual = [&](const QRectF& r) { return rtl ? QRectF(width() - r.right(), r.top(), r.width(), r.height()) : r; };
    const qreal midY = height() / 2.0;
    // In a right-to-left window 200 px wide, the icon's span of 12 to 30 becomes 170 to 188.
    paintIcon(p, m_icon, visual(QRectF(kPadX, midY - kIcon / 2.0, kIcon, kIcon)), ink);

    const QRectF dot(width() - kPadX - kDot, midY - kDot / 2, kDot, kDot);
    if (t > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, qRound(255 * t)));
        p.drawEllipse(visual(dot));
    }

    QFont f = font();
    // Semi-bold from halfway: weights between the two would show as a jump anyway.
    f.setWeight(t >= 0.5 ? QFont::DemiBold : QFont::Normal);
    p.setFont(f);
    p.setPen(ink);
    const qreal textLeft = kPadX + kIcon + kGap;
    const QRectF textBox(textLeft, 0, dot.left() - kGap - textLeft, height());
    const QString shown = QFontMetrics(f).elidedText(m_label, Qt::ElideRight, int(textBox.width()));
    // AlignAbsolute stops Qt from swapping left and right again for right-to-left, as the side is
    // already chosen here. The raw label is drawn because drawText shows a single & as it is
    // without the mnemonic flag.
    p.drawText(visual(textBox), Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, shown);
}

} // namespace tv

#include "moc_sidebar_entry_button.cpp"
