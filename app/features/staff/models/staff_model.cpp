/*
 * Converts a staff member between JSON, table rows and the struct. fromRow and toRow are thin
 * layers over fromJson and toJson, so a new field is added in those two and reaches the rows by
 * itself. Reading has a strict part, where JsonRowReader can refuse the whole member, and a
 * lenient part after it, where an unreadable date or permissions value only leaves the field
 * empty. The attendance marks and the copy with changes work on the finished struct.
 */
#include "staff_model.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

#include <QtCore/QJsonDocument>

namespace tv {

namespace {

// Joining dates are written as "yyyy-MM-dd"; a longer ISO text still gives its date.
std::optional<QDate> lenientDate(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    // The first ten characters are the date of a longer text: "2024-03-05T09:30:00" gives
    // "2024-03-05". Only when they form no date is the whole text tried as a date and time.
    QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        date = QDateTime::fromString(text, Qt::ISODate).date();
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// A map, or a JSON text holding one: the backend and local columns are text.
std::optional<QJsonObject> permissionsOf(const QJsonValue& value)
{
    if (value.isObject())
        return value.toObject();
    if (value.isString()) {
        // Broken JSON, or JSON text holding an array, ends as no permissions and not as a failed
        // read.
        const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8());
        if (doc.isObject())
            return doc.object();
    }
    return std::nullopt;
}

} // namespace

std::optional<StaffModel> StaffModel::fromJson(const QJsonObject& json, QString* error)
{
    JsonRowReader r(json);
    StaffModel s;
    // A missing user, or one that is not an object, becomes an empty object, so the lookups in it
    // find nothing.
    const QJsonObject user = json.value(QLatin1String("user")).toObject();
    std::optional<QString> name, phone;
    r.text("id", s.id);
    r.text("business_id", s.businessId);
    r.text("user_id", s.userId);
    r.text("role", s.role);
    r.text("name", name);
    r.text("phone_number", phone);
    r.text("cnic_number", s.cnicNumber);
    r.text("salary_type", s.salaryType);
    r.money("salary", s.salary);
    r.number("working_hours", s.workingHours);
    r.text("designation", s.designation);
    if (!r.finish(error))
        return std::nullopt;
    // A top-level value, even an empty one, wins over the nested user's.
    const auto userText = [&](const char* key) -> std::optional<QString> {
        const QJsonValue v = user.value(QLatin1String(key));
        return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
    };
    // With no name at the top level, a nested full_name is used, then the fixed default; a
    // top-level "" stays "".
    s.name = name ? *name : userText("full_name").value_or(QStringLiteral("Unknown Staff"));
    s.phoneNumber = phone ? *phone : userText("mobile_number").value_or(QString());
    // Read past the reader's final check, so a bad joining date gives none and cannot fail the
    // member.
    s.joiningDate = lenientDate(json.value(QLatin1String("joining_date")));
    s.createdAt = r.dateTime("created_at").value_or(Clock::instance().now());
    s.permissions = permissionsOf(json.value(QLatin1String("permissions")));
    return s;
}

std::optional<StaffModel> StaffModel::fromRow(const QVariantMap& row, QString* error)
{
    return fromJson(QJsonObject::fromVariantMap(row), error);
}

QJsonObject StaffModel::toJson() const
{
    QJsonObject o{{"id", id},
                  {"business_id", businessId},
                  {"user_id", userId},
                  {"role", role},
                  {"name", name},
                  {"phone_number", phoneNumber},
                  {"cnic_number", jsonOrNull(cnicNumber)},
                  {"salary_type", salaryType},
                  {"salary", jsonOrNull(salary)},
                  {"working_hours", workingHours},
                  {"joining_date", joiningDate ? QJsonValue(joiningDate->toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null)},
                  {"designation", jsonOrNull(designation)},
                  {"created_at", createdAt.toString(Qt::ISODateWithMs)}};
    // The key is left out, not written as null, when there are no permissions.
    if (permissions)
        o.insert("permissions", *permissions);
    return o;
}

QVariantMap StaffModel::toRow() const
{
    // toJson may hold permissions as a map or lack the key; the insert below replaces either, so
    // the row has the column in both cases.
    QVariantMap row = toJson().toVariantMap();
    // The column is text: the map is kept as its JSON text (null when there is none).
    row.insert(QStringLiteral("permissions"),
               permissions ? QVariant(QString::fromUtf8(QJsonDocument(*permissions).toJson(QJsonDocument::Compact))) : QVariant());
    return row;
}

QHash<QString, QString> StaffModel::attendanceRecords() const
{
    QHash<QString, QString> marks;
    if (!permissions)
        return marks;
    const QJsonValue attendance = permissions->value(QLatin1String("attendance"));
    if (!attendance.isObject())
        return marks;
    const QJsonObject map = attendance.toObject();
    // A mark that is not text is turned into text through QVariant, so a number 1 reads as "1".
    for (auto it = map.begin(); it != map.end(); ++it)
        marks.insert(it.key(), it.value().isString() ? it.value().toString() : it.value().toVariant().toString());
    return marks;
}

StaffModel StaffModel::copyWith(const Changes& c) const
{
    // Starts from a full copy, so id, businessId, userId and createdAt, which Changes does not
    // offer, pass through as they are.
    StaffModel s = *this;
    if (c.name)
        s.name = *c.name;
    if (c.phoneNumber)
        s.phoneNumber = *c.phoneNumber;
    if (c.cnicNumber)
        s.cnicNumber = c.cnicNumber;
    if (c.designation)
        s.designation = c.designation;
    if (c.role)
        s.role = *c.role;
    if (c.salaryType)
        s.salaryType = *c.salaryType;
    if (c.salary)
        s.salary = c.salary;
    if (c.workingHours)
        s.workingHours = *c.workingHours;
    if (c.joiningDate)
        s.joiningDate = c.joiningDate;
    if (c.permissions)
        s.permissions = c.permissions;
    return s;
}

} // namespace tv
