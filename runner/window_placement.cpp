#include "window_placement.h"

#include "core/platform/home_paths.h"

#include <QtCore/QDir>
#include <QtCore/QSettings>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace tv {

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kMaximisedKey = QStringLiteral("window/maximised");

QSettings settings()
{
    return QSettings(QDir(paths::talvoroHome()).filePath(QStringLiteral("window.ini")), QSettings::IniFormat);
}

} // namespace

QRect WindowPlacement::initialGeometry(const QRect& available, const std::optional<QRect>& saved)
{
    // A place on a screen that is gone, or too small to grab, is forgotten.
    if (saved && saved->width() >= 200 && saved->height() >= 150 && available.intersects(*saved)) {
        QRect place(saved->topLeft(), saved->size().boundedTo(available.size()));
        place.moveLeft(std::clamp(place.left(), available.left(), available.right() + 1 - place.width()));
        place.moveTop(std::clamp(place.top(), available.top(), available.bottom() + 1 - place.height()));
        return place;
    }
    if (available.contains(kFirstGeometry))
        return kFirstGeometry;
    return available;
}

void WindowPlacement::restore(QWidget& window)
{
    QSettings stored = settings();
    std::optional<QRect> saved;
    if (const QVariant v = stored.value(kGeometryKey); v.canConvert<QRect>() && v.toRect().isValid())
        saved = v.toRect();
    QScreen* screen = saved ? QGuiApplication::screenAt(saved->center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : kFirstGeometry;
    window.setGeometry(initialGeometry(available, saved));
    if (stored.value(kMaximisedKey).toBool())
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void WindowPlacement::save(const QWidget& window)
{
    QSettings stored = settings();
    // A maximised window keeps the place it had before, for when it is restored.
    stored.setValue(kGeometryKey, window.isMaximized() ? window.normalGeometry() : window.geometry());
    stored.setValue(kMaximisedKey, window.isMaximized());
}

} // namespace tv
