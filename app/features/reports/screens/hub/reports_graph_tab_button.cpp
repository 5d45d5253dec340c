/*
 * Paints a rounded tab whose colours follow m_highlight, from 0 when idle to 1 when chosen.
 * setChosen either animates that value or sets it at once, and paintEvent mixes the idle colours
 * with the tab's own colour by it.
 */
#include "reports_graph_tab_button.h"

#include "core/widgets/kit_theme.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>

namespace tv {

namespace {

QColor reportsGraphBlend(const QColor& from, const QColor& to, double t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t, from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

QFont reportsGraphTabFont(QFont f, bool bold)
{
    f.setPixelSize(13);
    f.setBold(bold);
    return f;
}

} // namespace

ReportsGraphTabButton::ReportsGraphTabButton(const QString& label, const QColor& colour, QWidget* parent)
    : QAbstractButton(parent), m_colour(colour), m_animation(new QVariantAnimation(this))
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_animation->setDuration(200);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_highlight = v.toDouble();
        update();
    });
    KitTheme::follow(this, [this] { update(); });
}

void ReportsGraphTabButton::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    m_animation->stop();
    if (isVisible()) {
        // Starts from the present highlight, so a choice reversed at 0.4 returns from 0.4 without
        // a jump.
        m_animation->setStartValue(m_highlight);
        m_animation->setEndValue(chosen ? 1.0 : 0.0);
        m_animation->start();
    } else {
        // Nothing is seen of a hidden button, so it takes its final look straight away.
        m_highlight = chosen ? 1.0 : 0.0;
    }
    updateGeometry();
    update();
}

QSize ReportsGraphTabButton::sizeHint() const
{
    // As wide as the bold label, so choosing a tab moves none of the others.
    const QFontMetrics metrics(reportsGraphTabFont(font(), true));
    // Leaves 16 px on either side of the label and 8 px above and below it.
    return {metrics.horizontalAdvance(text()) + 32, metrics.height() + 16};
}

void ReportsGraphTabButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = KitTheme::colors();
    QColor tint = m_colour;
    // An idle tab has a fully transparent fill, and a chosen one reaches 12 percent of its colour.
    tint.setAlphaF(0.12 * m_highlight);
    QColor idleBorder = c.fieldBorder;
    const QColor border = reportsGraphBlend(idleBorder, m_colour, m_highlight);
    // A pen is centred on the outline, so this inset of 1 px leaves room for the outer half of the
    // 2 px focus border.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(border, hasFocus() ? 2 : 1.2));
    p.setBrush(tint);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    // The weight follows m_chosen and switches at once, while the colours fade with m_highlight.
    p.setFont(reportsGraphTabFont(font(), m_chosen));
    p.setPen(reportsGraphBlend(c.bodyMedium, m_colour, m_highlight));
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace tv

#include "moc_reports_graph_tab_button.cpp"
