/*
 * Checks the icon set against the installed icon font, and how icons are drawn, mirrored and
 * replaced when the font is missing. Most checks compare pictures: painted() makes the reference
 * through paintIcon, and difference() measures how far a picture from a widget, a QIcon or the app
 * bar departs from it. Both pictures must have the same size and be black on white, so transparent
 * ones pass through onWhite() and white arrows are inverted first. Tests on the IconsTest fixture
 * need the real font; the two IconFont tests do without it.
 */
#include "core/utils/notice_log.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/icons.h"
#include "support/test_paths.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QRawFont>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tv {
namespace {

// Searched for as text in the missing-font notice and in the setup script, so all three have to
// change together.
constexpr const char* kPackage = "fonts-material-design-icons-iconfont";
// An outside source for the icon table: each glyph's name with its code point in hexadecimal.
constexpr const char* kCodePoints = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

// Relies on the enumerators running from 0 without gaps. The bound is inclusive, so a kind added
// after kLastIconKind is tested only once that constant moves to it.
std::vector<IconKind> allKinds()
{
    std::vector<IconKind> kinds;
    for (int i = 0; i <= int(kLastIconKind); ++i)
        kinds.push_back(IconKind(i));
    return kinds;
}

// How dark each pixel is, 0 to 255: the icons are drawn black on white.
std::vector<int> inkOf(const QImage& image)
{
    // RGB32 has no transparency: clear areas would turn dark and count as ink, which is why such
    // pictures go through onWhite() first.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<int> ink;
    ink.reserve(std::size_t(rgb.width()) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            ink.push_back(255 - qGray(rgb.pixel(x, y)));
    return ink;
}

// The part of the ink that differs between two pictures of the same size, 0 (same) to 1.
double difference(const QImage& a, const QImage& b)
{
    const std::vector<int> x = inkOf(a);
    const std::vector<int> y = inkOf(b);
    double apart = 0;
    double total = 0;
    // Both lists are indexed by the first one's length, so pictures of different sizes must be
    // ruled out by the caller.
    for (std::size_t i = 0; i < x.size(); ++i) {
        apart += std::abs(x[i] - y[i]);
        // Dividing by the darker of the two keeps the white background out of the result. A pixel
        // of ink 200 against 50 adds 150 to apart and 200 to total, giving 0.75 on its own; marks
        // that do not overlap at all give 1.
        total += std::max(x[i], y[i]);
    }
    // Two blank pictures have no ink to divide by and count as the same.
    return total > 0 ? apart / total : 0;
}

// A picture with transparency laid on white, pixel for pixel whatever its pixel ratio.
QImage onWhite(QImage picture)
{
    // With a ratio of 2 left on it, a 48-pixel picture would be painted 24 pixels wide and fill
    // only a quarter of the output. The parameter is a copy, so the caller's picture keeps its
    // ratio.
    picture.setDevicePixelRatio(1.0);
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

QImage painted(IconKind kind, int side, Qt::LayoutDirection direction)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintIcon(p, kind, QRectF(0, 0, side, side), Qt::black, direction);
    return image;
}

// A widget that paints one icon, to see the direction come from the widget painted on.
class IconCanvas : public QWidget {
public:
    // The fixed 48 by 48 matches the side passed to painted(), as difference() needs equal sizes.
    explicit IconCanvas(IconKind kind) : m_kind(kind) { setFixedSize(48, 48); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        paintIcon(p, m_kind, rect(), Qt::black);
    }

private:
    IconKind m_kind;
};

class IconsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so a missing font gives this one message
        // instead of a flood of pixel mismatches.
        ASSERT_FALSE(icon_font::family().isEmpty())
            << "the icon font is not installed at " << icon_font::kFontFile << ": run scripts/setup (" << kPackage << ")";
    }
    // The layout direction belongs to the whole application, and a failed ASSERT leaves a test
    // before its own reset, so it is put back here.
    void TearDown() override { qApp->setLayoutDirection(Qt::LeftToRight); }
};

TEST_F(IconsTest, EveryKindIsTheNamedGlyphOfTheInstalledFont)
{
    QFile list(QString::fromLatin1(kCodePoints));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << "the package's code point list is missing: " << kCodePoints;
    const QString names = QString::fromUtf8(list.readAll());
    QFont font(icon_font::family());
    font.setPixelSize(24);
    // A raw font answers for its own glyphs alone, whereas a QFont may fall back to another font
    // and claim a character this one lacks.
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    for (const IconKind kind : allKinds()) {
        const IconGlyph& glyph = icon(kind);
        SCOPED_TRACE(glyph.name);
        EXPECT_EQ(glyph.kind, kind);
        // The quotes on both sides of the name keep a short name from matching inside a longer
        // one. The captured digits are read in base 16.
        const QRegularExpressionMatch entry =
            QRegularExpression(QStringLiteral("\"%1\": ([0-9a-f]+),").arg(QString::fromLatin1(glyph.name))).match(names);
        ASSERT_TRUE(entry.hasMatch()) << "no glyph of that name in the font";
        EXPECT_EQ(entry.captured(1).toUInt(nullptr, 16), glyph.codePoint);
        EXPECT_TRUE(raw.supportsCharacter(glyph.codePoint));
    }
}

