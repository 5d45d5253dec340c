/*
 * Reads the JSON lines of a sale, of a kept bill line and of returned goods into typed structs, or
 * gives none when a number won't read. Required numbers are checked first, texts are then taken
 * leniently by saleText, and JsonRowReader collects the amounts last. Its finish decides whether
 * the line stands, so it must be asked before the struct is handed out.
 */
#include "sale_input.h"

#include "core/utils/json_row_reader.h"

namespace tv {

namespace {

// The value's text form, or none for absent and null (a product id may come as a number).
std::optional<QString> saleText(const QJsonObject& line, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QJsonValue v = line.value(QLatin1String(key));
        // Null counts as absent, so the next spelling of the key still gets its turn.
        if (v.isUndefined() || v.isNull())
            continue;
        if (v.isString())
            return v.toString();
        // 17 significant digits keep distinct doubles distinct; a whole id such as 42 still reads
        // "42".
        if (v.isDouble())
            return QString::number(v.toDouble(), 'g', 17);
        if (v.isBool())
            return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        // An object or array ends the search: later keys are not tried.
        return std::nullopt;
    }
    return std::nullopt;
}

// A number under one of the keys is required: absent or not a number fails with the key named.
bool requiredNumber(const QJsonObject& line, std::initializer_list<const char*> keys, const char* named, QString* error)
{
    // One numeric spelling is enough, so "unit_price" alone passes where both are listed.
    for (const char* key : keys)
        if (line.value(QLatin1String(key)).isDouble())
            return true;
    if (error)
        *error = QString::fromLatin1(named);
    return false;
}

} // namespace

std::optional<SaleLine> SaleLine::fromJson(const QJsonObject& line, QString* error)
{
    // Quantity is tested first, so a line lacking both numbers is refused with "quantity" as the
    // reason.
    if (!requiredNumber(line, {"quantity"}, "quantity", error) || !requiredNumber(line, {"unitPrice"}, "unitPrice", error))
        return std::nullopt;
    SaleLine s;
    // A missing or blank id becomes empty text, which saleMovements skips.
    s.productId = saleText(line, {"productId"}).value_or(QString()).trimmed();
    s.productName = saleText(line, {"productName"});
    s.unitName = saleText(line, {"unitName"});
    s.imeiSerial = saleText(line, {"imeiSerial"});
    s.batchNumber = saleText(line, {"batchNumber"});
    s.variationId = saleText(line, {"variationId"});
    JsonRowReader read(line);
    read.number("quantity", s.quantity);
    read.money("unitPrice", s.unitPrice);
    read.number("unitMultiplier", s.unitMultiplier);
    read.money("discountAmount", s.discountAmount);
    read.money("taxAmount", s.taxAmount);
    read.money("totalPrice", s.totalPrice);
    if (!read.finish(error))
        return std::nullopt;
    // Written as a negation so that NaN is caught along with zero and negatives.
    if (!(s.unitMultiplier > 0))
        s.unitMultiplier = 1;
    return s;
}

std::optional<KeptLine> KeptLine::fromJson(const QJsonObject& line, QString* error)
{
    if (!requiredNumber(line, {"quantity"}, "quantity", error) || !requiredNumber(line, {"unitPrice", "unit_price"}, "unitPrice", error))
        return std::nullopt;
    KeptLine k;
    k.id = saleText(line, {"id"}).value_or(QString()).trimmed();
    k.productId = saleText(line, {"productId", "product_id"}).value_or(QString()).trimmed();
    k.name = saleText(line, {"name", "productName", "product_name"});
    JsonRowReader read(line);
    read.number("quantity", k.quantity);
    read.money({"unitPrice", "unit_price"}, k.unitPrice);
    if (!read.finish(error))
        return std::nullopt;
    return k;
}

std::optional<ReturnedLine> ReturnedLine::fromJson(const QJsonObject& line, QString* error)
{
    ReturnedLine r;
    r.productId = saleText(line, {"productId", "product_id"}).value_or(QString()).trimmed();
    r.name = saleText(line, {"name", "productName", "product_name"});
    JsonRowReader read(line);
    read.number("quantity", r.quantity);
    read.money({"unitPrice", "unit_price"}, r.unitPrice);
    if (!read.finish(error))
        return std::nullopt;
    return r;
}

} // namespace tv
