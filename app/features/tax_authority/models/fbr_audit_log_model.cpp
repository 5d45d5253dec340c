#include "fbr_audit_log_model.h"

namespace tv {

std::optional<FbrAuditLogModel> FbrAuditLogModel::fromJson(const QJsonObject&, QString*) { return std::nullopt; }
QJsonObject FbrAuditLogModel::toJson() const { return {}; }

} // namespace tv
