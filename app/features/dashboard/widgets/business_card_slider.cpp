/*
 * Lays the card designs side by side as pages and slides the row by mouse, wheel or arrows. One
 * fractional number, m_position, says where the row stands; setPosition is the one method that
 * changes it, and it also places the pages and derives the selected index. turnTo animates to a
 * whole page by feeding setPosition, while a drag calls setPosition directly and leaves the last
 * stretch to settleFrom. A press stops a running turn first, so the animation and the drag don't
 * both move the row.
 */
#include "business_card_slider.h"

#include "core/widgets/icons.h"

#include <QtCore/QEasingCurve>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace tv {

namespace {

constexpr int kCardTop = 4;
constexpr int kArrowSize = 36;
constexpr double kTurnShare = 0.2; // of a page: a drag this long turns it

// A page of the slider: its card over a soft shadow.
class CardPage : public QWidget {
public:
    CardPage(const BusinessCardTemplate& design, QWidget* parent) : QWidget(parent)
    {
        setObjectName("businessCardPage");
        card = new BusinessCardCanvas(design, this);
    }
    BusinessCardCanvas* card;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        card->setGeometry(BusinessCardSlider::kPageGap, kCardTop, width() - 2 * BusinessCardSlider::kPageGap, BusinessCardCanvas::kHeight);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF box = card->geometry();
        // Layers growing outwards and fading: a shadow that falls mostly below the card.
        for (int i = 6; i >= 1; --i) {
            // The layers are nearly clear but overlap: just below the card six of them add up to
            // about a fifth of full opacity, and fewer overlap further out. The outermost, i = 6,
            // reaches 8.4 pixels below the card and 4.2 to either side.
            p.setBrush(QColor(15, 23, 42, 9));
            p.drawRoundedRect(box.adjusted(-i * 0.7, i * 0.6, i * 0.7, i * 1.4), BusinessCardCanvas::kCorner + i, BusinessCardCanvas::kCorner + i);
        }
    }
};

QToolButton* arrowButton(IconKind icon, const QString& tip, QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(kArrowSize, kArrowSize);
    b->setIcon(makeIcon(icon, Qt::white, 22));
    b->setIconSize(QSize(22, 22));
    // Half the side as radius, 18 of 36 pixels, makes the button a circle.
    b->setStyleSheet(QStringLiteral("QToolButton { background: rgba(15, 23, 42, 0.45); border: none; border-radius: %1px; }"
                                    "QToolButton:hover { background: rgba(15, 23, 42, 0.62); }")
                         .arg(kArrowSize / 2));
    return b;
}

} // namespace

BusinessCardSlider::BusinessCardSlider(QWidget* parent) : QWidget(parent)
{
    setObjectName("businessCardSlider");
    setFixedHeight(kHeight);
    setCursor(Qt::OpenHandCursor);
    for (const BusinessCardTemplate& design : kBusinessCardTemplates) {
        auto* page = new CardPage(design, this);
        // Both lists are filled in the same order, so one index means the same design in either.
        m_pages.append(page);
        m_cards.append(page->card);
    }
    m_previous = arrowButton(IconKind::chevronLeft, QStringLiteral("Previous Design"), this, "businessCardPreviousDesign");
    m_next = arrowButton(IconKind::chevronRight, QStringLiteral("Next Design"), this, "businessCardNextDesign");
    connect(m_previous, &QToolButton::clicked, this, &BusinessCardSlider::turnToPrevious);
    connect(m_next, &QToolButton::clicked, this, &BusinessCardSlider::turnToNext);

    m_turn.setDuration(kTurnMs);
    m_turn.setEasingCurve(QEasingCurve::OutCubic);
    // The animation's steps go through setPosition too, so the selected index and the arrows
    // change during the turn and not only at its end.
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setPosition(v.toDouble()); });
    placeArrows();
}

void BusinessCardSlider::setTexts(const BusinessCardTexts& texts)
{
    for (BusinessCardCanvas* c : m_cards)
        c->setTexts(texts);
}

// Animates from wherever the row stands, even between two pages. An index outside the row is
// pulled to its nearest end: with ten pages, 12 becomes 9 and -1 becomes 0. The arrows, settleFrom
// and the wheel rely on this and pass their sums unchecked.
void BusinessCardSlider::turnTo(int index)
{
    index = std::clamp(index, 0, pageCount() - 1);
    m_turn.stop();
    // Already there: the position is snapped to the whole number without running an animation over
    // no distance.
    if (std::abs(m_position - index) < 1e-9)
        return setPosition(index);
    m_turn.setStartValue(m_position);
    m_turn.setEndValue(double(index));
    m_turn.start();
}

