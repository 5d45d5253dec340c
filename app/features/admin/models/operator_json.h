#pragma once
// Reading the operator's configuration documents, which older console versions wrote with
// other key spellings and with numbers where texts belong.
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <initializer_list>
#include <optional>

namespace tv::operator_json {

// The first of the keys that is present and not null, as its ordinary text form.
std::optional<QString> text(const QJsonObject& json, std::initializer_list<const char*> keys);
// A text as it stands, a number in its shortest form; anything else empty (the row columns the
// console reads back: ids, versions, texts).
QString scalarText(const QJsonValue& value);
// "active" is true, or else "isActive" is true.
bool activeFlag(const QJsonObject& json);
// A trimmed text, none when blank.
std::optional<QString> trimmedText(const QJsonObject& json, std::initializer_list<const char*> keys);

} // namespace tv::operator_json
