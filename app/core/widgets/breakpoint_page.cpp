/*
 * Swaps a page between two widgets as its width crosses a limit. Showing and resizing both lead to
 * follow(), which builds only when there is no widget yet or the form has to change. The replaced
 * widget is deleted, so state held inside it does not carry over.
 */
#include "breakpoint_page.h"

#include <QtWidgets/QVBoxLayout>

namespace tv {

BreakpointPage::BreakpointPage(int wideFrom, Builder narrow, Builder wide, QWidget* parent)
    : QWidget(parent), m_wideFrom(wideFrom), m_narrow(std::move(narrow)), m_wideBuilder(std::move(wide))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QSize BreakpointPage::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    if (m_current && m_wide)
        least.setWidth(0);
    return least;
}

void BreakpointPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Until shown a page has no width of its own yet; building then would build twice.
    if (isVisible())
        follow();
}

void BreakpointPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    follow();
}

void BreakpointPage::follow()
{
    // The limit itself counts as wide: with 800, a width of 800 is wide and 799 is narrow.
    const bool wide = width() >= m_wideFrom;
    if (m_current && wide == m_wide)
        return;
    m_wide = wide;
    QWidget* next = wide ? m_wideBuilder() : m_narrow();
    if (m_current) {
        layout()->removeWidget(m_current);
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = next;
    layout()->addWidget(next);
    next->show();
    updateGeometry();
}

} // namespace tv

#include "moc_breakpoint_page.cpp"
