/*
 * Remembers the picture address of each product, per business, in memory, in the preferences and
 * in one JSON file per business in the cloud. The constructor fills memory from the preferences,
 * so lookups work before init. A change goes to memory first, then to the preferences, and after a
 * short delay the whole map of the business is uploaded. A removal leaves a tombstone, the address
 * that was taken away, so that a copy from another device does not bring the picture back.
 * syncWithCloud merges the file with this device's maps, tombstones first, and uploads only when
 * the result differs from the file.
 */
#include "product_image_storage.h"

#include "core/app_context.h"
#include "core/services/cloud_files.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QObject>

namespace tv {

namespace {

// ok tells an empty object from text that could not be read, since both come back as an empty
// object. JSON that is valid but holds an array, say, also counts as unreadable.
QJsonObject parseObject(const QByteArray& text, bool* ok)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    *ok = error.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
}

// Product id → address texts of a JSON object, trimmed; entries of another kind are skipped.
QHash<QString, QString> addressesIn(const QJsonObject& object, bool keepBlank)
{
    // keepBlank is for tombstones, where a blank address has a meaning of its own: it bars every
    // address of that product. For pictures a blank address is no entry at all.
    QHash<QString, QString> out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The test for a string also keeps the tombstones of a cloud file out of its pictures:
        // they sit in the same object under kRemovedKey, but as a nested object.
        if (it.key().isEmpty() || !it.value().isString())
            continue;
        const QString url = it.value().toString().trimmed();
        if (keepBlank || !url.isEmpty())
            out.insert(it.key(), url);
    }
    return out;
}

QJsonObject objectOf(const QHash<QString, QString>& entries)
{
    QJsonObject object;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace

ProductImageStorage& ProductImageStorage::instance()
{
    return AppContext::current().service<ProductImageStorage>();
}

ProductImageStorage::ProductImageStorage(AppContext& context) : m_context(context), m_timerOwner(std::make_unique<QObject>())
{
    loadPreferences();
}

ProductImageStorage::~ProductImageStorage() = default;

QString ProductImageStorage::cloudPath(const QString& businessId)
{
    return QStringLiteral("product_images/") + businessId + QStringLiteral(".json");
}

void ProductImageStorage::loadPreferences()
{
    auto& prefs = m_context.preferences();
    for (const QString& key : prefs.keys()) {
        // Tombstone keys are tested first and then left with continue, so a key that matched both
        // prefixes would not be read as a picture map as well.
        if (key.startsWith(kRemovedPrefPrefix)) {
            bool ok = false;
            const QJsonObject stored = parseObject(prefs.getString(key).value_or(QString()).toUtf8(), &ok);
            const QString business = key.mid(kRemovedPrefPrefix.size());
            if (ok && !business.isEmpty())
                m_removed.insert(business, addressesIn(stored, true));
            continue;
        }
        if (!key.startsWith(kPrefPrefix))
            continue;
        const QString business = key.mid(kPrefPrefix.size());
        bool ok = false;
        const QJsonObject stored = parseObject(prefs.getString(key).value_or(QString()).toUtf8(), &ok);
        // Checked before m_images is touched, so an unreadable preference does not leave an empty
        // map behind for that business.
        if (business.isEmpty() || !ok)
            continue;
        auto& images = m_images[business];
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            // toString gives an empty text for a value that is no string, so such entries drop out
            // together with the blank ones.
            const QString url = it.value().toString().trimmed();
            if (!it.key().isEmpty() && !url.isEmpty())
                images.insert(it.key(), url);
        }
    }
}

QCoro::Task<> ProductImageStorage::init()
{
    if (m_initialized)
        co_return;
    // Set before the sync is awaited, so a second call made while the first still waits returns at
    // once instead of syncing again.
    m_initialized = true;
    int count = 0;
    for (const auto& images : std::as_const(m_images))
        count += int(images.size());
    debugLine(QStringLiteral("ProductImageStorage initialized with ") + QString::number(count) + QStringLiteral(" local images."));
    // Only a business that has already been handed to syncWithCloud while online is synced here;
    // without one, init stays local.
    if (m_lastSynced)
        co_await syncWithCloud(*m_lastSynced);
}

