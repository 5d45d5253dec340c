#pragma once
// The data folder holds the shop's whole book (its database and its preferences): only this
// user of the PC may read it, whatever the umask made of it.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv::data_folder {

inline const QString kPreferencesFile = QStringLiteral("preferences.ini");
inline const QString kDatabaseFile = QStringLiteral("talvoro_offline.db");
// What SQLite keeps beside the database while it is open.
inline const char* const kDatabaseSideFiles[] = {"-wal", "-shm"};

// Makes the folder when missing and keeps it, the preferences and the database with its side
// files to this user; says in one notice line what others could read before.
void keepPrivate(const QString& home);

// Before SQLite opens a database file: a missing one is made owner-only, so the journal files
// SQLite makes with the file's mode are too; existing side files are tightened.
void prepareDatabaseFile(const QString& path);

} // namespace tv::data_folder
