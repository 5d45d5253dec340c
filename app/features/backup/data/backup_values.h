#pragma once
// Whether a backup's values fit their columns before any of them is written: numbers numeric,
// finite and of a size a shop's figures have, texts of a bounded length, dates that read as dates,
// flags that are yes or no. A file edited by hand or cut short says which value it is, in words.
#include "core/utils/shop_sizes.h"

#include <QtCore/QHash>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

namespace tv {

class SqliteConnection;

namespace backup_values {

enum class Kind { number, flag, text, link, date, other };

inline constexpr double kLargestNumber = shop_sizes::kLargestNumber;
inline constexpr qsizetype kLongestText = shop_sizes::kLongestText;
// Pictures and attachments may travel as data addresses.
inline constexpr qsizetype kLongestLink = 20 * 1024 * 1024;

// Each column's kind, from the table's own layout.
QHash<QString, Kind> kindsOf(SqliteConnection& c, const QString& table);
// What is wrong with the value, as the end of a sentence ("is not a number"); none when it fits.
std::optional<QString> problemOf(Kind kind, const QJsonValue& value);

} // namespace backup_values
} // namespace tv
