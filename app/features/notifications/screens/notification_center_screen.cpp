/*
 * Shows the user's notifications as cards, with an unread count, actions for the whole inbox and a
 * pull at the top to fetch again. The provider holds the list and this screen keeps no copy:
 * buttons and cards only call the provider, and its changed signal brings the result back through
 * refresh(), which rebuilds the cards. The provider's calls are coroutines, so code that touches
 * the screen after waiting first checks that it still exists. The pull is recognised in an event
 * filter on the list's viewport, from the wheel or a mouse drag.
 */
#include "notification_center_screen.h"

#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "features/notifications/screens/notification_time_text.h"
#include "features/notifications/state/user_notifications_notifier.h"
#include "features/notifications/widgets/notification_card.h"
#include "l10n/translate.h"
#include "notification_pages.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace tv {

namespace {
// How far the list must be pulled down past its top to fetch (mouse drag in pixels, wheel in
// eighths of a degree: three notches).
constexpr int kCentrePullDrag = 72;
constexpr int kCentrePullWheel = 360;

// The empty view's mark: a bell with a stroke through it on a round badge.
class CentreMutedBell : public QWidget {
public:
    explicit CentreMutedBell(QWidget* parent) : QWidget(parent) { setFixedSize(88, 88); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemeColors& c = KitTheme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor wash = c.primary;
        wash.setAlphaF(0.12);
        p.setBrush(wash);
        p.drawEllipse(rect());
        // The 40-pixel icon is centred on the 88-pixel badge: (88 - 40) / 2 = 24.
        makeIcon(IconKind::bell, c.primary, 40).paint(&p, QRect(24, 24, 40, 40));
        p.setPen(QPen(c.primary, 4, Qt::SolidLine, Qt::RoundCap));
        // Runs from corner to corner, ending 2 pixels inside the icon's box; the colour is the
        // bell's own.
        p.drawLine(QPointF(26, 26), QPointF(62, 62));
    }
};

// These buttons show only an icon, so the tip also serves as the name a screen reader speaks.
QToolButton* centreBarTool(IconKind icon, const QString& tip, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(40, 40);
    b->setIconSize(QSize(22, 22));
    b->setIcon(makeIcon(icon, KitTheme::colors().dark ? QColor(0xF1, 0xF5, 0xF9) : QColor(0x0F, 0x17, 0x2A), 22));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    return b;
}
} // namespace

// Builds the bar, the hidden spinner and the two body pages, then fills them from the provider's
// present state before any fetch. The member widgets must all exist before refresh() runs.
NotificationCenterScreen::NotificationCenterScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("notificationCenterScreen");
    const ThemeColors& c = KitTheme::colors();
    const QColor ink = c.dark ? QColor(0xF1, 0xF5, 0xF9) : QColor(0x0F, 0x17, 0x2A);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName("centreBar");
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(6);
    m_back = centreBarTool(IconKind::back, translate(QStringLiteral("Back")), "centreBack", bar);
    // Replaces the icon set by the helper with one that is given the layout direction, so the
    // arrow can follow right-to-left text.
    m_back->setIcon(makeIcon(IconKind::back, ink, 22, layoutDirection()));
    connect(m_back, &QToolButton::clicked, this, [] { goBackOrDashboard(); });
    row->addWidget(m_back);
    m_title = new QLabel(translate(QStringLiteral("Notifications")), bar);
    m_title->setObjectName("centreTitle");
    m_title->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: 800;").arg(ink.name()));
    row->addWidget(m_title);
    m_chip = new QLabel(bar);
    m_chip->setObjectName("unreadChip");
    m_chip->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 10px; padding: 2px 8px; font-size: 11px; font-weight: 700;")
                              .arg(c.primary.name()));
    row->addWidget(m_chip, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_markAll = centreBarTool(IconKind::checkCircle, translate(QStringLiteral("Mark all as read")), "markAllReadButton", bar);
    connect(m_markAll, &QToolButton::clicked, this, [this] { startDetached(markAllAsRead()); });
    row->addWidget(m_markAll);
    m_clearAll = centreBarTool(IconKind::deleteSweep, translate(QStringLiteral("Clear all")), "clearAllButton", bar);
    connect(m_clearAll, &QToolButton::clicked, this, &NotificationCenterScreen::showClearAllDialog);
    row->addWidget(m_clearAll);
    column->addWidget(bar);

    // Sits in the column between bar and body, so showing it pushes the list down and hiding it
    // gives the space back.
    m_pullSpinner = new Spinner(24, this);
    m_pullSpinner->setObjectName("pullRefreshSpinner");
    m_pullSpinner->hide();
    column->addWidget(m_pullSpinner, 0, Qt::AlignHCenter);

    m_body = new QStackedWidget(this);
    auto* empty = new QWidget(m_body);
    empty->setObjectName("notificationsEmpty");
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(32, 24, 32, 24);
    emptyColumn->setSpacing(12);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new CentreMutedBell(empty), 0, Qt::AlignHCenter);
    auto* heading = new QLabel(translate(QStringLiteral("No Notifications Yet")), empty);
    heading->setObjectName("emptyHeading");
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: 800;").arg(ink.name()));
    emptyColumn->addWidget(heading);
    auto* line = new QLabel(translate(QStringLiteral("You are all caught up! Real-time alerts and admin announcements will appear here.")), empty);
    line->setObjectName("emptyLine");
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color: #94A3B8; font-size: 13px;"));
    emptyColumn->addWidget(line);
    emptyColumn->addStretch(2);
    // The empty view must be added before the list: refresh() selects the pages by index, 0 for
    // empty and 1 for the list.
    m_body->addWidget(empty);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName("notificationList");
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QWidget(m_scroll);
    m_column->setObjectName("notificationColumn");
    m_cards = new QVBoxLayout(m_column);
    m_cards->setContentsMargins(16, 12, 16, 24);
    m_cards->setSpacing(10);
    // This stretch stays the last item of the column for good. It keeps a few cards at the top,
    // and refresh() relies on it when clearing and inserting.
    m_cards->addStretch(1);
    m_scroll->setWidget(m_column);
    // Wheel and mouse events of a scroll area arrive at its viewport, so the filter goes there and
    // not on the scroll area.
    m_scroll->viewport()->installEventFilter(this);
    m_body->addWidget(m_scroll);
    column->addWidget(m_body, 1);

    connect(&userNotificationsProvider(), &Notifier::changed, this, &NotificationCenterScreen::refresh);
    refresh();
    // Opening fetches what came while the centre was closed, after the page is up.
    QTimer::singleShot(0, this, [] { startDetached(userNotificationsProvider().load()); });
}

