#pragma once
// The operator's announcements over the home, one card at a time with a pager: picture, chip,
// title and message, and "Next"/"Dismiss" beside the announcement's own button. Its texts are the
// operator's and are shown as given.
#include "core/widgets/modal_overlay.h"
#include "features/admin/models/admin_announcement.h"

#include <QtCore/QElapsedTimer>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tv {

class BannerImage;

class HomeAnnouncementPopup : public ModalOverlay {
    Q_OBJECT
public:
    HomeAnnouncementPopup(const QList<AdminAnnouncement>& announcements, QWidget* parent);

    int currentIndex() const { return m_index; }
    int count() const { return int(m_items.size()); }
    void showCard(int index);

    QPushButton* secondaryButton() const { return m_secondary; }
    QPushButton* actionButton() const { return m_action; }
    QToolButton* closeButton() const { return m_close; }
    QPushButton* prevButton() const { return m_prev; }
    QPushButton* nextButton() const { return m_next; }

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeClose();
    void fitImage();

    QList<AdminAnnouncement> m_items;
    int m_index = 0;
    QWidget* m_strip;
    QPushButton* m_prev;
    QPushButton* m_next;
    QLabel* m_position;
    QWidget* m_card;
    QLabel* m_image;
    BannerImage* m_imageLoader;
    QWidget* m_textBlock;
    QLabel* m_chip;
    QLabel* m_title;
    QLabel* m_message;
    QWidget* m_dots;
    QPushButton* m_secondary;
    QPushButton* m_action;
    QToolButton* m_close;
    QPoint m_pressAt;
    QElapsedTimer m_pressTime;
};

} // namespace tv
