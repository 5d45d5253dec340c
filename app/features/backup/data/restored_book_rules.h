#pragma once
// The rules of the books that rows alone can break, checked on what the database will hold once a
// backup's rows are in (the rows it takes over the local ones): a bill line belongs to a bill, an
// approved voucher's lines balance and its totals are theirs, and no two bills of a business share
// a number. Each fault is said in the shop's words, for the restore to refuse the whole backup.
#include "features/backup/models/backup_error.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

namespace tv {
class SqliteConnection;
}

namespace tv::restored_book_rules {

// The tables the rules read, each a name of the backup's own list.
const QStringList& tables();

// Rows of one table in the backup's order, by id.
struct Taken {
    QStringList ids;
    QHash<QString, QVariantMap> rows;
    // The first row of an id counts: a later one finds it written and is kept out.
    void add(const QString& id, const QVariantMap& values);
};

struct Rows {
    // Per table, the rows the restore will write, as they will be stored.
    QHash<QString, Taken> taken;
    // Per table, the id of every row of the backup, taken or not.
    QHash<QString, QSet<QString>> inBackup;
};

// How many faults a refusal names; the rest are counted.
constexpr int kFaultsNamed = 5;

// The refusal's sentences: a lead, the first faults found and how many more; none when the rows keep the rules.
QList<BackupPhrase> faultsOf(SqliteConnection& c, const Rows& rows);

} // namespace tv::restored_book_rules
