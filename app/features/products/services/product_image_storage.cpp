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

QJsonObject parseObject(const QByteArray& text, bool* ok)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    *ok = error.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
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
        if (!key.startsWith(kPrefPrefix))
            continue;
        const QString business = key.mid(kPrefPrefix.size());
        bool ok = false;
        const QJsonObject stored = parseObject(prefs.getString(key).value_or(QString()).toUtf8(), &ok);
        if (business.isEmpty() || !ok)
            continue;
        auto& images = m_images[business];
        for (auto it = stored.begin(); it != stored.end(); ++it) {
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
    m_initialized = true;
    int count = 0;
    for (const auto& images : std::as_const(m_images))
        count += int(images.size());
    debugLine(QStringLiteral("ProductImageStorage initialized with ") + QString::number(count) + QStringLiteral(" local images."));
    if (m_lastSynced)
        co_await syncWithCloud(*m_lastSynced);
}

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

bool ProductImageStorage::put(const QString& businessId, const QString& productId, const QString& url)
{
    auto& images = m_images[businessId];
    const auto it = images.constFind(productId);
    if (it != images.constEnd() && *it == url)
        return false;
    images.insert(productId, url);
    return true;
}

QJsonObject ProductImageStorage::documentOf(const QString& businessId) const
{
    QJsonObject document;
    const auto images = m_images.value(businessId);
    for (auto it = images.begin(); it != images.end(); ++it)
        document.insert(it.key(), it.value());
    return document;
}

void ProductImageStorage::storePreferences(const QString& businessId)
{
    auto& prefs = m_context.preferences();
    const QString key = kPrefPrefix + businessId;
    const bool stored = m_images.value(businessId).isEmpty()
                            ? prefs.remove(key)
                            : prefs.setValue(key, QString::fromUtf8(QJsonDocument(documentOf(businessId)).toJson(QJsonDocument::Compact)));
    if (!stored)
        notice(QStringLiteral("Error saving images of business ") + businessId + QStringLiteral(": "), prefs.filePath());
}

QCoro::Task<> ProductImageStorage::saveImage(QString businessId, QString productId, QString url)
{
    const QString address = url.trimmed();
    if (businessId.isEmpty() || productId.isEmpty() || address.isEmpty())
        co_return;
    if (put(businessId, productId, address))
        storePreferences(businessId);
    scheduleUpload(businessId);
}

void ProductImageStorage::rememberImages(const QString& businessId, const QHash<QString, QString>& urls)
{
    if (businessId.isEmpty())
        return;
    bool changed = false;
    for (auto it = urls.begin(); it != urls.end(); ++it) {
        const QString address = it.value().trimmed();
        if (!it.key().isEmpty() && !address.isEmpty())
            changed = put(businessId, it.key(), address) || changed;
    }
    if (!changed)
        return;
    storePreferences(businessId);
    scheduleUpload(businessId);
}

QCoro::Task<> ProductImageStorage::removeImage(QString businessId, QString productId)
{
    if (businessId.isEmpty() || productId.isEmpty())
        co_return;
    if (m_images[businessId].remove(productId))
        storePreferences(businessId);
    scheduleUpload(businessId);
}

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
    const QSet<QString> businesses = std::exchange(m_pendingUploads, {});
    for (const QString& business : businesses)
        startDetached(uploadToCloud(business, documentOf(business)));
}

QCoro::Task<> ProductImageStorage::uploadToCloud(QString businessId, QJsonObject document)
{
    if (businessId.isEmpty())
        co_return;
    QJsonObject clean;
    for (auto it = document.begin(); it != document.end(); ++it) {
        const QString url = it.value().isString() ? it.value().toString().trimmed() : QString();
        if (!url.isEmpty())
            clean.insert(it.key(), url);
    }
    const QByteArray body = QJsonDocument(clean).toJson(QJsonDocument::Compact);
    const QString path = cloudPath(businessId);
    const auto result = co_await m_context.service<CloudFiles>().upload(path, body);
    // Only locals from here on: the store may have gone with its context meanwhile.
    if (!result.ok()) {
        notice(QStringLiteral("Error uploading product images to cloud: "), result.errorText());
        co_return;
    }
    debugLine(QStringLiteral("Uploaded ") + QString::number(clean.size()) + QStringLiteral(" product images of ") + businessId
              + QStringLiteral(" to the cloud."));
}

QCoro::Task<> ProductImageStorage::syncWithCloud(QString businessId)
{
    auto& files = m_context.service<CloudFiles>();
    if (businessId.isEmpty() || !files.isOnline())
        co_return;
    m_lastSynced = businessId;
    const ContextAlive alive = ContextAlive::of(m_context);
    const auto downloaded = co_await files.download(cloudPath(businessId));
    if (alive.gone())
        co_return;
    bool ok = downloaded.ok() && downloaded.value;
    QJsonObject cloud = ok ? parseObject(*downloaded.value, &ok) : QJsonObject();
    if (!ok) {
        // No file yet (or an unreadable one): this device's map becomes the file.
        if (!m_images.value(businessId).isEmpty())
            co_await uploadToCloud(businessId, documentOf(businessId));
        co_return;
    }
    int cameIn = 0;
    for (auto it = cloud.begin(); it != cloud.end(); ++it) {
        const QString url = it.value().isString() ? it.value().toString().trimmed() : QString();
        if (!it.key().isEmpty() && !url.isEmpty() && put(businessId, it.key(), url))
            ++cameIn;
    }
    if (cameIn > 0) {
        storePreferences(businessId);
        debugLine(QStringLiteral("ProductImageStorage synced ") + QString::number(cloud.size()) + QStringLiteral(" images from the cloud."));
    }
    int wentOut = 0;
    const auto images = m_images.value(businessId);
    for (auto it = images.begin(); it != images.end(); ++it) {
        if (!cloud.contains(it.key())) {
            cloud.insert(it.key(), it.value());
            ++wentOut;
        }
    }
    if (wentOut > 0)
        co_await uploadToCloud(businessId, cloud);
}

} // namespace tv
