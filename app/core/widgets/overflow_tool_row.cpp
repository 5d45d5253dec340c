/*
 * Lays tool buttons out in one row and moves those that don't fit into the menu of a "more" button
 * at the end. Changes to the tools, the spacing, the size or the direction all end in relayout(),
 * which decides what shows, places it and then has fillMenu() rebuild the menu. A tool's hidden
 * state is the record of that decision, read back by overflowed(). m_tools and m_keep run in
 * parallel and must change together.
 */
#include "overflow_tool_row.h"

#include <QtCore/QEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace tv {

namespace {

// What a tool takes in the row: its hint, though never less than its minimum.
QSize toolSize(const QWidget* tool)
{
    return tool->sizeHint().expandedTo(tool->minimumSize());
}

// A tool without a tooltip is listed by its text.
QString menuText(const QAbstractButton* tool)
{
    return tool->toolTip().isEmpty() ? tool->text() : tool->toolTip();
}

} // namespace

OverflowToolRow::OverflowToolRow(const QIcon& moreIcon, const QString& moreTip, QWidget* parent)
    : QWidget(parent), m_more(new QToolButton(this)), m_menu(new QMenu(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_more->setObjectName("overflowToolsMore");
    m_more->setIcon(moreIcon);
    m_more->setIconSize(QSize(22, 22));
    m_more->setMinimumSize(36, 36);
    m_more->setAutoRaise(true);
    m_more->setToolTip(moreTip);
    m_more->setAccessibleName(moreTip);
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_menu->setObjectName("overflowToolsMenu");
    m_more->setMenu(m_menu);
    m_more->hide();
}

// The row becomes the tool's parent. relayout() is called directly because the parent layout may
// leave the row's size as it is, and then no resize event comes.
void OverflowToolRow::addTool(QAbstractButton* tool, bool keep)
{
    tool->setParent(this);
    m_tools << tool;
    m_keep << keep;
    tool->show();
    updateGeometry();
    relayout();
}

void OverflowToolRow::clearTools()
{
    for (QAbstractButton* tool : std::as_const(m_tools)) {
        tool->hide();
        // Deleted later, so a tool's own click handler may clear the row.
        tool->deleteLater();
    }
    m_tools.clear();
    m_keep.clear();
    updateGeometry();
    relayout();
}

void OverflowToolRow::setSpacing(int spacing)
{
    m_spacing = spacing;
    updateGeometry();
    relayout();
}

QList<QAbstractButton*> OverflowToolRow::overflowed() const
{
    QList<QAbstractButton*> hidden;
    for (QAbstractButton* tool : m_tools)
        if (tool->isHidden())
            hidden << tool;
    return hidden;
}

int OverflowToolRow::rowHeight() const
{
    // The "more" button counts even while hidden, so the row keeps its height when it appears.
    int height = toolSize(m_more).height();
    for (const QAbstractButton* tool : m_tools)
        height = std::max(height, toolSize(tool).height());
    return height;
}

QSize OverflowToolRow::sizeHint() const
{
    int width = 0;
    for (const QAbstractButton* tool : m_tools)
        width += toolSize(tool).width();
    if (!m_tools.isEmpty())
        width += m_spacing * int(m_tools.size() - 1);
    return {width, rowHeight()};
}

QSize OverflowToolRow::minimumSizeHint() const
{
    // The row may shrink until only the "more" button is left.
    return {m_tools.isEmpty() ? 0 : toolSize(m_more).width(), rowHeight()};
}

void OverflowToolRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool OverflowToolRow::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        relayout();
    return QWidget::event(event);
}

void OverflowToolRow::relayout()
{
    const int available = width();
    const int moreWidth = toolSize(m_more).width();
    const bool allFit = sizeHint().width() <= available;
    // For four tools of 36, spacing 4 and a width of 120, the hint is 156, so room is 120 - 36 - 4
    // = 80. Two tools use 76, the third would reach 116, and the last two go to the menu. In a
    // very narrow row room is negative and no tool shows.
    const int room = allFit ? available : available - moreWidth - m_spacing;
    const int height = rowHeight();
    // Which tools show: the kept ones first, then the others in their order while they fit;
    // once one waits in the menu, those after it wait too.
    QList<bool> shown(m_tools.size(), false);
    int used = 0;
    // The used width carries over, so the second pass gets what the kept tools left. A kept tool
    // that doesn't fit waits in the menu too.
    for (int pass = 0; pass < 2; ++pass) {
        bool full = false;
        for (qsizetype i = 0; i < m_tools.size(); ++i) {
            if (m_keep[i] != (pass == 0))
                continue;
            const int w = toolSize(m_tools[i]).width() + (used > 0 ? m_spacing : 0);
            full = full || used + w > room;
            if (!full) {
                shown[i] = true;
                used += w;
            }
        }
    }
    int x = 0;
    auto place = [&](QWidget* w, int toolWidth) {
        const int h = toolSize(w).height();
        const QRect box(x, (height - h) / 2, toolWidth, h);
        // Positions are worked out left to right and mirrored here: in a right-to-left row 120
        // wide, a tool of 36 at 0 lands at 84.
        w->setGeometry(QStyle::visualRect(layoutDirection(), rect(), box));
        x += toolWidth + m_spacing;
    };
    // Placed in the order added, so keeping a tool doesn't move it to the front.
    for (qsizetype i = 0; i < m_tools.size(); ++i) {
        m_tools[i]->setVisible(shown[i]);
        if (shown[i])
            place(m_tools[i], toolSize(m_tools[i]).width());
    }
    const bool overflowing = shown.contains(false);
    m_more->setVisible(overflowing);
    if (overflowing) {
        x = available - moreWidth;
        place(m_more, moreWidth);
    }
    // Comes last, since the menu is filled from the visibility set above.
    fillMenu();
}

void OverflowToolRow::fillMenu()
{
    m_menu->clear();
    for (QAbstractButton* tool : overflowed()) {
        // Text only: the tools' icons are drawn for the bar, not for the menu's ground.
        QAction* action = m_menu->addAction(menuText(tool));
        action->setObjectName(tool->objectName());
        // Choosing the entry clicks the hidden tool, so its own handlers run as if it were
        // pressed.
        connect(action, &QAction::triggered, tool, &QAbstractButton::click);
    }
}

} // namespace tv

#include "moc_overflow_tool_row.cpp"
