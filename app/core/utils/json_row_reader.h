#pragma once
// Strict reading of a table row map: a value of the wrong kind fails the whole read (the first
// offending key is kept), absent or null gives the field's default.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

namespace tv {

class JsonRowReader {
public:
    explicit JsonRowReader(const QJsonObject& row) : m_row(row) {}

    // Texts or null.
    void text(const char* key, std::optional<QString>& out);
    void text(const char* key, QString& out);
    // Any value in its text form (numbers as written, booleans as true/false).
    void anyText(const char* key, QString& out);
    void number(const char* key, double& out);
    void number(const char* key, std::optional<double>& out);
    // A real number is cut to its whole part.
    void integer(const char* key, int& out);
    // ISO-8601; a text that is no date gives none, never a failure.
    std::optional<QDateTime> dateTime(const char* key) const;

    bool ok() const { return m_failedKey.isEmpty(); }
    const QString& failedKey() const { return m_failedKey; }

private:
    QJsonValue value(const char* key) const { return m_row.value(QLatin1String(key)); }
    void fail(const char* key);

    const QJsonObject& m_row;
    QString m_failedKey;
};

// The value, or null for none: how optional columns are written back.
template <typename T>
QJsonValue jsonOrNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace tv
