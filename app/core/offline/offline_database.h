#pragma once
// The one local SQLite database of this installation, opened on first use.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

struct sqlite3;

namespace tv {

class OfflineDatabase {
public:
    static OfflineDatabase& instance();
    ~OfflineDatabase();

    // Makes SQLite ready for use by this process; throws when the library cannot start.
    static void configureFactory();

    // Opens (creating when missing) the database file; every caller shares the one opening.
    // Throws with SQLite's reason when the file cannot be opened.
    QCoro::Task<sqlite3*> database();

    QString filePath() const;

private:
    sqlite3* m_db = nullptr;
};

} // namespace tv