TEST_F(IconsTest, EveryKindDrawsInkInsideItsBoxAtEverySize)
{
    for (const int side : {14, 24, 64}) {
        for (const IconKind kind : allKinds()) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 px").arg(QString::fromLatin1(icon(kind).name)).arg(side).toStdString());
            // Drawn in the middle of a larger canvas, so ink that spills out of the box shows.
            const int margin = side / 2;
            // At side 24 the margin is 12, so the canvas is 48 wide and the box covers pixels 12
            // to 35.
            QImage canvas(side + 2 * margin, side + 2 * margin, QImage::Format_RGB32);
            canvas.fill(Qt::white);
            QPainter p(&canvas);
            paintIcon(p, kind, QRectF(margin, margin, side, side), Qt::black);
            p.end();
            int inked = 0;
            QRect bounds;
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x)
                    if (qGray(canvas.pixel(x, y)) < 160) {
                        ++inked;
                        // The rectangle starts out null, and uniting it with the first inked pixel
                        // gives just that pixel; from there it grows to enclose all the ink.
                        bounds |= QRect(x, y, 1, 1);
                    }
            // A minus is one bar: half the ink of the other marks.
            const int least = kind == IconKind::remove ? side * side / 40 : side * side / 20;
            // At side 24 the limit is 576 / 20 = 28 pixels, or 14 for the minus.
            EXPECT_GT(inked, least) << "too little of the icon is drawn";
            // One pixel of slack on each side allows for smoothed edges: at side 24, ink may lie
            // from 11 to 36.
            EXPECT_TRUE(QRect(margin - 1, margin - 1, side + 2, side + 2).contains(bounds))
                << "ink outside the box: " << bounds.x() << "," << bounds.y() << " " << bounds.width() << "x" << bounds.height();
            // Centred on the box: the symmetric marks' ink has its middle within a tenth of the box.
            if (kind == IconKind::close || kind == IconKind::menu || kind == IconKind::check) {
                // QRectF keeps the half pixels that the centre of a QRect rounds away.
                const QPointF middle = QRectF(bounds).center() - QPointF(margin + side / 2.0, margin + side / 2.0);
                EXPECT_LE(std::abs(middle.x()), side / 10.0 + 0.5);
                EXPECT_LE(std::abs(middle.y()), side / 10.0 + 0.5);
            }
        }
    }
}

TEST_F(IconsTest, AnIconIsDrawnAfreshAtTheScreensPixelRatio)
{
    // A 24-point icon on a screen of ratio 2 gets 48 device pixels drawn at that size, not a
    // smaller picture stretched; asked again at 40 points it is drawn at 80.
    for (const auto& [points, ratio] : {std::pair{24, 2.0}, std::pair{40, 2.0}, std::pair{20, 1.5}}) {
        SCOPED_TRACE(QStringLiteral("%1 pt at %2").arg(points).arg(ratio).toStdString());
        // The icon is always made with 24, so the 40-point and 20-point cases ask it for sizes
        // other than its own.
        const QPixmap pixmap = makeIcon(IconKind::storefront, Qt::black, 24).pixmap(QSize(points, points), ratio);
        const int device = int(std::lround(points * ratio));
        ASSERT_EQ(pixmap.size(), QSize(device, device));
        EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), ratio);
        // The reference is drawn directly at the device size, 30 pixels for 20 points at 1.5. A
        // stretched picture would have softer edges and exceed the 2 percent.
        EXPECT_LT(difference(onWhite(pixmap.toImage()), painted(IconKind::storefront, device, Qt::LeftToRight)), 0.02);
    }
}

