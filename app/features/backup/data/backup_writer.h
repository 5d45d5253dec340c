#pragma once
// Reads one business's rows of every backed-up table on a connection and writes them as one
// backup document. Runs on a database worker: no GUI-thread object is touched.
#include "features/backup/models/backup_snapshot.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>

#include <functional>

namespace tv {

class SqliteConnection;

class BackupWriter {
public:
    // Called now and then with the rows written so far and the rows to write in all.
    using RowProgress = std::function<void(int done, int total)>;

    // now: the clock the document's creation time is read from, at the end. books: the records of
    // the books kept outside the tables, by their names in the document, read beforehand.
    static BackupSnapshot write(SqliteConnection& c, const QString& businessId, const std::function<QDateTime()>& now,
                                const RowProgress& progress = {}, const QHash<QString, QJsonArray>& books = {});
};

} // namespace tv
