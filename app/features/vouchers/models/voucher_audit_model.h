#pragma once
// One audit row of a voucher: what was done to it, by whom and when (`voucher_audit_logs`).
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct VoucherAuditModel {
    static inline const QString kCreatedDraft = QStringLiteral("created_draft");
    static inline const QString kCreatedAndPosted = QStringLiteral("created_and_posted");
    static inline const QString kUpdated = QStringLiteral("updated");
    static inline const QString kCancelledAndReversed = QStringLiteral("cancelled_and_reversed");

    QString id{};
    QString voucherId{};
    QString businessId{};
    QString action = QStringLiteral("created");
    std::optional<QString> userId{};
    std::optional<QString> userName{};
    std::optional<QString> details{};
    QDateTime timestamp{};

    static std::optional<VoucherAuditModel> fromMap(const QJsonObject& row, QString* error = nullptr);
    // The 8 columns in table order.
    QJsonObject toMap() const;

    bool operator==(const VoucherAuditModel&) const = default;
};

} // namespace tv
