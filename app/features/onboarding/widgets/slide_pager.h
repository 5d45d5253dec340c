#pragma once
#include <QtWidgets/QWidget>

#include <functional>

class QEasingCurve;
class QVariantAnimation;

namespace tv {

// A horizontal pager of full-width pages that the user swipes or drags between; pages are built
// the first time they come into view. The current page is the one more than half in view.
class SlidePager : public QWidget {
    Q_OBJECT
public:
    using PageBuilder = std::function<QWidget*(int index, QWidget* parent)>;

    SlidePager(int count, PageBuilder build, QWidget* parent = nullptr);

    int count() const { return m_count; }
    int currentIndex() const { return m_current; }
    // Where the strip stands, in pages (1.5: halfway between the second and the third).
    double position() const { return m_position; }
    void animateTo(int index, int ms, const QEasingCurve& curve);
    void jumpTo(int index);
    // The page, built now if it was not yet.
    QWidget* page(int index);
    bool isAnimating() const;

signals:
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setPosition(double position);
    void placePages();
    // +1 when a drag to the left moves forward (left to right reading), -1 for right to left.
    double forwardSign() const;

    const int m_count;
    PageBuilder m_build;
    QList<QWidget*> m_pages;
    double m_position = 0;
    int m_current = 0;
    QVariantAnimation* m_animation;
    bool m_dragging = false;
    double m_dragStartX = 0;
    double m_dragStartPosition = 0;
};

} // namespace tv
