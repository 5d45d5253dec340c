#pragma once
// The categories the business's live entries carry, read from the local books: the cash book's
// category column first, then the category tags of the ledger's notes (or, without notes, its
// description), each once, newest use first. Throws SqliteError.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

class SqliteConnection;

namespace categories_in_use {

QStringList read(SqliteConnection& c, const QString& businessId);

} // namespace categories_in_use
} // namespace tv
