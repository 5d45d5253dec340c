#pragma once
// A member of a shop's staff with the salary terms. The same snake_case keys are the columns of
// the synced table `staff_accounts` and the fields of the staff document; inside `permissions`
// the entry "attendance" carries a copy of the member's daily marks for readers of the backend
// row (the marks themselves are rows of `staff_attendance`).
#include "core/utils/money.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct StaffModel {
    QString id{};
    QString businessId{};
    QString userId{};
    QString role = QStringLiteral("Staff");
    QString name = QStringLiteral("Unknown Staff");
    QString phoneNumber{};
    std::optional<QString> cnicNumber{};
    // "Monthly", "Weekly", "Daily" or "Hourly": the period of `salary`.
    QString salaryType = QStringLiteral("Monthly");
    // The rate per month, week, day or hour, by salaryType.
    std::optional<Money> salary{};
    double workingHours = 8.0;
    std::optional<QDate> joiningDate{};
    std::optional<QString> designation{};
    QDateTime createdAt = QDateTime::currentDateTime();
    std::optional<QJsonObject> permissions{};

    // A decoded JSON object, a backend row or a local row. A value of the wrong kind fails the
    // read (reason in error); "permissions" is taken as a map, or as a JSON text holding one (the
    // backend column is text).
    static std::optional<StaffModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    static std::optional<StaffModel> fromRow(const QVariantMap& row, QString* error = nullptr);
    QJsonObject toJson() const;
    // toJson for a table row: `permissions` as its JSON text (the column is text).
    QVariantMap toRow() const;

    // Day key ("yyyy-MM-dd") → status of permissions' "attendance" map; empty when there is none.
    QHash<QString, QString> attendanceRecords() const;

    // Replaces only the fields given; none keeps a field (a copy cannot clear one).
    struct Changes {
        std::optional<QString> name;
        std::optional<QString> phoneNumber;
        std::optional<QString> cnicNumber;
        std::optional<QString> designation;
        std::optional<QString> role;
        std::optional<QString> salaryType;
        std::optional<Money> salary;
        std::optional<double> workingHours;
        std::optional<QDate> joiningDate;
        std::optional<QJsonObject> permissions;
    };
    StaffModel copyWith(const Changes& changes) const;
};

} // namespace tv

Q_DECLARE_METATYPE(tv::StaffModel)
