#pragma once
// One bank or mobile-wallet account of a business, a row of `bank_accounts`. Its money moves as
// cash-book entries naming it; `cachedBalance` is only the balance it was opened with.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct BankAccountModel {
    std::optional<QString> id{};
    QString businessId{};
    QString bankName{};
    // The short code shown in the account's round badge.
    QString bankCode{};
    QString accountNumber{};
    QString accountTitle{};
    std::optional<QString> logoUrl{};
    // The opening balance given when the account was added.
    Money cachedBalance{};
    std::optional<QDateTime> createdAt{};

    // Missing texts read as empty, a missing balance as 0, a missing or unreadable date as none;
    // a text field holding another kind, or a balance that is no number, fails the read.
    static std::optional<BankAccountModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    static std::optional<BankAccountModel> fromRow(const QVariantMap& row, QString* error = nullptr);
    // The eight keys the account travels with; the creation time is not one of them.
    QJsonObject toJson() const;

    // The id, or the empty text for a record without one.
    QString idOrEmpty() const { return id.value_or(QString()); }
    // "Title • Number", whichever of the two is present, or "No details".
    QString detailsText() const;

    bool operator==(const BankAccountModel&) const = default;
};

} // namespace tv
