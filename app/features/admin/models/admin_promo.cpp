/*
 * Converts a promotion to and from JSON and supplies the built-in samples. Reading goes through
 * the tolerant helpers of operator_json, so a number in a text field becomes text.
 */
#include "admin_promo.h"

#include "core/utils/clock.h"
#include "operator_json.h"

namespace tv {

AdminPromo AdminPromo::fromJson(const QJsonObject& json)
{
    using namespace operator_json;
    AdminPromo p;
    // The fallback id comes from the clock, for example "P_1700000000000", so reading the same
    // document later gives another id; toJson writes it out, which keeps it from then on.
    p.id = text(json, {"id"}).value_or(QStringLiteral("P_") + QString::number(Clock::instance().now().toMSecsSinceEpoch()));
    p.title = text(json, {"title"}).value_or(QString());
    p.description = text(json, {"description"}).value_or(QString());
    p.code = text(json, {"code"}).value_or(QString());
    p.active = activeFlag(json);
    return p;
}

QJsonObject AdminPromo::toJson() const
{
    return {{"id", id}, {"title", title}, {"description", description}, {"code", code}, {"active", active}};
}

// The ids are fixed, so each call returns equal samples; the third one starts switched off.
QList<AdminPromo> AdminPromo::samples()
{
    return {
        {QStringLiteral("P1"), QStringLiteral("New Shop Welcome"), QStringLiteral("Three months of premium features for a new shop"),
         QStringLiteral("WELCOME3"), true},
        {QStringLiteral("P2"), QStringLiteral("Refer a Friend"), QStringLiteral("A bonus for every shop that joins through a referral"),
         QStringLiteral("REFER100"), true},
        {QStringLiteral("P3"), QStringLiteral("Eid Offer"), QStringLiteral("Half price on the yearly plan during Eid"),
         QStringLiteral("EID50"), false},
    };
}

} // namespace tv
