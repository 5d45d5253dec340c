#include "fbr_settings_model.h"

namespace tv {

FbrSettingsModel FbrSettingsModel::defaultForBusiness(const QString& businessId)
{
    FbrSettingsModel m;
    m.businessId = businessId;
    return m;
}

FbrSettingsModel FbrSettingsModel::fromJson(const QJsonObject&) { return {}; }
QJsonObject FbrSettingsModel::toJson() const { return {}; }
bool FbrSettingsModel::isSandbox() const { return environment.compare(QLatin1String("sandbox"), Qt::CaseInsensitive) == 0; }
bool FbrSettingsModel::isProduction() const { return environment.compare(QLatin1String("production"), Qt::CaseInsensitive) == 0; }

} // namespace tv
