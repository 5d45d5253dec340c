/*
 * Builds a shop's counter settings from defaults or from a JSON row, writes them back, and turns
 * the stored quick cash text into amounts. Reading cannot fail: each helper overwrites a field
 * only when the value has a usable kind, so a damaged row still gives working settings. The
 * optional texts are the exception, as they become none unless the row holds a string. The preset
 * text is kept as stored and parsed only when the amounts are asked for.
 */
#include "pos_settings_model.h"

#include "core/utils/clock.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <cmath>

namespace tv {

namespace {

// Used whenever the stored preset text gives no usable amounts.
const QList<int> kDefaultPresets{100, 500, 1000, 5000};

// Accepts numbers as well as booleans, so 1 reads as true and 0 as false. Other kinds, even the
// text "true", leave out as it was, so it must hold its default beforehand.
void readFlag(const QJsonObject& json, const char* key, bool& out)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isBool())
        out = v.toBool();
    else if (v.isDouble())
        out = v.toDouble() != 0;
}

// Any plain value in its text form; absent, null or a list/map keeps the default.
void readText(const QJsonObject& json, const char* key, QString& out)
{
    // Fifteen significant digits in the 'g' form keep whole numbers free of a decimal part: 80
    // becomes "80" and 0.1 stays "0.1".
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isString())
        out = v.toString();
    else if (v.isDouble())
        out = QString::number(v.toDouble(), 'g', 15);
    else if (v.isBool())
        out = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
}

// Stricter than readText: a number or boolean gives none instead of its text form, and a missing
// key clears the field.
std::optional<QString> readOptionalText(const QJsonObject& json, const char* key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

QJsonValue orNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

// The settings id is the business id, so building the defaults twice for a business gives the same
// id.
PosSettingsModel PosSettingsModel::defaults(const QString& businessId)
{
    PosSettingsModel s;
    s.id = businessId;
    s.businessId = businessId;
    s.receiptFooterNote = kDefaultFooter;
    s.quickCashPresetsJson = kDefaultPresetsJson;
    s.updatedAt = Clock::instance().now().toLocalTime();
    return s;
}

PosSettingsModel PosSettingsModel::fromJson(const QJsonObject& json)
{
    PosSettingsModel s;
    readText(json, "business_id", s.businessId);
    // A row without its own id takes the business id, as in defaults(). This must stay between the
    // two reads: earlier the business id is not known yet, later it would overwrite the row's id.
    s.id = s.businessId;
    readText(json, "id", s.id);
    readText(json, "default_theme", s.defaultTheme);
    readText(json, "default_paper_size", s.defaultPaperSize);
    readFlag(json, "auto_focus_search", s.autoFocusSearch);
    readText(json, "after_add_focus", s.afterAddFocus);
    readText(json, "after_sale_focus", s.afterSaleFocus);
    readFlag(json, "enable_sound_beep", s.enableSoundBeep);
    readFlag(json, "enable_wholesale_toggle", s.enableWholesaleToggle);
    readFlag(json, "allow_negative_stock", s.allowNegativeStock);
    readFlag(json, "show_weight_calculator", s.showWeightCalculator);
    readFlag(json, "show_cash_register", s.showCashRegister);
    // Only a JSON number is taken, so a rate of 0 is kept as a real choice while null or text
    // leaves the default.
    if (const QJsonValue rate = json.value("default_tax_rate"); rate.isDouble())
        s.defaultTaxRate = rate.toDouble();
    readFlag(json, "enable_rounding", s.enableRounding);
    s.receiptHeaderNote = readOptionalText(json, "receipt_header_note");
    // A missing footer reads as none and does not bring back the default footer, so a footer that
    // was cleared stays cleared.
    s.receiptFooterNote = readOptionalText(json, "receipt_footer_note");
    readFlag(json, "show_logo_on_receipt", s.showLogoOnReceipt);
    readFlag(json, "show_customer_on_receipt", s.showCustomerOnReceipt);
    readFlag(json, "show_tax_on_receipt", s.showTaxOnReceipt);
    readFlag(json, "show_discount_on_receipt", s.showDiscountOnReceipt);
    readFlag(json, "show_barcode_on_receipt", s.showBarcodeOnReceipt);
    readFlag(json, "show_cashier_on_receipt", s.showCashierOnReceipt);
    readFlag(json, "show_urdu_names", s.showUrduNames);
    s.quickCashPresetsJson = readOptionalText(json, "quick_cash_presets_json");
    QString stamp;
    readText(json, "updated_at", stamp);
    // A missing stamp leaves the text empty, which does not parse, so it ends up as the time of
    // reading just like a malformed one.
    const QDateTime at = QDateTime::fromString(stamp, Qt::ISODateWithMs);
    s.updatedAt = at.isValid() ? at : Clock::instance().now().toLocalTime();
    return s;
}

QJsonObject PosSettingsModel::toJson() const
{
    // An unset preset text is written as null and reads back as unset, so quickCashPresets() goes
    // on giving the defaults.
    return {{"id", id},
            {"business_id", businessId},
            {"default_theme", defaultTheme},
            {"default_paper_size", defaultPaperSize},
            {"auto_focus_search", autoFocusSearch},
            {"after_add_focus", afterAddFocus},
            {"after_sale_focus", afterSaleFocus},
            {"enable_sound_beep", enableSoundBeep},
            {"enable_wholesale_toggle", enableWholesaleToggle},
            {"allow_negative_stock", allowNegativeStock},
            {"show_weight_calculator", showWeightCalculator},
            {"show_cash_register", showCashRegister},
            {"default_tax_rate", defaultTaxRate},
            {"enable_rounding", enableRounding},
            {"receipt_header_note", orNull(receiptHeaderNote)},
            {"receipt_footer_note", orNull(receiptFooterNote)},
            {"show_logo_on_receipt", showLogoOnReceipt},
            {"show_customer_on_receipt", showCustomerOnReceipt},
            {"show_tax_on_receipt", showTaxOnReceipt},
            {"show_discount_on_receipt", showDiscountOnReceipt},
            {"show_barcode_on_receipt", showBarcodeOnReceipt},
            {"show_cashier_on_receipt", showCashierOnReceipt},
            {"show_urdu_names", showUrduNames},
            {"quick_cash_presets_json", orNull(quickCashPresetsJson)},
            {"updated_at", updatedAt.toString(Qt::ISODateWithMs)}};
}

// Always returns at least one positive whole amount. Stored order and duplicates are kept.
QList<int> PosSettingsModel::quickCashPresets() const
{
    if (!quickCashPresetsJson || quickCashPresetsJson->trimmed().isEmpty())
        return kDefaultPresets;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(quickCashPresetsJson->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return kDefaultPresets;
    QList<int> out;
    for (const QJsonValue& v : doc.array()) {
        // One entry that is not a number rejects the entire list: ["50", 100] gives the defaults,
        // not just 100.
        if (!v.isDouble())
            return kDefaultPresets;
        // Fractions are cut off, not rounded, before the range check: [50, 99.9, 0.5, -5] gives 50
        // and 99, since 0.5 becomes 0 and is skipped like -5.
        const double whole = std::trunc(v.toDouble());
        // The upper bound is checked while the value is still a double, because converting one too
        // large for an int is undefined.
        if (whole > 0 && whole < 2147483647.0)
            out.append(int(whole));
    }
    // A list such as [0] parses well but leaves nothing, so it also gives the defaults.
    return out.isEmpty() ? kDefaultPresets : out;
}

} // namespace tv
