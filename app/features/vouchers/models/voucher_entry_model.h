#pragma once
// One ledger line of a voucher: a debit or a credit on one account, as stored in `voucher_entries`.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

enum class VoucherAccountType { asset, liability, expense, revenue, equity };

namespace voucher_account_type {
QString toText(VoucherAccountType type);
// Letter case ignored; an asset for any other text.
VoucherAccountType fromText(const QString& text);
} // namespace voucher_account_type

struct VoucherEntryModel {
    QString id{};
    QString voucherId{};
    QString businessId{};
    // A party id, a bank account id, "cash_in_hand" or one of the generator's fixed accounts.
    QString accountId{};
    QString accountName{};
    VoucherAccountType accountType = VoucherAccountType::asset;
    // One side carries the amount, the other is zero.
    Money debit{};
    Money credit{};
    std::optional<QString> narration{};
    QDateTime entryDate{};

    // A missing or unreadable date reads as now; a number stored as text fails the read.
    static std::optional<VoucherEntryModel> fromMap(const QJsonObject& row, QString* error = nullptr);
    // The 10 columns in table order.
    QJsonObject toMap() const;

    bool operator==(const VoucherEntryModel&) const = default;
};

} // namespace tv