// Keeps the first of each group of equal notifications, in the given order. An item is compared
// only with those already kept: with the same text and different ids at 0, 8 and 16 minutes, the
// second is dropped as a repeat of the first, while the third is kept, being 16 minutes from the
// first. The work grows with the square of the list, which suits a short inbox.
QList<AppNotificationItem> NotificationCenterScreen::shownList(const QList<AppNotificationItem>& items)
{
    QList<AppNotificationItem> shown;
    shown.reserve(items.size());
    for (const AppNotificationItem& item : items) {
        const bool seen = std::any_of(shown.cbegin(), shown.cend(), [&](const AppNotificationItem& kept) { return kept.isSameAs(item); });
        if (!seen)
            shown.append(item);
    }
    return shown;
}

// A frame around the screen supplies the title and the way back, so both are hidden here; the chip
// and the actions stay.
void NotificationCenterScreen::setFramed(bool framed)
{
    m_back->setVisible(!framed);
    m_title->setVisible(!framed);
}

// Brings the whole screen in line with the provider's list. It can run at any time and any number
// of times, as it keeps nothing from the previous run.
void NotificationCenterScreen::refresh()
{
    const QList<AppNotificationItem> shown = shownList(userNotificationsProvider().state());
    // Counted over the list without repeats, so the chip agrees with the cards on screen.
    const int unread = int(std::count_if(shown.cbegin(), shown.cend(), [](const AppNotificationItem& i) { return !i.isRead; }));
    const AppLocale locale = shownLocale();
    // Urdu gets the numerals of its own locale; the C locale gives plain digits without
    // separators.
    const QLocale numbers = locale.isUrdu() ? QLocale(QLocale::Urdu, QLocale::Pakistan) : QLocale::c();
    m_chip->setText(translate(QStringLiteral("%1 new")).arg(numbers.toString(unread)));
    m_chip->setVisible(unread > 0);
    // Marking needs something unread, whereas clearing below needs only a card.
    m_markAll->setVisible(!shown.isEmpty() && unread > 0);
    m_clearAll->setVisible(!shown.isEmpty());

    // Rebuilt whole: an inbox is a few dozen cards, and each change touches their read state.
    while (m_cards->count() > 1) {
        QLayoutItem* item = m_cards->takeAt(0);
        // Deletion is deferred because a change can be signalled while a card is still inside its
        // own click handling. The layout item is separate from the card and is deleted by itself.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Taken once, so that all cards measure their age from the same moment.
    const QDateTime now = Clock::instance().now();
    int at = 0;
    for (const AppNotificationItem& item : shown) {
        auto* card = new NotificationCard(item, notificationTimeText(locale, item.timestamp, now), m_column);
        // The handler uses the id and the provider, not the card, which the resulting refresh may
        // replace.
        connect(card, &NotificationCard::markReadRequested, this, [](const QString& id) { startDetached(userNotificationsProvider().markAsRead(id)); });
        connect(card, &NotificationCard::deleteRequested, this,
                [](const QString& id) { startDetached(userNotificationsProvider().deleteNotification(id)); });
        // Counting up from 0 keeps the list's order and leaves the stretch behind the last card.
        m_cards->insertWidget(at++, card);
    }
    m_body->setCurrentIndex(shown.isEmpty() ? 0 : 1);
}

// The cards change through the provider's signal; this only waits to confirm it with a message,
// and stays silent if the screen was destroyed meanwhile.
QCoro::Task<> NotificationCenterScreen::markAllAsRead()
{
    QPointer self(this);
    QCoro::Task<> marking = userNotificationsProvider().markAllAsRead();
    co_await std::move(marking);
    if (!self)
        co_return;
    SnackBar::show(this, translate(QStringLiteral("All notifications marked as read")), SnackKind::success, std::chrono::seconds(2));
}

// Asks before clearing, since the deletion cannot be undone. Cancel only closes the dialog;
// nothing reaches the provider without the confirm button.
void NotificationCenterScreen::showClearAllDialog()
{
    auto* dialog = new AppDialog(translate(QStringLiteral("Clear All Notifications?")), this);
    dialog->setObjectName("clearAllDialog");
    // open() returns at once and no pointer to the dialog is kept, so the dialog must delete
    // itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* text = new QLabel(translate(QStringLiteral("Are you sure you want to delete all notifications? This cannot be undone.")), dialog);
    text->setObjectName("clearAllText");
    text->setWordWrap(true);
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    cancel->setObjectName("clearAllCancel");
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    KitButton* confirm = dialog->addAction(translate(QStringLiteral("Clear All")), ButtonKind::danger);
    confirm->setObjectName("clearAllConfirm");
    connect(confirm, &QPushButton::clicked, dialog, [dialog] {
        // The dialog closes first and does not wait for the clearing, which runs on the provider
        // and needs neither the dialog nor this screen.
        dialog->accept();
        startDetached(userNotificationsProvider().clearAll());
    });
    dialog->open();
}

// Fetches once per pull and shows the spinner for as long as the fetch takes. New cards arrive
// through the changed signal, not from here.
QCoro::Task<> NotificationCenterScreen::refreshFromPull()
{
    // Continued scrolling at the top can ask again while a fetch is running; those requests are
    // dropped.
    if (m_refreshing)
        co_return;
    QPointer self(this);
    m_refreshing = true;
    m_pullSpinner->show();
    QCoro::Task<> loading = userNotificationsProvider().load();
    co_await std::move(loading);
    // Checked before the members are touched, as the screen may have been left during the fetch.
    if (!self)
        co_return;
    m_refreshing = false;
    m_pullSpinner->hide();
}

// Only watches: the events are passed on, so the list scrolls and cards react as usual.
bool NotificationCenterScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_scroll->viewport())
        return QWidget::eventFilter(watched, event);
    // A list too short to scroll has equal minimum and value, so it counts as being at its top.
    const bool atTop = m_scroll->verticalScrollBar()->value() <= m_scroll->verticalScrollBar()->minimum();
    switch (event->type()) {
    case QEvent::Wheel: {
        // The list always answers a pull at its top, however short it is.
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (atTop && dy > 0) {
            // Adds up turns across events: three notches of 120 reach 360 and fetch. A touchpad's
            // smaller steps add up in the same way.
            m_pullDistance += dy;
            if (m_pullDistance >= kCentrePullWheel) {
                m_pullDistance = 0;
                startDetached(refreshFromPull());
            }
        } else {
            // Scrolling down, or being away from the top, starts the count afresh, so only an
            // unbroken pull fetches.
            m_pullDistance = 0;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Whether the list was at its top is settled at the press, so a drag that only scrolls up
        // to the top does not fetch.
        m_pulling = atTop && e->button() == Qt::LeftButton;
        // Screen coordinates, so the measured distance does not depend on where a widget lies.
        m_pullStartY = int(e->globalPosition().y());
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The drag is judged on release: from 300 down to 372 is 72 pixels and fetches, 371 does
        // not. Dragging back up before letting go cancels it.
        if (m_pulling && int(e->globalPosition().y()) - m_pullStartY >= kCentrePullDrag)
            startDetached(refreshFromPull());
        m_pulling = false;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Makes the screen reachable by name. It must run before a page of this name is asked for; each
// request builds a new screen without a parent and ignores the arguments.
void registerNotificationCenterPage()
{
    PageRegistry::instance().add(QStringLiteral("NotificationCenterScreen"), [](const QVariantMap&) { return new NotificationCenterScreen; });
}

} // namespace tv

#include "moc_notification_center_screen.cpp"
