/*
 * Turns a printer profile into JSON and back, derives changed copies of it, and computes the page,
 * width and length a receipt will take. Reading and writing walk the same field tables and treat
 * the ids, the catalogue and the time by hand. The changing methods return a new value and leave
 * the original as it was. Sample products come from the stored catalogue, or from the built-in
 * rows when that is empty, and generated rows fill up whatever a larger preview still needs.
 */
#include "printer_studio_settings_model.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"
#include "printer_hardware_preset.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace tv {

namespace {

using M = PrinterStudioSettingsModel;
using RealRange = JsonRowReader::Range<double>;
using IntRange = JsonRowReader::Range<int>;

// One table per kind of field, read and written by the same loops, so a key cannot be read under
// one name and written under another.
struct TextField {
    const char* key;
    QString M::*member;
};
// A text that may be missing altogether; null and empty text stay two different values in the
// document.
struct NullableTextField {
    const char* key;
    std::optional<QString> M::*member;
};
struct FlagField {
    const char* key;
    bool M::*member;
};
// An empty range takes the number as it is stored; a filled one gives the lowest and highest value
// kept.
struct RealField {
    const char* key;
    double M::*member;
    RealRange range;
};
struct IntField {
    const char* key;
    int M::*member;
    IntRange range;
};

// A new text member needs a row here to be stored at all. The ids and the update time are left out
// because fromJson() and toJson() treat them separately.
const TextField kTexts[] = {
    {"active_preset_id", &M::activePresetId}, {"paper_size_key", &M::paperSizeKey},
    {"mobile_connection_mode", &M::mobileConnectionMode}, {"header_note", &M::headerNote},
    {"footer_note", &M::footerNote},
};

const NullableTextField kNullableTexts[] = {
    {"preferred_printer_url", &M::preferredPrinterUrl},
    {"preferred_printer_name", &M::preferredPrinterName},
    {"bluetooth_device_name", &M::bluetoothDeviceName},
};

const FlagField kFlags[] = {
    {"use_printer_driver_settings", &M::usePrinterDriverSettings}, {"is_continuous_roll", &M::isContinuousRoll},
    {"wrap_item_name", &M::wrapItemName}, {"show_outer_border", &M::showOuterBorder},
    {"use_monospace_font", &M::useMonospaceFont}, {"show_logo", &M::showLogo}, {"show_address", &M::showAddress},
    {"show_phone", &M::showPhone}, {"show_customer", &M::showCustomer}, {"show_cashier_name", &M::showCashierName},
    {"show_cashier_slot", &M::showCashierSlot}, {"show_total_items_count", &M::showTotalItemsCount},
    {"show_discount", &M::showDiscount}, {"show_tax", &M::showTax}, {"show_other_charges", &M::showOtherCharges},
    {"show_received_change", &M::showReceivedChange}, {"show_payment_method", &M::showPaymentMethod},
    {"show_barcode", &M::showBarcode}, {"show_barcode_digits", &M::showBarcodeDigits}, {"show_qr_code", &M::showQrCode},
    {"show_unique_receipt_qr", &M::showUniqueReceiptQr}, {"show_powered_by", &M::showPoweredBy},
    {"show_powered_by_logo", &M::showPoweredByLogo}, {"thermal_high_contrast", &M::thermalHighContrast},
    {"logo_thermal_boost", &M::logoThermalBoost},
};

// Paper sizes and margins have no read range: the page format clamps them when it is computed.
const RealField kReals[] = {
    {"paper_width_mm", &M::paperWidthMm, {}},
    {"paper_height_mm", &M::paperHeightMm, {}},
    {"printable_width_mm", &M::printableWidthMm, {}},
    {"left_margin_mm", &M::leftMarginMm, {}},
    {"right_margin_mm", &M::rightMarginMm, {}},
    {"top_margin_mm", &M::topMarginMm, {}},
    {"bottom_margin_mm", &M::bottomMarginMm, {}},
    {"bottom_feed_mm", &M::bottomFeedMm, {}},
    {"fixed_roll_height_mm", &M::fixedRollHeightMm, {}},
    {"column_gap_pt", &M::columnGapPt, std::pair{0.5, 14.0}},
    {"row_vertical_padding_pt", &M::rowVerticalPaddingPt, std::pair{0.5, 8.0}},
    {"header_font_size_pt", &M::headerFontSizePt, std::pair{7.0, 26.0}},
    {"body_font_size_pt", &M::bodyFontSizePt, std::pair{5.0, 18.0}},
    {"footer_font_size_pt", &M::footerFontSizePt, std::pair{5.0, 16.0}},
    {"line_height", &M::lineHeight, std::pair{1.0, 2.0}},
    {"content_scale", &M::contentScale, std::pair{0.7, 1.3}},
    {"logo_size_pt", &M::logoSizePt, std::pair{16.0, 72.0}},
    {"barcode_width_pt", &M::barcodeWidthPt, std::pair{60.0, 220.0}},
    {"barcode_height_pt", &M::barcodeHeightPt, std::pair{14.0, 60.0}},
    {"barcode_text_size_pt", &M::barcodeTextSizePt, std::pair{6.0, 14.0}},
    {"qr_size_pt", &M::qrSizePt, std::pair{36.0, 120.0}},
    {"powered_by_font_size_pt", &M::poweredByFontSizePt, std::pair{5.5, 13.0}},
    {"powered_by_logo_size_pt", &M::poweredByLogoSizePt, std::pair{8.0, 24.0}},
};

// The column weights are limited one by one and nothing here makes them add up to 100, so layout
// code must treat them as shares of their sum.
const IntField kInts[] = {
    {"item_col_flex", &M::itemColFlex, std::pair{15, 70}},
    {"qty_col_flex", &M::qtyColFlex, std::pair{6, 30}},
    {"rate_col_flex", &M::rateColFlex, std::pair{10, 35}},
    {"amount_col_flex", &M::amountColFlex, std::pair{12, 40}},
    {"preview_product_count", &M::previewProductCount, std::pair{1, M::kMaxSampleProducts}},
};

// The estimate works with the rounded factor; its results are rough by nature.
constexpr double kEstimatePtPerMm = 2.83465;

// The catalogue of a document: a list of rows, or (as older documents hold it) the list's JSON
// text. Rows whose qty or rate is not a number spoil the document.
std::optional<QList<PrinterSampleProduct>> readCatalog(const QJsonValue& value, QString* error)
{
    QJsonArray rows;
    // Rows of a real list are dropped when their name is blank; rows that come from JSON text are
    // kept even then.
    bool dropBlankNames = true;
    if (value.isArray()) {
        rows = value.toArray();
    } else if (value.isString() && !value.toString().trimmed().isEmpty()) {
        // Text that does not parse, or that holds an object instead of a list, yields an empty
        // array. It therefore counts as an empty catalogue and not as an error.
        const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8());
        rows = doc.array();
        dropBlankNames = false;
    }
    QList<PrinterSampleProduct> out;
    for (const QJsonValue& row : std::as_const(rows)) {
        // An entry that is not an object is skipped, while an object with an unreadable value
        // rejects the whole catalogue below.
        if (!row.isObject())
            continue;
        auto product = PrinterSampleProduct::fromJson(row.toObject(), error);
        if (!product)
            return std::nullopt;
        if (dropBlankNames && product->name.trimmed().isEmpty())
            continue;
        out.append(std::move(*product));
    }
    // An empty list is a valid result, distinct from the nullopt of a failure; fromJson() replaces
    // it with the built-in products.
    return out;
}