TEST_F(IconsTest, TheIconsThatPointAlongTheReadingDirectionMirrorRightToLeft)
{
    const struct {
        IconKind kind;
        bool mirrors;
    } cases[] = {
        {IconKind::back, true},       {IconKind::forward, true},   {IconKind::chevron, true},
        {IconKind::logout, true},     {IconKind::search, false},   {IconKind::backspace, false},
        {IconKind::phone, false},     {IconKind::pdf, false},       {IconKind::receipt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(icon(c.kind).name);
        // The table's flag is checked apart from the pixels below, so a wrong flag and a wrong
        // drawing show up as separate failures.
        EXPECT_EQ(icon(c.kind).directional, c.mirrors);
        const QImage leftToRight = painted(c.kind, 48, Qt::LeftToRight);
        const QImage mirrored = leftToRight.mirrored(true, false);
        ASSERT_GT(difference(leftToRight, mirrored), 0.2) << "a case of a mark that looks the same mirrored proves nothing";
        const QImage expected = c.mirrors ? mirrored : leftToRight;

        // Asked for outright, from the widget painted on, and from the application's direction.
        EXPECT_LT(difference(painted(c.kind, 48, Qt::RightToLeft), expected), 0.03);
        IconCanvas canvas(c.kind);
        canvas.setLayoutDirection(Qt::RightToLeft);
        EXPECT_LT(difference(canvas.grab().toImage(), expected), 0.03) << "on a right-to-left widget";
        canvas.setLayoutDirection(Qt::LeftToRight);
        EXPECT_LT(difference(canvas.grab().toImage(), leftToRight), 0.03) << "on a left-to-right widget";

        // Made before the direction changes, so the icon has to look up the direction each time a
        // pixmap is asked for, not once when it is created.
        const QIcon made = makeIcon(c.kind, Qt::black, 48);
        qApp->setLayoutDirection(Qt::RightToLeft);
        EXPECT_LT(difference(onWhite(made.pixmap(QSize(48, 48), 1.0).toImage()), expected), 0.03) << "in a right-to-left application";
        qApp->setLayoutDirection(Qt::LeftToRight);
        // The same icon has just given its right-to-left picture at this size; a cache that
        // ignores the direction would hand that one back.
        EXPECT_LT(difference(onWhite(made.pixmap(QSize(48, 48), 1.0).toImage()), leftToRight), 0.03) << "back to left to right";
    }
}

TEST_F(IconsTest, TheAppBarsBackArrowPointsTheReadingDirectionsWayBackOnce)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        qApp->setLayoutDirection(direction);
        AppBar bar(QStringLiteral("Customers"));
        auto* back = bar.findChild<QToolButton*>(QStringLiteral("appBarBack"));
        ASSERT_NE(back, nullptr);
        // The arrow is white: drawn on black and turned over, it is black on white like the rest.
        QImage shown(48, 48, QImage::Format_RGB32);
        shown.fill(Qt::black);
        QPainter p(&shown);
        // Mirroring in both the bar and the icon would cancel out: the arrow would again point
        // left in the right-to-left round and miss the expected picture.
        back->icon().paint(&p, shown.rect());
        p.end();
        shown.invertPixels();
        QImage expected(48, 48, QImage::Format_RGB32);
        expected.fill(Qt::black);
        QPainter e(&expected);
        paintIcon(e, IconKind::back, expected.rect(), Qt::white, direction);
        e.end();
        expected.invertPixels();
        // If the arrow looked the same mirrored, the comparison below would pass in either
        // direction.
        ASSERT_GT(difference(expected, expected.mirrored(true, false)), 0.2);
        EXPECT_LT(difference(shown, expected), 0.03);
    }
}

TEST(IconFont, AMissingFontIsSaidOnceAndEveryIconShowsAPlaceholder)
{
    // Notices left by earlier code would otherwise be counted in the single line expected below.
    notice_log::clear();
    EXPECT_TRUE(icon_font::load(QStringLiteral("/nonexistent/MaterialIcons-Regular.ttf")).isEmpty());
    const QStringList lines = notice_log::withPrefix(QString::fromLatin1(icon_font::kNoticePrefix));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QString::fromLatin1(kPackage))) << lines.first().toStdString();

    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.translate(16, 16);
    // The family passed is a null string, the same empty answer load() has just given for the
    // missing font, so the placeholder is drawn instead of a glyph.
    icon_font::paintGlyph(p, icon(IconKind::home).codePoint, 32, Qt::black, QString());
    p.end();
    int inked = 0;
    for (const int ink : inkOf(image))
        inked += ink > 96;
    // More than 40 of the picture's 1024 pixels must be clearly dark, not just faintly tinted.
    EXPECT_GT(inked, 40) << "the placeholder must be visible";
}

TEST(IconFont, SetupInstallsTheIconFontsPackage)
{
    QFile setup(test::testDataDir() + QStringLiteral("/../scripts/setup"));
    ASSERT_TRUE(setup.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(setup.readAll());
    const qsizetype start = script.indexOf(QStringLiteral("packages=("));
    // The list ends at the first line that begins with a closing bracket. Cutting it out means
    // that a mention of the package elsewhere in the script does not count.
    const qsizetype end = script.indexOf(QStringLiteral("\n)"), start);
    ASSERT_GE(start, 0);
    const QString packages = script.mid(start, end - start);
    // The name must stand between white space or line ends, so a longer package name containing it
    // does not match. The multiline option lets ^ and $ match at each line of the list.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QString::fromLatin1(kPackage)),
                                   QRegularExpression::MultilineOption)
                    .match(packages)
                    .hasMatch());
}

} // namespace
} // namespace tv
