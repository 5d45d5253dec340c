/*
 * Lays a small count label over a bell button and keeps it in step with the notification inbox.
 * The constructor and the inbox's change signal both lead to refresh(), which hides the label or
 * sets its text and height and then calls place(). The event filter calls place() alone, when the
 * bell changes size or reading direction.
 */
#include "unread_bell_badge.h"

#include "features/notifications/state/user_notifications_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace tv {

UnreadBellBadge::UnreadBellBadge(QToolButton* bell) : QLabel(bell), m_bell(bell)
{
    setObjectName(bell->objectName() + QStringLiteral("Badge"));
    setAlignment(Qt::AlignCenter);
    // Clicks on the pill have to reach the bell beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("background: #EF4444; color: white; border-radius: 8px; font-size: 10px; font-weight: 800; padding: 0 4px;"));
    bell->installEventFilter(this);
    connect(&userNotificationsProvider(), &Notifier::changed, this, &UnreadBellBadge::refresh);
    refresh();
}

void UnreadBellBadge::refresh()
{
    const int unread = unreadNotificationsCount();
    if (unread <= 0) {
        hide();
        return;
    }
    const AppLocale locale = shownLocale();
    const QLocale numbers = locale.isUrdu() ? QLocale(QLocale::Urdu, QLocale::Pakistan) : QLocale::c();
    // Three figures would cover the bell; beyond 99 the pill says so.
    setText(unread > 99 ? numbers.toString(99) + u'+' : numbers.toString(unread));
    adjustSize();
    setFixedHeight(16);
    setMinimumWidth(16);
    place();
    show();
    raise();
}

bool UnreadBellBadge::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bell && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        place();
    return QLabel::eventFilter(watched, event);
}

void UnreadBellBadge::place()
{
    // For a bell 40 wide and a pill 20 wide, x is 40 - 20 - 2 = 18 left to right and 2 right to
    // left.
    const int w = std::max(16, sizeHint().width());
    resize(w, 16);
    const int x = m_bell->layoutDirection() == Qt::RightToLeft ? 2 : m_bell->width() - w - 2;
    move(std::max(0, x), 2);
}

} // namespace tv

#include "moc_unread_bell_badge.cpp"
