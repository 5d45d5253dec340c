#pragma once
// Stores a backup document's rows in the local database on a connection of the caller's (a
// database worker's), in one transaction, each row together with its queue entry so it reaches
// the backend. The whole document is checked first (its app, its backup version, every column
// name against the table's own layout, and the rules of the books across its rows and the
// database's): a document that fails the check writes nothing.
// A local row that is newer than the backup's, or still waits to be sent, is kept.
#include "features/backup/models/backup_summary.h"
#include "features/backup/models/restore_outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <functional>

namespace tv {

class SqliteConnection;

class BackupRestorer {
public:
    using RowProgress = std::function<void(int done, int total)>;

    struct Target {
        // Rows are given this business; empty: they keep their own and the business row is restored too.
        QString activeBusinessId;
        // The sync columns' stamp of every written row (UTC, ISO 8601).
        QString stamp;
        // Books kept outside the tables: their records are handed to the caller, not written here.
        QStringList books{};
    };

    // The document in the bytes; throws BackupError with the decoder's reason when they are not a JSON object.
    static QJsonObject parse(const QByteArray& bytes);
    // Throws BackupError, before anything is written, when the document is not one this app can restore.
    static void check(SqliteConnection& c, const QJsonObject& document);
    // check(), and what the document holds (the file name is the caller's to fill in).
    static BackupSummary inspect(SqliteConnection& c, const QJsonObject& document);
    // check(), the rules of the books on the rows it would write, then the rows. Rows of other businesses on this device are never touched: a record
    // one of them keeps is left to it, and rows without a business wait for the user's word.
    static RestoreOutcome restore(SqliteConnection& c, const QJsonObject& document, const Target& target,
                                  const RowProgress& progress = {}, QHash<QString, QJsonArray>* bookRecords = nullptr);
};

} // namespace tv
