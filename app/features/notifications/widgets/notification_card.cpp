/*
 * Builds the card for one inbox item and turns mouse gestures into requests. It changes no
 * notification itself: buttons, tap and swipe emit markReadRequested or deleteRequested with the
 * stored id, and the receiver acts on them. The unread look is fixed in the constructor, so a
 * changed item needs a new card. During a drag the mouse handlers keep the distance in m_offset,
 * from which placeFace() shifts the face and paintEvent() decides whether to draw the red strip
 * beneath it.
 */
#include "notification_card.h"

#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "l10n/translate.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace tv {

namespace {
// A press that moves less than this is a tap.
constexpr int kCardTapSlop = 8;
// The share of the card's width a swipe must cover to delete.
constexpr double kCardSwipeShare = 0.4;

QLabel* cardBellBadge(bool unread, QWidget* parent)
{
    const ThemeColors& c = KitTheme::colors();
    const QColor tone = unread ? c.primary : QColor(0x94, 0xA3, 0xB8);
    auto* badge = new QLabel(parent);
    badge->setObjectName("notificationBell");
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(makeIcon(IconKind::bellRinging, tone, 20).pixmap(20, 20));
    // A radius of 20 on a 40-pixel square makes a circle, tinted with the same tone as the bell.
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(KitTheme::rgba(tone, 0.14)));
    return badge;
}
} // namespace

NotificationCard::NotificationCard(const AppNotificationItem& item, const QString& timeText, QWidget* parent)
    : QWidget(parent), m_id(item.id), m_unread(!item.isRead)
{
    setObjectName("notificationCard");
    setProperty("notificationId", item.id);
    setProperty("unread", m_unread);
    const ThemeColors& c = KitTheme::colors();
    const QColor grey(0x94, 0xA3, 0xB8);

    m_face = new QFrame(this);
    m_face->setObjectName("notificationFace");
    m_face->setAttribute(Qt::WA_StyledBackground);
    // Unread cards stand out with the accent's border; read ones fade back.
    const QColor border = m_unread ? c.primary : (c.dark ? QColor(0x33, 0x41, 0x55) : QColor(0xE2, 0xE8, 0xF0));
    const QColor fill = m_unread ? c.card : (c.dark ? QColor(0x1E, 0x29, 0x3B) : QColor(0xF8, 0xFA, 0xFC));
    // The object name limits the border to the face, and the second rule keeps labels from drawing
    // boxes of their own. The badge and dot keep their backgrounds because a widget's own style
    // sheet wins over an inherited one.
    m_face->setStyleSheet(QStringLiteral("#notificationFace { background: %1; border: %2px solid %3; border-radius: 14px; }"
                                         " #notificationFace QLabel { background: transparent; border: none; }")
                              .arg(fill.name(), m_unread ? QStringLiteral("2") : QStringLiteral("1"), m_unread ? KitTheme::rgba(border, 0.6) : border.name()));

    auto* row = new QHBoxLayout(m_face);
    row->setContentsMargins(14, 12, 10, 8);
    row->setSpacing(12);
    row->addWidget(cardBellBadge(m_unread, m_face), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    auto* title = new QLabel(item.title, m_face);
    title->setObjectName("notificationTitle");
    // Plain text shows any markup in the title literally; the default format would guess and might
    // render it as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setProperty("tvData", true);
    const QColor ink = c.dark ? QColor(0xF1, 0xF5, 0xF9) : QColor(0x0F, 0x17, 0x2A);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: %2;").arg(ink.name(), m_unread ? "800" : "600"));
    titleRow->addWidget(title, 1);
    if (m_unread) {
        auto* dot = new QLabel(m_face);
        dot->setObjectName("unreadDot");
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(c.primary.name()));
        titleRow->addWidget(dot, 0, Qt::AlignVCenter);
    }
    column->addLayout(titleRow);
    auto* time = new QLabel(timeText, m_face);
    time->setObjectName("notificationTime");
    time->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(grey.name()));
    column->addWidget(time);
    auto* body = new QLabel(item.body, m_face);
    body->setObjectName("notificationBody");
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    body->setProperty("tvData", true);
    const QColor bodyInk = m_unread ? (c.dark ? QColor(0xE2, 0xE8, 0xF0) : QColor(0x1E, 0x29, 0x3B)) : grey;
    body->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(bodyInk.name()));
    column->addWidget(body);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(4);
    actions->addStretch(1);
    if (m_unread) {
        auto* markRead = new KitButton(translate(QStringLiteral("Mark as read")), ButtonKind::text, IconKind::check, m_face);
        markRead->setObjectName("markReadButton");
        // Uses the copied m_id, as the item reference is only good during construction.
        connect(markRead, &QPushButton::clicked, this, [this] { emit markReadRequested(m_id); });
        actions->addWidget(markRead);
    }
    auto* bin = new QToolButton(m_face);
    bin->setObjectName("deleteNotificationButton");
    bin->setAutoRaise(true);
    bin->setCursor(Qt::PointingHandCursor);
    bin->setIcon(makeIcon(IconKind::bin, grey, 18));
    bin->setIconSize(QSize(18, 18));
    bin->setToolTip(translate(QStringLiteral("Delete notification")));
    bin->setAccessibleName(bin->toolTip());
    connect(bin, &QToolButton::clicked, this, [this] { emit deleteRequested(m_id); });
    actions->addWidget(bin);
    column->addLayout(actions);
    row->addLayout(column, 1);

    auto* holder = new QVBoxLayout(this);
    // Without margins the face covers the whole card at rest, so nothing of the area behind it
    // shows.
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(m_face);
    // The hand appears only where a tap has an effect; a read card ignores taps.
    if (m_unread)
        setCursor(Qt::PointingHandCursor);
}

