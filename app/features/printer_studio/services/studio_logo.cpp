#include "studio_logo.h"

#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/business/models/business.h"
#include "features/business/services/business_logo_storage.h"
#include "features/business/state/business_notifier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QImage>

namespace tv {

namespace {

std::optional<Business> activeBusiness()
{
    return businessProvider().state().activeBusiness();
}

bool hasBytes(const std::optional<QByteArray>& bytes)
{
    return bytes && !bytes->isEmpty();
}

QString lookupKeyOf(const QString& businessId, const QString& source)
{
    return businessId + u'|' + source;
}

// An inline logo ("...base64,<data>"): the last piece decoded, or none when it is no Base64.
std::optional<QByteArray> inlineBytes(const QString& source)
{
    const QLatin1String marker("base64,");
    if (!source.contains(marker))
        return std::nullopt;
    const QString last = source.split(marker).constLast();
    auto decoded = QByteArray::fromBase64Encoding(last.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace

StudioLogo::StudioLogo(QObject* parent) : QObject(parent) {}

QString StudioLogo::logoSource(const Business& business)
{
    const auto& logos = BusinessLogoStorage::instance();
    for (const std::optional<QString>& candidate : {logos.getLogo(business.id), business.logoUrl, logos.ownerFallbackUrl()})
        if (candidate && !candidate->trimmed().isEmpty())
            return *candidate;
    return {};
}

std::optional<QByteArray> StudioLogo::resolveBytes()
{
    const std::optional<Business> business = activeBusiness();
    if (!business)
        return std::nullopt;
    const auto& logos = BusinessLogoStorage::instance();
    // A logo the owner cleared is not printed, whatever copy is still around.
    if (logos.isClearedSync(business->id))
        return std::nullopt;
    if (hasBytes(m_bytes) && m_bytesBusinessId == business->id)
        return m_bytes;
    const QString source = logoSource(*business);
    if (auto bytes = logos.getLogoBytesSync(business->id, source); hasBytes(bytes))
        return bytes;
    if (auto bytes = inlineBytes(source))
        return bytes;
    scheduleLookup();
    return std::nullopt;
}

void StudioLogo::scheduleLookup()
{
    // Several builds in a row ask for one lookup, and none while one is still waiting for bytes.
    if (m_lookupScheduled || m_lookupRunning)
        return;
    m_lookupScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_lookupScheduled = false;
        startDetached(lookup());
    });
}

QCoro::Task<> StudioLogo::lookup()
{
    QPointer<StudioLogo> self(this);
    const std::optional<Business> business = activeBusiness();
    auto& logos = BusinessLogoStorage::instance();
    if (!business || logos.isClearedSync(business->id)) {
        if (m_bytes)
            hold(std::nullopt, {});
        co_return;
    }
    const QString id = business->id;
    // Bytes held for another business are never shown for this one.
    if (m_bytes && m_bytesBusinessId != id)
        hold(std::nullopt, {});
    const QString source = logoSource(*business);
    const QString key = lookupKeyOf(id, source);
    if (m_key == key && hasBytes(m_bytes))
        co_return;
    m_key = key;
    if (auto bytes = logos.getLogoBytesSync(id, source); hasBytes(bytes)) {
        hold(std::move(bytes), id);
        co_return;
    }
    if (source.trimmed().isEmpty())
        co_return;
    m_lookupRunning = true;
    QCoro::Task<std::optional<QByteArray>> fetch =
        EntityMediaService::instance().resolveBytes(source, EntityMediaService::entityKey(MediaKind::businessLogo, id));
    std::optional<QByteArray> fetched;
    try {
        fetched = co_await fetch;
    } catch (...) {
        // The next build asks again; nothing is held meanwhile.
        notice(QStringLiteral("PrinterStudio logo lookup error: "), error_hooks::currentExceptionText());
    }
    if (!self)
        co_return;
    m_lookupRunning = false;
    // An upload or another business since the lookup began: its answer is out of date.
    if (hasBytes(fetched) && m_key == key)
        hold(std::move(fetched), id);
}

QCoro::Task<StudioLogo::UploadOutcome> StudioLogo::upload()
{
    QPointer<StudioLogo> self(this);
    const std::optional<Business> business = activeBusiness();
    if (!business)
        co_return UploadOutcome::none;
    const QString id = business->id;
    setUploading(true);
    UploadOutcome outcome = UploadOutcome::failed;
    try {
        QCoro::Task<std::optional<QByteArray>> pick = EntityMediaService::instance().pickImageBytesFromDevice();
        const std::optional<QByteArray> bytes = co_await pick;
        if (!hasBytes(bytes)) {
            outcome = UploadOutcome::none;
        } else if (QImage::fromData(*bytes).isNull()) {
            // A file that is no picture would print nothing; say so instead of "applied".
            notice(kUploadNotice, QStringLiteral("the chosen file is not a picture"));
            outcome = UploadOutcome::notAPicture;
        } else {
            QCoro::Task<std::optional<QString>> save = BusinessLogoStorage::instance().saveLogoBytes(id, *bytes);
            const std::optional<QString> url = co_await save;
            const bool stored = url && !url->isEmpty();
            bool recorded = false;
            if (stored) {
                QCoro::Task<bool> record = businessProvider().updateBusiness(id, *url, {});
                recorded = co_await record;
            }
            // Only a business record naming the new address lets the other counters print it.
            outcome = stored && recorded ? UploadOutcome::savedToCloud : UploadOutcome::appliedLocally;
            if (self) {
                m_key = lookupKeyOf(id, stored ? *url : QStringLiteral("local"));
                hold(bytes, id);
            }
        }
    } catch (...) {
        notice(kUploadNotice, error_hooks::currentExceptionText());
        outcome = UploadOutcome::failed;
    }
    if (self)
        setUploading(false);
    co_return outcome;
}

void StudioLogo::hold(std::optional<QByteArray> bytes, const QString& businessId)
{
    m_bytes = std::move(bytes);
    m_bytesBusinessId = m_bytes ? businessId : QString();
    emit changed();
}

void StudioLogo::setUploading(bool uploading)
{
    if (m_uploading == uploading)
        return;
    m_uploading = uploading;
    emit uploadingChanged();
}

} // namespace tv

#include "moc_studio_logo.cpp"
