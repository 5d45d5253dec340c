/*
 * Keeps each business's slips in three places: a memory cache, the preference store and a cloud
 * document. Reads try the cache, then the preferences; a save writes both and then starts a merge
 * with the cloud in the background, so its result tells only whether the local copy was stored.
 * init() fills the cache and starts the first sync. Merges download before they upload, and the
 * sets keyed by business id let one run at a time while remembering saves made meanwhile.
 */
#include "salary_slip_storage.h"

#include "core/app_context.h"
#include "core/services/cloud_files.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <chrono>

namespace tv {

namespace {

// Least time between two syncs of a business through syncWithCloud(); the merge after a save does
// not wait for it.
constexpr std::chrono::seconds kSyncInterval{300};
// The one download failure that means there is no document yet, so uploading can overwrite
// nothing.
constexpr int kNotFound = 404;

// A slip's identity when saving and merging is member and month; its own id plays no part, so two
// slips with different ids for one month are the same slip.
QString slipKey(const SalarySlipModel& s)
{
    return s.staffId + u'_' + s.month;
}

// How a list reads an element it cannot read: this device's own copy goes on without it; the
// cloud document is then not read at all, since an upload of what was read would drop the slip.
enum class Unreadable { skipped, spoilsAll };

// The slips of a JSON array text; none when the text is no array.
std::optional<QList<SalarySlipModel>> decoded(const QByteArray& text, Unreadable unreadable)
{
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<SalarySlipModel> slips;
    for (const QJsonValue& v : doc.array()) {
        std::optional<SalarySlipModel> s = v.isObject() ? SalarySlipModel::fromJson(v.toObject()) : std::nullopt;
        if (s)
            slips.append(std::move(*s));
        else if (unreadable == Unreadable::spoilsAll)
            return std::nullopt;
    }
    return slips;
}

} // namespace

SalarySlipStorage& SalarySlipStorage::instance()
{
    return AppContext::current().service<SalarySlipStorage>();
}

// Merging compares this text byte for byte with the downloaded one, so a change of format or list
// order makes equal slips look different and causes an upload.
QByteArray SalarySlipStorage::encoded(const QList<SalarySlipModel>& slips)
{
    QJsonArray array;
    for (const SalarySlipModel& s : slips)
        array.append(s.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<SalarySlipModel> SalarySlipStorage::preferenceList(const QString& businessId) const
{
    const QString text = m_context.preferences().value(prefKey(businessId)).toString();
    if (text.isEmpty())
        return {};
    return decoded(text.toUtf8(), Unreadable::skipped).value_or(QList<SalarySlipModel>());
}

void SalarySlipStorage::keep(const QString& businessId, QList<SalarySlipModel> slips)
{
    // Encoded first, because the next line moves the list into the cache.
    const QByteArray text = encoded(slips);
    m_cache.insert(businessId, std::move(slips));
    if (!m_context.preferences().setValue(prefKey(businessId), QString::fromUtf8(text)))
        notice(QStringLiteral("Error saving salary slip to the preference store: "), m_context.preferences().filePath());
}

QCoro::Task<> SalarySlipStorage::init(QString businessId)
{
    if (businessId.isEmpty())
        co_return;
    // An empty preference list does not replace what the cache may already hold.
    const QList<SalarySlipModel> stored = preferenceList(businessId);
    if (!stored.isEmpty())
        m_cache.insert(businessId, stored);
    // Detached, so the caller does not wait for the network; the slips on this device can be read
    // at once.
    if (!m_syncedBusinesses.contains(businessId))
        startDetached(syncWithCloud(businessId));
}

QCoro::Task<QList<SalarySlipModel>> SalarySlipStorage::getSlips(QString businessId)
{
    if (businessId.isEmpty())
        co_return QList<SalarySlipModel>{};
    // A cached empty list is not taken as the answer: the preferences are read again.
    if (const auto cached = m_cache.constFind(businessId); cached != m_cache.cend() && !cached->isEmpty())
        co_return *cached;
    const QList<SalarySlipModel> stored = preferenceList(businessId);
    if (!stored.isEmpty())
        m_cache.insert(businessId, stored);
    co_return stored;
}

QCoro::Task<std::optional<SalarySlipModel>> SalarySlipStorage::getSlip(QString businessId, QString staffId, QString month)
{
    QCoro::Task<QList<SalarySlipModel>> reading = getSlips(businessId);
    const QList<SalarySlipModel> slips = co_await reading;
    for (const SalarySlipModel& s : slips)
        if (s.staffId == staffId && s.month == month)
            co_return s;
    co_return std::nullopt;
}

QCoro::Task<bool> SalarySlipStorage::saveSlip(QString businessId, SalarySlipModel slip)
{
    // Member and month form the slip's key, so a slip lacking either could not be found or
    // replaced later.
    if (businessId.isEmpty() || slip.staffId.isEmpty() || slip.month.isEmpty())
        co_return false;
    QCoro::Task<QList<SalarySlipModel>> reading = getSlips(businessId);
    QList<SalarySlipModel> slips = co_await reading;
    const QString key = slipKey(slip);
    bool replaced = false;
    // A slip of the same key is replaced where it stands; a new one goes to the front.
    for (SalarySlipModel& s : slips)
        if (slipKey(s) == key) {
            s = slip;
            replaced = true;
            break;
        }
    if (!replaced)
        slips.prepend(slip);
    const QByteArray text = encoded(slips);
    m_cache.insert(businessId, slips);
    // When this write fails, the cache still holds the slip and the merge below still starts, so
    // the slip can reach the cloud although the result is false.
    const bool kept = m_context.preferences().setValue(prefKey(businessId), QString::fromUtf8(text));
    if (!kept)
        notice(QStringLiteral("Error saving salary slip to the preference store: "), m_context.preferences().filePath());
    // The document is read again and merged before this list goes up, so a slip another counter
    // saved since the last sync stays in it.
    startDetached(mergeAndUpload(businessId));
    co_return kept;
}

QCoro::Task<> SalarySlipStorage::syncWithCloud(QString businessId)
{
    if (businessId.isEmpty())
        co_return;
    // Marked before the early returns below, so init() starts no further sync for this business
    // until clearMemoryCaches() drops the mark.
    m_syncedBusinesses.insert(businessId);
    if (!m_context.service<CloudFiles>().isOnline())
        co_return;
    const QDateTime now = Clock::instance().now();
    // After a sync at 10:00:00, a call at 10:04:59 returns here and one at 10:05:00 goes on.
    if (const auto last = m_lastSyncAt.constFind(businessId); last != m_lastSyncAt.cend() && last->secsTo(now) < kSyncInterval.count())
        co_return;
    // Set before the download, so calls arriving during it are held back too; mergeAndUpload()
    // removes the time again when the cloud copy could not be read.
    m_lastSyncAt.insert(businessId, now);
    QCoro::Task<> merging = mergeAndUpload(businessId);
    co_await merging;
}

QCoro::Task<> SalarySlipStorage::mergeAndUpload(QString businessId)
{
    if (businessId.isEmpty())
        co_return;
    auto& files = m_context.service<CloudFiles>();
    if (!files.isOnline())
        co_return;
    // One merge at a time per business: a save during one asks for one more once it is done.
    if (m_merging.contains(businessId)) {
        m_mergeAgain.insert(businessId);
        co_return;
    }
    m_merging.insert(businessId);
    // Taken before the first wait. The app context can end while a transfer runs, so after each
    // transfer the token is checked before any member is touched.
    const auto alive = m_context.aliveToken();
    try {
        do {
            // Cleared as the round begins, so finding it set at the loop's end means a save came
            // during this round and may be missing from the upload.
            m_mergeAgain.remove(businessId);
            QCoro::Task<BackendResult<QByteArray>> downloading = files.download(cloudPath(businessId));
            const BackendResult<QByteArray> downloaded = co_await downloading;
            if (alive.expired())
                co_return;
            QByteArray cloudText;
            QList<SalarySlipModel> cloud;
            if (downloaded.ok()) {
                cloudText = downloaded.value.value_or(QByteArray());
                const std::optional<QList<SalarySlipModel>> read = decoded(cloudText, Unreadable::spoilsAll);
                // A blank document also decodes to none, but it holds no slips to lose and goes on
                // as an empty list.
                if (!read && !cloudText.trimmed().isEmpty()) {
                    // A document not read whole may still hold other counters' slips: it is left as
                    // it is, and the next sync tries again.
                    notice(QStringLiteral("Remote salary slips download note: "), QStringLiteral("the document is not a list of readable slips"));
                    // Without this the next syncWithCloud() could be turned away by the 300 second
                    // limit instead of trying again.
                    m_lastSyncAt.remove(businessId);
                    break;
                }
                cloud = read.value_or(QList<SalarySlipModel>());
            } else if ((!downloaded.error || downloaded.error->httpStatus != kNotFound)) {
                // Not read (offline, refused, timed out): the cloud copy may hold slips this list
                // lacks, so nothing goes up over it; the next sync tries again.
                notice(QStringLiteral("Remote salary slips download note: "), downloaded.errorText());
                m_lastSyncAt.remove(businessId);
                break;
            } else {
                // No document yet: this list is the first.
                notice(QStringLiteral("Remote salary slips download note: "), downloaded.errorText());
            }
            if (!cloud.isEmpty()) {
                QCoro::Task<QList<SalarySlipModel>> reading = getSlips(businessId);
                // Read after the download, so slips saved while it ran take part in the merge.
                const QList<SalarySlipModel> local = co_await reading;
                // The cloud's order is kept and slips found only here go to the end: cloud
                // s1_2024-01, s2_2024-01 with local s2_2024-01, s3_2024-01 gives the cloud's s1,
                // then the local s2 and s3.
                QList<SalarySlipModel> merged = cloud;
                QHash<QString, qsizetype> at;
                for (qsizetype i = 0; i < merged.size(); ++i)
                    at.insert(slipKey(merged.at(i)), i);
                // The slip of this device wins over the cloud's of the same member and month.
                for (const SalarySlipModel& s : local) {
                    const auto found = at.constFind(slipKey(s));
                    if (found != at.cend()) {
                        // The local slip wins without a look at createdAt, even when the cloud's
                        // is newer.
                        merged[*found] = s;
                    } else {
                        at.insert(slipKey(s), merged.size());
                        merged.append(s);
                    }
                }
                // Stored before the upload, so the slips gained from the cloud stay on this device
                // even if the upload fails.
                keep(businessId, std::move(merged));
            }
            const QList<SalarySlipModel> list = m_cache.value(businessId);
            const QByteArray text = encoded(list);
            // An empty list is not uploaded, so a device without slips cannot blank the document;
            // equal text needs no upload.
            if (list.isEmpty() || text == cloudText) {
                if (!list.isEmpty())
                    m_lastUploadedJson.insert(businessId, text);
                // In a do-while loop this jumps to the condition, so a save that came meanwhile
                // still gets its round.
                continue;
            }
            QCoro::Task<BackendResult<QString>> uploading = files.upload(cloudPath(businessId), text, QStringLiteral("application/json"));
            const BackendResult<QString> uploaded = co_await uploading;
            if (alive.expired())
                co_return;
            if (uploaded.ok())
                m_lastUploadedJson.insert(businessId, text);
            else
                notice(QStringLiteral("Salary slips cloud backup notice: "), uploaded.errorText());
        } while (m_mergeAgain.contains(businessId));
    } catch (...) {
        if (alive.expired())
            co_return;
        notice(QStringLiteral("Error in SalarySlipStorage.syncWithCloud: "), error_hooks::currentExceptionText());
    }
    // The breaks, the normal end and a caught exception all arrive here. If the business stayed in
    // m_merging, every later merge of it would return at once and nothing more would be uploaded.
    m_merging.remove(businessId);
    m_mergeAgain.remove(businessId);
}

// Forgets what is held in memory but leaves the preferences, from which the next read fills the
// cache again. The two merge sets stay, since a running merge still relies on them.
void SalarySlipStorage::clearMemoryCaches()
{
    m_cache.clear();
    m_syncedBusinesses.clear();
    m_lastSyncAt.clear();
    m_lastUploadedJson.clear();
}

} // namespace tv
