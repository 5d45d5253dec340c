/*
 * Turns device kinds and sheet actions into drawn icons in two steps: a DeviceKind maps to a
 * DeviceGlyph, and a DeviceGlyph to an icon of the shared set. The pixmap and label functions both
 * draw through glyphPixmap and differ in the layout direction they hand it.
 */
#include "features/devices/widgets/device_glyph.h"

#include "core/widgets/icons.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QLabel>

namespace tv {

DeviceGlyph glyphOf(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::desktop: return DeviceGlyph::laptop;
    case DeviceKind::tablet: return DeviceGlyph::tablet;
    case DeviceKind::mobile: break;
    }
    // Mobile leaves the switch and lands here, as would a value outside the enum, so a phone is
    // the fallback.
    return DeviceGlyph::phone;
}

namespace {

IconKind iconOf(DeviceGlyph glyph)
{
    switch (glyph) {
    case DeviceGlyph::phone: return IconKind::smartphone;
    case DeviceGlyph::tablet: return IconKind::tablet;
    case DeviceGlyph::laptop: return IconKind::laptop;
    case DeviceGlyph::cloud: return IconKind::cloud;
    case DeviceGlyph::key: return IconKind::key;
    case DeviceGlyph::dialpad: return IconKind::dialpad;
    case DeviceGlyph::sync: return IconKind::sync;
    case DeviceGlyph::chevron: return IconKind::chevron;
    case DeviceGlyph::chart: return IconKind::chart;
    case DeviceGlyph::qr: return IconKind::qrCode;
    }
    return IconKind::smartphone;
}

QPixmap glyphPixmap(DeviceGlyph glyph, const QColor& color, int size, Qt::LayoutDirection direction)
{
    // The size is in logical pixels: a 28-pixel glyph at ratio 2 is asked for at 56 device pixels
    // and stays sharp. Without an application object the ratio falls back to 1.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return makeIcon(iconOf(glyph), color, size, direction).pixmap(QSize(size, size), ratio);
}

} // namespace

QPixmap deviceGlyphPixmap(DeviceGlyph glyph, const QColor& color, int size)
{
    return glyphPixmap(glyph, color, size, Qt::LayoutDirectionAuto);
}

QLabel* deviceGlyphLabel(DeviceGlyph glyph, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The label's own direction is used, which it takes from its parent, so the parent should have
    // its direction before this call. The pixmap is drawn once and is not redrawn if the direction
    // changes later.
    label->setPixmap(glyphPixmap(glyph, color, size, label->layoutDirection()));
    label->setFixedSize(size, size);
    return label;
}

} // namespace tv
