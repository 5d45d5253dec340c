/*
 * Draws a row of tab chips that scrolls sideways between two arrow buttons. A pressed chip doesn't
 * select itself: it emits chipPressed, and the chip marked as selected follows m_current, which
 * setCurrent alone changes. The arrows move the scroll bar through an animation, while setCurrent
 * moves it directly to bring a chip into sight. Titles are kept in English and translated again by
 * retext when the language changes. The colours, the checked marks and the row's height are set by
 * restyle, which needs the child widgets made first.
 */
#include "partnership_category_strip.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "l10n/translate.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QEvent>
#include <QtCore/QPropertyAnimation>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QScroller>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace tv {

namespace {

constexpr int kArrow = 30;

QToolButton* arrowButton(const char* name, QWidget* parent)
{
    auto* arrow = new QToolButton(parent);
    arrow->setObjectName(QLatin1String(name));
    arrow->setFixedSize(kArrow, kArrow);
    arrow->setIconSize(QSize(16, 16));
    arrow->setCursor(Qt::PointingHandCursor);
    return arrow;
}

} // namespace

PartnershipCategoryStrip::PartnershipCategoryStrip(QStringList titles, QWidget* parent) : QWidget(parent), m_titles(std::move(titles))
{
    setObjectName("partnershipCategoryStrip");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(6);
    m_previous = arrowButton("partnershipStripPrevious", this);
    m_next = arrowButton("partnershipStripNext", this);
    connect(m_previous, &QToolButton::clicked, this, [this] { slide(false); });
    connect(m_next, &QToolButton::clicked, this, [this] { slide(true); });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("partnershipStripScroll");
    // A carousel: sliding sideways through the tabs is what it is for.
    m_scroll->setProperty("tvCarousel", true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Kept on at all times, so the strip's height, which includes the bar, doesn't depend on
    // whether the chips fit.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget(m_scroll);
    strip->setObjectName("partnershipStripChips");
    strip->setAutoFillBackground(false);
    auto* chips = new QHBoxLayout(strip);
    chips->setContentsMargins(2, 2, 2, 4);
    chips->setSpacing(8);
    for (int i = 0; i < m_titles.size(); ++i) {
        auto* chip = new QPushButton(strip);
        chip->setObjectName(QStringLiteral("partnershipChip_%1").arg(i));
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFocusPolicy(Qt::TabFocus);
        connect(chip, &QPushButton::clicked, this, [this, i] {
            // A checkable button flips itself on a click: the tab shown decides.
            restyle();
            emit chipPressed(i);
        });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    // Takes up spare width, so the chips stay together at the reading start when they don't fill
    // the row.
    chips->addStretch(1);
    m_scroll->setWidget(strip);
    // A finger drags the row.
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);

    row->addWidget(m_previous, 0, Qt::AlignVCenter);
    row->addWidget(m_scroll, 1);
    row->addWidget(m_next, 0, Qt::AlignVCenter);

    // One animation serves both arrows, and its running state tells slideTarget whether the row is
    // still moving.
    m_slide = new QPropertyAnimation(m_scroll->horizontalScrollBar(), "value", this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);

    retext();
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
}

QScrollBar* PartnershipCategoryStrip::rowScrollBar() const
{
    return m_scroll->horizontalScrollBar();
}

int PartnershipCategoryStrip::slideTarget() const
{
    // While the row moves, the bar's value is a passing one, so the animation's end value is given
    // instead.
    if (m_slide->state() == QAbstractAnimation::Running)
        return m_slide->endValue().toInt();
    return rowScrollBar()->value();
}

void PartnershipCategoryStrip::setCurrent(int index)
{
    // Set before the early return below, so a strip that is still hidden has the right chip marked
    // once it appears.
    m_current = index;
    restyle();
    // A tab chosen from elsewhere (a quick action) brings its chip into sight.
    QPushButton* chip = m_chips.value(index);
    // The lookup gives null for an index without a chip, and a hidden strip may not have been laid
    // out yet.
    if (!chip || !isVisible())
        return;
    // The bar counts from the reading start, in Urdu from the right (where the scroll area's own
    // ensureWidgetVisible goes wrong).
    QScrollBar* bar = rowScrollBar();
    const int whole = m_scroll->widget()->width();
    // In a right-to-left row 1000 wide, a chip whose right edge is at 899 starts at 1000 - 899 - 1
    // = 100, on the same scale as the bar. QRect::right is the last pixel inside the chip, hence
    // the extra 1.
    const int start = layoutDirection() == Qt::RightToLeft ? whole - chip->geometry().right() - 1 : chip->x();
    const int room = m_scroll->viewport()->width();
    constexpr int kMargin = 8;
    // A chip that lies fully in sight moves nothing. With the bar at 0 and room for 300, a chip at
    // 350 that is 100 wide gives 350 + 100 - 300 + 8 = 158; the bar itself limits values past its
    // ends.
    if (start < bar->value())
        bar->setValue(start - kMargin);
    else if (start + chip->width() > bar->value() + room)
        bar->setValue(start + chip->width() - room + kMargin);
}

void PartnershipCategoryStrip::slide(bool forward)
{
    // Not laid out yet: there is nothing to slide over.
    if (!isVisible())
        return;
    QScrollBar* bar = rowScrollBar();
    // A press during a slide steps on from where that slide was heading.
    const int to = std::clamp(slideTarget() + (forward ? kSlideStep : -kSlideStep), bar->minimum(), bar->maximum());
    // Stopped after the target is worked out, as slideTarget no longer gives the heading of a
    // stopped slide. From 100 in a range of 0 to 400, a forward press heads for 360; another
    // during that slide gives 620, held to 400.
    m_slide->stop();
    if (to == bar->value())
        return;
    m_slide->setStartValue(bar->value());
    m_slide->setEndValue(to);
    m_slide->start();
}

void PartnershipCategoryStrip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retext();
}

