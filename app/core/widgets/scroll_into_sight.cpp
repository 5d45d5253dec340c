#include "scroll_into_sight.h"

#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace tv {
namespace {

// The start of the span of `extent` that shows [from, to) with the margin, moved as little as
// possible from `shown`.
int nearestStart(int shown, int extent, int from, int to, int margin)
{
    if (from >= shown && to <= shown + extent)
        return shown;
    if (to - from + 2 * margin > extent || from < shown)
        return from - margin;
    return to + margin - extent;
}

} // namespace

void scrollIntoSight(QScrollArea* area, QWidget* child, int margin)
{
    QWidget* content = area ? area->widget() : nullptr;
    if (!content || !child || !content->isAncestorOf(child))
        return;
    const QRect at(child->mapTo(content, QPoint(0, 0)), child->size());
    const QSize view = area->viewport()->size();

    // Content coordinates of the viewport's left edge; the bar's value counts from the content's
    // start, which is its right edge when the area is mirrored.
    const bool mirrored = area->layoutDirection() == Qt::RightToLeft;
    const int spare = content->width() - view.width();
    QScrollBar* across = area->horizontalScrollBar();
    if (spare > 0) {
        const int shownLeft = -content->x();
        const int left = std::clamp(nearestStart(shownLeft, view.width(), at.left(), at.left() + at.width(), margin), 0, spare);
        across->setValue(mirrored ? spare - left : left);
    }
    QScrollBar* down = area->verticalScrollBar();
    const int spareDown = content->height() - view.height();
    if (spareDown > 0) {
        const int top = std::clamp(nearestStart(-content->y(), view.height(), at.top(), at.top() + at.height(), margin), 0, spareDown);
        down->setValue(top);
    }
}

} // namespace tv
