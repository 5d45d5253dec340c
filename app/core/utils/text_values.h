#pragma once
// Small conversions of optional texts and JSON objects that many stores share.
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtCore/QVariant>

#include <optional>

namespace tv {

// The text without surrounding blanks, or empty when there is none.
inline QString trimmedOr(const std::optional<QString>& text)
{
    return text.value_or(QString()).trimmed();
}

// The text without surrounding blanks, or none when nothing is left.
inline std::optional<QString> trimmedOrNone(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

// The text as a row value: a null for none.
inline QVariant textOrNull(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

// One line of JSON, the form stored in preferences and the secure store.
inline QString compactJson(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// A fresh random id, written as the backend's uuid columns take it (no braces).
inline QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace tv
