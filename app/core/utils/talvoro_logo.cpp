#include "talvoro_logo.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>

namespace tv {

const QImage& talvoroLogo()
{
    static const QImage logo = [] {
        QImage img = QImage::fromData(QByteArray::fromBase64(QByteArray(kTalvoroLogoBytes)), "PNG");
        if (img.isNull())
            img.load(QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets/icons/app_icon.png"));
        return img;
    }();
    return logo;
}

} // namespace tv
