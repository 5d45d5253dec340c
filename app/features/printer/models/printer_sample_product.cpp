/*
 * Converts a sample product from and to JSON, with the same eight keys both ways so that a written
 * row can be read back.
 */
#include "printer_sample_product.h"

#include "core/utils/json_row_reader.h"

namespace tv {

std::optional<PrinterSampleProduct> PrinterSampleProduct::fromJson(const QJsonObject& json, QString* error)
{
    PrinterSampleProduct p;
    JsonRowReader r(json);
    r.anyText("id", p.id);
    r.anyText("name", p.name);
    r.anyText("brand", p.brand);
    r.anyText("category", p.category);
    r.anyText("rack", p.rack);
    r.anyText("unit", p.unit);
    r.number("qty", p.qty);
    r.money("rate", p.rate);
    // Checked once after the last key; on failure the partly filled product is dropped.
    if (!r.finish(error))
        return std::nullopt;
    return p;
}

QJsonObject PrinterSampleProduct::toJson() const
{
    // The rate goes out as a JSON number, not as text.
    return {{QStringLiteral("id"), id},       {QStringLiteral("name"), name}, {QStringLiteral("brand"), brand},
            {QStringLiteral("category"), category}, {QStringLiteral("rack"), rack}, {QStringLiteral("unit"), unit},
            {QStringLiteral("qty"), qty},     {QStringLiteral("rate"), rate.toDouble()}};
}

} // namespace tv
