#pragma once
// The body of a full page: one column of at most a reading width, centred across the page and
// scrolling when the window is shorter than its content.
#include <QtCore/QMargins>

class QScrollArea;
class QWidget;

namespace tv {

struct ScrollColumnParams {
    int maxWidth = 440;
    QMargins margins{24, 24, 24, 24};
    bool centreVertically = false; // else the column starts at the top
};

// Takes column into a new scroll area and answers the area.
QScrollArea* scrollColumn(QWidget* column, const ScrollColumnParams& params = {});

} // namespace tv
