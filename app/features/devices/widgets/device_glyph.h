#pragma once
// The device sheets' marks, by the kind of device or the action they stand for.
#include "features/devices/models/device_session_row.h"

#include <QtGui/QColor>
#include <QtGui/QPixmap>

class QLabel;
class QWidget;

namespace tv {

enum class DeviceGlyph { phone, tablet, laptop, cloud, key, dialpad, sync, chevron, chart, qr };

DeviceGlyph glyphOf(DeviceKind kind);
QPixmap deviceGlyphPixmap(DeviceGlyph glyph, const QColor& color, int size);
// A fixed-size label showing the glyph.
QLabel* deviceGlyphLabel(DeviceGlyph glyph, const QColor& color, int size, QWidget* parent);

} // namespace tv
