/*
 * Obtains a backend session, keeps it in memory and in the secure store, and renews it by timer.
 * The sign-in calls get their session from the server and pass it to adopt(), which replaces the
 * held one, restarts the timer, signals the change and then saves. The timer, ensureFresh() and
 * restoreSession() share refreshSession(), which lets one renewal run while later callers wait for
 * its result. A renewal that fails for a passing reason keeps the session; a refused one marks it
 * as ended and clears it. Trouble with the secure store is logged and does not fail the call.
 */
#include "backend_auth.h"

#include "backend_client.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QJsonDocument>

namespace tv {

using namespace std::chrono_literals;

namespace {
const QString kNotice = QStringLiteral("Backend session notice: ");
// Renewal a little ahead of the expiry, so a token does not run out while its request travels.
constexpr std::chrono::seconds kExpiryMargin{10};
constexpr auto kRetryRenewalAfter = 30s;
// Longer waits are cut into pieces: with an expiry three days off the timer wakes after 24 hours,
// finds nothing due and is set again.
constexpr auto kLongestTimer = std::chrono::milliseconds(std::chrono::hours(24));
// Even a token that is already due waits this long, so a server handing out short-lived tokens
// cannot drive the timer into a loop.
constexpr auto kShortestTimer = std::chrono::milliseconds(5s);

// Builds a request that goes out without the session; getUser() and updateUser() switch it on
// again. An empty body object leaves the request without a body, as for the logout.
BackendRequest authRequest(QByteArray method, const QString& endpoint, const QString& query, const QJsonObject& body)
{
    BackendRequest r;
    r.method = std::move(method);
    r.path = QStringLiteral("/auth/v1/") + endpoint;
    r.query = query;
    r.withSession = false;
    if (!body.isEmpty())
        r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return r;
}
} // namespace

BackendAuth::BackendAuth(BackendClient& client, const SecureStore& store, QObject* parent)
    : QObject(parent), m_client(client), m_store(store)
{
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, &BackendAuth::onRefreshTimer);
}

BackendAuth::~BackendAuth()
{
    m_refreshTimer.stop();
}

// Leaves the held session alone: callers decide whether to adopt the result. A successful answer
// without a valid session becomes a local error, so callers need to check only ok().
QCoro::Task<BackendResult<BackendSession>> BackendAuth::requestSession(BackendRequest request)
{
    const auto answer = co_await m_client.sendJson(std::move(request));
    if (!answer.ok())
        co_return BackendResult<BackendSession>::failure(*answer.error);
    BackendSession session = BackendSession::fromJson(answer.value->toObject());
    if (!session.isValid())
        co_return BackendResult<BackendSession>::failure(BackendError::local(QStringLiteral("the backend answered without a session")));
    co_return BackendResult<BackendSession>::success(std::move(session));
}

QCoro::Task<BackendResult<QJsonObject>> BackendAuth::requestCode(BackendRequest request)
{
    // Cleared before the request goes out, so the answer to an earlier one does not show while
    // this one is under way.
    m_codeOnServerConsole = false;
    const auto answer = co_await m_client.sendJson(std::move(request));
    if (!answer.ok())
        co_return BackendResult<QJsonObject>::failure(*answer.error);
    const QJsonObject o = answer.value->toObject();
    // A server that does not say where its codes go mailed them, as servers did before it said.
    m_codeOnServerConsole = o.value(QLatin1String("code_delivery")).toString() == QLatin1String("console");
    co_return BackendResult<QJsonObject>::success(o);
}

// The arguments are taken by value, here and in the calls below, because a coroutine may resume
// after the caller's own strings are gone.
QCoro::Task<BackendResult<BackendUser>> BackendAuth::signUp(QString email, QString password, QString fullName, QString phone)
{
    const QJsonObject body{{"email", email}, {"password", password}, {"data", QJsonObject{{"full_name", fullName}, {"phone", phone}}}};
    BackendRequest request = authRequest("POST", QStringLiteral("signup"), {}, body);
    // Goes through requestCode() and not requestSession(): an answer without a session is a valid
    // outcome here, and the server may have sent a confirmation code.
    const auto answer = co_await requestCode(std::move(request));
    if (!answer.ok())
        co_return BackendResult<BackendUser>::failure(*answer.error);
    const QJsonObject o = *answer.value;
    const BackendSession session = BackendSession::fromJson(o);
    if (session.isValid()) {
        co_await adopt(session, AuthChange::SignedIn);
        co_return BackendResult<BackendUser>::success(session.user);
    }
    // Without a session (e-mail confirmation pending) the answer is the user itself.
    co_return BackendResult<BackendUser>::success(BackendUser::fromJson(o.contains(QLatin1String("user")) ? o.value(QLatin1String("user")).toObject() : o));
}

