#pragma once
// How the book-report grid lays out its tiles at a width, and how a tile names its file.
#include <QtCore/QString>

namespace tv::book_report {

struct GridShape {
    int columns = 2;
    // A tile's width over its height.
    qreal ratio = 1.7;
    bool operator==(const GridShape&) const = default;
};

inline constexpr qreal kGridSpacing = 10;

// Four columns from 850 logical pixels, three from 550, two below.
GridShape gridShape(qreal width);
// The height the tiles take at the width, rows and spacing included.
int gridHeight(int tiles, qreal width);

// The business name made safe by the one file-name rule, then the tile's suffix: a name holding
// "/" or ".." never makes a path. A blank name is "My Business".
QString fileName(const QString& businessName, const QString& suffix);

} // namespace tv::book_report
