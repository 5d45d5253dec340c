/*
 * Keeps the main window's rectangle and maximised state in an INI file between runs. restore reads
 * both, picks a screen and lets initialGeometry choose the place through the shared plain-number
 * rule; save writes the same two keys back.
 */
#include "window_placement.h"

#include "core/platform/home_paths.h"

#include <QtCore/QDir>
#include <QtCore/QSettings>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

namespace tv {

namespace {

// Changing a key loses the places already stored under it.
const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kMaximisedKey = QStringLiteral("window/maximised");

QSettings settings()
{
    // QSettings cannot be copied; returning the temporary directly constructs it in the caller.
    return QSettings(QDir(paths::talvoroHome()).filePath(QStringLiteral("window.ini")), QSettings::IniFormat);
}

} // namespace

QRect WindowPlacement::initialGeometry(const QRect& available, const std::optional<QRect>& saved)
{
    const auto toPlain = [](const QRect& r) { return runner::WindowRect{r.x(), r.y(), r.width(), r.height()}; };
    std::optional<runner::WindowRect> savedPlace;
    if (saved)
        savedPlace = toPlain(*saved);
    const runner::WindowRect place = runner::initialPlacement(toPlain(available), savedPlace, toPlain(kFirstGeometry));
    return {place.x, place.y, place.width, place.height};
}

void WindowPlacement::restore(QWidget& window)
{
    QSettings stored = settings();
    std::optional<QRect> saved;
    // A missing value, or a rectangle without width or height, counts as nothing saved.
    if (const QVariant v = stored.value(kGeometryKey); v.canConvert<QRect>() && v.toRect().isValid())
        saved = v.toRect();
    // The saved centre picks the screen. When it lies on none, for example after a monitor was
    // unplugged, the primary screen is used.
    QScreen* screen = saved ? QGuiApplication::screenAt(saved->center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : kFirstGeometry;
    window.setGeometry(initialGeometry(available, saved));
    // The geometry is set first, so the window has a normal place to return to from maximised.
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