int NotificationCard::towardStart(int dx) const
{
    // In a left-to-right layout a drag of dx = -50 gives 50; in a right-to-left one dx = 50 does.
    // Movement toward the end edge comes out negative.
    return layoutDirection() == Qt::RightToLeft ? dx : -dx;
}

void NotificationCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    // Each press begins as a possible tap; only horizontal movement in mouseMoveEvent() turns it
    // into a drag.
    m_dragging = false;
    m_pressAt = event->position().toPoint();
    event->accept();
}

void NotificationCard::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return QWidget::mouseMoveEvent(event);
    const int dx = event->position().toPoint().x() - m_pressAt.x();
    // A shift of 8 pixels still counts as a tap, 9 starts a drag. The flag then stays set until
    // release, so moving back to the start does not turn the gesture into a tap again. Dragging
    // toward the end edge sets it too, although the face stays put.
    if (!m_dragging && std::abs(dx) > kCardTapSlop)
        m_dragging = true;
    if (m_dragging) {
        // The face follows only toward the start edge; the other way it stays put.
        m_offset = std::clamp(towardStart(dx), 0, width());
        placeFace();
        // Moving the face does not by itself repaint the whole strip, so the card asks for its own
        // repaint.
        update();
    }
    event->accept();
}

void NotificationCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    // Decided before m_offset is reset below. On a card 400 wide the limit is 160: releasing at
    // 160 deletes, at 159 the face just returns. The offset at release counts, so pulling back
    // beforehand cancels the deletion.
    const bool swiped = m_dragging && m_offset >= int(width() * kCardSwipeShare);
    const bool tapped = !m_dragging;
    m_dragging = false;
    m_offset = 0;
    placeFace();
    update();
    event->accept();
    // Signals come last, once the gesture state is reset and the face is back, so a slot that
    // rebuilds the list does not meet a half-finished swipe.
    if (swiped)
        emit deleteRequested(m_id);
    else if (tapped && m_unread && rect().contains(event->position().toPoint()))
        emit markReadRequested(m_id);
}

void NotificationCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The base class and layout know nothing of the swipe, so the offset is applied again after a
    // resize.
    placeFace();
}

void NotificationCard::placeFace()
{
    // The layout puts the face at rest; a swipe shifts it toward the start edge.
    layout()->setGeometry(rect());
    // Turns the positive offset back into a signed x, the reverse of towardStart(): left in
    // left-to-right layouts, right otherwise. move() takes an absolute position, so repeated calls
    // do not add up.
    const int shift = layoutDirection() == Qt::RightToLeft ? m_offset : -m_offset;
    m_face->move(shift, 0);
}

void NotificationCard::paintEvent(QPaintEvent*)
{
    // At rest the face hides this area, so nothing needs drawing.
    if (m_offset <= 0)
        return;
    // Under the face, the red strip the swipe uncovers, with its bin at the end edge.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The radius equals the face's border radius, and the 1-pixel inset keeps red from showing
    // around the face's outer edge.
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    p.fillPath(path, KitTheme::colors().error);
    const int size = 24;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The bin sits 20 pixels from the edge uncovered first. On a card 400 by 100 that is x = 400 -
    // 20 - 24 = 356 and y = 38; right-to-left puts it at x = 20.
    const QRect icon(rtl ? 20 : width() - 20 - size, (height() - size) / 2, size, size);
    makeIcon(IconKind::bin, Qt::white, size).paint(&p, icon);
}

} // namespace tv

#include "moc_notification_card.cpp"
