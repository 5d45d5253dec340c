#pragma once
// A partnership of a business: the partners' shared book is kept per partnership. The map keys
// are the columns of the local table `partnerships` and the fields of the "partnership_full"
// document.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct PartnershipModel {
    QString id{};
    QString businessId{};
    QString name{};
    QString businessName{};
    QString code{};
    QString currency = QStringLiteral("PKR");
    QDateTime startDate{};
    QString financialYear{};
    // "proportional" (by capital) or "agreement" (by agreed percent).
    QString profitSharingMethod = QStringLiteral("proportional");
    // "proportional", "agreement" or "equal".
    QString lossSharingMethod = QStringLiteral("proportional");
    QString payoutPolicy = QStringLiteral("monthly");
    // "active", "inactive" or "closed".
    QString status = QStringLiteral("active");
    std::optional<QString> notes{};
    QDateTime createdAt{};
    std::optional<QDateTime> updatedAt{};

    // Never fails: a missing or unreadable value takes its default (see partnership_row_reading.h).
    static PartnershipModel fromMap(const QVariantMap& row);
    // Every key, nulls included.
    QVariantMap toMap() const;
    // Each argument given replaces its field; updatedAt is copied as it is.
    PartnershipModel copyWith(std::optional<QString> currency = std::nullopt, std::optional<QString> status = std::nullopt) const;
};

} // namespace tv
