#pragma once
// Strict reading of a table row map or a stored JSON document: a value of the wrong kind fails
// the whole read (the first offending key is kept), absent or null leaves the field's default.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <array>
#include <initializer_list>
#include <optional>
#include <utility>

namespace tv {

class JsonRowReader {
public:
    // One key, or the accepted spellings of one field ({"fullName", "full_name"}): the first of
    // them holding a non-null value is the one read, so a wrong kind there fails the read rather
    // than falling through to the next spelling.
    class Keys {
    public:
        Keys(const char* key) : m_keys{key}, m_count(1) {}
        Keys(std::initializer_list<const char*> keys);
        const char* const* begin() const { return m_keys.data(); }
        const char* const* end() const { return m_keys.data() + m_count; }

    private:
        std::array<const char*, 3> m_keys{};
        std::size_t m_count = 0;
    };
    // Inclusive bounds a read number is clamped to; applied to the default too.
    template <typename T>
    using Range = std::optional<std::pair<T, T>>;

    explicit JsonRowReader(const QJsonObject& row) : m_row(row) {}

    // Texts or null.
    void text(const Keys& keys, std::optional<QString>& out);
    void text(const Keys& keys, QString& out);
    // Any plain value in its text form (numbers as written, booleans as true/false); a list or
    // a map fails.
    void anyText(const Keys& keys, QString& out);
    void number(const Keys& keys, double& out, Range<double> range = {});
    void number(const Keys& keys, std::optional<double>& out);
    // A real number is cut to its whole part, then clamped to the range (and to int).
    void integer(const Keys& keys, int& out, Range<int> range = {});
    // A boolean; another kind fails.
    void flag(const Keys& keys, bool& out);
    // A boolean, or a number that is true when not 0; another kind keeps the default, for
    // documents whose flags were written either way.
    void looseFlag(const Keys& keys, bool& out);
    // A number, rounded half away from zero to the paisa; one out of Money's range fails.
    void money(const Keys& keys, Money& out);
    void money(const Keys& keys, std::optional<Money>& out);
    // ISO-8601; a text that is no date gives none, never a failure.
    std::optional<QDateTime> dateTime(const char* key) const;

    bool ok() const { return m_failedKey.isEmpty(); }
    const QString& failedKey() const { return m_failedKey; }
    // ok(), and when not, the failed key written to *error (when asked for).
    bool finish(QString* error) const;

private:
    // The first non-null value among the keys (undefined when none) and the key it came from.
    QJsonValue value(const Keys& keys, const char*& key) const;
    void fail(const char* key);

    QJsonObject m_row; // shared, not copied; held so a reader over a temporary stays valid
    QString m_failedKey;
};

// One value of a closed set and the text it is stored as.
template <typename E>
struct StoredText {
    E value;
    const char* text;
};

// The value whose stored text matches, ignoring letter case and surrounding blanks; `fallback`
// for any other text, so a row written by a newer build still reads.
template <typename E, std::size_t N>
E fromStoredText(const StoredText<E> (&table)[N], const QString& text, E fallback)
{
    const QString wanted = text.trimmed();
    for (const StoredText<E>& entry : table)
        if (wanted.compare(QLatin1String(entry.text), Qt::CaseInsensitive) == 0)
            return entry.value;
    return fallback;
}

// The stored text of a value, spelled as the table has it.
template <typename E, std::size_t N>
QString toStoredText(const StoredText<E> (&table)[N], E value)
{
    for (const StoredText<E>& entry : table)
        if (entry.value == value)
            return QString::fromLatin1(entry.text);
    Q_ASSERT_X(false, "toStoredText", "a value missing from its table");
    return QString::fromLatin1(table[0].text);
}

// The value, or null for none: how optional columns are written back.
template <typename T>
QJsonValue jsonOrNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

inline QJsonValue jsonOrNull(const std::optional<Money>& value)
{
    return value ? QJsonValue(value->toDouble()) : QJsonValue(QJsonValue::Null);
}

} // namespace tv
