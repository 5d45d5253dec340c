#include "font_warmup.h"

#include "app_theme.h"

#include <QtCore/QHash>
#include <QtGui/QFontMetrics>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace tv::font_warmup {

namespace {

struct Face {
    int pixels;
    int weight;
};

// Read off the home as it is drawn: each size with the weights its text takes there.
constexpr Face kHomeFaces[] = {{14, 400}, {13, 600}, {11, 400}, {12, 600}, {13, 700}, {12, 700}, {10, 600}, {22, 800}, {15, 800},
                               {10, 400}, {10, 700}, {11, 500}, {11, 700}, {12, 500}, {15, 700}, {11, 600}, {12, 400}, {14, 500},
                               {14, 700}, {16, 700}, {18, 800}, {20, 700}, {22, 700}};

// What the home's text is made of: figures in rupees, names, labels.
const QString& sampleText()
{
    static const QString text = QStringLiteral("Rs. 0123456789 ,.:%-+/()\u2026\u00B7 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz");
    return text;
}

// The style sheet's families over the application's font, as a styled widget resolves them.
QFont styled(Face face)
{
    QFont font = QGuiApplication::font();
    font.setFamilies({AppTheme::fontFamily(), QStringLiteral("Noto Naskh Arabic")});
    font.setPixelSize(face.pixels);
    font.setWeight(QFont::Weight(face.weight));
    return font;
}

} // namespace

QList<QFont> homeFonts()
{
    QList<QFont> out;
    out.reserve(qsizetype(std::size(kHomeFaces)));
    for (const Face& face : kHomeFaces)
        out.append(styled(face));
    return out;
}

QList<QFont> greetingFonts()
{
    return {QGuiApplication::font(), styled({16, 700}), styled({19, 800})};
}

bool draws(const QFont& font, char32_t codePoint)
{
    static QHash<QString, bool> known;
    const QString key = font.key() + u'|' + QString::number(codePoint);
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    return known[key] = QFontMetrics(font).inFontUcs4(codePoint);
}

void warm(const QFont& font)
{
    const QString& text = sampleText();
    (void)QFontMetricsF(font).horizontalAdvance(text);
    // The window's backing store is an image of this format: its paint engine shares the glyph
    // cache of each font with this one.
    static QImage canvas(1024, 32, QImage::Format_RGB32);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.drawText(QPointF(0, 24), text);
}

} // namespace tv::font_warmup