// Plain literals keep the table free of QString work at start-up; buildDefault39Products()
// converts them on each call.
struct BuiltInRow {
    const char* name;
    const char* brand;
    const char* category;
    const char* rack;
    const char* unit;
    double qty;
    int rupees; // the rate, in whole units
};

// The position of a row decides its id, "sample_1" for the first, so inserting a row in the middle
// renumbers those after it.
const BuiltInRow kBuiltInRows[] = {
    {"Mineral Water 1.5L", "Aqua Fresh", "Beverages", "Rack A1", "Btl", 2, 110},
    {"Cola Drink 1.5L", "Fizzup", "Beverages", "Rack A1", "Btl", 1, 220},
    {"Mango Juice 1L", "Orchard", "Beverages", "Rack A1", "Pkt", 2, 280},
    {"Lemon Soda 500ml", "Fizzup", "Beverages", "Rack A1", "Btl", 3, 90},
    {"Energy Drink 250ml", "Bolt", "Beverages", "Rack A1", "Can", 1, 260},
    {"Fresh Milk 1L", "Dairy Valley", "Dairy", "Rack A2", "Pkt", 3, 230},
    {"Plain Yogurt 500g", "Dairy Valley", "Dairy", "Rack A2", "Cup", 1, 180},
    {"Butter Salted 200g", "Meadow Gold", "Dairy", "Rack A2", "Pkt", 1, 520},
    {"Cheddar Slices 200g", "Meadow Gold", "Dairy", "Rack A2", "Pkt", 1, 640},
    {"Black Tea 475g", "Highland", "Tea & Coffee", "Rack A3", "Pkt", 1, 1150},
    {"Green Tea 30 Bags", "Highland", "Tea & Coffee", "Rack A3", "Box", 1, 390},
    {"Instant Coffee 100g", "Brewhouse", "Tea & Coffee", "Rack A3", "Jar", 1, 1350},
    {"Tea Whitener 400g", "Creamy", "Tea & Coffee", "Rack A3", "Pkt", 2, 610},
    {"Basmati Rice 5kg", "Kisan", "Grains", "Rack B1", "Bag", 1, 2450},
    {"Wheat Flour 10kg", "Kisan", "Grains", "Rack B1", "Bag", 1, 1480},
    {"Red Lentils 1kg", "Harvest", "Grains", "Rack B1", "Pkt", 2, 340},
    {"White Chickpeas 1kg", "Harvest", "Grains", "Rack B1", "Pkt", 1, 420},
    {"Sugar 1kg", "Crystal", "Grains", "Rack B1", "Pkt", 3, 160},
    {"Sunflower Oil 1L", "Golden Drop", "Cooking Oil", "Rack B2", "Btl", 2, 590},
    {"Cooking Oil 5L", "Golden Drop", "Cooking Oil", "Rack B2", "Can", 1, 2850},
    {"Canola Oil 3L", "Pure Field", "Cooking Oil", "Rack B2", "Btl", 1, 1790},
    {"Desi Ghee 1kg", "Pure Field", "Cooking Oil", "Rack B2", "Tin", 1, 2300},
    {"Red Chili Powder 200g", "Spice Route", "Spices", "Rack B3", "Pkt", 1, 310},
    {"Turmeric Powder 200g", "Spice Route", "Spices", "Rack B3", "Pkt", 1, 240},
    {"Garam Masala 100g", "Spice Route", "Spices", "Rack B3", "Box", 2, 190},
    {"Cumin Seeds 100g", "Aroma", "Spices", "Rack B3", "Pkt", 1, 260},
    {"Iodized Salt 800g", "Aroma", "Spices", "Rack B3", "Pkt", 2, 60},
    {"Potato Chips 70g", "Crunchy", "Snacks", "Rack C1", "Pkt", 4, 100},
    {"Salted Peanuts 150g", "Crunchy", "Snacks", "Rack C1", "Pkt", 2, 150},
    {"Chocolate Bar 45g", "Cocoa Joy", "Snacks", "Rack C1", "Pcs", 3, 120},
    {"Cream Biscuits Family", "Tea Time", "Snacks", "Rack C1", "Pkt", 1, 250},
    {"Nimko Mix 250g", "Crunchy", "Snacks", "Rack C1", "Pkt", 1, 200},
    {"Sandwich Bread Large", "Oven Fresh", "Bakery", "Rack C2", "Pcs", 1, 190},
    {"Rusk 300g", "Oven Fresh", "Bakery", "Rack C2", "Pkt", 1, 230},
    {"Fruit Cake 250g", "Oven Fresh", "Bakery", "Rack C2", "Box", 1, 340},
    {"Tomato Ketchup 800g", "Red Valley", "Pantry", "Rack D2", "Btl", 1, 480},
    {"Mixed Fruit Jam 440g", "Orchard", "Pantry", "Rack D2", "Jar", 1, 560},
    {"Honey 250g", "Bee Pure", "Pantry", "Rack D2", "Jar", 1, 790},
    {"Vermicelli 150g", "Harvest", "Pantry", "Rack D2", "Pkt", 2, 90},
};
// kBuiltInSampleCount is also the default preview count, so a row added to the table without
// raising the constant stops the build here.
static_assert(std::size(kBuiltInRows) == M::kBuiltInSampleCount);

