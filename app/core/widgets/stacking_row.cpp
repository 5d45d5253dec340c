/*
 * Lays its items out in one line or one column, depending on its own width. Resizes and layout
 * requests both lead to place(), which compares the width with what one line needs and turns the
 * box layout when the answer changes. The layout's direction is the only record of the current
 * state.
 */
#include "stacking_row.h"

#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>

#include <algorithm>

namespace tv {

StackingRow::StackingRow(QWidget* parent) : QWidget(parent), m_row(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    // The row sets its own minimum (minimumSizeHint); the layout's one-line minimum must not.
    m_row->setSizeConstraint(QLayout::SetNoConstraint);
}

bool StackingRow::isStacked() const
{
    return m_row->direction() == QBoxLayout::TopToBottom;
}

// Adds up item minimums whatever the current direction, so a stacked row can tell when one line
// fits again. Empty (hidden) items take neither width nor a gap: minimums 80, 100 and 60 with
// spacing 6 and side margins of 9 need 18 + 240 + 12 = 270.
int StackingRow::oneLineWidth() const
{
    const QMargins margins = m_row->contentsMargins();
    int width = margins.left() + margins.right();
    int shown = 0;
    for (int i = 0; i < m_row->count(); ++i) {
        QLayoutItem* item = m_row->itemAt(i);
        if (item->isEmpty())
            continue;
        width += item->minimumSize().width();
        ++shown;
    }
    return width + std::max(0, shown - 1) * std::max(0, m_row->spacing());
}

QSize StackingRow::minimumSizeHint() const
{
    const QMargins margins = m_row->contentsMargins();
    int widest = 0;
    for (int i = 0; i < m_row->count(); ++i)
        if (QLayoutItem* item = m_row->itemAt(i); !item->isEmpty())
            widest = std::max(widest, item->minimumSize().width());
    // The width ignores the direction, but the height is that of the arrangement now in use.
    return {widest + margins.left() + margins.right(), m_row->minimumSize().height()};
}

void StackingRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool StackingRow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        place();
    return handled;
}

void StackingRow::place()
{
    const QBoxLayout::Direction wanted = width() >= oneLineWidth() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Without this return each resize would ask the parent for a new layout.
    if (m_row->direction() == wanted)
        return;
    m_row->setDirection(wanted);
    // The stacked lines are taller: the parent's layout learns it.
    updateGeometry();
}

} // namespace tv

#include "moc_stacking_row.cpp"
