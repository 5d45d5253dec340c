#pragma once
// The parts the desk lists' rows paint alike: the row's ground (the selected row tinted with an
// accent bar on its leading edge, hover and focus marks, a divider under it) and the initial in a
// tinted circle at its leading edge.
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QFont>

class QPainter;
class QStyleOptionViewItem;

namespace tv::desk_row {

void paintGround(QPainter& painter, const QStyleOptionViewItem& option, bool selected);

// The circle of the given diameter, `inset` in from the leading edge; answers where it went.
QRectF paintInitial(QPainter& painter, const QStyleOptionViewItem& option, double inset, double diameter, const QFont& font,
                    const QString& initial);

} // namespace tv::desk_row
