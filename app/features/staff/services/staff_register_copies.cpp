// The staff storage's copies of the register: memory, the preference copy and the staff
// document. The register itself is the synced table `staff_accounts`, which only the staff store
// writes (and, for members only the document still knows, the recovery below); none of these
// copies is ever written back to the backend's table.
#include "features/staff/services/staff_register_copies.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/record_store_steps.h"
#include "core/services/cloud_files.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/staff/data/staff_tables.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>

namespace tv {

namespace {

const QString kGlobalPrefKey = QStringLiteral("staff_accounts_global");

// Ids removed from the register here, which the staff document may never bring back.
QString removedPrefKey(const QString& businessId)
{
    return QStringLiteral("staff_removed_") + businessId;
}

// Set by a removal, in the same write as the emptier list: the staff document must be written
// even when nobody is left, until an upload of the list succeeds (a removal made offline, or whose
// upload failed, is written on the next chance, after a restart too). Each removal sets a new
// token, so an upload of an older list that lands after it never settles it.
QString documentOwedPrefKey(const QString& businessId)
{
    return QStringLiteral("staff_document_owed_") + businessId;
}

QByteArray encoded(const QList<StaffModel>& staff)
{
    QJsonArray list;
    for (const StaffModel& s : staff)
        list.append(s.toJson());
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Members of a JSON array text; those of another business are left out.
QList<StaffModel> decoded(const QByteArray& text, const QString& businessId)
{
    QList<StaffModel> out;
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    for (const QJsonValue& v : doc.array()) {
        if (!v.isObject())
            continue;
        const std::optional<StaffModel> s = StaffModel::fromJson(v.toObject());
        if (s && !s->id.isEmpty() && (s->businessId.isEmpty() || s->businessId == businessId))
            out.append(*s);
    }
    return out;
}

} // namespace

QString StaffStorage::staffPrefKey(const QString& businessId)
{
    return QStringLiteral("staff_accounts_") + businessId;
}

QString StaffStorage::staffDocumentPath(const QString& businessId)
{
    return QStringLiteral("staff_accounts/") + businessId + QStringLiteral(".json");
}

QCoro::Task<> StaffStorage::initMembers(QString businessId)
{
    m_members->cache.remove(businessId);
    QCoro::Task<QList<StaffModel>> reading = getStaff(businessId);
    co_await reading;
}

void StaffStorage::clearMemberCaches()
{
    *m_members = Members{};
}

QCoro::Task<QList<StaffModel>> StaffStorage::getStaff(QString businessId)
{
    if (businessId.isEmpty())
        co_return QList<StaffModel>{};
    if (const auto cached = m_members->cache.constFind(businessId); cached != m_members->cache.constEnd() && !cached->isEmpty())
        co_return *cached;
    Preferences& prefs = m_context.preferences();
    if (prefs.contains(kGlobalPrefKey))
        prefs.remove(kGlobalPrefKey);
    QList<StaffModel> staff;
    try {
        // Rows whose delete waits to be sent are gone already.
        const QList<QVariantMap> rows = m_context.service<OfflineDatabase>().connection().query(
            "SELECT * FROM staff_accounts WHERE business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete' ORDER BY created_at DESC",
            {businessId});
        for (const QVariantMap& row : rows) {
            QString error;
            if (const std::optional<StaffModel> s = StaffModel::fromRow(row, &error))
                staff.append(*s);
            else
                notice(QStringLiteral("Skipped unreadable staff row: "), error);
        }
    } catch (...) {
        // The preference copy stands in only while the table cannot be read.
        notice(QStringLiteral("Error loading staff from SQLite in StaffStorage: "), error_hooks::currentExceptionText());
        staff = decoded(prefs.getString(staffPrefKey(businessId)).value_or(QString()).toUtf8(), businessId);
    }
    if (!staff.isEmpty())
        m_members->cache.insert(businessId, staff);
    co_return staff;
}

void StaffStorage::keepStaff(const QString& businessId, const QList<StaffModel>& staff)
{
    if (businessId.isEmpty())
        return;
    m_members->cache.insert(businessId, staff);
    Preferences& prefs = m_context.preferences();
    if (!prefs.setValues({{staffPrefKey(businessId), QString::fromUtf8(encoded(staff))}}, {kGlobalPrefKey}))
        notice(QStringLiteral("Saving the staff list to the preferences failed: "), prefs.filePath());
    if (!staff.isEmpty())
        startDetached(uploadStaffDocument(businessId, false));
}

QCoro::Task<bool> StaffStorage::saveStaff(QString businessId, StaffModel staff)
{
    if (businessId.isEmpty() || staff.id.isEmpty())
        co_return false;
    const ContextAlive alive = ContextAlive::of(m_context);
    QCoro::Task<QList<StaffModel>> reading = getStaff(businessId);
    QList<StaffModel> list = co_await reading;
    if (alive.gone())
        co_return false;
    const auto at = std::find_if(list.begin(), list.end(), [&](const StaffModel& s) { return s.id == staff.id; });
    if (at != list.end())
        *at = staff;
    else
        list.prepend(staff);
    keepStaff(businessId, list);
    co_return true;
}

QCoro::Task<bool> StaffStorage::removeStaff(QString businessId, QString staffId)
{
    if (businessId.isEmpty() || staffId.isEmpty())
        co_return false;
    const ContextAlive alive = ContextAlive::of(m_context);
    QCoro::Task<QList<StaffModel>> reading = getStaff(businessId);
    QList<StaffModel> list = co_await reading;
    if (alive.gone())
        co_return false;
    list.removeIf([&](const StaffModel& s) { return s.id == staffId; });
    m_members->cache.insert(businessId, list);
    Preferences& prefs = m_context.preferences();
    QStringList removed = prefs.getString(removedPrefKey(businessId)).value_or(QString()).split(u',', Qt::SkipEmptyParts);
    if (!removed.contains(staffId))
        removed.append(staffId);
    const bool kept = prefs.setValues({{staffPrefKey(businessId), QString::fromUtf8(encoded(list))},
                                       {removedPrefKey(businessId), removed.join(u',')},
                                       {documentOwedPrefKey(businessId), QUuid::createUuid().toString(QUuid::WithoutBraces)}},
                                      {kGlobalPrefKey});
    if (!kept)
        notice(QStringLiteral("Saving the staff list to the preferences failed: "), prefs.filePath());
    // The document loses the member even when nobody is left.
    startDetached(uploadStaffDocument(businessId, true));
    co_return kept;
}

QCoro::Task<> StaffStorage::uploadStaffDocument(QString businessId, bool emptyToo)
{
    CloudFiles& files = m_context.service<CloudFiles>();
    if (businessId.isEmpty() || !files.isOnline())
        co_return;
    if (m_members->uploading.contains(businessId)) {
        m_members->uploadAgain[businessId] = m_members->uploadAgain.value(businessId) || emptyToo;
        co_return;
    }
    const ContextAlive alive = ContextAlive::of(m_context);
    m_members->uploading.insert(businessId);
    for (bool again = true; again;) {
        // Read before the list, so the list uploaded is at least as new as the removal it settles.
        const std::optional<QString> owed = m_context.preferences().getString(documentOwedPrefKey(businessId));
        QCoro::Task<QList<StaffModel>> reading = getStaff(businessId);
        const QList<StaffModel> staff = co_await reading;
        if (alive.gone())
            co_return;
        const QByteArray text = encoded(staff);
        const auto last = m_members->lastStaffJson.constFind(businessId);
        bool written = last != m_members->lastStaffJson.constEnd() && *last == text;
        if ((!staff.isEmpty() || emptyToo || owed) && !written) {
            QCoro::Task<BackendResult<QString>> uploading = files.upload(staffDocumentPath(businessId), text, QStringLiteral("application/json"));
            const BackendResult<QString> result = co_await uploading;
            if (alive.gone())
                co_return;
            written = result.ok();
            if (written)
                m_members->lastStaffJson.insert(businessId, text);
            else
                notice(QStringLiteral("Staff accounts cloud backup notice: "), result.errorText());
        }
        Preferences& prefs = m_context.preferences();
        if (written && owed && prefs.getString(documentOwedPrefKey(businessId)) == owed)
            prefs.remove(documentOwedPrefKey(businessId));
        again = m_members->uploadAgain.contains(businessId);
        emptyToo = m_members->uploadAgain.take(businessId);
    }
    m_members->uploading.remove(businessId);
}

void StaffStorage::uploadOwedDocuments()
{
    const Preferences& prefs = m_context.preferences();
    for (const QString& businessId : std::as_const(m_members->synced))
        if (prefs.contains(documentOwedPrefKey(businessId)))
            startDetached(uploadStaffDocument(businessId, false));
}

QCoro::Task<> StaffStorage::recoverFromDocument(QString businessId)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    const RecordTable table = staffAccountsTable();
    try {
        SqliteConnection& db = m_context.service<OfflineDatabase>().connection();
        const auto heldHere = [&] { return db.scalar("SELECT 1 FROM staff_accounts WHERE business_id = ? LIMIT 1", {businessId}).isValid(); };
        if (heldHere())
            co_return;
        // The backend's rows first: a member it holds is never taken from the document.
        QCoro::Task<bool> merging = record_store_steps::mergeRemote(m_context, table, businessId);
        const bool pulled = co_await merging;
        if (alive.gone() || !pulled || heldHere())
            co_return;
        QCoro::Task<BackendResult<QByteArray>> downloading = m_context.service<CloudFiles>().download(staffDocumentPath(businessId));
        const BackendResult<QByteArray> downloaded = co_await downloading;
        if (alive.gone() || !downloaded.ok() || !downloaded.value)
            co_return;
        const QStringList removed =
            m_context.preferences().getString(removedPrefKey(businessId)).value_or(QString()).split(u',', Qt::SkipEmptyParts);
        bool any = false;
        for (StaffModel s : decoded(*downloaded.value, businessId)) {
            if (removed.contains(s.id) || db.scalar("SELECT 1 FROM staff_accounts WHERE id = ?", {s.id}).isValid())
                continue;
            s.businessId = businessId;
            QCoro::Task<bool> inserting = record_store_steps::insert(m_context, table, s.id, s.toRow(), {});
            const bool stored = co_await inserting;
            if (alive.gone())
                co_return;
            if (stored) {
                any = true;
                record_store_steps::nudge(m_context, table, s.id, QStringLiteral("insert"));
            }
        }
        if (any) {
            m_members->cache.remove(businessId);
            emit registerRecovered(businessId);
        }
    } catch (...) {
        if (!alive.gone())
            notice(QStringLiteral("Remote staff accounts sync note: "), error_hooks::currentExceptionText());
    }
}

} // namespace tv