void PartnershipCategoryStrip::paintEvent(QPaintEvent*)
{
    // The bar's bottom border.
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), KitTheme::colors().fieldBorder);
}

void PartnershipCategoryStrip::retext()
{
    // Chips were made in the order of m_titles, so one index serves both.
    for (int i = 0; i < m_chips.size(); ++i) {
        const QString title = translate(m_titles[i]);
        // A button reads "&" as its shortcut's mark: "Profit & Loss" keeps its ampersand.
        m_chips[i]->setText(QString(title).replace(u'&', QStringLiteral("&&")));
        m_chips[i]->setAccessibleName(title);
    }
    const QString previous = translate(QStringLiteral("Previous"));
    const QString next = translate(QStringLiteral("Next"));
    m_previous->setToolTip(previous);
    m_previous->setAccessibleName(previous);
    m_next->setToolTip(next);
    m_next->setAccessibleName(next);
}

void PartnershipCategoryStrip::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool selected = i == m_current;
        m_chips[i]->setChecked(selected);
        m_chips[i]->setStyleSheet(
            selected ? QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %1; border-radius: 15px; padding: 5px 14px;"
                                      " font-weight: bold; }")
                           .arg(c.primary.name(), c.onPrimary.name())
                     : QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 15px; padding: 5px 14px; }"
                                      "QPushButton:hover { background: %4; }")
                           .arg(c.card.name(), c.bodyLarge.name(), c.fieldBorder.name(), c.fieldFill.name()));
    }
    m_scroll->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { height: 4px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:horizontal { background: %1; border-radius: 2px; min-width: 24px; }"
                       "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
                       "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }")
            .arg(c.thumbIdle.name()));
    // Filled in steps: the first call sets %1 and %2, then half of kArrow, 15, goes to %3 and
    // makes the 30 pixel button round, and the hover colour goes to %4.
    const QString arrowLook = QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: %3px; }"
                                             "QToolButton:hover { background: %4; }")
                                  .arg(c.card.name(), c.fieldBorder.name())
                                  .arg(kArrow / 2)
                                  .arg(c.fieldFill.name());
    m_previous->setStyleSheet(arrowLook);
    m_next->setStyleSheet(arrowLook);
    m_previous->setIcon(makeIcon(IconKind::chevronLeft, c.bodyLarge, 16));
    m_next->setIcon(makeIcon(IconKind::chevronRight, c.bodyLarge, 16));
    // The row is as high as its chips, and no higher.
    m_scroll->widget()->adjustSize();
    // Comes after the style sheets, whose padding and bar height count in the two size hints.
    m_scroll->setFixedHeight(m_scroll->widget()->sizeHint().height() + m_scroll->horizontalScrollBar()->sizeHint().height());
    update();
}

} // namespace tv

#include "moc_partnership_category_strip.cpp"
