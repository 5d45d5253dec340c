#pragma once
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace tv {

// The reading rules the printer profile's stored documents share: texts in any form, flags from
// booleans or numbers, numbers clamped to their range, and one value of a wrong kind spoiling the
// whole document (the first such key is kept in *error).
class ProfileJsonReader {
public:
    ProfileJsonReader(const QJsonObject& json, QString* error) : m_json(json), m_error(error) {}

    // Any value in its text form ("5" for 5, "true" for true); none when absent or null.
    static std::optional<QString> textForm(const QJsonValue& value);

    // Each leaves `out` alone when the key is absent or null.
    void text(const char* key, QString& out);
    // Text or null; another kind fails the read.
    void nullableText(const char* key, std::optional<QString>& out);
    // A number is true when not 0; another kind keeps the default.
    void flag(const char* key, bool& out);
    // Another kind than a number fails the read; the range, when given, is applied.
    void real(const char* key, double& out, std::optional<std::pair<double, double>> range = std::nullopt);
    // Truncated towards zero, then clamped.
    void integer(const char* key, int& out, std::optional<std::pair<int, int>> range = std::nullopt);

    bool ok() const { return m_ok; }

private:
    void fail(const char* key);

    const QJsonObject& m_json;
    QString* m_error;
    bool m_ok = true;
};

} // namespace tv
