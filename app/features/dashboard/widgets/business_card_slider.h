#pragma once
// The slider of the ten card designs: one page per design, each 0.88 of the slider's width so
// the neighbours show at the sides, turned by dragging, by a trackpad's sideways swipe or by the
// arrows over it, every turn animated.
#include "core/widgets/business_card/business_card_canvas.h"

#include <QtCore/QList>
#include <QtCore/QVariantAnimation>
#include <QtWidgets/QWidget>

class QToolButton;

namespace tv {

class BusinessCardSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 215;
    static constexpr double kPageFraction = 0.88;
    static constexpr int kTurnMs = 280;
    static constexpr int kPageGap = 6; // each side of a card inside its page

    explicit BusinessCardSlider(QWidget* parent = nullptr);

    int pageCount() const { return int(m_cards.size()); }
    int currentIndex() const { return m_currentIndex; }
    // Where the slider stands, in pages: 2.5 is half-way between the third and the fourth.
    double position() const { return m_position; }

    void setTexts(const BusinessCardTexts& texts);
    BusinessCardCanvas* card(int index) const { return m_cards.value(index); }
    // The card of the selected page, the one a picture is taken of.
    BusinessCardCanvas* selectedCard() const { return card(m_currentIndex); }

    void turnTo(int index);
    // From the page a turn under way is heading for, so quick taps add up.
    void turnToPrevious() { turnTo(heading() - 1); }
    void turnToNext() { turnTo(heading() + 1); }

    QToolButton* previousDesignButton() const { return m_previous; }
    QToolButton* nextDesignButton() const { return m_next; }

signals:
    void currentIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double pageWidth() const { return width() * kPageFraction; }
    // Positive when the reading direction moves towards the next page.
    double towardsNext(double dx) const { return layoutDirection() == Qt::RightToLeft ? dx : -dx; }
    int heading() const;
    void setPosition(double position);
    void settleFrom(double position, double dragged);
    void place();
    void placeArrows();

    QList<QWidget*> m_pages;
    QList<BusinessCardCanvas*> m_cards;
    QToolButton* m_previous;
    QToolButton* m_next;
    QVariantAnimation m_turn;
    double m_position = 0;
    int m_currentIndex = 0;
    bool m_dragging = false;
    double m_dragStartX = 0;
    double m_dragStartPosition = 0;
    int m_wheelSwipe = 0;
};

} // namespace tv
