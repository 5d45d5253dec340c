/*
 * Sorts a table's columns into kinds by name and declared type, then judges single JSON values
 * against a kind. The restorer's check asks kindsOf once per table and hands each value, with its
 * column's kind, to problemOf. Values are only judged, not converted: text that reads as a number
 * passes and stays text.
 */
#include "backup_values.h"

#include "core/offline/sqlite_connection.h"

#include <QtCore/QDateTime>

#include <cmath>

namespace tv::backup_values {

namespace {

bool isDateColumn(const QString& column)
{
    return column.endsWith(QLatin1String("_at")) || column.endsWith(QLatin1String("_date")) || column == QLatin1String("date");
}

// Text counts as a number only when all of it parses once trimmed: " 12.5 " gives 12.5, while "12
// kg" and empty text give none. "nan" and "inf" do parse, which is why problemOf also asks for a
// finite result.
std::optional<double> numberOf(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

bool isDate(const QString& text)
{
    if (text.isEmpty())
        return true;
    // The second test reads the first ten characters alone, so "2024-03-05 noon" still passes as a
    // date.
    return QDateTime::fromString(text, Qt::ISODateWithMs).isValid() || QDate::fromString(text.left(10), Qt::ISODate).isValid();
}

} // namespace

QHash<QString, Kind> kindsOf(SqliteConnection& c, const QString& table)
{
    QHash<QString, Kind> kinds;
    for (const QVariantMap& r : c.query("SELECT name, upper(type) AS type FROM pragma_table_info(?)", {table})) {
        const QString column = r.value(QStringLiteral("name")).toString();
        const QString type = r.value(QStringLiteral("type")).toString();
        Kind kind = Kind::other;
        // The name is tested before the type: an is_ column declared INTEGER is a flag, so 2 is
        // refused there.
        if (column.startsWith(QLatin1String("is_")))
            kind = Kind::flag;
        else if (type.contains(QLatin1String("INT")) || type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("NUM")) ||
                 type.contains(QLatin1String("DOUB")))
            kind = Kind::number;
        else if (type.contains(QLatin1String("TEXT")) || type.contains(QLatin1String("CHAR")))
            kind = isDateColumn(column) ? Kind::date : column.endsWith(QLatin1String("_url")) ? Kind::link : Kind::text;
        kinds.insert(column, kind);
    }
    return kinds;
}

std::optional<QString> problemOf(Kind kind, const QJsonValue& value)
{
    // Null fits each kind; whether the column may be null is not judged here.
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    switch (kind) {
    case Kind::number: {
        const std::optional<double> n = numberOf(value);
        if (!n || !std::isfinite(*n))
            return QStringLiteral("is not a number");
        if (std::abs(*n) > kLargestNumber)
            return QStringLiteral("is a number far larger than any a shop keeps");
        return std::nullopt;
    }
    case Kind::flag: {
        // The words must be tested first, as numberOf finds no number in them.
        if (value.isString() && (value.toString() == QLatin1String("true") || value.toString() == QLatin1String("false")))
            return std::nullopt;
        const std::optional<double> n = numberOf(value);
        if (!n || (*n != 0 && *n != 1))
            return QStringLiteral("is neither yes nor no");
        return std::nullopt;
    }
    case Kind::text:
    case Kind::link: {
        const qsizetype longest = kind == Kind::link ? kLongestLink : kLongestText;
        if (value.isString() && value.toString().size() > longest)
            return QStringLiteral("is longer than %1 characters").arg(longest);
        return std::nullopt;
    }
    case Kind::date:
        if (!value.isString() || !isDate(value.toString()))
            return QStringLiteral("is not a date");
        return std::nullopt;
    case Kind::other:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace tv::backup_values
