#pragma once
// One item line of a voucher: a product, its quantity and price, as stored in `voucher_items`.
#include "voucher_type.h"

#include "core/utils/money.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct VoucherItemModel {
    static inline const QString kExcess = QStringLiteral("excess");

    QString id{};
    QString voucherId{};
    QString businessId{};
    // Lines without a product never move stock.
    std::optional<QString> productId{};
    QString productName{};
    // Always positive; the direction comes from the voucher type (and, for a stock adjustment,
    // from the line's adjustment type).
    double quantity = 1;
    QString unit = QStringLiteral("pcs");
    Money rate{};
    // Per cent of quantity times rate.
    double discount = 0;
    // Per cent of the discounted amount.
    double taxRate = 0;
    Money taxAmount{};
    Money totalAmount{};
    // Stock adjustment only: "excess" adds stock, any other value removes it.
    std::optional<QString> adjustmentType{};
    std::optional<QString> notes{};

    // A number stored as text fails the read (none, the key in *error).
    static std::optional<VoucherItemModel> fromMap(const QJsonObject& row, QString* error = nullptr);
    // The 14 columns in table order.
    QJsonObject toMap() const;

    // +1 when the line raises stock under this voucher type, -1 when it lowers it, 0 when the
    // type moves no stock. A stock adjustment line raises only when it is "excess".
    int stockSign(VoucherType type) const;
    // The line's amount as a stock adjustment books it: an excess adds to inventory, a shortage,
    // damage or loss takes from it.
    Money signedAdjustmentTotal() const;

    bool operator==(const VoucherItemModel&) const = default;
};

} // namespace tv