QCoro::Task<BackendResult<BackendSession>> BackendAuth::signInWithPassword(QString email, QString password)
{
    BackendRequest request = authRequest("POST", QStringLiteral("token"), QStringLiteral("grant_type=password"),
                                         {{"email", email}, {"password", password}});
    // A refused password leaves any session held before untouched, as only a successful result is
    // adopted.
    auto result = co_await requestSession(std::move(request));
    if (result.ok())
        co_await adopt(*result.value, AuthChange::SignedIn);
    co_return result;
}

QCoro::Task<BackendResult<QJsonObject>> BackendAuth::signInWithOtp(QString email, bool createUser)
{
    BackendRequest request = authRequest("POST", QStringLiteral("otp"), {}, {{"email", email}, {"create_user", createUser}});
    co_return co_await requestCode(std::move(request));
}

QCoro::Task<BackendResult<BackendSession>> BackendAuth::verifyOtp(QString email, QString token, QString type)
{
    BackendRequest request = authRequest("POST", QStringLiteral("verify"), {}, {{"type", type}, {"email", email}, {"token", token}});
    // The code is exchanged for a full session, so from here on this is the same as a sign-in by
    // password.
    auto result = co_await requestSession(std::move(request));
    if (result.ok())
        co_await adopt(*result.value, AuthChange::SignedIn);
    co_return result;
}

QCoro::Task<BackendResult<QJsonObject>> BackendAuth::signInWithPhoneOtp(QString phone)
{
    BackendRequest request = authRequest("POST", QStringLiteral("otp"), {}, {{"phone", phone}});
    co_return co_await requestCode(std::move(request));
}

QCoro::Task<BackendResult<BackendSession>> BackendAuth::verifyPhoneOtp(QString phone, QString token)
{
    BackendRequest request = authRequest("POST", QStringLiteral("verify"), {}, {{"type", "sms"}, {"phone", phone}, {"token", token}});
    auto result = co_await requestSession(std::move(request));
    if (result.ok())
        co_await adopt(*result.value, AuthChange::SignedIn);
    co_return result;
}

QCoro::Task<BackendResult<BackendSession>> BackendAuth::refreshSession()
{
    // A renewal is already running: wait for its signal and return the result it stored, instead
    // of sending the same refresh token twice.
    if (m_refreshing) {
        co_await qCoro(this, &BackendAuth::refreshFinished);
        co_return m_lastRefresh.value_or(BackendResult<BackendSession>::failure(BackendError::local(QStringLiteral("not signed in"))));
    }
    if (!m_session)
        co_return BackendResult<BackendSession>::failure(BackendError::local(QStringLiteral("not signed in")));

    // Set before the first suspension, so no other caller can get past the check above while the
    // request travels. It stays set until the outcome has also been handed to the secure store.
    m_refreshing = true;
    BackendRequest request = authRequest("POST", QStringLiteral("token"), QStringLiteral("grant_type=refresh_token"),
                                         {{"refresh_token", m_session->refreshToken}});
    auto result = co_await requestSession(std::move(request));
    // Three outcomes follow. A success replaces the session; a network error, a status such as 503
    // or a paused device keeps it for another try; any other refusal, such as a 400, ends it.
    if (result.ok()) {
        co_await adopt(*result.value, AuthChange::Refreshed);
    } else if (result.error->isNetwork || result.error->httpStatus >= 500 || result.error->code == QLatin1String("device_paused")) {
        // Offline is no reason to sign out, nor is the owner pausing this counter: the session
        // stays and the renewal is tried again (after the resume it succeeds).
        notice(kNotice, QStringLiteral("renewing the session failed: ") + result.errorText());
        // When this fires, onRefreshTimer() looks at the expiry again, so a token that still has
        // plenty of time gets a normal schedule instead of another renewal.
        m_refreshTimer.start(kRetryRenewalAfter);
    } else {
        notice(kNotice, QStringLiteral("the session was refused, signing out: ") + result.errorText());
        // Marked before the session goes, so whoever hears of the sign-out (a removed device's
        // own sign-out among them) finds the mark and may clear it.
        co_await markEnded(true);
        co_await clearSession();
    }
    // The flag is lowered and the result stored before the signal, because the waiting callers
    // resume on it and read that result.
    m_refreshing = false;
    m_lastRefresh = result;
    emit refreshFinished();
    co_return result;
}

