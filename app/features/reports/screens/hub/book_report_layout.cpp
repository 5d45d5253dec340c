/*
 * Chooses columns and tile proportions from a width, works out the height of the whole grid from
 * them, and builds a report's file name.
 */
#include "book_report_layout.h"

#include "core/utils/file_names.h"

#include <cmath>

namespace tv::book_report {

GridShape gridShape(qreal width)
{
    if (width >= 850)
        return {4, 1.4};
    if (width >= 550)
        return {3, 1.5};
    return {2, 1.7};
}

int gridHeight(int tiles, qreal width)
{
    if (tiles <= 0)
        return 0;
    const GridShape shape = gridShape(width);
    // Rounds up so a part-filled row counts: 5 tiles in 4 columns make 2 rows.
    const int rows = (tiles + shape.columns - 1) / shape.columns;
    const qreal tileWidth = (width - kGridSpacing * (shape.columns - 1)) / shape.columns;
    // Rounded up so the last row is not cut: 12 tiles at 900 wide need 486.07 pixels and get 487.
    return int(std::ceil(rows * (tileWidth / shape.ratio) + (rows - 1) * kGridSpacing));
}

QString fileName(const QString& businessName, const QString& suffix)
{
    const QString name = businessName.trimmed().isEmpty() ? QStringLiteral("My Business") : businessName.trimmed();
    return safeFileNamePart(name) + suffix;
}

} // namespace tv::book_report