// The array sizes in these word lists are repeated as divisors in generatedRow(); change both
// together, or the index can run past the end or miss words.
const char* const kMakerWords[15] = {"Falcon", "Crescent", "Indus", "Margalla", "Sunrise", "Evergreen", "Royal", "Golden",
                                     "Silver Leaf", "Blue Star", "Orchid", "Harvest", "Sapphire", "Meadow", "Lotus"};
const char* const kProductWords[30] = {
    "Sugar Refined", "Cooking Oil", "Wheat Flour", "Mineral Water", "Energy Drink", "Green Tea Box",
    "Chili Powder", "Turmeric Powder", "Basmati Rice", "Pasta Elbow", "Peanut Butter", "Honey Organic",
    "Hand Wash Gel", "Floor Cleaner", "Paper Cups", "Tissue Roll", "LED Bulb 12W", "AA Alkaline Cell",
    "Ballpoint Pen", "Notebook A4", "Oatmeal Pack", "Corn Flakes", "Olive Oil", "Black Pepper",
    "Liquid Detergent", "Toothbrush Soft", "Face Wash", "Hair Oil", "Vitamin C Tab", "Sanitizer Spray"};
const char* const kSizeWords[8] = {"Small", "250g", "500g", "1kg", "1L", "Jumbo", "Family Pack", "Value"};
const char* const kGeneratedCategories[10] = {"Beverages", "Dairy",     "Grocery",  "Spices",      "Snacks",
                                              "Household", "Personal Care", "Pharmacy", "Electronics", "Stationery"};
