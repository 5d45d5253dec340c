#include "core/documents/report_painter.h"

#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace tv {
namespace {

// A picture of the given pixels: its colour with a white ring, so a wrong scale shows.
QImage pictureOf(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(QPen(Qt::white, std::max(1, width / 16)));
    p.drawEllipse(QRectF(width * 0.2, height * 0.2, width * 0.6, height * 0.6));
    return image;
}

bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

TEST(ReportPainterTest, APictureIsKeptAtAbout216DpiOfItsBoxAsItWasBeforeTheCache)
{
    struct Case {
        const char* name;
        QSize picture;
        QSizeF box;
        bool cover;
        QSize kept;
    };
    const Case cases[] = {
        {"a square logo in a 30 pt tile", {256, 256}, {30, 30}, true, {90, 90}},
        {"a wide logo filling its tile", {300, 200}, {30, 30}, true, {135, 90}},
        {"a wide logo fitted inside its box", {300, 200}, {30, 30}, false, {90, 60}},
        {"a small picture is never enlarged", {48, 48}, {30, 30}, true, {48, 48}},
        {"a big picture in a big box is fitted without being kept", {2000, 2000}, {400, 400}, true, {1200, 1200}},
    };
    for (const Case& c : cases) {
        const QImage picture = pictureOf(c.picture.width(), c.picture.height(), QColor(20, 30, 120));
        const ReportImage item{QRectF(QPointF(10, 10), c.box), picture, 0, false, c.cover};
        const QImage kept = ReportPainter::pagePixels(item);
        EXPECT_EQ(kept.size(), c.kept) << c.name;
        // The very pixels the painter made before it kept them: the printed page is unchanged.
        const QImage direct = c.kept == c.picture ? picture : picture.scaled(c.kept, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        EXPECT_TRUE(kept == direct) << c.name;
        EXPECT_EQ(kept.cacheKey() == picture.cacheKey(), c.kept == c.picture) << c.name;
    }
}

TEST(ReportPainterTest, EachPictureIsFittedOncePerSizeAndAChangedOneIsNeverHandedTheOldPixels)
{
    const QImage logo = pictureOf(256, 256, QColor(20, 30, 120));
    auto keptAt = [](const QImage& picture, qreal points) {
        return ReportPainter::pagePixels(ReportImage{QRectF(0, 0, points, points), picture, 6});
    };
    const QImage small = keptAt(logo, 30);
    const QImage big = keptAt(logo, 60);
    EXPECT_EQ(small.size(), QSize(90, 90));
    EXPECT_EQ(big.size(), QSize(180, 180)) << "a bigger tile gets its own, sharper picture";
    EXPECT_NE(small.cacheKey(), big.cacheKey());
    EXPECT_EQ(keptAt(logo, 30).cacheKey(), small.cacheKey()) << "the next page or receipt shares the fitted picture";
    EXPECT_EQ(keptAt(QImage(logo), 60).cacheKey(), big.cacheKey()) << "a copy of the picture is the same picture";

    // A logo changed in place is another picture: its own pixels, at the size asked for.
    QImage changed = logo;
    changed.fill(QColor(230, 210, 40));
    const QImage kept = keptAt(changed, 30);
    EXPECT_NE(kept.cacheKey(), small.cacheKey());
    EXPECT_TRUE(near(kept.pixelColor(45, 45), QColor(230, 210, 40))) << kept.pixelColor(45, 45).name().toStdString();
    const QImage old = keptAt(logo, 30);
    EXPECT_EQ(old.cacheKey(), small.cacheKey()) << "a receipt still printed with the old logo keeps its picture";
    EXPECT_TRUE(near(old.pixelColor(45, 45), QColor(20, 30, 120))) << old.pixelColor(45, 45).name().toStdString();
}

} // namespace
} // namespace tv
