/*
 * Loads the icon font and draws single glyphs from it, centred on the painter's origin. family()
 * loads the font once and its result is handed to paintGlyph, where an empty family selects the
 * crossed box.
 */
#include "icon_font.h"

#include "core/utils/notice_log.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <cmath>

namespace tv::icon_font {

QString load(const QString& file)
{
    // A missing file gets -1, the value addApplicationFont itself returns on failure, so both
    // cases share one path.
    const int id = QFileInfo::exists(file) ? QFontDatabase::addApplicationFont(file) : -1;
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        const QString why = QStringLiteral("cannot load %1; icons show as placeholders (the package "
                                           "fonts-material-design-icons-iconfont installs it)")
                                .arg(file);
        notice(QString::fromLatin1(kNoticePrefix), why);
        qWarning("%s%s", kNoticePrefix, qPrintable(why));
        return {};
    }
    return families.first();
}

QString family()
{
    // The static keeps an empty result too, so a failed load is neither retried nor reported again
    // by later calls.
    static const QString loaded = load(QString::fromLatin1(kFontFile));
    return loaded;
}

void paintGlyph(QPainter& p, char32_t codePoint, double side, const QColor& color, const QString& family)
{
    // Font sizes are whole pixels: 23.6 becomes 24, while 0.4 becomes 0 and draws nothing.
    const int pixels = int(std::lround(side));
    if (pixels <= 0)
        return;
    if (family.isEmpty()) {
        // A side of 24 gives a box 19.2 wide with a pen of 2; below a side of 12 the pen stays at
        // 1.
        const double h = side * 0.4;
        p.setPen(QPen(color, std::max(1.0, side / 12)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(-h, -h, 2 * h, 2 * h));
        p.drawLine(QPointF(-h, -h), QPointF(h, h));
        p.drawLine(QPointF(-h, h), QPointF(h, -h));
        return;
    }
    QFont font(family);
    font.setPixelSize(pixels);
    // Another font's glyph in its place would be a wrong picture, not an icon.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QString text = QString::fromUcs4(&codePoint, 1);
    const QFontMetricsF metrics(font);
    p.setFont(font);
    p.setPen(color);
    p.setLayoutDirection(Qt::LeftToRight);
    // The glyphs are drawn on their em square: centre the advance and the line's height.
    const QPointF baseline(-metrics.horizontalAdvance(text) / 2, (metrics.ascent() - metrics.descent()) / 2);
    p.drawText(baseline, text);
}

} // namespace tv::icon_font
