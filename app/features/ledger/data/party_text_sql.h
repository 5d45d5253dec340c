#pragma once
// The party tag and the whole-name key of a note, as SQL functions on one connection: the books'
// aggregates group entries by the party their notes name, read by the same parser the records use.
//   tv_party_tag(text)          the tag the text carries (coded by tagKey), or NULL
//   tv_name_key(text, cleaned)  PartyLedger::nameKey of the text (of its user's words when cleaned
//                               is 1), or NULL for none
//   tv_category(text)           the category tag's name (CategoryHelper::parseCategory), or NULL
#include "core/ledger/linked_party_info.h"

#include <QtCore/QString>

#include <optional>

namespace tv {

class SqliteConnection;

namespace party_text_sql {

// Adds the functions once per connection. Throws SqliteError.
void addTo(SqliteConnection& c);

// One text per tag, and back.
QString tagKey(const LinkedPartyInfo& tag);
std::optional<LinkedPartyInfo> tagOfKey(const QString& key);

} // namespace party_text_sql
} // namespace tv
