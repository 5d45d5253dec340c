/*
 * Finds the logo bytes of the active business for a report and remembers the last result. A
 * request uses the bytes it was given, or else asks for the business id under a time limit and
 * lets resolve() go through the cleared marks, the bytes at hand and finally a timed fetch. The
 * default sources forward each question to one installed source shared by the whole process.
 * Failures caught on the way are logged as notices, and the caller gets whatever the cache then
 * holds.
 */
#include "report_logo_cache.h"

#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"

namespace tv {

namespace {

const QString kLogoNotice = QStringLiteral("Report logo notice: ");

// A static inside the function is created on first use, so a source can be installed while other
// globals are still being set up.
ReportLogoCache::Sources& installedSource()
{
    static ReportLogoCache::Sources source;
    return source;
}

// This and noStoredLogo give the forwarding lambdas a real task to return when no source is
// installed, as calling an empty std::function would throw.
QCoro::Task<bool> notClearedStored(QString)
{
    co_return false;
}

QCoro::Task<std::optional<QByteArray>> noStoredLogo(QString)
{
    co_return std::nullopt;
}

ReportLogoCache::Sources defaultSources()
{
    return {
        [] { return BusinessService::instance().getActiveBusinessId(); },
        [](const QString& id) {
            // The installed source is looked up at each call. Copying its members here would leave
            // a cache built before the installation without any logo.
            const auto& ask = installedSource().isCleared;
            return ask ? ask(id) : false;
        },
        [](const QString& id) -> std::optional<QByteArray> {
            const auto& ask = installedSource().logoBytes;
            if (!ask)
                return std::nullopt;
            return ask(id);
        },
        [](QString id) {
            const auto& ask = installedSource().isClearedStored;
            return ask ? ask(std::move(id)) : notClearedStored(std::move(id));
        },
        [](QString id) {
            const auto& ask = installedSource().fetchLogo;
            return ask ? ask(std::move(id)) : noStoredLogo(std::move(id));
        },
    };
}

// Nothing when the step fails or takes longer than the limit: a report is never held up.
template <typename T>
QCoro::Task<std::optional<T>> within(QCoro::Task<T> step, std::chrono::milliseconds limit)
{
    try {
        co_return co_await withTimeout(std::move(step), limit);
    } catch (const std::exception& e) {
        notice(kLogoNotice, QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

} // namespace

ReportLogoCache& ReportLogoCache::instance()
{
    static ReportLogoCache cache;
    return cache;
}

void ReportLogoCache::installLogoSource(Sources sources)
{
    installedSource() = std::move(sources);
}

ReportLogoCache::ReportLogoCache(Sources sources) : m_sources(std::move(sources))
{
    // Only the empty members are filled, so a caller can replace a single question and keep the
    // defaults for the others.
    const Sources fallback = defaultSources();
    if (!m_sources.activeBusinessId)
        m_sources.activeBusinessId = fallback.activeBusinessId;
    if (!m_sources.isCleared)
        m_sources.isCleared = fallback.isCleared;
    if (!m_sources.logoBytes)
        m_sources.logoBytes = fallback.logoBytes;
    if (!m_sources.isClearedStored)
        m_sources.isClearedStored = fallback.isClearedStored;
    if (!m_sources.fetchLogo)
        m_sources.fetchLogo = fallback.fetchLogo;
}

QCoro::Task<std::optional<QByteArray>> ReportLogoCache::prepareActiveBusinessLogo(std::optional<QByteArray> given)
{
    if (given && !given->isEmpty()) {
        m_logo = *given;
        co_return given;
    }
    const std::optional<QString> id = co_await within(m_sources.activeBusinessId(), kBusinessIdLimit);
    // Without an id in time, the last report's logo is the best guess.
    if (id && !id->isEmpty()) {
        // resolve() changes the cache only after its last question is answered, so an exception
        // leaves the earlier logo and id as they were.
        try {
            co_await resolve(*id);
        } catch (const std::exception& e) {
            notice(kLogoNotice, QString::fromUtf8(e.what()));
        }
    }
    // A copy: the task's result must not take the cached bytes away.
    std::optional<QByteArray> logo = m_logo;
    co_return logo;
}

// The id is taken by value because the coroutine still needs it after it has been suspended.
QCoro::Task<> ReportLogoCache::resolve(QString id)
{
    // The cleared marks come before the bytes, so a cleared logo stays away even if logoBytes
    // still holds a copy.
    bool cleared = m_sources.isCleared(id);
    if (!cleared)
        cleared = co_await m_sources.isClearedStored(id);
    if (cleared) {
        m_businessId = id;
        m_logo.reset();
        co_return;
    }
    std::optional<QByteArray> bytes = m_sources.logoBytes(id);
    if (!bytes || bytes->isEmpty()) {
        // The outer optional is empty when the fetch failed or ran out of time, the inner one when
        // the source answered that it has no logo.
        const std::optional<std::optional<QByteArray>> fetched = co_await within(m_sources.fetchLogo(id), kFetchLimit);
        if (fetched)
            bytes = *fetched;
    }
    if (bytes && !bytes->isEmpty()) {
        m_businessId = id;
        m_logo = *bytes;
        co_return;
    }
    // Without bytes, the same business keeps the logo cached for it, while another business must
    // not inherit it. With a logo cached for "a" and a fetch for "b" that times out, the cache
    // ends up empty under "b".
    if (m_businessId != id) {
        m_businessId = id;
        m_logo.reset();
    }
}

} // namespace tv
