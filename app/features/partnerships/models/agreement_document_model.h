#pragma once
// An agreement document of a partnership (its deed). The map keys are the columns of
// `partnership_agreements`; it belongs to a business through its partnership.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct AgreementDocumentModel {
    QString id{};
    QString partnershipId{};
    QString title = QStringLiteral("Partnership Deed");
    QString version = QStringLiteral("1.0");
    QDateTime effectiveDate{};
    QString termsContent{};
    std::optional<QString> documentUrl{};
    QString status = QStringLiteral("approved");
    QDateTime createdAt{};

    static AgreementDocumentModel fromMap(const QVariantMap& row);
    QVariantMap toMap() const;
};

} // namespace tv