// Uses constFind throughout, so asking about an unknown business or product adds no empty entries
// to the maps.
std::optional<QString> ProductImageStorage::getImage(const QString& businessId, const QString& productId) const
{
    if (businessId.isEmpty() || productId.isEmpty())
        return std::nullopt;
    const auto business = m_images.constFind(businessId);
    if (business == m_images.constEnd())
        return std::nullopt;
    const auto url = business->constFind(productId);
    if (url == business->constEnd())
        return std::nullopt;
    return *url;
}

int ProductImageStorage::imageCount(const QString& businessId) const
{
    return int(m_images.value(businessId).size());
}

// Tells whether the map changed, which lets callers skip writing the preferences when the same
// address comes in again.
bool ProductImageStorage::put(const QString& businessId, const QString& productId, const QString& url)
{
    auto& images = m_images[businessId];
    const auto it = images.constFind(productId);
    if (it != images.constEnd() && *it == url)
        return false;
    images.insert(productId, url);
    return true;
}

// A tombstone bars the address it holds, and a blank one bars all of them. With "a.png" removed,
// "a.png" stays out while "b.png" is taken as a new picture.
bool ProductImageStorage::isRemoved(const QString& businessId, const QString& productId, const QString& url) const
{
    const auto business = m_removed.constFind(businessId);
    if (business == m_removed.constEnd())
        return false;
    const auto removed = business->constFind(productId);
    return removed != business->constEnd() && (removed->isEmpty() || *removed == url.trimmed());
}

// For addresses that come from elsewhere, such as the cloud file, and so must respect removals.
// saveImage does not go through here, because a picture the user sets must win over a tombstone.
bool ProductImageStorage::putLearned(const QString& businessId, const QString& productId, const QString& url)
{
    if (isRemoved(businessId, productId, url))
        return false;
    // Another address than the one removed is a new picture: the tombstone has had its day.
    if (m_removed.contains(businessId))
        m_removed[businessId].remove(productId);
    return put(businessId, productId, url);
}

QJsonObject ProductImageStorage::documentOf(const QString& businessId) const
{
    return objectOf(m_images.value(businessId));
}

// The cloud file carries pictures and tombstones in one object, while the preferences keep them
// under two keys; that is why documentOf leaves the tombstones out.
QJsonObject ProductImageStorage::fileDocumentOf(const QString& businessId) const
{
    QJsonObject document = documentOf(businessId);
    if (const auto removed = m_removed.value(businessId); !removed.isEmpty())
        document.insert(kRemovedKey, objectOf(removed));
    return document;
}

// Writes both maps of the business, so it must run after every change to either of them. An empty
// map removes its key instead of storing "{}". A failed write is only reported, and memory keeps
// the change for this run.
void ProductImageStorage::storePreferences(const QString& businessId)
{
    auto& prefs = m_context.preferences();
    const QString key = kPrefPrefix + businessId;
    const bool stored = m_images.value(businessId).isEmpty()
                            ? prefs.remove(key)
                            : prefs.setValue(key, QString::fromUtf8(QJsonDocument(documentOf(businessId)).toJson(QJsonDocument::Compact)));
    if (!stored)
        notice(QStringLiteral("Error saving images of business ") + businessId + QStringLiteral(": "), prefs.filePath());
    const QString removedKey = kRemovedPrefPrefix + businessId;
    const auto removed = m_removed.value(businessId);
    const bool kept = removed.isEmpty() ? prefs.remove(removedKey)
                                        : prefs.setValue(removedKey, QString::fromUtf8(QJsonDocument(objectOf(removed)).toJson(QJsonDocument::Compact)));
    if (!kept)
        notice(QStringLiteral("Error saving removed images of business ") + businessId + QStringLiteral(": "), prefs.filePath());
}

