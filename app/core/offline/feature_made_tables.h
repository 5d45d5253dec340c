#pragma once
// Tables a feature keeps beside the shared layout and makes itself on first use (the partnership
// book's eight). Whoever must write such a table before its feature ran, as a restored backup
// does, has them made here first.
namespace tv {

class SqliteConnection;

namespace feature_made_tables {

// Makes the feature's tables when they are missing and leaves them as they are otherwise;
// throws when it cannot.
using Maker = void (*)(SqliteConnection&);

// Registered once at start; a maker given twice is kept once.
void add(Maker make);
// Runs every maker on the connection, outside any open transaction.
void makeAll(SqliteConnection& c);

} // namespace feature_made_tables
} // namespace tv
