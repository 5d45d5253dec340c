#pragma once
// A data file of the application's layout with many rows whose middle pages are overwritten, as a
// failing disk leaves them: it opens, but its pages do not check.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"

#include <QtCore/QFile>

namespace tv::test {

inline bool writeDamagedDataFile(const QString& path)
{
    {
        auto c = OfflineDatabase::openFile(path);
        for (int i = 0; i < 400; ++i)
            c->run("INSERT INTO customers (id, business_id, name, phone_number) VALUES (?, 'b1', ?, '0300')",
                   {QStringLiteral("c%1").arg(i), QString(200, QLatin1Char('n'))});
        c->exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const qint64 pages = f.size() / 4096;
    if (pages <= 8)
        return false;
    for (qint64 page = pages / 2; page < pages / 2 + 3; ++page) {
        f.seek(page * 4096);
        f.write(QByteArray(4096, char(0x5a)));
    }
    return true;
}

} // namespace tv::test
