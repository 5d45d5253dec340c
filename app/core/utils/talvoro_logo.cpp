/*
 * Decodes the embedded Base64 logo once as an image and once as PNG bytes, each on first use and
 * then kept for the process. Either falls back to a file beside the executable.
 */
#include "talvoro_logo.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

namespace tv {

namespace {

QString bundledTalvoroLogoPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets/icons/app_icon.png");
}

} // namespace

const QImage& talvoroLogo()
{
    static const QImage logo = [] {
        QImage img = QImage::fromData(QByteArray::fromBase64(QByteArray(kTalvoroLogoBytes)), "PNG");
        // If the file cannot be loaded either, the null image is what every later call returns.
        if (img.isNull())
            img.load(bundledTalvoroLogoPath());
        return img;
    }();
    return logo;
}

const QByteArray& talvoroLogoPng()
{
    static const QByteArray bytes = [] {
        QByteArray png = QByteArray::fromBase64(QByteArray(kTalvoroLogoBytes));
        if (png.isEmpty()) {
            QFile bundled(bundledTalvoroLogoPath());
            if (bundled.open(QIODevice::ReadOnly))
                png = bundled.readAll();
        }
        return png;
    }();
    return bytes;
}

} // namespace tv
