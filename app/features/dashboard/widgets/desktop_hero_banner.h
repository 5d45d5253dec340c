#pragma once
// The top block of the desktop home: the operator's banners for wide screens as a slider that
// pages itself every five seconds (arrows and dots once there are two or more), each an image or
// a gradient text card with its button; or, when no banner is for the desktop, the default card
// with today's sales beside yesterday's.
#include "banner_image.h"
#include "core/utils/money.h"
#include "features/admin/models/admin_dashboard_banner.h"

#include <QtWidgets/QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QParallelAnimationGroup;
class QTimer;
class QToolButton;

namespace tv {

class DesktopHeroBanner : public QWidget {
    Q_OBJECT
public:
    explicit DesktopHeroBanner(QWidget* parent = nullptr);
    ~DesktopHeroBanner() override;

    // The banners shown on a wide screen, in their order: active ones without a picture, with
    // one for wide screens, or with only the general one; a phone-only picture keeps it off.
    static QList<AdminDashboardBanner> visibleBanners(const QList<AdminDashboardBanner>& banners);
    // The picture a wide screen shows for the banner; empty for a text card.
    static QString desktopImageAddress(const AdminDashboardBanner& banner);
    // The slider's height for the width it has: a wide strip, between 180 and 440.
    static int sliderHeight(int width);
    // Pictures decoded from data addresses, shared by every desktop home of the run.
    static BannerPictureCache& pictureCache();
    // "↑ 12.5% vs yesterday", "↓ 4.0% vs yesterday", "Same as yesterday", "No sales yesterday".
    static QString comparisonText(Money today, Money yesterday);

    void setBanners(const QList<AdminDashboardBanner>& banners);
    void setTodaySales(const QString& symbol, Money today, Money yesterday);
    // Until the home's figures are in, the day's sales say they are on their way; after a read
    // that failed they show none.
    void setTodaySalesLoading(bool failed = false);
    void setDark(bool dark);

    bool showsDefaultCard() const;
    int pageCount() const { return int(m_visible.size()); }
    int currentPage() const { return m_current; }
    bool isMoving() const;
    // The arrows' and the dots' moves, 350 ms each; the arrows wrap around.
    void showPrevious();
    void showNext();
    void showPage(int page);
    // One tick of the paging timer: the next banner, after the last the first (600 ms).
    void pagingTick();
    QTimer* pagingTimer() const { return m_timer; }

    QWidget* slider() const { return m_viewport; }
    QWidget* defaultCard() const { return m_default; }
    QToolButton* previousArrow() const { return m_previous; }
    QToolButton* nextArrow() const { return m_next; }
    QList<QToolButton*> dots() const { return m_dots; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDefaultCard();
    void rebuildPages();
    QWidget* buildPage(const AdminDashboardBanner& banner);
    void moveTo(int page, bool forward, int ms);
    void finishMove();
    void placePages();
    void updateDots();

    QList<AdminDashboardBanner> m_visible;
    int m_current = 0;
    bool m_dark = false;
    QWidget* m_default = nullptr;
    QLabel* m_todayAmount = nullptr;
    QLabel* m_todayCompare = nullptr;
    QWidget* m_sliderBox = nullptr;
    QWidget* m_viewport = nullptr;
    QList<QWidget*> m_pages;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QWidget* m_dotRow = nullptr;
    QHBoxLayout* m_dotLayout = nullptr;
    QList<QToolButton*> m_dots;
    QParallelAnimationGroup* m_move = nullptr;
    int m_leaving = -1;
    QTimer* m_timer;
};

} // namespace tv
