#pragma once
// What a backup document is: its identifying members, the tables it carries in their order, and
// the name its file is given.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tv::backup_format {

inline const QString kAppName = QStringLiteral("Talvoro");
inline const QString kAppVersion = QStringLiteral("1.0.0");
constexpr int kBackupVersion = 2;

// The document's members, in the order they are written.
namespace member {
inline const QString app = QStringLiteral("app");
inline const QString version = QStringLiteral("version");
inline const QString backupVersion = QStringLiteral("backup_version");
inline const QString createdAt = QStringLiteral("created_at");
inline const QString businessId = QStringLiteral("business_id");
inline const QString totalRecords = QStringLiteral("total_records");
inline const QString tables = QStringLiteral("tables");
} // namespace member

inline const QString kBusinesses = QStringLiteral("businesses");
inline const QString kBusinessIdColumn = QStringLiteral("business_id");

// Every table a backup carries, in document order. Names without a local table are written as
// empty arrays, so a document always names all of them. A document made before a table was
// added simply lacks it: its restore takes what it holds, as before.
const QStringList& tables();

// A table without a business column whose rows belong to a business through a parent row (an
// agreement through its partnership): the rows whose column names a row of the parent table
// that is the business's.
struct ParentLink {
    QString column;
    QString parentTable;
};
std::optional<ParentLink> parentLinkOf(const QString& table);

// Tables kept on this device and shared with the other counters as one document of their
// feature: their rows are restored as they are, never queued for the backend.
bool isLocalOnly(const QString& table);

// "talvoro_backup_YYYYMMDD_HHMM.json" from the local time given.
QString fileName(const QDateTime& localTime);

// The time of a backup as the document states it: UTC, ISO 8601 with a trailing "Z".
QString timestamp(const QDateTime& time);

} // namespace tv::backup_format
