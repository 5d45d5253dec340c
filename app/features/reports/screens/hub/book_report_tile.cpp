/*
 * Draws one report tile as a button: a rounded card with an icon badge at the top and a title and
 * a one-line description at the bottom. The constructor sets the texts for assistive tools and the
 * events that cause a repaint, and paintEvent works everything else out from the current size,
 * theme colours, mouse and focus state. No geometry or colour of the theme is cached, so a repaint
 * is enough after a change.
 */
#include "book_report_tile.h"

#include "core/widgets/kit_theme.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QStyle>

#include <algorithm>

namespace tv {

BookReportTile::BookReportTile(IconKind icon, const QColor& accent, const QString& title, const QString& description, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_accent(accent), m_title(title), m_description(description)
{
    setObjectName("bookReportTile");
    // Serves the base class only; the visible title is painted from m_title.
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(description);
    setToolTip(description);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint when the mouse enters or leaves, without which the accent border in
    // paintEvent would lag behind.
    setAttribute(Qt::WA_Hover);
    KitTheme::follow(this, [this] { update(); });
}

void BookReportTile::paintEvent(QPaintEvent*)
{
    const ThemeColors& c = KitTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the one-pixel border falls on whole pixels; on the bare edge it
    // would be blurred and partly clipped.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor border = c.fieldBorder;
    if (underMouse() || hasFocus())
        border = m_accent;
    p.setPen(QPen(border, 1));
    QColor fill = c.card;
    if (isDown())
        fill = m_accent.lighter(190);
    p.setBrush(fill);
    p.drawRoundedRect(card, 12, 12);

    // The icon sits on a wash of its accent; the texts take what the tile's height leaves.
    const int pad = std::clamp(height() / 9, 8, 14);
    // A tile 90 high gets a badge of 30 and a pad of 10; at 155 both reach their caps, 40 and 14.
    const int badge = std::clamp(height() / 3, 24, 40);
    // Right to left the icon and the texts keep to the right.
    const QRectF badgeBox = QStyle::visualRect(layoutDirection(), rect(), QRect(pad, pad, badge, badge));
    QColor wash = m_accent;
    wash.setAlphaF(0.14);
    p.setPen(Qt::NoPen);
    p.setBrush(wash);
    p.drawRoundedRect(badgeBox, 10, 10);
    paintIcon(p, m_icon, badgeBox.adjusted(badge * 0.2, badge * 0.2, -badge * 0.2, -badge * 0.2), m_accent);

    // Stays positive even when the tile is narrower than its two pads.
    const int textWidth = std::max(1, width() - 2 * pad);
    QFont titleFont = font();
    titleFont.setPixelSize(14);
    titleFont.setBold(true);
    QFont aboutFont = font();
    aboutFont.setPixelSize(12);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics aboutMetrics(aboutFont);
    // The texts are placed from the bottom up: the description rests on the lower pad and the
    // title sits 2 pixels above it, but starts no higher than 4 pixels under the badge.
    const int aboutTop = height() - pad - aboutMetrics.height();
    const int titleTop = std::max(pad + badge + 4, aboutTop - 2 - titleMetrics.height());
    // Settled as a physical side from the widget's direction here, because the painter is switched
    // to left to right below and would no longer mirror AlignLeft.
    const Qt::Alignment side = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft) | Qt::AlignVCenter;
    // The texts are English: they read left to right on either side of the tile.
    p.setLayoutDirection(Qt::LeftToRight);
    p.setFont(titleFont);
    p.setPen(c.bodyLarge);
    p.drawText(QRect(pad, titleTop, textWidth, titleMetrics.height()), side, titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
    p.setFont(aboutFont);
    p.setPen(c.bodyMedium);
    p.drawText(QRect(pad, aboutTop, textWidth, aboutMetrics.height()), side,
               aboutMetrics.elidedText(m_description, Qt::ElideRight, textWidth));
}

} // namespace tv

#include "moc_book_report_tile.cpp"
