#pragma once
// The operator's banners on the phone home: one picture a page, paged by hand (drag or arrows
// keys) and by itself every five seconds, with dots under it for more than one banner. A tap
// follows the banner's link.
#include "features/admin/models/admin_dashboard_banner.h"

#include <QtWidgets/QWidget>

#include <chrono>

class QVariantAnimation;

namespace tv {

class BannerImage;

class MobileHomeBannerSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPageEvery{5000};
    static constexpr int kSlideMs = 700;

    explicit MobileHomeBannerSlider(QWidget* parent = nullptr);
    ~MobileHomeBannerSlider() override;

    // The qualifying banners of the operator's list; none hides the slider.
    void setBanners(const QList<AdminDashboardBanner>& banners);
    int count() const { return int(m_banners.size()); }
    int currentPage() const { return m_current; }
    // Moves to the page, sliding when animate.
    void goToPage(int page, bool animate);
    QList<BannerImage*> pages() const { return m_pages; }
    QWidget* dots() const { return m_dots; }
    // The slider's own height for a window of this width.
    void setWindowWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void scheduleTick();
    void tick();
    void place(qreal slide);
    int pictureHeight() const;

    QList<AdminDashboardBanner> m_banners;
    QList<BannerImage*> m_pages;
    QWidget* m_viewport;
    QWidget* m_dots;
    QVariantAnimation* m_slide;
    QObject* m_timerToken = nullptr;
    int m_current = 0;
    int m_from = 0;
    int m_windowWidth = 400;
    QPoint m_pressAt;
};

} // namespace tv
