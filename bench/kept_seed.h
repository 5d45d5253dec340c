#pragma once
// A folder of books a bench seeded and keeps between its runs. It is whole once its mark is in it,
// and of use only to a bench that would seed the same books into the same layout: the mark holds
// the seed's version and the layout of the file it was seeded into, and any other is seeded again.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace tv::bench::kept_seed {

inline const QString kMark = QStringLiteral("seeded-by-startup-bench");

// The tables, indices and triggers of a file: a build that adds an index or changes a trigger
// gives a file another layout, and a start on a file of an older one would first bring it up to date.
inline QByteArray layoutOf(SqliteConnection& c)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QVariantMap& row : c.query("SELECT type, name, coalesce(sql, '') AS sql FROM sqlite_master ORDER BY type, name"))
        for (const char* cell : {"type", "name", "sql"})
            hash.addData(row.value(QLatin1String(cell)).toString().toUtf8().append('\0'));
    return hash.result().toHex();
}

// What a kept folder must have been seeded by: this seed, into the layout this build gives a new
// file, today. The seed dates its newest rows on the day it runs: a folder seeded yesterday has no
// sales today, and a start on it would wait for today's figures in vain.
inline QByteArray versionOf(int seedVersion)
{
    QTemporaryDir folder;
    const std::unique_ptr<SqliteConnection> made = OfflineDatabase::openFile(folder.filePath(QStringLiteral("layout.db")));
    return "seed " + QByteArray::number(seedVersion) + " layout " + layoutOf(*made) + " day " +
           QDate::currentDate().toString(Qt::ISODate).toLatin1();
}

// Whether the folder was seeded whole by this version.
inline bool isCurrent(const QString& folder, const QByteArray& version)
{
    QFile mark(QDir(folder).filePath(kMark));
    return mark.open(QIODevice::ReadOnly) && mark.readAll() == version;
}

// Marks a folder just seeded whole by this version.
inline bool mark(const QString& folder, const QByteArray& version)
{
    QFile mark(QDir(folder).filePath(kMark));
    return mark.open(QIODevice::WriteOnly | QIODevice::Truncate) && mark.write(version) == version.size();
}

} // namespace tv::bench::kept_seed