// The page the row will come to rest on. At 0.3 on the way from 0 to 1 this is 1, so another tap
// on the next arrow leads to 2, where m_currentIndex, still 0, would lead to 1 again.
int BusinessCardSlider::heading() const
{
    return m_turn.state() == QAbstractAnimation::Running ? int(std::lround(m_turn.endValue().toDouble())) : m_currentIndex;
}

// Clamping keeps a drag from pulling the row past its first or last page. A turn over several
// pages emits currentIndexChanged for the pages it is seen passing, not just for the last one.
void BusinessCardSlider::setPosition(double position)
{
    m_position = std::clamp(position, 0.0, double(pageCount() - 1));
    place();
    // The selected page is the one nearest the middle, as soon as the turn passes half-way.
    const int nearest = int(std::lround(m_position));
    // Index and arrows are updated before the signal, so a slot that asks for selectedCard() gets
    // the new card.
    if (nearest != m_currentIndex) {
        m_currentIndex = nearest;
        placeArrows();
        emit currentIndexChanged(nearest);
    }
}

void BusinessCardSlider::place()
{
    const double pw = pageWidth();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < m_pages.size(); ++i) {
        // The page at m_position is centred and the others follow at whole page widths. In a
        // slider 400 wide a page is 352: the current one starts at 24, the next at 376 and the
        // previous at -328, which leaves 24 pixels of each neighbour in sight. Right to left
        // mirrors these places.
        double x = (width() - pw) / 2 + (i - m_position) * pw;
        if (rtl)
            x = width() - x - pw;
        const QRect r(int(std::lround(x)), 0, int(std::lround(pw)), kHeight);
        m_pages[i]->setGeometry(r);
        // Pages wholly out of sight are not shown at all.
        m_pages[i]->setVisible(r.right() >= 0 && r.left() < width());
    }
    m_previous->raise();
    m_next->raise();
}

// The previous arrow sits where reading starts, so right to left it is on the right. At either end
// of the row the arrow that would lead out of it is hidden.
void BusinessCardSlider::placeArrows()
{
    const int y = kCardTop + BusinessCardCanvas::kHeight / 2 - kArrowSize / 2;
    const int inset = 4;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int leading = rtl ? width() - inset - kArrowSize : inset;
    const int trailing = rtl ? inset : width() - inset - kArrowSize;
    m_previous->move(leading, y);
    m_next->move(trailing, y);
    m_previous->setVisible(m_currentIndex > 0);
    m_next->setVisible(m_currentIndex < pageCount() - 1);
}

void BusinessCardSlider::resizeEvent(QResizeEvent*)
{
    place();
    placeArrows();
}

void BusinessCardSlider::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        place();
        placeArrows();
    }
}

void BusinessCardSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // A turn can be caught half-way, so the drag may start from a fraction such as 2.4; the
    // release brings the row back to a whole page.
    m_turn.stop();
    m_dragging = true;
    m_dragStartX = event->position().x();
    m_dragStartPosition = m_position;
    setCursor(Qt::ClosedHandCursor);
}

void BusinessCardSlider::mouseMoveEvent(QMouseEvent* event)
{
    // The width check also guards the division below.
    if (!m_dragging || pageWidth() <= 0)
        return QWidget::mouseMoveEvent(event);
    const double dx = event->position().x() - m_dragStartX;
    setPosition(m_dragStartPosition + towardsNext(dx) / pageWidth());
}

void BusinessCardSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    settleFrom(m_dragStartPosition, m_position - m_dragStartPosition);
}

void BusinessCardSlider::settleFrom(double start, double dragged)
{
    const int from = int(std::lround(start));
    if (dragged > kTurnShare)
        turnTo(std::max(from + 1, int(std::lround(m_position))));
    else if (dragged < -kTurnShare)
        turnTo(std::min(from - 1, int(std::lround(m_position))));
    else
        turnTo(from);
}

void BusinessCardSlider::wheelEvent(QWheelEvent* event)
{
    // Only a sideways swipe turns the pages; an upright wheel scrolls the sheet.
    const int sideways = event->angleDelta().x();
    if (sideways == 0 || std::abs(sideways) < std::abs(event->angleDelta().y()))
        return event->ignore();
    // Small deltas add up until they reach 120 and a swipe back takes away from the sum. Three
    // deltas of 50 turn one page at 150, and the surplus 30 is dropped.
    m_wheelSwipe += int(towardsNext(sideways));
    if (std::abs(m_wheelSwipe) >= 120) {
        const int step = m_wheelSwipe > 0 ? 1 : -1;
        m_wheelSwipe = 0;
        turnTo(m_currentIndex + step);
    }
    event->accept();
}

} // namespace tv

#include "moc_business_card_slider.cpp"
