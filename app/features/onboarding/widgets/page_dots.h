#pragma once
#include <QtWidgets/QWidget>

class QVariantAnimation;

namespace tv {

// The row of page dots under the slides: the current one long and white, the others short and
// faint; the change slides over a quarter second. A click on a dot asks for its page.
class PageDots : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHeight = 8, kGap = 3, kCurrentWidth = 20, kOtherWidth = 7;
    static constexpr int kChangeMs = 260;

    PageDots(int count, QWidget* parent = nullptr);

    void setCurrent(int index);
    int current() const { return m_current; }
    void finishAnimation();
    // Each dot's box at the widget's current size (scaled down when the row does not fit).
    QList<QRectF> dotRects() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, int(kHeight)); }

signals:
    void dotClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double naturalWidth() const;

    int m_count;
    int m_current = 0;
    int m_previous = 0;
    double m_progress = 1; // of the change from previous to current
    QVariantAnimation* m_change;
};

} // namespace tv