const char* const kGeneratedUnits[3] = {"Pkt", "Pcs", "Box"};

// Makes the filler product for a zero-based position, the same one each time. Position 39 gives
// "sample_40", named "Blue Star Pasta Elbow 250g #40", in "Stationery" at rack "R8-S5", 4 "Pkt" at
// a rate of 1488.
PrinterSampleProduct generatedRow(int i)
{
    PrinterSampleProduct p;
    p.id = QStringLiteral("sample_%1").arg(i + 1);
    p.brand = QString::fromUtf8(kMakerWords[i % 15]);
    // The size word moves on after 30 rows, so brand, product and size repeat after 30 * 8 = 240
    // rows. The number at the end keeps names apart up to the limit of 400.
    p.name = p.brand + u' ' + QString::fromUtf8(kProductWords[i % 30]) + u' ' + QString::fromUtf8(kSizeWords[(i / 30) % 8])
             + QStringLiteral(" #%1").arg(i + 1);
    p.category = QString::fromUtf8(kGeneratedCategories[i % 10]);
    // Eight racks are passed through before the shelf number rises, so a place comes round again
    // after 40 rows.
    p.rack = QStringLiteral("R%1-S%2").arg(i % 8 + 1).arg((i / 8) % 5 + 1);
    p.unit = QString::fromUtf8(kGeneratedUnits[i % 3]);
    p.qty = i % 4 + 1;
    // The remainder keeps the rate between 45 and 1894 whole rupees; for position 39, 39 * 37 =
    // 1443, plus 45 is 1488. The factor 100LL turns it into paisas in 64-bit arithmetic.
    p.rate = Money::fromPaisas(((i * 37) % 1850 + 45) * 100LL);
    return p;
}

} // namespace

PrinterStudioSettingsModel PrinterStudioSettingsModel::defaults(const QString& businessId)
{
    // The preset is named outright because the fallback of byId() is a different one. Fields a
    // preset does not carry keep their member defaults.
    M m = M{}.applyPreset(PrinterHardwarePreset::byId(QStringLiteral("thermal_80_safe")));
    // The profile's id is the business id, so a business has one default profile identity however
    // often this is called.
    m.id = businessId;
    m.businessId = businessId;
    m.sampleCatalog = buildDefault39Products();
    m.updatedAt = Clock::instance().now();
    return m;
}

