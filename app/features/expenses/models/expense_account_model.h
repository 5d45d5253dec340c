#pragma once
// A named book of expenses of one business (Rent, Transport), a row of `expense_accounts`.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QMetaType>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct ExpenseAccountModel {
    QString id{};
    QString businessId{};
    QString name{};
    std::optional<QString> description{};
    QDateTime createdAt{};

    // Id, business, name and the creation time are required: a missing one or a value of the
    // wrong kind fails the read, its key in *error.
    static std::optional<ExpenseAccountModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    // The five columns in order; an absent description as null, the date with milliseconds.
    QJsonObject toJson() const;

    bool operator==(const ExpenseAccountModel&) const = default;
};

} // namespace tv

Q_DECLARE_METATYPE(tv::ExpenseAccountModel)
