#include "offline_database.h"

#include "core/app_context.h"

#include <sqlite3.h>
#include <stdexcept>

namespace tv {

OfflineDatabase& OfflineDatabase::instance()
{
    return AppContext::current().service<OfflineDatabase>();
}

OfflineDatabase::~OfflineDatabase()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

void OfflineDatabase::configureFactory()
{
    if (const int rc = sqlite3_initialize(); rc != SQLITE_OK)
        throw std::runtime_error(sqlite3_errstr(rc));
}

QString OfflineDatabase::filePath() const
{
    return AppContext::current().home() + QStringLiteral("/talvoro_offline.db");
}

QCoro::Task<sqlite3*> OfflineDatabase::database()
{
    if (m_db)
        co_return m_db;
    sqlite3* db = nullptr;
    const QByteArray path = filePath().toUtf8();
    const int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw std::runtime_error(reason);
    }
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=OFF;", nullptr, nullptr, nullptr);
    m_db = db;
    co_return m_db;
}

} // namespace tv