// Reads the plain fields first and the catalogue after them, and gives a profile only when both
// succeed. A loaded profile never has an empty catalogue or an invalid time.
std::optional<PrinterStudioSettingsModel> PrinterStudioSettingsModel::fromJson(const QJsonObject& json, QString* error)
{
    M m;
    JsonRowReader r(json);
    r.anyText("business_id", m.businessId);
    // The order counts: the business id must be read before it is copied, and copied before "id"
    // is read, so that an id of the document's own can still replace it.
    m.id = m.businessId;
    r.anyText("id", m.id);
    for (const TextField& f : kTexts)
        r.anyText(f.key, m.*f.member);
    for (const NullableTextField& f : kNullableTexts)
        r.text(f.key, m.*f.member);
    for (const FlagField& f : kFlags)
        r.looseFlag(f.key, m.*f.member);
    for (const RealField& f : kReals)
        r.number(f.key, m.*f.member, f.range);
    for (const IntField& f : kInts)
        r.integer(f.key, m.*f.member, f.range);
    QString updated;
    r.anyText("updated_at", updated);
    // Stops before the catalogue is parsed, so an error in a plain field is the one reported when
    // both are bad.
    if (!r.finish(error))
        return std::nullopt;

    // Read outside the row reader because the value may be a list or a text. A missing key arrives
    // as undefined and ends as an empty catalogue.
    auto catalog = readCatalog(json.value(QLatin1String("sample_catalog")), error);
    if (!catalog)
        return std::nullopt;
    // A catalogue stored empty does not stay empty: it comes back as the 39 built-in products.
    m.sampleCatalog = catalog->isEmpty() ? buildDefault39Products() : std::move(*catalog);

    const QDateTime parsed = QDateTime::fromString(updated, Qt::ISODateWithMs);
    // With a missing or unreadable time the profile counts as updated now, so reading the same
    // document twice can give two values that do not compare equal.
    m.updatedAt = parsed.isValid() ? parsed : Clock::instance().now();
    return m;
}

// Writes every field whatever its value, defaults included, so the stored document does not depend
// on later changes to the member defaults.
QJsonObject PrinterStudioSettingsModel::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("business_id"), businessId}};
    for (const TextField& f : kTexts)
        o.insert(QLatin1String(f.key), this->*f.member);
    for (const NullableTextField& f : kNullableTexts) {
        const auto& v = this->*f.member;
        // A cleared text is written as an explicit null, which replaces an earlier name where a
        // left-out key might not.
        o.insert(QLatin1String(f.key), v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null));
    }
    for (const FlagField& f : kFlags)
        o.insert(QLatin1String(f.key), this->*f.member);
    for (const RealField& f : kReals)
        o.insert(QLatin1String(f.key), this->*f.member);
    for (const IntField& f : kInts)
        o.insert(QLatin1String(f.key), this->*f.member);
    QJsonArray catalog;
    for (const PrinterSampleProduct& p : sampleCatalog)
        catalog.append(p.toJson());
    // Written as a list even if it was read from JSON text, so an older document changes to the
    // list form at its next save.
    o.insert(QStringLiteral("sample_catalog"), catalog);
    o.insert(QStringLiteral("updated_at"), updatedAt.toString(Qt::ISODateWithMs));
    return o;
}

// Copies the preset's values rather than a link to it: a later edit of a margin leaves
// activePresetId as it is, and a changed preset table does not reach stored profiles until it is
// applied again.
PrinterStudioSettingsModel PrinterStudioSettingsModel::applyPreset(const PrinterHardwarePreset& preset) const
{
    M m = *this;
    m.activePresetId = preset.id;
    m.paperSizeKey = preset.paperSizeKey;
    m.isContinuousRoll = preset.isContinuousRoll;
    m.paperWidthMm = preset.paperWidthMm;
    m.paperHeightMm = preset.paperHeightMm;
    m.printableWidthMm = preset.printableWidthMm;
    m.leftMarginMm = preset.leftMarginMm;
    m.rightMarginMm = preset.rightMarginMm;
    m.topMarginMm = preset.topMarginMm;
    m.bottomMarginMm = preset.bottomMarginMm;
    m.bottomFeedMm = preset.bottomFeedMm;
    m.columnGapPt = preset.columnGapPt;
    m.itemColFlex = preset.itemColFlex;
    m.qtyColFlex = preset.qtyColFlex;
    m.rateColFlex = preset.rateColFlex;
    m.amountColFlex = preset.amountColFlex;
    m.headerFontSizePt = preset.headerFontSizePt;
    m.bodyFontSizePt = preset.bodyFontSizePt;
    m.footerFontSizePt = preset.footerFontSizePt;
    m.showOuterBorder = preset.showOuterBorder;
    // A fixed length set for the previous paper must not carry over; zero lets a roll end with the
    // receipt again.
    m.fixedRollHeightMm = 0;
    m.updatedAt = Clock::instance().now();
    return m;
}