QCoro::Task<> ProductImageStorage::saveImage(QString businessId, QString productId, QString url)
{
    const QString address = url.trimmed();
    if (businessId.isEmpty() || productId.isEmpty() || address.isEmpty())
        co_return;
    // Chosen here: a picture set again after a removal is wanted, whatever it was before.
    const bool lifted = m_removed.contains(businessId) && m_removed[businessId].remove(productId);
    // Lifting a tombstone counts as a change even when the address is the one already held;
    // otherwise the old tombstone would return from the preferences at the next start.
    if (put(businessId, productId, address) || lifted)
        storePreferences(businessId);
    // Scheduled even when nothing changed here, so saving the same picture again also sends the
    // map again after an upload that failed.
    scheduleUpload(businessId);
}

void ProductImageStorage::rememberImages(const QString& businessId, const QHash<QString, QString>& urls)
{
    if (businessId.isEmpty())
        return;
    bool changed = false;
    for (auto it = urls.begin(); it != urls.end(); ++it) {
        const QString address = it.value().trimmed();
        // putLearned stands to the left of the ||, so it runs for each valid entry. The other way
        // round, the first change would short-circuit the rest and their addresses would be lost.
        if (!it.key().isEmpty() && !address.isEmpty())
            changed = putLearned(businessId, it.key(), address) || changed;
    }
    if (!changed)
        return;
    storePreferences(businessId);
    scheduleUpload(businessId);
}

QCoro::Task<> ProductImageStorage::removeImage(QString businessId, QString productId, std::optional<QString> shownUrl)
{
    if (businessId.isEmpty() || productId.isEmpty())
        co_return;
    // The tombstone goes to the preferences with the removal, so quitting or being offline before
    // the upload loses nothing: the next sync takes the address out of the file.
    QString removed = m_images[businessId].take(productId);
    // The address held here is preferred. The shown one covers a picture this map never knew, and
    // if that is blank too, the tombstone bars any address until saveImage sets a new one.
    if (removed.isEmpty())
        removed = shownUrl.value_or(QString()).trimmed();
    m_removed[businessId].insert(productId, removed);
    storePreferences(businessId);
    scheduleUpload(businessId);
}

// Several changes in a row end in one upload. Three quick calls start timers with generations 1, 2
// and 3, and when they fire only the third still matches the counter. The counter is shared by all
// businesses, so a change in one also delays another, but the pending set keeps both until the
// last timer fires.
void ProductImageStorage::scheduleUpload(const QString& businessId)
{
    m_pendingUploads.insert(businessId);
    const int generation = ++m_uploadGeneration;
    Clock::instance().schedule(kUploadDelay, m_timerOwner.get(), [this, generation] {
        if (generation == m_uploadGeneration)
            uploadPending();
    });
}

void ProductImageStorage::uploadPending()
{
    // The set is emptied before the uploads start, so a change made while they run is collected
    // for the next round. Each document is built now and handed over as a copy, which later
    // changes do not touch.
    const QSet<QString> businesses = std::exchange(m_pendingUploads, {});
    for (const QString& business : businesses)
        startDetached(uploadToCloud(business, fileDocumentOf(business)));
}

QCoro::Task<> ProductImageStorage::uploadToCloud(QString businessId, QJsonObject document)
{
    if (businessId.isEmpty())
        co_return;
    // Reads the document afresh, so blank or non-text entries never reach the file. This drops the
    // nested tombstones too, which is why they are read separately and put back below.
    QJsonObject clean = objectOf(addressesIn(document, false));
    // Counted before the tombstone key is added, so the log line gives the number of pictures
    // alone.
    const int addresses = int(clean.size());
    if (const QHash<QString, QString> removed = addressesIn(document.value(kRemovedKey).toObject(), true); !removed.isEmpty())
        clean.insert(kRemovedKey, objectOf(removed));
    const QByteArray body = QJsonDocument(clean).toJson(QJsonDocument::Compact);
    const QString path = cloudPath(businessId);
    const auto result = co_await m_context.service<CloudFiles>().upload(path, body);
    // Only locals from here on: the store may have gone with its context meanwhile.
    if (!result.ok()) {
        notice(QStringLiteral("Error uploading product images to cloud: "), result.errorText());
        co_return;
    }
    debugLine(QStringLiteral("Uploaded ") + QString::number(addresses) + QStringLiteral(" product images of ") + businessId
              + QStringLiteral(" to the cloud."));
}

