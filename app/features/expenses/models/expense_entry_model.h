#pragma once
// One movement of money booked in an expense account, a row of `expense_entries`. The amount is
// a magnitude; whether money went out or came in is the type tag inside the description.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct ExpenseEntryModel {
    QString id{};
    QString businessId{};
    QString expenseAccountId{};
    std::optional<QString> partyId{};
    Money amount{};
    std::optional<QString> description{};
    std::optional<QString> category{};
    std::optional<QString> attachmentUrl{};
    QDateTime expenseDate{};
    // Rows of the older single-table form of expenses may lack it.
    std::optional<QDateTime> createdAt{};

    // Id, business, account, amount and both dates are required: a missing one or a value of the
    // wrong kind fails the read, its key in *error. Dates are ISO-8601, with or without a time.
    static std::optional<ExpenseEntryModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    // The ten columns in order; absent values as null, dates with milliseconds.
    QJsonObject toJson() const;

    bool operator==(const ExpenseEntryModel&) const = default;
};

} // namespace tv
