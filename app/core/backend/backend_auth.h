#pragma once
// The signed-in session of one backend: signing up and in (password or e-mail code), renewing
// the access token before it expires, signing out. The session lives in memory and in the
// secure store, never in the preferences: its refresh token is a secret.
#include "backend_request.h"
#include "backend_result.h"
#include "backend_session.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QTimer>

namespace tv {

class BackendClient;
class SecureStore;

enum class AuthChange { SignedIn, Refreshed, UserUpdated, SignedOut };

class BackendAuth : public QObject {
    Q_OBJECT
public:
    // store: the secure store of the client's own context, where the session is kept.
    BackendAuth(BackendClient& client, const SecureStore& store, QObject* parent = nullptr);
    ~BackendAuth() override;

    static inline const QString kStoreKey = QStringLiteral("tv_backend_session");
    // Set while the session the server refused has not been replaced, so a restart says so too.
    static inline const QString kEndedKey = QStringLiteral("tv_backend_session_ended");
    // How long before the expiry the timer renews the token.
    static constexpr std::chrono::seconds kRefreshLead{60};

    const std::optional<BackendSession>& session() const { return m_session; }
    bool isSignedIn() const { return m_session.has_value(); }
    QString accessToken() const { return m_session ? m_session->accessToken : QString(); }

    // A user comes back in any case; a session only when the server confirms at once.
    QCoro::Task<BackendResult<BackendUser>> signUp(QString email, QString password, QString fullName, QString phone);
    QCoro::Task<BackendResult<BackendSession>> signInWithPassword(QString email, QString password);
    // Sends a 6-digit code by e-mail.
    QCoro::Task<BackendResult<QJsonObject>> signInWithOtp(QString email, bool createUser);
    // type: "email", "magiclink" or "signup".
    QCoro::Task<BackendResult<BackendSession>> verifyOtp(QString email, QString token, QString type = QStringLiteral("email"));
    // A code for the account registered with a mobile number, sent to that account's own e-mail
    // address; the error's status is 404 when no account has the number.
    QCoro::Task<BackendResult<QJsonObject>> signInWithPhoneOtp(QString phone);
    QCoro::Task<BackendResult<BackendSession>> verifyPhoneOtp(QString phone, QString token);
    // Whether the server said it printed the last requested code on its own console (a shop
    // server no other PC can reach, without a mail server) rather than mailing it. False when
    // the last request failed or the server did not say.
    bool lastCodeOnServerConsole() const { return m_codeOnServerConsole; }
    QCoro::Task<BackendResult<BackendSession>> refreshSession();
    // Takes up a session the server issued elsewhere (a linked device's credential from its
    // pairing) by exchanging its refresh token; replaces any session held before.
    QCoro::Task<BackendResult<BackendSession>> adoptRefreshToken(QString refreshToken);
    // The claims of the held access token; empty when there is none.
    QJsonObject accessClaims() const;
    // Forgets the session here even when the server cannot be told; the error is only reported.
    QCoro::Task<BackendResult<QJsonObject>> signOut();
    QCoro::Task<BackendResult<BackendUser>> getUser();
    // Merges data into the user's metadata.
    QCoro::Task<BackendResult<BackendUser>> updateUser(QJsonObject data);

    // Loads the saved session; renews it at once when it has expired. With a session already in
    // memory it only waits for a renewal under way.
    QCoro::Task<> restoreSession();
    // Renews an expired access token before a request goes out; concurrent callers share one renewal.
    QCoro::Task<> ensureFresh();

    // The server refused this PC's session (its renewal was refused), and no session was taken
    // up since: the local work waits until somebody signs in again.
    bool endedByServer() const { return m_endedByServer; }

signals:
    void authStateChanged(tv::AuthChange change);
    void refreshFinished();
    // endedByServer() changed: just before the SignedOut that follows a refused renewal, and
    // when a new session or a sign-out clears it.
    void endedByServerChanged(bool ended);

private:
    QCoro::Task<BackendResult<BackendSession>> requestSession(BackendRequest request);
    // Sends a request that asks for a code and notes where the answer says the code went.
    QCoro::Task<BackendResult<QJsonObject>> requestCode(BackendRequest request);
    QCoro::Task<> adopt(BackendSession session, AuthChange change);
    QCoro::Task<> clearSession();
    QCoro::Task<> markEnded(bool ended);
    void scheduleRefresh();
    void onRefreshTimer();

    BackendClient& m_client;
    const SecureStore& m_store;
    std::optional<BackendSession> m_session;
    QTimer m_refreshTimer;
    bool m_refreshing = false;
    bool m_endedByServer = false;
    bool m_codeOnServerConsole = false;
    std::optional<BackendResult<BackendSession>> m_lastRefresh;
};

} // namespace tv
