#pragma once
// One notification of the centre: its bell, title, time and body, "Mark as read" while unread and
// a bin. A drag from the end edge toward the start edge uncovers a red bin and, pulled far
// enough, deletes; a tap on an unread card reads it.
#include "features/notifications/models/app_notification_item.h"

#include <QtWidgets/QWidget>

class QFrame;
class QLabel;
class QToolButton;

namespace tv {

class KitButton;

class NotificationCard : public QWidget {
    Q_OBJECT
public:
    NotificationCard(const AppNotificationItem& item, const QString& timeText, QWidget* parent = nullptr);

    const QString& notificationId() const { return m_id; }
    bool isUnread() const { return m_unread; }
    // How far the face is pulled aside now, in pixels (0 at rest).
    int swipeOffset() const { return m_offset; }

signals:
    void markReadRequested(const QString& id);
    void deleteRequested(const QString& id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeFace();
    // The drag's distance toward the start edge: positive when the face moves the right way.
    int towardStart(int dx) const;

    QString m_id;
    bool m_unread;
    QFrame* m_face;
    int m_offset = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressAt;
};

} // namespace tv
