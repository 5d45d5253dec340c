#pragma once
// One row of a partnership's audit trail. The map keys are the columns of
// `partnership_audit_logs`.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct PartnershipAuditModel {
    QString id{};
    QString partnershipId{};
    QString action{};
    QString entityType{};
    std::optional<QString> entityId{};
    QString details{};
    std::optional<QString> performedBy{};
    QDateTime createdAt{};

    static PartnershipAuditModel fromMap(const QVariantMap& row);
    QVariantMap toMap() const;
};

} // namespace tv
