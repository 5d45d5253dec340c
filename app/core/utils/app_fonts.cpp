#include "app_fonts.h"

#include "core/utils/start_only.h"
#include "notice_log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>

namespace tv {

TV_START_ONLY void registerAppFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/data/fonts"));
    const QStringList files = dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.woff2")}, QDir::Files);
    if (files.isEmpty())
        notice(QStringLiteral("Font registration notice: "), QStringLiteral("no bundled fonts in ") + dir.path());
    for (const QString& f : files)
        if (QFontDatabase::addApplicationFont(dir.filePath(f)) < 0)
            notice(QStringLiteral("Font registration notice: "), QStringLiteral("could not load ") + f);
    if (!QFontDatabase::families().contains(urduNastaliqFamily()))
        notice(QStringLiteral("Font registration notice: "), urduNastaliqFamily() + QStringLiteral(" missing; Urdu words show in Naskh"));
    // Urdu text falls back to Noto Naskh Arabic wherever the screen font has no Arabic letters.
    QFont::insertSubstitution(QStringLiteral("Inter"), QStringLiteral("Noto Naskh Arabic"));
    QFont base(QStringLiteral("Inter"));
    base.setPixelSize(14);
    QGuiApplication::setFont(base);
}

QString urduNastaliqFamily()
{
    return QStringLiteral("Noto Nastaliq Urdu");
}

} // namespace tv
