#pragma once
// The user's inbox at "/notifications": the notifications newest first with their read state,
// marking read, deleting (bin or swipe), marking all read, clearing all after a question, and
// pulling down to fetch what is new.
#include "features/notifications/models/app_notification_item.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tv {

class AppDialog;
class Spinner;

class NotificationCenterScreen : public QWidget {
    Q_OBJECT
public:
    explicit NotificationCenterScreen(QWidget* parent = nullptr);

    // The list as the centre shows it: the inbox with the same notification kept once, in order.
    static QList<AppNotificationItem> shownList(const QList<AppNotificationItem>& items);
    // Inside the desktop frame the header carries the title and the way back.
    void setFramed(bool framed);
    // Asks before everything goes; the dialog is open until answered.
    void showClearAllDialog();
    QCoro::Task<> refreshFromPull();
    bool isRefreshing() const { return m_refreshing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    QCoro::Task<> markAllAsRead();

    QToolButton* m_back;
    QLabel* m_title;
    QLabel* m_chip;
    QToolButton* m_markAll;
    QToolButton* m_clearAll;
    QStackedWidget* m_body;
    QScrollArea* m_scroll;
    QWidget* m_column;
    QVBoxLayout* m_cards;
    Spinner* m_pullSpinner;
    int m_pullDistance = 0;
    bool m_pulling = false;
    int m_pullStartY = 0;
    bool m_refreshing = false;
};

} // namespace tv
