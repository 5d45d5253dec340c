/*
 * Keeps the category names of each business and type in four places: a memory cache, the
 * preferences, the custom_categories table and a JSON file in the cloud. Reads are answered from
 * memory, which is filled from the preferences and the table. A change goes to memory and
 * preferences first, then to the table, and an upload is started without waiting for it. The first
 * init or uncached read of a business also starts a sync, which merges the cloud file, the local
 * lists and the names its records use, and uploads the result when it differs from the cloud.
 * Failures are logged and not passed on to the caller.
 */
#include "category_storage.h"

#include "core/services/device_session_service.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/cloud_files.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>

namespace tv {

namespace {

bool containsIgnoringCase(const QStringList& names, const QString& name)
{
    return std::any_of(names.begin(), names.end(), [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
}

// Keeps the order of both lists and compares exactly, so "Rent" and "rent" both stay, unlike the
// check for names typed by the user.
void appendMissing(QStringList& into, const QStringList& names)
{
    for (const QString& name : names)
        if (!into.contains(name))
            into.append(name);
}

QByteArray compact(const QJsonArray& names)
{
    return QJsonDocument(names).toJson(QJsonDocument::Compact);
}

// {"party_in":[…],"party_out":[…],"bills":[…]}: the keys in this order, which a JSON object
// (sorted keys) would not keep.
QByteArray fileText(const std::function<QJsonArray(CategoryType)>& listOf)
{
    QByteArray out("{");
    for (CategoryType type : CategoryStorage::types()) {
        // Past the opening brace something has been written, so a comma is due before the next
        // key.
        if (out.size() > 1)
            out += ',';
        out += '"' + CategoryStorage::typeText(type).toUtf8() + "\":" + compact(listOf(type));
    }
    return out + '}';
}

QString categoryFailure()
{
    return error_hooks::currentExceptionText();
}

} // namespace

CategoryStorage& CategoryStorage::instance()
{
    return AppContext::current().service<CategoryStorage>();
}

const QList<CategoryType>& CategoryStorage::types()
{
    static const QList<CategoryType> all{CategoryType::partyIn, CategoryType::partyOut, CategoryType::bills};
    return all;
}

QString CategoryStorage::typeText(CategoryType type)
{
    switch (type) {
    case CategoryType::partyIn: return QStringLiteral("party_in");
    case CategoryType::partyOut: return QStringLiteral("party_out");
    case CategoryType::bills: return QStringLiteral("bills");
    }
    return QStringLiteral("bills");
}

// One key serves the memory cache and the preferences, for example "b1_party_in" for business b1.
// Changing its form would leave the stored preferences unread.
QString CategoryStorage::cacheKey(const QString& businessId, CategoryType type)
{
    return businessId + QLatin1Char('_') + typeText(type);
}

QString CategoryStorage::cloudPath(const QString& businessId)
{
    return QStringLiteral("categories/") + businessId + QStringLiteral(".json");
}

QString CategoryStorage::nowText() const
{
    return Clock::instance().now().toLocalTime().toString(Qt::ISODateWithMs);
}

QByteArray CategoryStorage::cloudJson(const QString& businessId) const
{
    return fileText([&](CategoryType type) { return QJsonArray::fromStringList(m_memoryCache.value(cacheKey(businessId, type))); });
}

QStringList CategoryStorage::preferenceList(const QString& businessId, CategoryType type) const
{
    return m_context.preferences().value(cacheKey(businessId, type)).toStringList();
}

// Memory is updated first, so the list stays in use for this run even when the preferences cannot
// be written.
void CategoryStorage::storeList(const QString& businessId, CategoryType type, const QStringList& names)
{
    m_memoryCache.insert(cacheKey(businessId, type), names);
    if (!m_context.preferences().setValue(cacheKey(businessId, type), names))
        notice(QStringLiteral("Error saving category to SharedPreferences: "), m_context.preferences().filePath());
}

QCoro::Task<SqliteConnection*> CategoryStorage::database()
{
    co_return co_await m_context.service<OfflineDatabase>().database();
}

// syncWithCloud marks the business before its first suspension, and a QCoro task runs up to there
// at once, so a second call right after this one starts no second sync.
void CategoryStorage::startSyncOnce(const QString& businessId)
{
    if (!m_syncedBusinesses.contains(businessId))
        startDetached(syncWithCloud(businessId));
}

// The id is taken by value, here and in the other coroutines, because the frame outlives the call
// that started it and a reference could dangle after a suspension.
QCoro::Task<> CategoryStorage::init(QString businessId)
{
    if (businessId.isEmpty())
        co_return;
    try {
        for (CategoryType type : types()) {
            const QStringList stored = preferenceList(businessId, type);
            // An empty list is left out of the cache, so that the key still counts as not loaded.
            if (!stored.isEmpty())
                m_memoryCache.insert(cacheKey(businessId, type), stored);
        }
        // Runs after the preferences, so their order leads and names found only in the table are
        // appended.
        co_await loadFromSqlite(businessId);
        startSyncOnce(businessId);
    } catch (...) {
        notice(QStringLiteral("Error initializing CategoryStorage: "), categoryFailure());
    }
}

// Merges the rows into the memory cache and also returns the names read, of one type or of all
// types together. A failure returns an empty list, and the cache keeps what it had.
QCoro::Task<QStringList> CategoryStorage::loadFromSqlite(QString businessId, std::optional<CategoryType> type)
{
    QStringList names;
    try {
        SqliteConnection* db = co_await database();
        // rowid settles the order of rows with the same created_at, which names inserted in one
        // quick run can share.
        const QList<QVariantMap> rows =
            type ? db->query("SELECT category_type, name FROM custom_categories WHERE business_id = ? AND category_type = ? "
                             "ORDER BY created_at ASC, rowid ASC",
                             {businessId, typeText(*type)})
                 : db->query("SELECT category_type, name FROM custom_categories WHERE business_id = ? ORDER BY created_at ASC, rowid ASC",
                             {businessId});
        for (const QVariantMap& row : rows) {
            const QString name = row.value(QStringLiteral("name")).toString();
            names.append(name);
            // Built from the column text, this must match what cacheKey gives for the type, or the
            // names land under a key nobody reads.
            const QString key = businessId + QLatin1Char('_') + row.value(QStringLiteral("category_type")).toString();
            QStringList& list = m_memoryCache[key];
            if (!list.contains(name))
                list.append(name);
        }
    } catch (...) {
        notice(QStringLiteral("Error loading categories from SQLite: "), categoryFailure());
        names.clear();
    }
    co_return names;
}

// A cached list answers only when it has names; an empty one is treated as not loaded and read
// again from the preferences and the table.
QCoro::Task<QStringList> CategoryStorage::getCategories(QString businessId, CategoryType type)
{
    if (businessId.isEmpty())
        co_return QStringList();
    const QString key = cacheKey(businessId, type);
    if (const auto it = m_memoryCache.constFind(key); it != m_memoryCache.constEnd() && !it->isEmpty())
        co_return *it;
    QStringList names = preferenceList(businessId, type);
    const QStringList fromTable = co_await loadFromSqlite(businessId, type);
    // Preferences first, then what only the table has: [A, B] and [B, C] give [A, B, C]. The
    // result replaces the list loadFromSqlite has just put in the cache.
    appendMissing(names, fromTable);
    m_memoryCache.insert(key, names);
    startSyncOnce(businessId);
    co_return names;
}

// Unlike getCategories this accepts an empty cached list, so after the last name is deleted the
// next change starts from the empty list and does not read the old stores again.
QCoro::Task<QStringList> CategoryStorage::currentList(QString businessId, CategoryType type)
{
    if (const auto it = m_memoryCache.constFind(cacheKey(businessId, type)); it != m_memoryCache.constEnd())
        co_return *it;
    co_return co_await getCategories(businessId, type);
}

QCoro::Task<> CategoryStorage::addCategory(QString businessId, CategoryType type, QString name)
{
    const QString trimmed = name.trimmed();
    if (businessId.isEmpty() || trimmed.isEmpty())
        co_return;
    QStringList names = co_await currentList(businessId, type);
    // A name that differs only in case counts as present, so adding "rent" beside "Rent" changes
    // nothing and starts no upload.
    if (containsIgnoringCase(names, trimmed))
        co_return;
    names.append(trimmed);
    storeList(businessId, type, names);
    // A failed insert is only logged: the name is already in memory and the preferences, and a
    // later sync inserts the names the table lacks.
    try {
        SqliteConnection* db = co_await database();
        db->run("INSERT INTO custom_categories (id, business_id, category_type, name, created_at) VALUES (?, ?, ?, ?, ?)",
                {newUuid(), businessId, typeText(type), trimmed, nowText()});
    } catch (...) {
        notice(QStringLiteral("Error inserting category into SQLite: "), categoryFailure());
    }
    startDetached(uploadCategoriesToCloud(businessId));
}

// Compares in Qt rather than in SQL, because SQLite's built-in case folding covers ASCII letters
// only. The stored name is trimmed here, but the caller must pass its own name trimmed. Several
// rows can match, such as "Rent" and "rent".
QStringList CategoryStorage::rowsNamed(SqliteConnection& db, const QString& businessId, CategoryType type, const QString& name)
{
    QStringList ids;
    for (const QVariantMap& row :
         db.query("SELECT id, name FROM custom_categories WHERE business_id = ? AND category_type = ?", {businessId, typeText(type)}))
        if (row.value(QStringLiteral("name")).toString().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            ids.append(row.value(QStringLiteral("id")).toString());
    return ids;
}

QCoro::Task<CategoryRename> CategoryStorage::renameCategory(QString businessId, CategoryType type, QString oldName, QString newName)
{
    const QString from = oldName.trimmed();
    const QString to = newName.trimmed();
    // A change of case alone, "rent" to "Rent", also counts as unchanged.
    if (businessId.isEmpty() || from.isEmpty() || to.isEmpty() || from.compare(to, Qt::CaseInsensitive) == 0)
        co_return CategoryRename::unchanged;
    QStringList names = co_await currentList(businessId, type);
    // The non-const begin() detaches this copy from the cached list, so writing through the
    // iterator touches only names. The check for a taken name reads the list as const and leaves
    // the iterator valid.
    const auto at = std::find_if(names.begin(), names.end(), [&](const QString& n) { return n.compare(from, Qt::CaseInsensitive) == 0; });
    if (at == names.end())
        co_return CategoryRename::unchanged;
    // Two entries of one name would read as one, and the table keeps names unique.
    if (containsIgnoringCase(names, to))
        co_return CategoryRename::nameTaken;
    *at = to;
    storeList(businessId, type, names);
    try {
        SqliteConnection* db = co_await database();
        // No row may match when the name was never written to the table; the loop then does
        // nothing, and a later sync inserts the new name.
        const QStringList ids = rowsNamed(*db, businessId, type, from);
        SqliteTransaction tx(*db);
        // One row keeps the entry under its new name; another spelling of the old one would bring
        // it back at the next start.
        for (qsizetype i = 0; i < ids.size(); ++i)
            if (i == 0)
                db->run("UPDATE custom_categories SET name = ? WHERE id = ?", {to, ids[i]});
            else
                db->run("DELETE FROM custom_categories WHERE id = ?", {ids[i]});
        tx.commit();
    } catch (...) {
        notice(QStringLiteral("Error renaming category in SQLite: "), categoryFailure());
    }
    startDetached(uploadCategoriesToCloud(businessId));
    // Answers for the list in memory: a failure in the table has been logged and does not change
    // the result.
    co_return CategoryRename::renamed;
}

// Removes every spelling of the name that differs only in case, from the list and from the table.
// A name not in the list is no error; the list is stored again as it was.
QCoro::Task<> CategoryStorage::deleteCategory(QString businessId, CategoryType type, QString name)
{
    const QString trimmed = name.trimmed();
    if (businessId.isEmpty() || trimmed.isEmpty())
        co_return;
    QStringList names = co_await currentList(businessId, type);
    names.erase(std::remove_if(names.begin(), names.end(), [&](const QString& n) { return n.compare(trimmed, Qt::CaseInsensitive) == 0; }),
                names.end());
    storeList(businessId, type, names);
    try {
        SqliteConnection* db = co_await database();
        const QStringList ids = rowsNamed(*db, businessId, type, trimmed);
        SqliteTransaction tx(*db);
        for (const QString& id : ids)
            db->run("DELETE FROM custom_categories WHERE id = ?", {id});
        tx.commit();
    } catch (...) {
        notice(QStringLiteral("Error deleting category from SQLite: "), categoryFailure());
    }
    startDetached(uploadCategoriesToCloud(businessId));
}

// Does nothing when offline, when this device may not edit, or when the text equals the last one
// known to be in the cloud. It queues nothing, so a skipped upload waits for the next change or
// sync.
QCoro::Task<> CategoryStorage::uploadCategoriesToCloud(QString businessId)
{
    auto& files = m_context.service<CloudFiles>();
    if (businessId.isEmpty() || !files.isOnline())
        co_return;
    // The shop's lists are rewritten whole: a counter that may not edit keeps its own additions
    // on this PC rather than have the server refuse them on every load.
    if (!m_context.service<DeviceSessionService>().canEdit())
        co_return;
    // The lists as they stand now, whatever changes while the upload is on its way.
    const QByteArray text = cloudJson(businessId);
    if (m_lastUploadedJson.value(businessId) == text)
        co_return;
    // Taken before the wait and checked after it, because the context may go away while the upload
    // runs and the members must not be touched then.
    const ContextAlive alive = ContextAlive::of(m_context);
    const auto result = co_await files.upload(cloudPath(businessId), text, QStringLiteral("application/json"));
    if (alive.gone())
        co_return;
    if (!result.ok()) {
        notice(QStringLiteral("Error uploading categories to cloud: "), result.errorText());
        co_return;
    }
    // Records the text that was sent, not the lists as they are now, so a change made during the
    // upload still differs and goes out next time.
    m_lastUploadedJson.insert(businessId, text);
    debugLine(QStringLiteral("Successfully saved categories to cloud for ") + businessId);
}

// Names that records carry: the category_id of products for bills, the category of cash entries in
// the matching direction for the other two. Repeats stay in the result; appendMissing drops them
// in the merge.
QStringList CategoryStorage::namesInUse(SqliteConnection& db, const QString& businessId, CategoryType type) const
{
    QList<QVariantMap> rows;
    switch (type) {
    case CategoryType::bills:
        rows = db.query("SELECT category_id AS name FROM products WHERE business_id = ?", {businessId});
        break;
    case CategoryType::partyIn:
    case CategoryType::partyOut:
        rows = db.query("SELECT category AS name FROM cash_entries WHERE business_id = ? AND direction = ?",
                        {businessId, type == CategoryType::partyIn ? QStringLiteral("cash_in") : QStringLiteral("cash_out")});
        break;
    }
    QStringList names;
    for (const QVariantMap& row : rows) {
        const QString name = row.value(QStringLiteral("name")).toString().trimmed();
        // "All" is the counter's own first tile, never a category of the list.
        if (!name.isEmpty() && !(type == CategoryType::bills && name == QLatin1String("All")))
            names.append(name);
    }
    return names;
}

QCoro::Task<> CategoryStorage::syncWithCloud(QString businessId)
{
    if (businessId.isEmpty())
        co_return;
    // Must stay ahead of the first co_await, since startSyncOnce relies on this mark to start only
    // one sync.
    m_syncedBusinesses.insert(businessId);
    auto& files = m_context.service<CloudFiles>();
    const QDateTime now = Clock::instance().now();
    if (!files.isOnline())
        co_return;
    if (const auto last = m_lastSyncAt.constFind(businessId); last != m_lastSyncAt.constEnd() && last->secsTo(now) < kSyncInterval.count())
        co_return;
    // Set after the online check, so an offline try does not use up the interval, and before the
    // download, so calls arriving meanwhile return early.
    m_lastSyncAt.insert(businessId, now);
    try {
        QJsonObject remote;
        const ContextAlive alive = ContextAlive::of(m_context);
        const auto downloaded = co_await files.download(cloudPath(businessId));
        if (alive.gone())
            co_return;
        QJsonParseError parse{};
        // Without downloaded text the document is null and fails isObject(), so a missing file and
        // an unreadable one take the same branch: remote stays empty and the merge goes on with
        // the local names.
        const QJsonDocument doc = downloaded.ok() && downloaded.value ? QJsonDocument::fromJson(*downloaded.value, &parse) : QJsonDocument();
        if (!downloaded.ok() || parse.error != QJsonParseError::NoError || !doc.isObject())
            notice(QStringLiteral("Remote categories file does not exist yet for ") + businessId + QStringLiteral(": "),
                   downloaded.ok() ? parse.errorString() : downloaded.errorText());
        else
            remote = doc.object();

        SqliteConnection* db = co_await database();
        for (CategoryType type : types()) {
            const QString key = cacheKey(businessId, type);
            const QStringList local = m_memoryCache.contains(key) ? m_memoryCache.value(key) : preferenceList(businessId, type);
            // The cloud order leads, then local names, then names in use: [A, B], [B, C] and [D]
            // give [A, B, C, D]. The merge only adds, so a name gone from one source stays while
            // another still has it.
            QStringList merged;
            for (const QJsonValue& v : remote.value(typeText(type)).toArray())
                appendMissing(merged, {v.isString() ? v.toString() : v.toVariant().toString()});
            appendMissing(merged, local);
            try {
                appendMissing(merged, namesInUse(*db, businessId, type));
            } catch (...) {
                // The lists still merge without the names in use.
            }
            storeList(businessId, type, merged);
            for (const QString& name : std::as_const(merged)) {
                try {
                    // OR IGNORE leaves an existing row with its id and created_at, so the table
                    // keeps its order; the new id is used only when the name is new there.
                    db->run("INSERT OR IGNORE INTO custom_categories (id, business_id, category_type, name, created_at) VALUES (?, ?, ?, ?, ?)",
                            {newUuid(), businessId, typeText(type), name, nowText()});
                } catch (...) {
                    // The name is in memory and the preferences; the table catches up next time.
                }
            }
        }

        // Both texts come from fileText, so key order and spacing in the cloud file do not count
        // as a difference, while the order of names does. An empty remote gives empty bytes, which
        // never equal the local text with its braces, so the lists are then offered for upload.
        const QByteArray localText = cloudJson(businessId);
        const QByteArray remoteText =
            remote.isEmpty() ? QByteArray() : fileText([&](CategoryType type) { return remote.value(typeText(type)).toArray(); });
        if (localText == remoteText) {
            // The cloud already holds this text; noting it spares a later upload of unchanged
            // lists.
            m_lastUploadedJson.insert(businessId, localText);
            co_return;
        }
        co_await uploadCategoriesToCloud(businessId);
    } catch (...) {
        notice(QStringLiteral("Error syncing categories with cloud: "), categoryFailure());
    }
}

} // namespace tv
