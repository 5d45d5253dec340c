#pragma once
// Books a backup carries that live outside the local tables (the salary slips, kept in the
// preferences and a cloud document of their own): each is written under its name among the
// document's tables and handed back to its own store when the backup is restored.
#include <QCoro/QCoroTask>
#include <QtCore/QJsonArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace tv {

// What a book's store did with the records of a restore.
struct BackupBookRestore {
    int stored = 0;
    // The store's own copy is as new or newer.
    int keptLocal = 0;
    // Records it could not read.
    int skipped = 0;
};

struct BackupBook {
    // Its member among the document's tables; one of the format's names.
    QString name;
    // The business's records as JSON objects.
    std::function<QCoro::Task<QJsonArray>(QString businessId)> read;
    // Takes the records into the business's book; with no business given, each record keeps its own.
    std::function<QCoro::Task<BackupBookRestore>(QString businessId, QJsonArray records)> restore;
};

namespace backup_books {

// Registered once at start; a book of the same name given again replaces the first.
void add(BackupBook book);
QList<BackupBook> all();
QStringList names();

} // namespace backup_books
} // namespace tv