QCoro::Task<BackendResult<BackendSession>> BackendAuth::adoptRefreshToken(QString refreshToken)
{
    BackendRequest request = authRequest("POST", QStringLiteral("token"), QStringLiteral("grant_type=refresh_token"),
                                         {{"refresh_token", refreshToken}});
    // Uses the token handed in, so no session needs to be held. On failure an existing one stays
    // as it was.
    auto result = co_await requestSession(std::move(request));
    if (result.ok())
        co_await adopt(*result.value, AuthChange::SignedIn);
    co_return result;
}

// Decodes the middle one of the token's three dot-separated parts, the payload of a JWT. A token
// with another number of parts, or a payload that is not a JSON object, gives an empty object.
QJsonObject BackendAuth::accessClaims() const
{
    if (!m_session)
        return {};
    const QList<QByteArray> parts = m_session->accessToken.toUtf8().split('.');
    if (parts.size() != 3)
        return {};
    const QByteArray payload = QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QJsonDocument::fromJson(payload).object();
}

QCoro::Task<BackendResult<QJsonObject>> BackendAuth::signOut()
{
    auto result = BackendResult<QJsonObject>::success(QJsonObject());
    if (m_session) {
        BackendRequest r = authRequest("POST", QStringLiteral("logout"), {}, {});
        // Added by hand because authRequest() leaves the session out of the request.
        r.headers.append({"Authorization", "Bearer " + m_session->accessToken.toUtf8()});
        // The local sign-out waits for this answer, so the short limit keeps an unreachable server
        // from holding it up for long.
        r.timeout = 5s;
        const auto answer = co_await m_client.sendJson(std::move(r));
        if (!answer.ok()) {
            notice(QStringLiteral("Backend sign-out notice: "), answer.errorText());
            result = BackendResult<QJsonObject>::failure(*answer.error);
        }
    }
    // Runs whatever the server answered, and also when no session was held, so a saved copy left
    // in the store goes too.
    co_await clearSession();
    if (m_endedByServer)
        co_await markEnded(false);
    co_return result;
}

QCoro::Task<BackendResult<BackendUser>> BackendAuth::getUser()
{
    BackendRequest r = authRequest("GET", QStringLiteral("user"), {}, {});
    r.withSession = true;
    // The answer goes to the caller only; the user inside the held session is not changed.
    const auto answer = co_await m_client.sendJson(std::move(r));
    if (!answer.ok())
        co_return BackendResult<BackendUser>::failure(*answer.error);
    co_return BackendResult<BackendUser>::success(BackendUser::fromJson(answer.value->toObject()));
}

QCoro::Task<BackendResult<BackendUser>> BackendAuth::updateUser(QJsonObject data)
{
    BackendRequest r = authRequest("PUT", QStringLiteral("user"), {}, {{"data", data}});
    r.withSession = true;
    const auto answer = co_await m_client.sendJson(std::move(r));
    if (!answer.ok())
        co_return BackendResult<BackendUser>::failure(*answer.error);
    const BackendUser user = BackendUser::fromJson(answer.value->toObject());
    // Checked after the wait, since the session may have gone meanwhile. The copy keeps its tokens
    // and changes only the user, and adopt() then saves it and tells the listeners.
    if (m_session) {
        BackendSession updated = *m_session;
        updated.user = user;
        co_await adopt(std::move(updated), AuthChange::UserUpdated);
    }
    co_return BackendResult<BackendUser>::success(user);
}

