/*
 * Shows a widget at a fixed size and grabs it into a PNG file, making the target folder first.
 */
#include "render_png.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QWidget>

namespace tv::test {

QString renderPng(QWidget& widget, const QString& name, int width, int height)
{
    QString dir = qEnvironmentVariable("TALVORO_SHOTS");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../shots");
    QDir().mkpath(dir);
    widget.resize(width, height);
    widget.show();
    // Events queued by the resize and show are handled before the picture is taken.
    QCoreApplication::processEvents();
    const QString path = QDir(dir).absoluteFilePath(name + QStringLiteral(".png"));
    widget.grab().save(path);
    return path;
}

} // namespace tv::test
