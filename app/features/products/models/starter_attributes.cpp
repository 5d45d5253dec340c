/*
 * Builds a starting list of item attributes from a fixed table, one record for each row and in
 * table order. The result depends only on the business id and the time passed in, and nothing is
 * stored here.
 */
#include "starter_attributes.h"

namespace tv {

namespace {

struct Starter {
    const char* code;
    AttributeType type;
    const char* name;
    const char* shortName; // nullptr: none
    // Its meaning follows the type: a unit's size against the single piece (12 for the box, 24 for
    // the carton), a tax row's percentage (18 for the 18% one), and a plain 1 for categories and
    // racks.
    double ratio;
};

// The code becomes the tail of the attribute's id, so changing one gives that attribute a new id;
// within a type the codes must stay distinct.
constexpr Starter kStarters[] = {
    {"pcs", AttributeType::unit, "Pcs", "pcs", 1},
    {"kg", AttributeType::unit, "Kilogram (Kg)", "Kg", 1},
    {"gm", AttributeType::unit, "Gram (g)", "g", 1},
    {"ltr", AttributeType::unit, "Litre (L)", "L", 1},
    {"pack", AttributeType::unit, "Pack", "pkt", 1},
    {"box12", AttributeType::unit, "Box", "box", 12},
    {"ctn24", AttributeType::unit, "Carton", "ctn", 24},
    {"dzn", AttributeType::unit, "Dozen", "dzn", 12},
    {"strip", AttributeType::unit, "Strip", "str", 10},
    {"bottle", AttributeType::unit, "Bottle", "btl", 1},
    {"meter", AttributeType::unit, "Meter", "m", 1},
    {"cat_gen", AttributeType::category, "General Grocery", nullptr, 1},
    {"cat_bev", AttributeType::category, "Beverages", nullptr, 1},
    {"cat_elec", AttributeType::category, "Electronics", nullptr, 1},
    {"cat_med", AttributeType::category, "Pharmacy / Health", nullptr, 1},
    {"rack_a1", AttributeType::rack, "Rack A1", nullptr, 1},
    {"rack_b1", AttributeType::rack, "Rack B1", nullptr, 1},
    {"rack_cnt", AttributeType::rack, "Main Counter", nullptr, 1},
    {"tax_0", AttributeType::tax, "Tax Exempt (0%)", "0%", 0},
    {"tax_18", AttributeType::tax, "GST (18%)", "18%", 18},
};

} // namespace

QList<ItemAttributeModel> buildStarterAttributes(const QString& businessId, const QDateTime& now)
{
    // A business id starting "a1b2c3d4-e5" gives "seed_a1b2c3d4_"; an id shorter than eight
    // characters is used whole.
    const QString prefix = QStringLiteral("seed_") + businessId.left(8) + QLatin1Char('_');
    QList<ItemAttributeModel> out;
    out.reserve(std::size(kStarters));
    for (const Starter& s : kStarters) {
        ItemAttributeModel a;
        a.id = prefix + toText(s.type) + QLatin1Char('_') + QLatin1String(s.code);
        a.businessId = businessId;
        a.attrType = s.type;
        a.name = QString::fromUtf8(s.name);
        // Categories and racks have none, so the field keeps the model's own default.
        if (s.shortName)
            a.shortName = QString::fromUtf8(s.shortName);
        a.conversionRatio = s.ratio;
        a.createdAt = now;
        a.updatedAt = now;
        out.append(a);
    }
    return out;
}

} // namespace tv
