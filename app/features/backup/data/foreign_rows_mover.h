#pragma once
// Moves rows that other businesses left on this device into the active business, each move
// queued for the backend. Only a restore the user asked for runs it: other businesses of the same
// owner live in the same file, and moving their rows is never something to do on the side.
#include <QtCore/QString>

namespace tv {

class SqliteConnection;

class ForeignRowsMover {
public:
    // Rows of one named business, in every backed-up table that keeps a business id.
    static int moveBusiness(SqliteConnection& c, const QString& fromBusinessId, const QString& activeBusinessId, const QString& stamp);
    // In each backed-up table that holds no row of the active business, every other business's rows.
    static int moveOrphaned(SqliteConnection& c, const QString& activeBusinessId, const QString& stamp);
};

} // namespace tv
