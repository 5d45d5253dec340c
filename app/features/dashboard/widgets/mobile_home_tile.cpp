/*
 * Draws a home tile as a button: a tinted card with a round icon badge, and child labels for the
 * caption and an optional "Soon" mark. resizeEvent() chooses the caption's size and number of
 * lines and stores its height. badgeBox() centres badge and caption together from that height, and
 * paintEvent() asks it again, so the painted badge and the label stay in line.
 */
#include "mobile_home_tile.h"

#include "core/utils/two_line_caption.h"
#include "core/widgets/fitted_text.h"
#include "core/widgets/kit_theme.h"
#include "l10n/translate.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QLabel>

#include <algorithm>

namespace tv {

MobileHomeTile::MobileHomeTile(const QString& label, IconKind icon, QColor accent, bool small, bool soon, QWidget* parent)
    : QAbstractButton(parent), m_english(label), m_icon(icon), m_accent(accent), m_small(small)
{
    // Named by the untranslated label, so that the name is the same in every language.
    setObjectName(QStringLiteral("homeTile_") + label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(translate(label));
    m_label = new QLabel(translate(label), this);
    m_label->setObjectName("homeTileLabel");
    m_label->setAlignment(Qt::AlignCenter);
    // Clicks on the caption pass through to the button beneath; the same goes for the "Soon" mark.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (soon) {
        m_soon = new QLabel(translate(QStringLiteral("Soon")), this);
        m_soon->setObjectName("homeTileSoon");
        m_soon->setAlignment(Qt::AlignCenter);
        m_soon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_soon->setStyleSheet(QStringLiteral("QLabel#homeTileSoon { background: #F59E0B; color: #1F2937; border-radius: 8px;"
                                             " padding: 1px 6px; font-size: 10px; font-weight: 700; }"));
        m_soon->setToolTip(translate(QStringLiteral("Coming in a later version")));
    }
    // The caption's colour has to be set in its palette, while the card reads the theme at each
    // paint and needs just an update().
    KitTheme::follow(this, [this] {
        const ThemeColors& c = KitTheme::colors();
        QPalette pal = m_label->palette();
        pal.setColor(QPalette::WindowText, c.dark ? QColor(Qt::white) : c.bodyLarge);
        m_label->setPalette(pal);
        update();
    });
}

QSize MobileHomeTile::sizeHint() const
{
    return m_small ? QSize(100, 74) : QSize(100, 105);
}

QSize MobileHomeTile::minimumSizeHint() const
{
    return QSize(60, m_small ? 60 : 80);
}

// At 100 by 105 with a one-line caption of 22 the large tile's badge has its top at (105 - 46 - 8
// - 22) / 2 = 14.5 and its left at 27. A taller caption moves it up, but not above 4.
QRectF MobileHomeTile::badgeBox() const
{
    const qreal side = m_small ? 34 : 46;
    const qreal labelHeight = std::max(m_labelHeight, m_small ? 18 : 22);
    const qreal gap = m_small ? 6 : 8;
    const qreal top = (height() - side - gap - labelHeight) / 2;
    return QRectF((width() - side) / 2, std::max<qreal>(4, top), side, side);
}

void MobileHomeTile::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    const int room = width() - 12;
    const int largest = m_small ? 12 : 14;
    QFont f = font();
    f.setWeight(QFont::Bold);
    // A caption that a readable size cannot fit on one line ("Distributor (Maal Pohanchane Wala)"
    // in a phone's tile) takes two lines.
    const QString caption = translate(m_english);
    QString shown = caption;
    f.setPixelSize(fittingPixelSize(f, caption, room, largest, kLeastCaptionPixels));
    // Still too wide at the size found for one line, so the caption is split. Each line is fitted
    // by itself, down to 8, and the smallest result serves both: 13 and 11 give 11.
    if (QFontMetrics(f).horizontalAdvance(caption) > room) {
        shown = twoLineCaption(caption);
        int widestLine = largest;
        for (const QString& line : shown.split(u'\n'))
            widestLine = std::min(widestLine, fittingPixelSize(f, line, room, largest, 8));
        f.setPixelSize(widestLine);
    }
    m_label->setText(shown);
    m_label->setFont(f);
    const int lines = int(shown.count(u'\n')) + 1;
    // Stored before badgeBox() is called, which reads it to place the badge and so the caption
    // below it.
    m_labelHeight = std::max(m_small ? 18 : 22, lines * QFontMetrics(f).height());
    const QRectF badge = badgeBox();
    m_label->setGeometry(6, int(badge.bottom()) + (m_small ? 6 : 8), room, m_labelHeight);
    if (m_soon) {
        // The mark takes at most half the tile's width and 16 px of height, and sits in the top
        // corner at the reading end.
        const QSize s = m_soon->sizeHint().boundedTo(QSize(width() / 2, 16));
        const int x = layoutDirection() == Qt::RightToLeft ? 5 : width() - s.width() - 5;
        m_soon->setGeometry(x, 5, s.width(), s.height());
    }
}

void MobileHomeTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = KitTheme::colors();
    // The extra pixel at the bottom leaves room for the shadow, which is drawn 1.5 px lower than
    // the card.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -2.5);
    // A soft shadow under the card.
    QColor shadow(0, 0, 0, c.dark ? 60 : 18);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawRoundedRect(box.translated(0, 1.5), 14, 14);
    // In the dark theme the accent itself is darkened; in the light one just its hue is kept, at
    // 8% saturation and full brightness, which gives a pale tint.
    QColor tint = m_accent;
    if (c.dark)
        tint = m_accent.darker(420);
    else
        tint = QColor::fromHsvF(m_accent.hsvHueF(), 0.08, 1.0);
    if (isDown())
        tint = tint.darker(110);
    QColor border = m_accent;
    // Keyboard focus shows as a stronger border, 2 px wide instead of 1.
    border.setAlphaF(hasFocus() ? 0.9 : 0.35);
    p.setPen(QPen(border, hasFocus() ? 2 : 1));
    p.setBrush(tint);
    p.drawRoundedRect(box, 14, 14);
    const QRectF badge = badgeBox();
    QColor badgeFill = m_accent;
    badgeFill.setAlphaF(c.dark ? 0.30 : 0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(badgeFill);
    p.drawEllipse(badge);
    // 22% is left free on each side: in a badge of 46 the icon is about 26 px wide.
    const qreal inset = badge.width() * 0.22;
    paintIcon(p, m_icon, badge.adjusted(inset, inset, -inset, -inset), c.dark ? m_accent.lighter(140) : m_accent);
}

} // namespace tv

#include "moc_mobile_home_tile.cpp"