QCoro::Task<> BackendAuth::restoreSession()
{
    // Already loaded (initialize started it): only wait for a renewal that may be under way.
    if (m_session) {
        co_await ensureFresh();
        co_return;
    }
    const auto stored = co_await m_store.read(kStoreKey);
    if (!stored.ok()) {
        notice(kNotice, QStringLiteral("reading the saved session failed: ") + stored.error);
        co_return;
    }
    // Nothing saved can mean that nobody signed in or that the server ended the session; the
    // stored mark tells the two apart.
    if (!stored.value) {
        const auto ended = co_await m_store.read(kEndedKey);
        // The session is checked again because a sign-in may have finished during the two reads,
        // and the mark would then be wrong.
        if (ended.ok() && ended.value && !m_session)
            co_await markEnded(true);
        co_return;
    }
    const BackendSession session = BackendSession::fromJson(QJsonDocument::fromJson(stored.value->toUtf8()).object());
    if (!session.isValid()) {
        notice(kNotice, QStringLiteral("the saved session is unreadable and was dropped"));
        // Removed so that the next start does not run into the same unreadable entry.
        co_await m_store.remove(kStoreKey);
        co_return;
    }
    // Set directly and not through adopt(), which would write back what was just read. Listeners
    // hear SignedIn even when the token has expired; if its renewal is then refused, SignedOut
    // follows.
    m_session = session;
    emit authStateChanged(AuthChange::SignedIn);
    // The margin here is 10 seconds and the timer's lead is 60. A token with 30 seconds left is
    // therefore not renewed at once but left to the timer, which fires after its shortest wait of
    // 5 seconds.
    if (session.needsRefresh(Clock::instance().now(), kExpiryMargin))
        co_await refreshSession();
    else
        scheduleRefresh();
}

// Also waits when a renewal is running though the token is still good. The result is dropped, so
// callers have to look at the session afterwards.
QCoro::Task<> BackendAuth::ensureFresh()
{
    if (m_refreshing || (m_session && m_session->needsRefresh(Clock::instance().now(), kExpiryMargin)))
        co_await refreshSession();
}

QCoro::Task<> BackendAuth::adopt(BackendSession session, AuthChange change)
{
    // The session, the timer and the signal are dealt with before the first suspension, so
    // listeners already find the new session in place. Saving comes last: if it fails, the user
    // stays signed in for this run.
    m_session = std::move(session);
    scheduleRefresh();
    emit authStateChanged(change);
    if (m_endedByServer)
        co_await markEnded(false);
    const QString json = QString::fromUtf8(QJsonDocument(m_session->toJson()).toJson(QJsonDocument::Compact));
    const auto saved = co_await m_store.write(kStoreKey, json);
    if (!saved.ok())
        notice(kNotice, QStringLiteral("saving the session failed: ") + saved.error);
}

QCoro::Task<> BackendAuth::clearSession()
{
    // Remembered before the reset, so SignedOut is sent only when there was a session to lose. The
    // saved copy is removed in either case.
    const bool hadSession = m_session.has_value();
    m_session.reset();
    m_refreshTimer.stop();
    if (hadSession)
        emit authStateChanged(AuthChange::SignedOut);
    const auto removed = co_await m_store.remove(kStoreKey);
    if (!removed.ok())
        notice(kNotice, QStringLiteral("removing the saved session failed: ") + removed.error);
}

// The signal is sent only on a change, while the store is written on each call. restoreSession()
// asks only whether the entry exists, so its text does not matter.
QCoro::Task<> BackendAuth::markEnded(bool ended)
{
    const bool changed = m_endedByServer != ended;
    m_endedByServer = ended;
    if (changed)
        emit endedByServerChanged(ended);
    PlatformStatus written;
    if (ended)
        written = co_await m_store.write(kEndedKey, QStringLiteral("1"));
    else
        written = co_await m_store.remove(kEndedKey);
    if (!written.ok())
        notice(kNotice, QStringLiteral("keeping the ended session's mark failed: ") + written.error);
}

void BackendAuth::scheduleRefresh()
{
    m_refreshTimer.stop();
    // A session without a known expiry gets no timer.
    if (!m_session || m_session->expiresAt <= 0)
        return;
    const auto due = m_session->refreshDue(Clock::instance().now(), kRefreshLead);
    // With an hour left the timer is set to 59 minutes; a moment already past becomes 5 seconds,
    // and three days become 24 hours.
    m_refreshTimer.start(std::clamp(due, kShortestTimer, kLongestTimer));
}

// A timer's slot cannot await, so the renewal is started detached and reports through its signals
// and the log.
void BackendAuth::onRefreshTimer()
{
    if (!m_session)
        return;
    // A timer capped at a day wakes early; it renews only when the expiry is near.
    if (m_session->needsRefresh(Clock::instance().now(), kRefreshLead))
        startDetached(refreshSession());
    else
        scheduleRefresh();
}

} // namespace tv

#include "moc_backend_auth.cpp"