QCoro::Task<> ProductImageStorage::syncWithCloud(QString businessId)
{
    auto& files = m_context.service<CloudFiles>();
    if (businessId.isEmpty() || !files.isOnline())
        co_return;
    m_lastSynced = businessId;
    // Taken before the download is awaited, because this object may be gone when the coroutine
    // resumes. No member may be touched after the wait until gone() has been asked.
    const ContextAlive alive = ContextAlive::of(m_context);
    const auto downloaded = co_await files.download(cloudPath(businessId));
    if (alive.gone())
        co_return;
    // Stays true only when the download succeeded, brought a body and that body parsed as an
    // object; parseObject overwrites it in the last step.
    bool ok = downloaded.ok() && downloaded.value;
    QJsonObject cloud = ok ? parseObject(*downloaded.value, &ok) : QJsonObject();
    if (!ok) {
        // No file yet (or an unreadable one): this device's map becomes the file.
        if (!m_images.value(businessId).isEmpty() || !m_removed.value(businessId).isEmpty())
            co_await uploadToCloud(businessId, fileDocumentOf(businessId));
        co_return;
    }
    bool changedHere = false;
    // Removals made on other counters: the same address here goes; a newer one stays.
    const QHash<QString, QString> removedThere = addressesIn(cloud.value(kRemovedKey).toObject(), true);
    // Has to run before the file's addresses are learned, so that putLearned already knows these
    // removals and refuses the addresses they bar.
    for (auto it = removedThere.begin(); it != removedThere.end(); ++it) {
        QHash<QString, QString>& images = m_images[businessId];
        const auto held = images.constFind(it.key());
        // With "a.png" removed in the file and "b.png" held here, the picture stays and the
        // tombstone is not taken over. A blank tombstone names no address and so removes whatever
        // is held.
        if (held != images.constEnd() && !it->isEmpty() && *held != *it)
            continue;
        if (held != images.constEnd())
            images.remove(it.key());
        // A tombstone this device already has is kept, even if the file names another address for
        // the same product.
        if (!m_removed[businessId].contains(it.key()))
            m_removed[businessId].insert(it.key(), *it);
        changedHere = true;
    }
    int cameIn = 0;
    // For a product known on both sides the file's address replaces the one held here, unless a
    // tombstone bars it.
    const QHash<QString, QString> addresses = addressesIn(cloud, false);
    for (auto it = addresses.begin(); it != addresses.end(); ++it)
        if (putLearned(businessId, it.key(), *it))
            ++cameIn;
    // Stored before the upload below is awaited, so what was merged survives even if that upload
    // fails.
    if (cameIn > 0 || changedHere)
        storePreferences(businessId);
    if (cameIn > 0)
        debugLine(QStringLiteral("ProductImageStorage synced ") + QString::number(cloud.size()) + QStringLiteral(" images from the cloud."));

    // The file as it should be: its addresses less those removed, this device's own added, and
    // every tombstone known.
    QJsonObject merged;
    bool differs = false;
    // Tests against the tombstones of both sides, since those of the file were taken in above. An
    // address removed only on this device is therefore left out, and the file has to be written
    // again.
    for (auto it = addresses.begin(); it != addresses.end(); ++it) {
        if (isRemoved(businessId, it.key(), *it))
            differs = true;
        else
            merged.insert(it.key(), *it);
    }
    const auto images = m_images.value(businessId);
    // Only products missing from the merged file are added; for the others the file's address has
    // already been taken over here.
    for (auto it = images.begin(); it != images.end(); ++it) {
        if (!merged.contains(it.key())) {
            merged.insert(it.key(), it.value());
            differs = true;
        }
    }
    const QHash<QString, QString> removed = m_removed.value(businessId);
    if (!removed.isEmpty())
        merged.insert(kRemovedKey, objectOf(removed));
    // Comparing the whole maps catches both directions: a tombstone made here that the file lacks,
    // and one in the file that a newer picture has lifted.
    if (removed != removedThere)
        differs = true;
    // When nothing differs there is no upload, so devices that already agree do not keep rewriting
    // the file.
    if (differs)
        co_await uploadToCloud(businessId, merged);
}

} // namespace tv
