/*
 * Keeps a business's partnership tables and one JSON document in the cloud mirror in step. Going
 * in, loadOnce fetches the document and loadDocument writes its rows to SQLite, then sets partner
 * balances again from the ledger. Going out, snapshotSoon starts a run that reads the tables, adds
 * rows found in the stored document alone, and saves the result. A load that finds no rows while
 * the business has partnerships starts such a run itself. The session's loaded set and the
 * snapshot flags sit in one shared block, which the coroutines hold because the mirror may be
 * destroyed while they wait.
 */
#include "partnership_mirror.h"

#include "partnership_repository.h"
#include "partnership_tables.h"

#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/app_reset_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "core/utils/release_on_pool.h"
#include "features/partnerships/models/partnership_row_reading.h"

#include <QCoro/QCoroTimer>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QSet>

#include <chrono>
#include <functional>

namespace tv {

namespace {

const QString kSnapshotNote = QStringLiteral("Partnership mirror snapshot note: ");
const QString kLoadNote = QStringLiteral("Partnership mirror load note: ");

// Tables whose rows name their business; the last two belong to it through their partnership.
const QStringList kBusinessTables{
    QStringLiteral("partnerships"),
    QStringLiteral("partners"),
    QStringLiteral("partnership_capital_transactions"),
    QStringLiteral("partnership_profit_calculations"),
    QStringLiteral("partnership_profit_distributions"),
    QStringLiteral("partnership_payouts"),
};
const QStringList kPartnershipTables{
    QStringLiteral("partnership_agreements"),
    QStringLiteral("partnership_audit_logs"),
};

// An integer passes through double, so it is exact up to 2^53 in size. Text and blob cells leave
// the switch together and are both read as UTF-8.
QJsonValue cellJson(const SqliteCells& cells, int i)
{
    switch (cells.kind(i)) {
    case SqliteCells::Kind::null:
        return QJsonValue::Null;
    case SqliteCells::Kind::integer:
        return double(cells.integer(i));
    case SqliteCells::Kind::real:
        return cells.real(i);
    case SqliteCells::Kind::text:
    case SqliteCells::Kind::blob:
        break;
    }
    const QByteArrayView bytes = cells.bytes(i);
    return QString::fromUtf8(bytes.data(), bytes.size());
}

QJsonArray rowsOf(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds)
{
    QJsonArray out;
    QList<QString> names;
    c.eachRow(sql, binds, [&](const SqliteCells& cells) {
        // Column names are taken from the first row and reused for the rest. With no rows the
        // lambda never runs and the result is an empty array.
        if (names.isEmpty())
            for (int i = 0; i < cells.count(); ++i)
                names.append(cells.name(i));
        QJsonObject row;
        for (int i = 0; i < cells.count(); ++i)
            row.insert(names[i], cellJson(cells, i));
        out.append(row);
    });
    return out;
}

// A table's own columns as the database made them: the only names an insert of the load uses.
struct Column {
    QString name;
    bool real = false;
};

QList<Column> columnsOf(SqliteConnection& c, const QString& table)
{
    // The names are the table's fixed list, never the document's keys; the database tells which
    // of them hold numbers.
    QSet<QString> real;
    for (const QVariantMap& info : c.query("PRAGMA table_info(" + table.toUtf8() + ")"))
        if (info.value(QStringLiteral("type")).toString().compare(QLatin1String("REAL"), Qt::CaseInsensitive) == 0)
            real.insert(info.value(QStringLiteral("name")).toString());
    QList<Column> out;
    for (const QString& name : partnershipColumns(table))
        out.append({name, real.contains(name)});
    return out;
}

// The element's values in the table's column order, or why the element is refused.
struct Insert {
    QByteArray sql;
    QVariantList binds;
    // Empty when the row may be stored. When it is set, sql was never built and must not be run.
    QString refusal;
};

// Names, marks and binds grow together, one step per column, so their order always agrees. An
// element with id "a" and amount 12.5 gives "(id,amount) VALUES (?,?)" with those two binds. Keys
// that are not columns of the table are ignored.
Insert insertOf(const QString& table, const QList<Column>& columns, const QJsonObject& element)
{
    Insert out;
    const QJsonValue id = element.value(QStringLiteral("id"));
    if (!id.isString() || id.toString().isEmpty()) {
        out.refusal = QStringLiteral("a row without an id");
        return out;
    }
    QByteArray names;
    QByteArray marks;
    for (const Column& column : columns) {
        const auto found = element.constFind(column.name);
        // An absent key leaves its column out of the statement, while an explicit null binds NULL.
        // As OR REPLACE deletes the old row first, a column left out takes its default and not the
        // value it had before.
        if (found == element.constEnd())
            continue;
        const QJsonValue value = *found;
        QVariant bound;
        if (value.isNull() || value.isUndefined()) {
            bound = QVariant();
        } else if (column.real) {
            // A number sent as text, such as "12.5", refuses the whole row and is not converted.
            if (!value.isDouble()) {
                out.refusal = QStringLiteral("%1 is not a number").arg(column.name);
                return out;
            }
            bound = value.toDouble();
        } else if (value.isString()) {
            bound = value.toString();
        } else if (value.isDouble()) {
            // A number in a text column is kept as its text, as the records read it.
            bound = QString::fromUtf8(RetailCloudMirror::canonicalJson(value));
        } else {
            // Booleans, arrays and objects end here, since a text column takes a string, a number
            // or null.
            out.refusal = QStringLiteral("%1 is not a text").arg(column.name);
            return out;
        }
        if (!names.isEmpty()) {
            names += ',';
            marks += ',';
        }
        names += column.name.toUtf8();
        marks += '?';
        out.binds.append(bound);
    }
    out.sql = "INSERT OR REPLACE INTO " + table.toUtf8() + " (" + names + ") VALUES (" + marks + ")";
    return out;
}

} // namespace

struct PartnershipMirror::Shared {
    bool alive = true;
    // Businesses whose load was started or whose snapshot was saved in this session. Being in the
    // set does not mean that the load succeeded.
    QSet<QString> loaded;
    // Per business: a snapshot runs; another was asked for while it ran.
    QHash<QString, bool> again;
    // Snapshot runs in progress over all businesses, which settled() waits to see at zero.
    int running = 0;
};

namespace {

// Every counter's mirror in this process (tests hold two), for the class-wide reset.
QSet<void*>& liveMirrors()
{
    // The entries are plain pointers to Shared blocks. They stay valid because the constructor
    // adds one and the destructor removes it while m_shared still holds the block.
    static QSet<void*> mirrors;
    return mirrors;
}

} // namespace

// Merging and loading walk this list, while documentOf walks the two lists at the top. A new table
// has to be in both places, or it is written to the document without being loaded, or the reverse.
QStringList PartnershipMirror::documentTables()
{
    return partnershipTables();
}

PartnershipMirror::PartnershipMirror(AppContext& context)
    : m_context(context)
    , m_shared(std::make_shared<Shared>())
{
    liveMirrors().insert(m_shared.get());
    // The registered callback can outlive this mirror, so it holds a weak pointer and does nothing
    // once the block is gone.
    std::weak_ptr<Shared> weak = m_shared;
    m_context.service<AppResetService>().registerSessionCache(QStringLiteral("partnership_loaded_books"), [weak] {
        if (const auto shared = weak.lock())
            shared->loaded.clear();
    });
}

PartnershipMirror::~PartnershipMirror()
{
    // A waiting snapshot that has not yet passed its own check of this flag returns without
    // saving. One already past it still finishes its save but does not repeat.
    m_shared->alive = false;
    liveMirrors().remove(m_shared.get());
}

void PartnershipMirror::clearSessionCache()
{
    // Clearing lets the next loadOnce fetch again for each business. Snapshots in progress and
    // their flags are left as they are.
    for (void* mirror : std::as_const(liveMirrors()))
        static_cast<Shared*>(mirror)->loaded.clear();
}

QJsonObject PartnershipMirror::documentOf(SqliteConnection& c, const QString& businessId)
{
    QJsonObject document;
    for (const QString& table : kBusinessTables)
        document.insert(table, rowsOf(c, "SELECT * FROM " + table.toUtf8() + " WHERE business_id = ?", {businessId}));
    // The partnership ids come from the rows just read, so the business tables must be read before
    // the tables that hang on a partnership.
    QVariantList ids;
    for (const QJsonValue& row : document.value(QStringLiteral("partnerships")).toArray())
        if (const QString id = row.toObject().value(QStringLiteral("id")).toString(); !id.isEmpty())
            ids.append(id);
    for (const QString& table : kPartnershipTables) {
        // With no ids the length of the marks below would be -1, so the table gets an empty array
        // without a query.
        if (ids.isEmpty()) {
            document.insert(table, QJsonArray());
            continue;
        }
        // Three ids give five commas, and setting places 0, 2 and 4 turns them into "?,?,?".
        QByteArray marks(ids.size() * 2 - 1, ',');
        for (qsizetype i = 0; i < ids.size(); ++i)
            marks[i * 2] = '?';
        document.insert(table, rowsOf(c, "SELECT * FROM " + table.toUtf8() + " WHERE partnership_id IN (" + marks + ")", ids));
    }
    return document;
}

// The local row wins where both sides hold an id, and stored rows with other ids are appended.
// Local a and b with stored b and c give a, the local b, then c. Stored rows without an id are
// dropped, local ones are kept.
QJsonObject PartnershipMirror::mergedWithStored(const QJsonObject& local, const QJsonValue& stored)
{
    if (!stored.isObject())
        return local;
    const QJsonObject held = stored.toObject();
    QJsonObject out = local;
    for (const QString& table : documentTables()) {
        QJsonArray rows = local.value(table).toArray();
        QSet<QString> ids;
        for (const QJsonValue& row : std::as_const(rows))
            ids.insert(row.toObject().value(QStringLiteral("id")).toString());
        for (const QJsonValue& row : held.value(table).toArray()) {
            const QString id = row.toObject().value(QStringLiteral("id")).toString();
            if (!id.isEmpty() && !ids.contains(id)) {
                rows.append(row);
                ids.insert(id);
            }
        }
        out.insert(table, rows);
    }
    return out;
}

// One bad row costs only itself: it is counted, noted and passed over while the others go in under
// the same transaction. Each array element counts as found and then as either stored or skipped.
PartnershipMirror::LoadCounts PartnershipMirror::loadDocument(SqliteConnection& c, const QString& businessId, const QJsonObject& document)
{
    LoadCounts counts;
    SqliteTransaction transaction(c);
    // What the business holds, so a row of another business's book is not taken in through this one.
    QSet<QString> partnerships;
    for (const QVariantMap& row : c.query("SELECT id FROM partnerships WHERE business_id = ?", {businessId}))
        partnerships.insert(row.value(QStringLiteral("id")).toString());
    // The order of the tables matters. A partnership has to be stored before an agreement or audit
    // row naming it, or that row is refused as another business's.
    for (const QString& table : documentTables()) {
        const QJsonValue entry = document.value(table);
        if (!entry.isArray() || entry.toArray().isEmpty())
            continue;
        const QList<Column> columns = columnsOf(c, table);
        const bool ownBusiness = kBusinessTables.contains(table);
        for (const QJsonValue& value : entry.toArray()) {
            ++counts.found;
            if (!value.isObject()) {
                ++counts.skipped;
                notice(kLoadNote, QStringLiteral("skipped an element of %1 that is not a row").arg(table));
                continue;
            }
            const QJsonObject element = value.toObject();
            Insert insert = insertOf(table, columns, element);
            if (insert.refusal.isEmpty()) {
                // An owner that is missing or not a string reads as an empty text, which matches
                // no stored partnership.
                const QJsonValue owner = element.value(ownBusiness ? QStringLiteral("business_id") : QStringLiteral("partnership_id"));
                const bool belongs = ownBusiness ? owner.toString() == businessId : partnerships.contains(owner.toString());
                if (!belongs)
                    insert.refusal = QStringLiteral("a row of another business");
            }
            if (insert.refusal.isEmpty()) {
                try {
                    c.run(insert.sql, insert.binds);
                } catch (const SqliteError& e) {
                    insert.refusal = QString::fromUtf8(e.what());
                }
            }
            if (!insert.refusal.isEmpty()) {
                ++counts.skipped;
                notice(kLoadNote, QStringLiteral("skipped row %1 of %2: %3")
                                      .arg(element.value(QStringLiteral("id")).toVariant().toString(), table, insert.refusal));
                continue;
            }
            ++counts.stored;
            // Widens the ownership set as the load goes on, so rows of a partnership that arrived
            // in this same document are accepted.
            if (table == QLatin1String("partnerships"))
                partnerships.insert(element.value(QStringLiteral("id")).toString());
        }
    }
    // True when the business holds a partnership, whether it was there before or came with this
    // document.
    counts.localBook = !partnerships.isEmpty();
    // Another counter's partner rows carry the balance its own ledger summed, and its capital rows
    // move ours: each stored balance is set again from the ledger as it now stands.
    if (counts.stored > 0) {
        for (const QVariantMap& row : c.query("SELECT id, current_capital_balance FROM partners WHERE business_id = ?", {businessId})) {
            const QString id = row.value(QStringLiteral("id")).toString();
            const Money balance = PartnershipRepository::capitalBalanceWithin(c, id);
            // Compared as Money, so a balance that already agrees causes no write. A stored 1500
            // against a ledger sum of 1200 is set to 1200, and a value Money cannot take counts as
            // different.
            if (Money::fromDouble(row.value(QStringLiteral("current_capital_balance")).toDouble()) != balance)
                c.run("UPDATE partners SET current_capital_balance = ? WHERE id = ?", {partnership_rows::moneyValue(balance), id});
        }
    }
    transaction.commit();
    return counts;
}

QCoro::Task<> PartnershipMirror::loadOnce(QString businessId)
{
    if (businessId.isEmpty() || m_shared->loaded.contains(businessId))
        co_return;
    // Taken before the first wait: overlapping reads start one load, and a failed one is not retried.
    m_shared->loaded.insert(businessId);
    // The business is already marked here, so coming online later does not start the load by
    // itself. Clearing the session cache does allow another try.
    if (!m_context.service<ConnectivityService>().isOnline())
        co_return;
    const std::shared_ptr<Shared> shared = m_shared;
    try {
        // Taken before the first wait and checked after each one, before the context's services
        // are used again.
        const ContextAlive alive = ContextAlive::of(m_context);
        const QJsonValue document = co_await m_context.service<RetailCloudMirror>().loadDomain(businessId, kDomain, true);
        alive.check();
        OfflineDatabase& database = m_context.service<OfflineDatabase>();
        bool localBook = false;
        if (document.isObject()) {
            const QJsonObject book = document.toObject();
            // Shared between the job and this coroutine: the job fills it, and it is read after
            // the job has been awaited.
            auto counts = std::make_shared<LoadCounts>();
            std::function<int(SqliteConnection&)> job = [businessId, book, counts](SqliteConnection& c) {
                *counts = loadDocument(c, businessId, book);
                return 0;
            };
            QCoro::Task<int> loading = DatabaseWorker::run(database, std::move(job));
            co_await loading;
            alive.check();
            // With no rows in the document the local book goes up instead.
            localBook = counts->found == 0 && counts->localBook;
        } else {
            // No document came back, so the table itself is asked whether there is a local book to
            // send up.
            SqliteConnection* c = co_await database.database();
            alive.check();
            localBook = c->scalar("SELECT COUNT(*) FROM partnerships WHERE business_id = ?", {businessId}).toLongLong() > 0;
        }
        // shared->alive is tested first because snapshotSoon uses the mirror's own members. A
        // document whose rows were all refused does not lead here, as its found count is above
        // zero.
        if (localBook && shared->alive)
            snapshotSoon(businessId);
    } catch (const std::exception& e) {
        // A failure ends as a notice, so a reader awaiting this load goes on with what the local
        // tables hold.
        notice(kLoadNote, QString::fromUtf8(e.what()));
    }
}

void PartnershipMirror::snapshotSoon(const QString& businessId)
{
    if (businessId.isEmpty())
        return;
    // Requests made during a run collapse into one: three calls while a snapshot runs lead to one
    // more round, not three.
    if (m_shared->again.contains(businessId)) {
        m_shared->again[businessId] = true;
        return;
    }
    // Flag and count are set before the coroutine is called, since a QCoro task starts running at
    // once and reads them.
    m_shared->again.insert(businessId, false);
    ++m_shared->running;
    startDetached(runSnapshots(businessId));
}

QCoro::Task<> PartnershipMirror::runSnapshots(QString businessId)
{
    // Holds what it needs itself: the mirror may go before the snapshot ends.
    AppContext& context = m_context;
    const std::shared_ptr<Shared> shared = m_shared;
    do {
        // Cleared before the snapshot, not after, so a request arriving while it runs survives to
        // the loop's test and brings another round with the newer rows.
        shared->again[businessId] = false;
        co_await snapshotOnce(context, shared, businessId);
    } while (shared->alive && shared->again.value(businessId));
    // No wait lies between the loop's test and this removal, so on one thread no request can fall
    // between them. The next one finds no key and starts a new run.
    shared->again.remove(businessId);
    --shared->running;
}

QCoro::Task<> PartnershipMirror::snapshotOnce(AppContext& context, std::shared_ptr<Shared> shared, QString businessId)
{
    try {
        const ContextAlive alive = ContextAlive::of(context);
        RetailCloudMirror& mirror = context.service<RetailCloudMirror>();
        const bool online = context.service<ConnectivityService>().isOnline();
        QJsonValue stored = co_await mirror.loadDomain(businessId, kDomain, online);
        alive.check();
        // With the mirror gone, the run stops before the tables are read and nothing is saved.
        if (!shared->alive)
            co_return;
        OfflineDatabase& database = context.service<OfflineDatabase>();
        co_await database.database();
        alive.check();
        auto document = std::make_shared<QJsonObject>();
        std::function<int(SqliteConnection&)> job = [businessId, stored, document](SqliteConnection& c) {
            // The eight reads from one state of the file: a write meanwhile cannot split them.
            SqliteSavepoint snapshot(c);
            const QJsonObject local = documentOf(c, businessId);
            // Released before the merge, which needs no database, so the savepoint is held just
            // for the reads.
            snapshot.release();
            *document = mergedWithStored(local, stored);
            return 0;
        };
        QCoro::Task<int> reading = DatabaseWorker::run(database, std::move(job));
        co_await reading;
        alive.check();
        // The copy the save replaces, and the stored one merged in, are let go on a pool thread:
        // freeing a book of tens of thousands of rows takes longer than a frame.
        QJsonValue replaced = mirror.cachedValue(businessId, kDomain);
        QJsonValue saved = *document;
        document.reset();
        QCoro::Task<> saving = mirror.saveDomain(businessId, kDomain, saved);
        releaseOnPool(std::move(saved));
        releaseOnPool(std::move(replaced));
        releaseOnPool(std::move(stored));
        co_await saving;
        alive.check();
        // The tables' rows are now in the saved document, so a later loadOnce in this session
        // returns at once.
        shared->loaded.insert(businessId);
    } catch (const std::exception& e) {
        notice(kSnapshotNote, QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> PartnershipMirror::settled()
{
    const std::shared_ptr<Shared> shared = m_shared;
    // Looks again every 5 milliseconds, and so also waits for runs started meanwhile. Loads are
    // not counted, apart from the snapshots they start.
    while (shared->running > 0) {
        QCoro::Task<> pausing = QCoro::sleepFor(std::chrono::milliseconds(5));
        co_await pausing;
    }
}

} // namespace tv
