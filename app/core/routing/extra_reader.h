#pragma once
// Typed reads of a route's extra value. Absent and null both count as "not given"; a value of
// the wrong type is the caller's to refuse or to ignore, as each route says.
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv::extra {

bool isGiven(const QVariant& v);
bool isMap(const QVariant& v);
QVariantMap toMap(const QVariant& v);
bool isText(const QVariant& v);
bool isBool(const QVariant& v);
bool isWholeNumber(const QVariant& v);
bool isRealNumber(const QVariant& v); // a double, never a whole number
bool isNumber(const QVariant& v);     // whole or real
bool isDateTime(const QVariant& v);
bool isList(const QVariant& v);
// A record object of the named class (e.g. "tv::TransactionModel").
bool isRecord(const QVariant& v, const char* className);

QString typeName(const QVariant& v);

// The value at key when it has the wanted kind, else nothing.
std::optional<QString> text(const QVariantMap& m, const QString& key);
std::optional<bool> boolean(const QVariantMap& m, const QString& key);

// Strict reads: absent gives nothing, a present value of another kind throws RouteError.
std::optional<QString> requireTextOrAbsent(const QVariantMap& m, const QString& key);
std::optional<bool> requireBoolOrAbsent(const QVariantMap& m, const QString& key);
std::optional<double> requireNumberOrAbsent(const QVariantMap& m, const QString& key);
std::optional<qint64> requireWholeOrAbsent(const QVariantMap& m, const QString& key);

[[noreturn]] void typeMismatch(const QString& what, const QVariant& got, const QString& expected);

} // namespace tv::extra
