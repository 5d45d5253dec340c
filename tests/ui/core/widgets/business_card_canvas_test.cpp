// The business card's ten designs: each paints its own artwork inside the rounded card, the
// motifs sized in pixels keep their size on a wider card, and each layout writes the shop name in
// its letter case and cuts an address that does not fit after two lines.
#include "core/widgets/business_card/business_card_canvas.h"
#include "core/widgets/business_card/business_card_painters.h"
#include "ui/core/widgets/kit_test.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>
#include <functional>

namespace tv {
namespace {

constexpr int kWidth = 340;
constexpr int kHeight = BusinessCardCanvas::kHeight;

// Runs a design's painter alone on a transparent picture, without texts or the canvas around it.
// The width can vary, which lets a test compare the same motif on cards of different size.
QImage artwork(std::string_view id, int width, int height = kHeight)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Without this fill, the parts that the painter leaves
    // alone would differ from run to run and the comparisons of whole pictures would be
    // unreliable.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    businessCardPainterFor(id).paint(p, QSizeF(width, height));
    p.end();
    return image;
}

// Goes through paintCard, so the result includes the rounded shape. The transparent fill is what
// shows through at the corners.
QImage card(const BusinessCardTemplate& design, const BusinessCardTexts& texts, int width = kWidth)
{
    QImage image(width, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    BusinessCardCanvas::paintCard(p, QSizeF(width, kHeight), design, texts);
    p.end();
    return image;
}

// Adds up the differences of red, green and blue, from 0 to 765, and ignores alpha. For example,
// 0E1528 against 030712 gives 11 + 14 + 22 = 47.
int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Returns a reference into the shared table, not a copy. An unknown id gives the last entry, so a
// misspelt id doesn't fail by itself.
const BusinessCardTemplate& design(std::string_view id)
{
    for (const BusinessCardTemplate& t : kBusinessCardTemplates)
        if (t.id == id)
            return t;
    return kBusinessCardTemplates.back();
}

class BusinessCardCanvasTest : public test::KitTest {};

TEST_F(BusinessCardCanvasTest, EachDesignPaintsItsOwnBackgroundInsideTheRoundedCard)
{
    // A point of each card where only the background shows, and the colour it has there.
    const struct {
        const char* id;
        // Given as fractions and turned into whole pixels by cutting off the rest: an x of 0.5 on
        // a card 340 wide is column 170.
        double x, y; // shares of the card
        QRgb expected;
        // The largest colour distance allowed at the point. Flat areas can be held to a few steps,
        // while places with a gradient or fine artwork get more room.
        int tolerance;
    } cases[] = {
        {"gold_marble", 0.2, 0.15, 0xFFFDF8EF, 12},   {"cyber_gold", 0.5, 0.1, 0xFF0E1528, 10},
        {"gold_geometric", 0.9, 0.1, 0xFFF5F8FB, 6}, {"royal_mandala", 0.9, 0.1, 0xFF0A1128, 12},
        {"festive_rangoli", 0.7, 0.5, 0xFFFFFDF5, 3}, {"neon_cyber", 0.5, 0.5, 0xFF030712, 3},
        {"emerald_luxury", 0.05, 0.05, 0xFF064C3A, 10}, {"ruby_velvet", 0.5, 0.35, 0xFF9F1239, 6},
        {"sunset_glass", 0.5, 0.5, 0xFFFF8E53, 8},    {"midnight_rose", 0.5, 0.5, 0xFF09090B, 3},
    };
    // Keeps this table as long as the list of designs, so a design that is added without a row
    // here fails the test.
    ASSERT_EQ(std::size(cases), kBusinessCardTemplates.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Painted with empty texts, so that no shop details can cover the sampled point.
        const QImage picture = card(design(c.id), {});
        const QColor seen = picture.pixelColor(int(c.x * kWidth), int(c.y * kHeight));
        EXPECT_LE(distance(seen, QColor::fromRgba(c.expected)), c.tolerance) << seen.name().toStdString();
        EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << "the corner lies outside the rounded card";
        EXPECT_EQ(picture.pixelColor(kWidth - 1, kHeight - 1).alpha(), 0);
        EXPECT_EQ(picture.pixelColor(kWidth / 2, 0).alpha(), 255) << "the edge between the corners is card";
    }
    // Compares the pictures pixel by pixel. The id goes straight to the painter lookup here, so
    // the fallback tested is the painter's own and not the one in the design helper.
    EXPECT_EQ(artwork("a_design_nobody_made", kWidth), artwork("midnight_rose", kWidth)) << "an unknown design gets the onyx card";
    EXPECT_EQ(artwork("cyber_gold", kWidth), artwork("cyber_gold", kWidth)) << "the same size gives the same picture";
}

TEST_F(BusinessCardCanvasTest, MotifsSizedInPixelsStayPutOnAWiderCard)
{
    using Point = std::function<QPoint(int w, int h)>;
    // A point on a motif and one just beside it, both measured from the edge the motif keeps to.
    const struct {
        const char* name;
        const char* id;
        // A function of the card's size, so a point can be tied to either edge. The right
        // chevron's w - 55 is column 285 at width 340 and 465 at 520, the mirror image of column
        // 54 on the left. The rangoli point (42, 42) lies 42 * 1.414, or about 59.4, from the
        // corner, which is on the ring of 60, while (49, 49) is about 69.3 away.
        Point onMotif;
        Point beside;
    } cases[] = {
        {"left chevron's point", "cyber_gold", [](int, int h) { return QPoint(54, h / 2); }, [](int, int h) { return QPoint(64, h / 2); }},
        {"right chevron's point", "cyber_gold", [](int w, int h) { return QPoint(w - 55, h / 2); }, [](int w, int h) { return QPoint(w - 65, h / 2); }},
        {"mandala ring of 75", "royal_mandala", [](int, int h) { return QPoint(74, int(h / 2.0 + 75 * std::sin(M_PI / 16))); },
         [](int, int h) { return QPoint(86, int(h / 2.0 + 86 * std::sin(M_PI / 16))); }},
        {"rangoli ring of 60", "festive_rangoli", [](int, int) { return QPoint(42, 42); }, [](int, int) { return QPoint(49, 49); }},
        {"top-left bracket", "neon_cyber", [](int, int) { return QPoint(25, 10); }, [](int, int) { return QPoint(25, 18); }},
        {"bottom-right bracket", "neon_cyber", [](int w, int h) { return QPoint(w - 26, h - 11); }, [](int w, int h) { return QPoint(w - 26, h - 19); }},
        {"frame's left side", "midnight_rose", [](int, int h) { return QPoint(8, h / 2); }, [](int, int h) { return QPoint(16, h / 2); }},
        {"frame's right side", "midnight_rose", [](int w, int h) { return QPoint(w - 9, h / 2); }, [](int w, int h) { return QPoint(w - 17, h / 2); }},
    };
    for (const auto& c : cases) {
        // The second width is what proves the point. A motif that scaled with the card would move
        // from column 54 to about 83 at width 520, and the sampled pixel would miss it.
        for (const int width : {kWidth, 520}) {
            SCOPED_TRACE(std::string(c.name) + " on a card " + std::to_string(width) + " wide");
            const QImage picture = artwork(c.id, width);
            const QColor on = picture.pixelColor(c.onMotif(width, kHeight));
            const QColor off = picture.pixelColor(c.beside(width, kHeight));
            // The two pixels need only differ clearly, so the test doesn't fix the exact colours
            // of the motif.
            EXPECT_GT(distance(on, off), 90) << on.name().toStdString() << " against " << off.name().toStdString();
        }
    }
}

TEST_F(BusinessCardCanvasTest, TheShopNameTakesTheLetterCaseOfTheDesignsLayout)
{
    // The shop name has mixed case, so both the lower-case and the upper-case layouts have to
    // change it.
    const BusinessCardTexts texts{.shopName = QStringLiteral("Chai Corner"), .ownerName = QStringLiteral("Ali Raza"),
                                  .category = QStringLiteral("Tea & Snacks"), .phone = QStringLiteral("03001112223"),
                                  .address = QStringLiteral("Shop 4, Anarkali, Lahore")};
    // The three designs that write the name in lower case. The others are expected in capitals, so
    // a new lower-case design must be added here.
    const QStringList lowerCase{"cyber_gold", "gold_marble", "royal_mandala"};
    for (const BusinessCardTemplate& t : kBusinessCardTemplates) {
        const QString id = QString::fromUtf8(t.id.data(), qsizetype(t.id.size()));
        SCOPED_TRACE(id.toStdString());
        const BusinessCardFace face = BusinessCardCanvas::layoutFace(QSizeF(kWidth, kHeight), t, texts);
        const BusinessCardFace::Text* shop = face.find(BusinessCardFace::Field::shopName);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->lines, QStringList{lowerCase.contains(id) ? QStringLiteral("chai corner") : QStringLiteral("CHAI CORNER")});
        const BusinessCardFace::Text* owner = face.find(BusinessCardFace::Field::ownerName);
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->lines, QStringList{"Ali Raza"}) << "only the shop name changes case";
        // The phone chip and the brand text are checked in both directions: present on the shared
        // layout and absent on each other one.
        EXPECT_EQ(face.phoneChip.has_value(), t.layout() == BusinessCardLayout::shared);
        EXPECT_EQ(face.find(BusinessCardFace::Field::brand) != nullptr, t.layout() == BusinessCardLayout::shared);
    }
}

