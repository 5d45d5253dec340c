#pragma once
// Amounts are never elided: a number with its last digits cut reads as another number. Where
// the room is short, the digits get smaller instead.
#include <QtGui/QFont>

class QString;

namespace tv {

// The largest pixel size from largest down to least at which text fits room on one line
// (least when even that does not fit).
int fittingPixelSize(QFont font, const QString& text, int room, int largest, int least);

} // namespace tv
