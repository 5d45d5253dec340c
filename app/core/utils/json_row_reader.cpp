/*
 * Reads typed fields out of one JSON row into variables that already hold their defaults. Each
 * reader looks its key up through value(), and the strict ones report a wrong kind to fail(),
 * which does not stop later reads. The caller therefore reads all its fields first and asks
 * finish() once at the end whether the row was good.
 */
#include "json_row_reader.h"

#include <QtCore/QJsonValue>

#include <algorithm>
#include <cmath>

namespace tv {

JsonRowReader::Keys::Keys(std::initializer_list<const char*> keys)
{
    Q_ASSERT(keys.size() >= 1 && keys.size() <= m_keys.size());
    // The assertion is gone in release builds, so this bound keeps the copy inside the array;
    // spellings beyond its size are dropped.
    m_count = std::min(keys.size(), m_keys.size());
    std::copy_n(keys.begin(), m_count, m_keys.begin());
}

QJsonValue JsonRowReader::value(const Keys& keys, const char*& key) const
{
    // Names the first spelling even when nothing is found, so key is never left null.
    key = *keys.begin();
    for (const char* k : keys) {
        const QJsonValue v = m_row.value(QLatin1String(k));
        if (!v.isUndefined() && !v.isNull()) {
            key = k;
            return v;
        }
    }
    return QJsonValue(QJsonValue::Undefined);
}

void JsonRowReader::fail(const char* key)
{
    // Later failures often follow from the first, so only that key is kept.
    if (m_failedKey.isEmpty())
        m_failedKey = QString::fromLatin1(key);
}

bool JsonRowReader::finish(QString* error) const
{
    // On success *error is left as it was, not cleared.
    if (!ok() && error)
        *error = m_failedKey;
    return ok();
}

void JsonRowReader::text(const Keys& keys, std::optional<QString>& out)
{
    const char* key = nullptr;
    const QJsonValue v = value(keys, key);
    if (v.isUndefined())
        return;
    if (!v.isString())
        return fail(key);
    out = v.toString();
}

void JsonRowReader::text(const Keys& keys, QString& out)
{
    // Reading into an optional keeps the default in out both when the value is absent and when its
    // kind is wrong.
    std::optional<QString> read;
    text(keys, read);
    if (read)
        out = *read;
}

void JsonRowReader::anyText(const Keys& keys, QString& out)
{
    const char* key = nullptr;
    const QJsonValue v = value(keys, key);
    // Seventeen significant digits let a double be read back exactly, at the price of 0.1 becoming
    // "0.10000000000000001". Absent or null matches no branch and leaves out alone.
    if (v.isString())
        out = v.toString();
    else if (v.isDouble())
        out = QString::number(v.toDouble(), 'g', 17);
    else if (v.isBool())
        out = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else if (v.isArray() || v.isObject())
        fail(key);
}

void JsonRowReader::number(const Keys& keys, std::optional<double>& out)
{
    const char* key = nullptr;
    const QJsonValue v = value(keys, key);
    if (v.isUndefined())
        return;
    if (!v.isDouble())
        return fail(key);
    out = v.toDouble();
}

void JsonRowReader::number(const Keys& keys, double& out, Range<double> range)
{
    std::optional<double> read;
    number(keys, read);
    if (read)
        out = *read;
    // Runs even when nothing was read, so a default outside the range is pulled in as well.
    if (range)
        out = std::clamp(out, range->first, range->second);
}

void JsonRowReader::integer(const Keys& keys, int& out, Range<int> range)
{
    std::optional<double> read;
    number(keys, read);
    // Clamped while still a double, because converting an out-of-range double to int is undefined.
    // -2.7 gives -2 and 3e9 gives 2147483647.
    if (read)
        out = int(std::clamp(std::trunc(*read), -2147483648.0, 2147483647.0));
    if (range)
        out = std::clamp(out, range->first, range->second);
}

void JsonRowReader::flag(const Keys& keys, bool& out)
{
    const char* key = nullptr;
    const QJsonValue v = value(keys, key);
    if (v.isBool())
        out = v.toBool();
    else if (!v.isUndefined())
        fail(key);
}

void JsonRowReader::looseFlag(const Keys& keys, bool& out)
{
    const char* key = nullptr;
    const QJsonValue v = value(keys, key);
    if (v.isBool())
        out = v.toBool();
    else if (v.isDouble())
        out = v.toDouble() != 0;
}

void JsonRowReader::money(const Keys& keys, std::optional<Money>& out)
{
    const char* key = nullptr;
    const QJsonValue v = value(keys, key);
    if (v.isUndefined())
        return;
    // Rows hold numbers; a numeric text here is a wrong kind like any other text.
    const auto amount = v.isDouble() ? Money::fromDouble(v.toDouble()) : std::nullopt;
    // Covers both a value that is not a number and a number that Money::fromDouble refuses.
    if (!amount)
        return fail(key);
    out = amount;
}

void JsonRowReader::money(const Keys& keys, Money& out)
{
    std::optional<Money> read;
    money(keys, read);
    if (read)
        out = *read;
}

std::optional<QDateTime> JsonRowReader::dateTime(const char* key) const
{
    const QJsonValue v = m_row.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    QString text = v.isString() ? v.toString() : v.toVariant().toString();
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

} // namespace tv
