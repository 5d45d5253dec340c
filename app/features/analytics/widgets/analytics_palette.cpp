/*
 * Writes a colour as style sheet text: kGreen at 0.45 gives "rgba(34, 197, 94, 0.45)".
 */
#include "analytics_palette.h"

#include <QtCore/QString>

namespace tv::analytics_palette {

QString cssColour(const QColor& colour, double alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(alpha);
}

} // namespace tv::analytics_palette