// Leaves bluetoothDeviceName and updatedAt untouched, unlike applyPreset(), which sets a new time.
PrinterStudioSettingsModel PrinterStudioSettingsModel::withoutPrinter() const
{
    M m = *this;
    m.preferredPrinterUrl.reset();
    m.preferredPrinterName.reset();
    return m;
}

// With 39 products, a count of 50 adds generated rows 40 to 50. A later count of 10 previews ten
// items but still keeps the 50 rows. A count of 0 becomes 1.
PrinterStudioSettingsModel PrinterStudioSettingsModel::withPreviewProductCount(int count) const
{
    M m = *this;
    const int wanted = std::clamp(count, 1, kMaxSampleProducts);
    const auto base = m.sampleCatalog.isEmpty() ? buildDefault39Products() : m.sampleCatalog;
    // Taking the larger of the two sizes protects existing rows from being cut.
    // expandCatalogToCount() still holds the result to kMaxSampleProducts, so a catalogue longer
    // than 400 is shortened to that.
    m.sampleCatalog = expandCatalogToCount(base, std::max(int(base.size()), wanted));
    m.previewProductCount = wanted;
    return m;
}

// Limits the stored sizes on the way out and leaves the profile unchanged, so odd values survive
// in the document but do not reach the page.
PdfPageFormat PrinterStudioSettingsModel::toPdfPageFormat() const
{
    // The feed is blank paper after the receipt and exists on rolls alone. The default roll gets 4
    // + 8 = 12 mm at the bottom.
    const double bottomMm = bottomMarginMm + (isContinuousRoll ? bottomFeedMm : 0);
    double widthMm = 0;
    double heightMm = 0;
    if (isContinuousRoll) {
        // A roll may be as narrow as 40 mm; sheets below start at 50 mm and ignore
        // fixedRollHeightMm.
        widthMm = std::clamp(paperWidthMm, 40.0, 220.0);
        // Without a fixed length the page ends with the receipt (the renderer measures it).
        heightMm = fixedRollHeightMm > 20 ? fixedRollHeightMm : std::numeric_limits<double>::infinity();
    } else {
        widthMm = std::clamp(paperWidthMm, 50.0, 350.0);
        heightMm = std::clamp(paperHeightMm, 80.0, 500.0);
    }
    // An infinite height stays infinite through the conversion, so users of the format must expect
    // it. The bottom limit of 60 mm applies to margin and feed together; the other three margins
    // stop at 40 mm.
    return {widthMm * PdfPageFormat::kPtPerMm,
            heightMm * PdfPageFormat::kPtPerMm,
            std::clamp(leftMarginMm, 0.0, 40.0) * PdfPageFormat::kPtPerMm,
            std::clamp(topMarginMm, 0.0, 40.0) * PdfPageFormat::kPtPerMm,
            std::clamp(rightMarginMm, 0.0, 40.0) * PdfPageFormat::kPtPerMm,
            std::clamp(bottomMm, 0.0, 60.0) * PdfPageFormat::kPtPerMm};
}

double PrinterStudioSettingsModel::effectivePrintableWidthMm() const
{
    // Paper narrower than the 24 mm floor cannot print wider than itself.
    const double hi = paperWidthMm;
    // std::clamp needs its lower bound to be no greater than the upper one. For 20 mm paper both
    // become 20; for 80 mm paper the bounds are 24 and 80.
    const double lo = std::min(24.0, hi);
    const double width = std::clamp(paperWidthMm - leftMarginMm - rightMarginMm, lo, hi);
    // On a roll the narrower limit wins: the 58 mm preset leaves 58 - 4 - 5.5 = 48.5 mm between
    // its margins, but its head prints 48. This cap comes after the floor, so a small
    // printableWidthMm can bring the result under 24. Sheets go by their margins alone.
    return isContinuousRoll ? std::min(width, printableWidthMm) : width;
}

