/*
 * Reads loosely typed values handed along with a navigation, checking the type a variant really
 * holds instead of converting it. The is... functions only test. text and boolean treat a wrong
 * type as absent, while the require... functions return nothing for an absent value and throw a
 * RouteError for a wrong type. Thrown inside a page builder, that error ends up as the error text
 * of AppRouter::resolve.
 */
#include "extra_reader.h"

#include "route_state.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

namespace tv::extra {

bool isGiven(const QVariant& v)
{
    // In Qt 6 a variant holding an empty QString is not null, so empty text counts as given.
    return v.isValid() && !v.isNull();
}

bool isMap(const QVariant& v)
{
    const int t = v.typeId();
    return isGiven(v) && (t == QMetaType::QVariantMap || t == QMetaType::QVariantHash);
}

QVariantMap toMap(const QVariant& v)
{
    if (v.typeId() == QMetaType::QVariantHash) {
        QVariantMap m;
        const QVariantHash h = v.toHash();
        for (auto it = h.begin(); it != h.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }
    // A value that cannot be converted gives an empty map, so callers who must tell the two apart
    // ask isMap first.
    return v.toMap();
}

bool isText(const QVariant& v)
{
    return isGiven(v) && v.typeId() == QMetaType::QString;
}

bool isBool(const QVariant& v)
{
    return isGiven(v) && v.typeId() == QMetaType::Bool;
}

bool isWholeNumber(const QVariant& v)
{
    // Bool is not listed, so true is no number, and neither is text such as "12".
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isRealNumber(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool isNumber(const QVariant& v)
{
    return isWholeNumber(v) || isRealNumber(v);
}

bool isDateTime(const QVariant& v)
{
    // A plain date passes too, so a caller may receive a value without a time of day.
    return isGiven(v) && (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate);
}

bool isList(const QVariant& v)
{
    return isGiven(v) && (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList);
}

bool isRecord(const QVariant& v, const char* className)
{
    // The name must match the registered one exactly, namespace included, as in "tv::RouteState";
    // a derived class or a pointer to the class does not match.
    return isGiven(v) && qstrcmp(v.metaType().name(), className) == 0;
}

QString typeName(const QVariant& v)
{
    return isGiven(v) ? QString::fromLatin1(v.metaType().name()) : QStringLiteral("null");
}

void typeMismatch(const QString& what, const QVariant& got, const QString& expected)
{
    // Always throws, so the callers' conversions below it run only on a matching type. An int
    // under the key id reads: "id": expected text, got int.
    throw RouteError(QStringLiteral("%1: expected %2, got %3").arg(what, expected, typeName(got)));
}

std::optional<QString> text(const QVariantMap& m, const QString& key)
{
    // A missing key yields an invalid variant, which fails the test just as a wrong type does.
    const QVariant v = m.value(key);
    return isText(v) ? std::optional(v.toString()) : std::nullopt;
}

std::optional<bool> boolean(const QVariantMap& m, const QString& key)
{
    const QVariant v = m.value(key);
    return isBool(v) ? std::optional(v.toBool()) : std::nullopt;
}

std::optional<QString> requireTextOrAbsent(const QVariantMap& m, const QString& key)
{
    const QVariant v = m.value(key);
    if (!isGiven(v))
        return std::nullopt;
    if (!isText(v))
        typeMismatch(QStringLiteral("\"%1\"").arg(key), v, QStringLiteral("text"));
    return v.toString();
}

std::optional<bool> requireBoolOrAbsent(const QVariantMap& m, const QString& key)
{
    const QVariant v = m.value(key);
    if (!isGiven(v))
        return std::nullopt;
    if (!isBool(v))
        typeMismatch(QStringLiteral("\"%1\"").arg(key), v, QStringLiteral("boolean"));
    return v.toBool();
}

std::optional<double> requireNumberOrAbsent(const QVariantMap& m, const QString& key)
{
    const QVariant v = m.value(key);
    if (!isGiven(v))
        return std::nullopt;
    if (!isNumber(v))
        typeMismatch(QStringLiteral("\"%1\"").arg(key), v, QStringLiteral("number"));
    // Whole numbers are accepted and widened, 3 to 3.0; beyond 2^53 a double can no longer hold
    // each of them exactly.
    return v.toDouble();
}

std::optional<qint64> requireWholeOrAbsent(const QVariantMap& m, const QString& key)
{
    const QVariant v = m.value(key);
    if (!isGiven(v))
        return std::nullopt;
    // The stored type decides, not the value: a double 3.0 is refused although it has no fraction.
    if (!isWholeNumber(v))
        typeMismatch(QStringLiteral("\"%1\"").arg(key), v, QStringLiteral("whole number"));
    return v.toLongLong();
}

} // namespace tv::extra
