#include "quarn_defense_controller.h"

#include "core/app_context.h"
#include "core/services/secure_store.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonDocument>

namespace tv {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const QString kStateKey = QStringLiteral("quarn_limiter_v1");
const QString kLoadFailed = QStringLiteral("Attempt limiter load failed: ");
const QString kSaveFailed = QStringLiteral("Attempt limiter save failed: ");
constexpr int kOtpThreshold = 5;
constexpr int kKeptEvents = 100;
constexpr milliseconds kLongestLock = seconds(300);

// Failures 1 and 2 cost nothing, 3 and 4 a short pause, from the fifth on five minutes each.
milliseconds lockFor(int failures)
{
    if (failures <= 2)
        return milliseconds(0);
    if (failures == 3)
        return seconds(5);
    if (failures == 4)
        return seconds(15);
    return kLongestLock;
}

QDateTime nowUtc()
{
    return Clock::instance().now().toUTC();
}


} // namespace

QJsonObject QuarnSecurityEvent::toJson() const
{
    return {{"code", code},
            {"severity", severity},
            {"details", details},
            {"timestamp", timestamp.toUTC().toString(Qt::ISODateWithMs)}};
}

QuarnDefenseController& QuarnDefenseController::instance()
{
    return AppContext::current().service<QuarnDefenseController>();
}

QCoro::Task<QuarnRateLimitResult> QuarnDefenseController::checkRateLimit(QString scope)
{
    co_await ensureLoaded();
    const ScopeState st = m_scopes.value(scope);
    const QDateTime now = nowUtc();
    // A lock that has passed no longer counts, but the failures stay until a success.
    if (!st.lockedUntil.isValid() || now >= st.lockedUntil)
        co_return QuarnRateLimitResult{true, st.failures, milliseconds(0), false, {}};

    const milliseconds wait(now.msecsTo(st.lockedUntil));
    const bool otp = st.failures >= kOtpThreshold;
    const QString message = otp
        ? QStringLiteral("Security lock triggered after %1 failed attempts. Verify via Email OTP.").arg(st.failures)
        : QStringLiteral("Security cooldown active (%1s remaining).").arg((wait.count() + 999) / 1000);
    co_return QuarnRateLimitResult{false, st.failures, wait, otp, message};
}

QCoro::Task<QuarnRateLimitResult> QuarnDefenseController::recordFailure(QString scope)
{
    co_await ensureLoaded();
    ScopeState& st = m_scopes[scope];
    const int n = ++st.failures;
    const milliseconds wait = lockFor(n);
    if (wait.count() > 0)
        st.lockedUntil = nowUtc().addMSecs(wait.count());
    if (n >= kOtpThreshold)
        recordIncident(QStringLiteral("pin_bruteforce_locked"), QStringLiteral("critical"),
                       QStringLiteral("Scope \"%1\" locked after %2 failed attempts (Tarpit active)").arg(scope).arg(n));
    // Stored before answering: a kill right after a wrong PIN must not forget it.
    co_await persist();

    const QString message = wait.count() > 0
        ? QStringLiteral("Too many failed attempts (%1). Waiting %2s.").arg(n).arg(wait.count() / 1000)
        : QStringLiteral("Invalid credentials.");
    co_return QuarnRateLimitResult{n < kOtpThreshold, n, wait, n >= kOtpThreshold, message};
}

QCoro::Task<> QuarnDefenseController::recordSuccess(QString scope)
{
    co_await ensureLoaded();
    m_scopes.remove(scope);
    co_await persist();
}

QCoro::Task<> QuarnDefenseController::clearRateLimitsForNewAuth()
{
    co_await ensureLoaded();
    m_scopes.clear();
    co_await persist();
}

void QuarnDefenseController::recordIncident(const QString& code, const QString& severity, const QString& details)
{
    m_events.prepend(QuarnSecurityEvent{code, severity, details, nowUtc()});
    if (m_events.size() > kKeptEvents)
        m_events.resize(kKeptEvents);
    debugLine(QStringLiteral("Security event: ") + code + " (" + severity + ")");
}

QCoro::Task<> QuarnDefenseController::ensureLoaded()
{
    if (m_loaded)
        co_return;
    const auto stored = co_await m_context.secureStore().read(kStateKey);
    if (m_loaded) // an overlapping call got there first
        co_return;
    if (!stored.ok()) {
        // Counting goes on in memory; the next call tries the store again.
        notice(kLoadFailed, stored.error);
        co_return;
    }
    const QJsonObject all = QJsonDocument::fromJson(stored.value.value_or(QString()).toUtf8()).object();
    // A clock set back must not turn a five-minute lock into a lock of days.
    const QDateTime latest = nowUtc().addMSecs(kLongestLock.count());
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        ScopeState st{qMax(0, o.value("failures").toInt()),
                      QDateTime::fromString(o.value("locked_until").toString(), Qt::ISODateWithMs)};
        if (st.lockedUntil.isValid() && st.lockedUntil > latest)
            st.lockedUntil = latest;
        // What was counted while the store could not be read is kept when it is worse.
        ScopeState& mine = m_scopes[it.key()];
        if (st.failures > mine.failures)
            mine = st;
    }
    m_loaded = true;
}

QCoro::Task<> QuarnDefenseController::persist()
{
    // Until the stored state has been read, writing would overwrite it with part of it.
    if (!m_loaded)
        co_return;
    QJsonObject all;
    for (auto it = m_scopes.cbegin(); it != m_scopes.cend(); ++it) {
        QJsonObject o{{"failures", it->failures}};
        if (it->lockedUntil.isValid())
            o.insert("locked_until", it->lockedUntil.toUTC().toString(Qt::ISODateWithMs));
        all.insert(it.key(), o);
    }
    PlatformStatus s;
    if (all.isEmpty())
        s = co_await m_context.secureStore().remove(kStateKey);
    else
        s = co_await m_context.secureStore().write(kStateKey, QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
    if (!s.ok())
        notice(kSaveFailed, s.error);
}

} // namespace tv
