/*
 * Sorts a loosely typed value, from JSON or from a QVariant, into one ProductCell kind and then
 * reads numbers, amounts and flags from that cell. The QJsonValue overloads wrap their argument
 * with ProductCell::of and call the cell versions, so both sources follow the same rules. A value
 * that can't be read gives the caller's fallback, not an error.
 */
#include "product_json_values.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMetaType>
#include <QtCore/QVariant>

#include <cmath>

namespace tv {

namespace {

QString textForm(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // Seventeen significant digits bring a double back unchanged from its text, though some forms
    // grow longer: 5 stays "5", but 0.1 becomes "0.10000000000000001".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return {};
}

} // namespace

ProductCell ProductCell::of(const QJsonValue& value)
{
    ProductCell c;
    switch (value.type()) {
    case QJsonValue::Undefined: c.kind = Kind::absent; break;
    case QJsonValue::Null: c.kind = Kind::null; break;
    case QJsonValue::String: c.kind = Kind::text; c.text = value.toString(); break;
    case QJsonValue::Double: c.kind = Kind::number; c.number = value.toDouble(); break;
    case QJsonValue::Bool: c.kind = Kind::flag; c.flag = value.toBool(); break;
    // Arrays and objects keep their compact JSON in text while the kind stays nested. The tv::
    // prefix is needed because the member textForm() hides the free function here.
    default: c.kind = Kind::nested; c.text = tv::textForm(value); break;
    }
    return c;
}

ProductCell ProductCell::of(const QVariant& value)
{
    ProductCell c;
    if (!value.isValid()) {
        c.kind = Kind::absent;
        return c;
    }
    // This has to come before the type switch: a null variant can still carry a type such as Int
    // and would then read as 0.
    if (value.isNull()) {
        c.kind = Kind::null;
        return c;
    }
    switch (value.typeId()) {
    case QMetaType::QString: c.kind = Kind::text; c.text = value.toString(); break;
    case QMetaType::QByteArray: c.kind = Kind::text; c.text = QString::fromUtf8(value.toByteArray()); break;
    case QMetaType::Bool: c.kind = Kind::flag; c.flag = value.toBool(); break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: c.kind = Kind::number; c.number = value.toDouble(); break;
    default: c.kind = Kind::text; c.text = value.toString(); break;
    }
    return c;
}

std::optional<QString> ProductCell::textForm() const
{
    switch (kind) {
    case Kind::text: return text;
    case Kind::number: return QString::number(number, 'g', 17);
    case Kind::flag: return flag ? QStringLiteral("true") : QStringLiteral("false");
    default: return std::nullopt;
    }
}

double lenientNumber(const ProductCell& cell, double fallback)
{
    if (cell.isMissing())
        return fallback;
    if (cell.kind == ProductCell::Kind::number)
        return cell.number;
    bool ok = false;
    const double parsed = cell.textForm().value_or(cell.text).trimmed().toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : fallback;
}

Money lenientMoney(const ProductCell& cell, Money fallback)
{
    if (cell.kind == ProductCell::Kind::number)
        return Money::fromDouble(cell.number).value_or(fallback);
    if (cell.kind == ProductCell::Kind::text)
        return Money::fromText(cell.text).value_or(fallback);
    return fallback;
}

bool lenientFlag(const ProductCell& cell, bool fallback)
{
    if (cell.isMissing())
        return fallback;
    if (cell.kind == ProductCell::Kind::flag)
        return cell.flag;
    if (cell.kind == ProductCell::Kind::number)
        return cell.number != 0;
    const QString text = cell.textForm().value_or(cell.text).trimmed().toLower();
    if (text == QLatin1String("false") || text == QLatin1String("0") || text == QLatin1String("no"))
        return false;
    if (text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("yes"))
        return true;
    return fallback;
}

double lenientNumber(const QJsonValue& value, double fallback) { return lenientNumber(ProductCell::of(value), fallback); }

Money lenientMoney(const QJsonValue& value, Money fallback) { return lenientMoney(ProductCell::of(value), fallback); }

bool lenientFlag(const QJsonValue& value, bool fallback) { return lenientFlag(ProductCell::of(value), fallback); }

std::optional<QString> optionalTextForm(const QJsonValue& value)
{
    // Arrays and objects do get a text here, their compact JSON, unlike in
    // ProductCell::textForm().
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return textForm(value);
}

} // namespace tv
