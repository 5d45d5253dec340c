#pragma once
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QVariantAnimation;

namespace tv {

class OnboardingClocks;
class PageDots;
class SlidePager;

// The full-screen introduction: five slides of the product's main areas, paged by swipe, dots
// or the buttons; "Get Started" or "Skip" remembers that it was seen and goes to the sign-in.
class OnboardingScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNextMs = 420, kPrevMs = 360, kDotMs = 350, kBackgroundMs = 480;
    static constexpr int kButtonHeight = 46;

    explicit OnboardingScreen(QWidget* parent = nullptr);

    int currentSlide() const { return m_index; }
    SlidePager& pager() const { return *m_pager; }
    OnboardingClocks& clocks() const { return *m_clocks; }
    // The two colours the background shows now (they blend over a slide change).
    std::pair<QColor, QColor> backgroundColours() const;
    // Ends every transition under way (paging, background, dots), for pictures of a settled slide.
    void finishAnimations();

public slots:
    void nextSlide();
    void prevSlide();
    // Remembers that the introduction was seen (a failure to store it is ignored) and goes to
    // the sign-in.
    void completeOnboarding();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildBrandTopBar();
    QWidget* buildBottomNavigationBar();
    void onSlideChanged(int index);
    void refresh();

    int m_index = 0;
    OnboardingClocks* m_clocks;
    SlidePager* m_pager;
    QLabel* m_counter;
    QPushButton* m_skip;
    QToolButton* m_back;
    PageDots* m_dots;
    QPushButton* m_next;
    QVariantAnimation* m_background;
    QColor m_fromStart, m_fromEnd;
    double m_blend = 1;
};

} // namespace tv
