#pragma once
// Slows down guessing of PINs and sign-in codes, and keeps the newest security events.
#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <chrono>

namespace tv {

class AppContext;

// The answer of a check or of a recorded failure.
struct QuarnRateLimitResult {
    bool allowed = true;
    int failureCount = 0;
    std::chrono::milliseconds waitDuration{0}; // until the scope may try again
    bool requiresOtp = false;                  // the user has to pass an e-mail OTP check
    QString message;                           // what to show; empty when allowed
};

struct QuarnSecurityEvent {
    QString code;
    QString severity;
    QString details;
    QDateTime timestamp; // UTC

    QJsonObject toJson() const;
};

// Counts failures in a row per named scope ("login_pin", "pairing_pin:<number>", "admin_login")
// and locks the scope for a while after the third. Counts and locks of all scopes are kept in one
// secure-store entry, so restarting the app does not hand a guesser a fresh set of tries and a
// clear after a new sign-in reaches every scope; time comes from the Clock.
class QuarnDefenseController {
public:
    static QuarnDefenseController& instance();
    explicit QuarnDefenseController(AppContext& context) : m_context(context) {}

    // Ask before an attempt; afterwards report its outcome with the same scope.
    QCoro::Task<QuarnRateLimitResult> checkRateLimit(QString scope);
    QCoro::Task<QuarnRateLimitResult> recordFailure(QString scope);
    QCoro::Task<> recordSuccess(QString scope);
    // A new sign-in has succeeded: every scope starts afresh.
    QCoro::Task<> clearRateLimitsForNewAuth();
    QCoro::Task<> clearSessionQuarantineForNewAuth() { return clearRateLimitsForNewAuth(); }

    void recordIncident(const QString& code, const QString& severity, const QString& details);
    // Newest first, at most 100; kept in memory only.
    const QList<QuarnSecurityEvent>& events() const { return m_events; }

private:
    struct ScopeState {
        int failures = 0;
        QDateTime lockedUntil; // invalid: never locked
    };

    QCoro::Task<> ensureLoaded();
    QCoro::Task<> persist();

    AppContext& m_context;
    QHash<QString, ScopeState> m_scopes;
    bool m_loaded = false; // false also while the secure store cannot be read
    QList<QuarnSecurityEvent> m_events;
};

} // namespace tv
