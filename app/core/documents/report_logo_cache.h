#pragma once
// The last business logo a report used, kept for the life of the process so every page header of
// a report (and the next report when a lookup is slow) shows it without asking again.
#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <optional>

namespace tv {

class ReportLogoCache {
public:
    // Where the active business and its logo come from; the business service and the installed
    // logo source unless a test gives others.
    struct Sources {
        std::function<QCoro::Task<QString>()> activeBusinessId;
        std::function<bool(const QString&)> isCleared;
        std::function<std::optional<QByteArray>(const QString&)> logoBytes;
        // The stored cleared mark, asked when the quick check says no.
        std::function<QCoro::Task<bool>(QString)> isClearedStored;
        // The logo fetched from where it is kept (its saved address, the mirrored one, the
        // owner's picture), when this device holds no copy.
        std::function<QCoro::Task<std::optional<QByteArray>>(QString)> fetchLogo;
    };
    static constexpr std::chrono::milliseconds kBusinessIdLimit{450};
    static constexpr std::chrono::milliseconds kFetchLimit{2000};

    static ReportLogoCache& instance();
    explicit ReportLogoCache(Sources sources = {});

    // The keeper of the logos calls this while the program loads, so reports ask it without
    // knowing it; its empty members, and everything before it installs, read as no logo. Every
    // cache asks the source installed at the time of the question.
    static void installLogoSource(Sources sources);

    // Given bytes win and are kept. Otherwise the active business's logo: nothing when it was
    // cleared or has none; the cached logo when the business id does not come within the limit.
    QCoro::Task<std::optional<QByteArray>> prepareActiveBusinessLogo(std::optional<QByteArray> given = {});

    std::optional<QByteArray> cachedLogo() const { return m_logo; }
    QString cachedBusinessId() const { return m_businessId; }

private:
    QCoro::Task<> resolve(QString businessId);

    Sources m_sources;
    std::optional<QByteArray> m_logo;
    QString m_businessId;
};

} // namespace tv