OutputEstimate PrinterStudioSettingsModel::estimateOutputDimensions(int lines) const
{
    // Text height plus padding above and below, turned from points into mm. The defaults give 8 *
    // 1 * 1.2 + 2 * 1.8 = 13.2 pt, about 4.66 mm for one line.
    const double rowMm = (bodyFontSizePt * contentScale * lineHeight + 2 * rowVerticalPaddingPt) / kEstimatePtPerMm;
    if (isContinuousRoll) {
        const double logoMm = showLogo ? logoSizePt / kEstimatePtPerMm + 3 : 0;
        const double barcodeMm = showBarcode ? barcodeHeightPt / kEstimatePtPerMm + 6 : 0;
        // The 68 mm stand for the parts of the receipt not counted separately. With the defaults
        // and 10 lines, the fixed parts come to about 111.8 mm and the rows to 46.6, so about 158
        // mm. fixedRollHeightMm plays no part here.
        const double length = 68 + logoMm + barcodeMm + topMarginMm + bottomMarginMm + bottomFeedMm
                              + lines * std::clamp(rowMm, 3.2, 14.0);
        return {1, length};
    }
    // The first page also carries the shop header and the totals; later pages only a running head.
    const double usable = std::clamp(paperHeightMm - topMarginMm - bottomMarginMm - 18, 60.0, 450.0);
    // The lower limits matter when large margins leave little room: the division can turn
    // negative, yet a page still counts 3 rows, or 5 on later pages. That also keeps the divisor
    // below from being zero.
    const int firstRows = std::clamp(int(std::floor((usable - 85) / rowMm)), 3, 80);
    const int furtherRows = std::clamp(int(std::floor((usable - 28) / rowMm)), 5, 100);
    // Rounds the remaining rows up to full pages. The A4 preset with default spacing has 259 mm
    // usable and rows of about 5.29 mm, so 32 rows fit first and 43 on later pages; 100 lines need
    // 1 + (68 + 42) / 43 = 3 pages.
    const int pages = lines <= firstRows ? 1 : 1 + (lines - firstRows + furtherRows - 1) / furtherRows;
    return {pages, paperHeightMm * pages};
}

// Builds the preview's rows without storing them. A catalogue longer than previewProductCount
// gives its first rows, a shorter one is topped up.
QList<PrinterSampleProduct> PrinterStudioSettingsModel::activeSampleItems() const
{
    const QList<PrinterSampleProduct> list = sampleCatalog.isEmpty() ? buildDefault39Products() : sampleCatalog;
    return expandCatalogToCount(list, previewProductCount);
}

// Returns exactly the wanted number of rows after clamping it to 1..kMaxSampleProducts: the head
// of a long list, or a short one followed by generated rows.
QList<PrinterSampleProduct> PrinterStudioSettingsModel::expandCatalogToCount(const QList<PrinterSampleProduct>& list, int count)
{
    const int wanted = std::clamp(count, 1, kMaxSampleProducts);
    if (list.size() >= wanted)
        return list.mid(0, wanted);
    QList<PrinterSampleProduct> out = list;
    out.reserve(wanted);
    // Generation starts at the list's own length, so two rows wanted after ten are "sample_11" and
    // "sample_12". Ids already in the list are not compared.
    for (int i = int(out.size()); i < wanted; ++i)
        out.append(generatedRow(i));
    return out;
}

QList<PrinterSampleProduct> PrinterStudioSettingsModel::buildDefault39Products()
{
    QList<PrinterSampleProduct> out;
    out.reserve(kBuiltInSampleCount);
    int k = 0;
    for (const BuiltInRow& row : kBuiltInRows) {
        PrinterSampleProduct p;
        // Counts from 1, in step with generatedRow(), so the first generated row after these 39
        // continues with "sample_40".
        p.id = QStringLiteral("sample_%1").arg(++k);
        p.name = QString::fromUtf8(row.name);
        p.brand = QString::fromUtf8(row.brand);
        p.category = QString::fromUtf8(row.category);
        p.rack = QString::fromUtf8(row.rack);
        p.unit = QString::fromUtf8(row.unit);
        p.qty = row.qty;
        // A table rate of 110 becomes 11000 paisas.
        p.rate = Money::fromPaisas(row.rupees * 100LL);
        out.append(std::move(p));
    }
    return out;
}

} // namespace tv
