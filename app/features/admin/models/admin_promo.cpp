#include "admin_promo.h"

namespace tv {

AdminPromo AdminPromo::fromJson(const QJsonObject&)
{
    return {};
}

QJsonObject AdminPromo::toJson() const
{
    return {};
}

QList<AdminPromo> AdminPromo::samples()
{
    return {};
}

} // namespace tv
