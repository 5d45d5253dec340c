// A variation's stock moved and settled inside the product's variations text.
#include "features/products/models/variation_stock.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Checks how one variation's stock is changed within the JSON text that holds all of them. moved()
// adds a change to a single variation, and settled() brings local figures in line with the
// backend's. stocksOf() boils each resulting text down to a short line, so a case can compare ids,
// figures, order and the kept SKU at once.
const QString kShirt = QStringLiteral(R"([{"id": "s", "name": "Small", "sku": "SH-S", "stock_quantity": 20}, {"id": "l", "name": "Large"}])");

// "id:stock" of each variation, and whether Small kept its SKU.
QString stocksOf(const QString& text)
{
    QStringList out;
    for (const QJsonValue& v : QJsonDocument::fromJson(text.toUtf8()).array())
        out << v[QStringLiteral("id")].toString() + ':' + QString::number(v[QStringLiteral("stock_quantity")].toDouble())
                   + (v[QStringLiteral("sku")].isString() ? QStringLiteral(" sku") : QString());
    return out.join(',');
}

TEST(VariationStock, MovesOnlyTheNamedVariationAndKeepsEveryOtherKey)
{
    struct Case {
        const char* name;
        QString text;
        QString variation;
        double change;
        // No value means the move was refused, which differs from a text returned unchanged.
        std::optional<QString> after;
    };
    // 20 less 3 leaves 17; Large has no figure, counts as 0 and ends at 2.
    const QList<Case> cases{
        {"a sale of Small", kShirt, "s", -3, "s:17 sku,l:0"},
        {"a return to Large, which had no figure", kShirt, "l", 2, "s:20 sku,l:2"},
        {"a variation the product does not have", kShirt, "xl", 1, std::nullopt},
        {"no variation named", kShirt, "", 1, std::nullopt},
        {"a text that is no list", "{\"id\": \"s\"}", "s", 1, std::nullopt},
        {"a broken text", "[{", "s", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> moved = variation_stock::moved(c.text, c.variation, c.change);
        ASSERT_EQ(moved.has_value(), c.after.has_value());
        if (moved)
            EXPECT_EQ(stocksOf(*moved), *c.after);
    }
}

TEST(VariationStock, SettlesEachVariationToTheBackendsFigurePlusWhatIsUnsent)
{
    const QString backend = QStringLiteral(R"([{"id": "s", "stock_quantity": 15}, {"id": "l", "stock_quantity": 7}])");
    const QString local = QStringLiteral(R"([{"id": "s", "sku": "SH-S", "stock_quantity": 17}, {"id": "l", "stock_quantity": 9}, )"
                                         R"({"id": "x", "stock_quantity": 4}])");
    // Small becomes 15 - 2 = 13, whatever its local 17 said, and keeps the SKU that the backend's
    // list lacks.
    EXPECT_EQ(stocksOf(variation_stock::settled(local, backend, {{"s", -2}})), "s:13 sku,l:7,x:4")
        << "the backend's figure with the unsent sale; a variation only this PC has keeps its own";
    // A backend text that cannot be read leaves the local one exactly as it was.
    EXPECT_EQ(variation_stock::settled(local, "not json", {}), local);
}

} // namespace
} // namespace tv
