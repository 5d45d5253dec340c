#pragma once
// The bill book's search texts in the file (kept by triggers, see local_schema::billSearch): the
// batches that fill them for a file that held bills before them, and the query of the trigrams a
// short search begins (core/offline/trigram_search makes the query of a longer one).
#include <QtCore/QString>

#include <optional>

namespace tv {

class SqliteConnection;

namespace bill_search {

// Bills or lines filled per batch: each batch is one short write of its own.
inline constexpr int kFillBatch = 1000;

// Whether the texts hold every bill and line: only then may a search narrow through them.
bool filled(SqliteConnection& c);
// Fills the next batch of at most `rows` bills, or lines once the bills are filled, in one
// transaction of its own; answers whether both are filled after it. Throws SqliteError.
bool fillBatch(SqliteConnection& c, int rows = kFillBatch);
// The query of every trigram of the texts that begins with a search of one or two ASCII letters
// (each such letter in a text begins one), for the bills' texts and for the lines'; none past
// `terms` trigrams or for any other text. Empty where no trigram begins so. Throws SqliteError.
struct ShortQuery {
    QString bills;
    QString lines;
};
std::optional<ShortQuery> shortQuery(SqliteConnection& c, const QString& search, int terms);

} // namespace bill_search
} // namespace tv
