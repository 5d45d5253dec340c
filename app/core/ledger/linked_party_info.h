#pragma once
// The party (customer, supplier, bank account or the cash book) that an entry is linked to.
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct LinkedPartyInfo {
    QString type{};
    std::optional<QString> id{};
    QString name{};

    static inline const QString kCustomer = QStringLiteral("customer");
    static inline const QString kSupplier = QStringLiteral("supplier");
    static inline const QString kBank = QStringLiteral("bank");
    static inline const QString kCashbook = QStringLiteral("cashbook");

    // The one cash-book party: no id, named "Cash Book".
    static LinkedPartyInfo cashBook();
    // A map with "type", "id" and "name", as detail routes hand it over; a missing type or name
    // reads as the empty text.
    static LinkedPartyInfo fromMap(const QVariantMap& map);
    QVariantMap toMap() const;

    // Decided on the lower-cased type; any other type is a plain "Party".
    QString typeLabel() const;
    // The name of the icon of the kit's icon set.
    QString icon() const;
    quint32 color() const;

    bool operator==(const LinkedPartyInfo&) const = default;
};

} // namespace tv
