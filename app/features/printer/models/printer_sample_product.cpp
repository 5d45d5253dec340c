#include "printer_sample_product.h"

#include "profile_json_reader.h"

namespace tv {

std::optional<PrinterSampleProduct> PrinterSampleProduct::fromJson(const QJsonObject& json, QString* error)
{
    PrinterSampleProduct p;
    ProfileJsonReader r(json, error);
    r.text("id", p.id);
    r.text("name", p.name);
    r.text("brand", p.brand);
    r.text("category", p.category);
    r.text("rack", p.rack);
    r.text("unit", p.unit);
    r.real("qty", p.qty);
    r.real("rate", p.rate);
    if (!r.ok())
        return std::nullopt;
    return p;
}

QJsonObject PrinterSampleProduct::toJson() const
{
    return {{QStringLiteral("id"), id},       {QStringLiteral("name"), name}, {QStringLiteral("brand"), brand},
            {QStringLiteral("category"), category}, {QStringLiteral("rack"), rack}, {QStringLiteral("unit"), unit},
            {QStringLiteral("qty"), qty},     {QStringLiteral("rate"), rate}};
}

} // namespace tv
