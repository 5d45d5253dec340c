#pragma once
// Scrolls a scroll area just far enough that one of its content's children is wholly in sight,
// also when the area is laid out right to left.
class QScrollArea;
class QWidget;

namespace tv {

// QScrollArea::ensureWidgetVisible reads the horizontal bar as if the content always started at
// the left, so in a mirrored (Urdu) area it scrolls the wrong way; this one does not.
void scrollIntoSight(QScrollArea* area, QWidget* child, int margin = 8);

} // namespace tv
