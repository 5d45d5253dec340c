#pragma once
// One exchange with the tax authority: a submission or a connection test, what was sent, what
// came back. Never holds the bearer token.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct FbrAuditLogModel {
    QString id{};
    QString businessId{};
    std::optional<QString> invoiceId{}, invoiceNumber{};
    QString action = QStringLiteral("general"); // "invoice_submit", "sandbox_test", "production_ping"
    std::optional<QString> endpoint{}, requestPayload{}, responsePayload{};
    std::optional<int> statusCode{};
    QString status = QStringLiteral("success");
    QString environment = QStringLiteral("sandbox");
    QDateTime createdAt{};

    static std::optional<FbrAuditLogModel> fromJson(const QJsonObject& row, QString* error = nullptr);
    QJsonObject toJson() const;
};

} // namespace tv
