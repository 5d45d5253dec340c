#include "reminder_action_row.h"

#include <QtCore/QEvent>
#include <QtWidgets/QGridLayout>

#include <algorithm>

namespace tv {

ReminderActionRow::ReminderActionRow(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(8);
    // The row sets its own minimum (minimumSizeHint); the grid's one-line minimum must not.
    m_grid->setSizeConstraint(QLayout::SetNoConstraint);
}

void ReminderActionRow::addButton(QWidget* button)
{
    button->setParent(this);
    m_buttons << button;
    m_perLine = 0;
    place();
}

int ReminderActionRow::widestButton() const
{
    int widest = 0;
    for (QWidget* b : m_buttons)
        widest = std::max(widest, b->minimumSizeHint().width());
    return widest;
}

QSize ReminderActionRow::minimumSizeHint() const
{
    const QMargins margins = m_grid->contentsMargins();
    return {widestButton() + margins.left() + margins.right(), m_grid->minimumSize().height()};
}

void ReminderActionRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool ReminderActionRow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        place();
    return handled;
}

void ReminderActionRow::place()
{
    const int count = int(m_buttons.size());
    if (count == 0)
        return;
    const QMargins margins = m_grid->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    const int spacing = std::max(0, m_grid->horizontalSpacing());
    // n a line when every line's captions fit side by side; the room past them is shared equally.
    const auto fits = [&](int n) {
        for (int first = 0; first < count; first += n) {
            int needed = 0;
            for (int i = first; i < std::min(count, first + n); ++i)
                needed += m_buttons[i]->minimumSizeHint().width() + (i > first ? spacing : 0);
            if (needed > room)
                return false;
        }
        return true;
    };
    int perLine = count;
    while (perLine > 1 && !fits(perLine))
        --perLine;
    if (perLine == m_perLine)
        return;
    m_perLine = perLine;
    for (QWidget* b : m_buttons)
        m_grid->removeWidget(b);
    for (int i = 0; i < count; ++i) {
        const int line = i / perLine;
        const int column = i % perLine;
        // The last button of a line that is not full takes the rest of it.
        const int span = i == count - 1 ? perLine - column : 1;
        m_grid->addWidget(m_buttons[i], line, column, 1, span);
    }
    for (int column = 0; column < count; ++column)
        m_grid->setColumnStretch(column, column < perLine ? 1 : 0);
    // More lines are taller: the card's layout learns it.
    updateGeometry();
}

} // namespace tv
