#include "report_logo_cache.h"

#include "core/services/business_logo_storage.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"

namespace tv {

namespace {

ReportLogoCache::Sources defaultSources()
{
    return {
        [] { return BusinessService::instance().getActiveBusinessId(); },
        [](const QString& id) { return BusinessLogoStorage::instance().isClearedSync(id); },
        [](const QString& id) { return BusinessLogoStorage::instance().getLogoBytesSync(id); },
    };
}

QCoro::Task<std::optional<QString>> businessIdWithin(std::function<QCoro::Task<QString>()> lookup,
                                                     std::chrono::milliseconds limit)
{
    try {
        co_return co_await withTimeout(lookup(), limit);
    } catch (const std::exception& e) {
        notice(QStringLiteral("Report logo notice: "), QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

} // namespace

ReportLogoCache& ReportLogoCache::instance()
{
    static ReportLogoCache cache;
    return cache;
}

ReportLogoCache::ReportLogoCache(Sources sources) : m_sources(std::move(sources))
{
    const Sources fallback = defaultSources();
    if (!m_sources.activeBusinessId)
        m_sources.activeBusinessId = fallback.activeBusinessId;
    if (!m_sources.isCleared)
        m_sources.isCleared = fallback.isCleared;
    if (!m_sources.logoBytes)
        m_sources.logoBytes = fallback.logoBytes;
}

QCoro::Task<std::optional<QByteArray>> ReportLogoCache::prepareActiveBusinessLogo(std::optional<QByteArray> given)
{
    if (given && !given->isEmpty()) {
        m_logo = *given;
        co_return given;
    }
    const std::optional<QString> id = co_await businessIdWithin(m_sources.activeBusinessId, kBusinessIdLimit);
    // Without an id in time, the last report's logo is the best guess.
    if (id && !id->isEmpty())
        resolve(*id);
    // A copy: the task's result must not take the cached bytes away.
    std::optional<QByteArray> logo = m_logo;
    co_return logo;
}

void ReportLogoCache::resolve(const QString& id)
{
    if (m_sources.isCleared(id)) {
        m_businessId = id;
        m_logo.reset();
        return;
    }
    if (auto bytes = m_sources.logoBytes(id); bytes && !bytes->isEmpty()) {
        m_businessId = id;
        m_logo = *bytes;
        return;
    }
    if (m_businessId != id) {
        m_businessId = id;
        m_logo.reset();
    }
}

} // namespace tv