TEST_F(BusinessCardCanvasTest, AnAddressLongerThanTwoLinesIsCutWithAnEllipsisOnEveryDesign)
{
    const QString longAddress = QStringLiteral("Shop 14, Ground Floor, Hafeez Centre, Main Boulevard Gulberg III, near Liberty "
                                               "Market roundabout, opposite the fuel station, Lahore, Punjab, Pakistan");
    // The card less 15.5 pixels on each side, so on a card 340 wide the address box must lie
    // between 15.5 and 324.5.
    const QRectF inside = QRectF(0, 0, kWidth, kHeight).adjusted(15.5, 15.5, -15.5, -15.5);
    for (const BusinessCardTemplate& t : kBusinessCardTemplates) {
        SCOPED_TRACE(std::string(t.id));
        // The long address must fill exactly two lines and end in an ellipsis. The short one must
        // stay on one line without it, which shows that the cut isn't applied to text that fits.
        for (const auto& [address, lines, cut] : {std::tuple{longAddress, 2, true}, std::tuple{QStringLiteral("Saddar, Karachi"), 1, false}}) {
            const BusinessCardFace face = BusinessCardCanvas::layoutFace(QSizeF(kWidth, kHeight), t, {.shopName = "Chai Corner", .address = address});
            const BusinessCardFace::Text* a = face.find(BusinessCardFace::Field::address);
            ASSERT_NE(a, nullptr);
            ASSERT_EQ(a->lines.size(), lines) << a->lines.join(" | ").toStdString();
            EXPECT_EQ(a->lines.last().endsWith(QChar(0x2026)), cut);
            // Measured with the font that the layout chose for the address, since the designs may
            // differ in it. The half pixel below allows for rounding of the widths.
            const QFontMetricsF metrics(a->font);
            for (const QString& line : a->lines)
                EXPECT_LE(metrics.horizontalAdvance(line), a->box.width() + 0.5) << line.toStdString();
            EXPECT_TRUE(inside.contains(a->box)) << "the address stays inside the card's margin";
            // Skips the address itself by comparing pointers, and skips fields with no lines,
            // because only a shop name and an address were given and a box without text can't
            // collide with anything.
            for (const BusinessCardFace::Text& other : face.texts)
                if (&other != a && !other.lines.isEmpty()) {
                    EXPECT_FALSE(other.box.intersects(a->box)) << "the address meets text " << int(other.field);
                }
        }
    }
}

} // namespace
} // namespace tv
