#pragma once
// The sign-in store: restores the saved session at start, keeps the profile in step with the
// backend, sets and checks the app PIN, unlocks with biometrics, sends the e-mail codes of the
// PIN challenge and recovery, edits the profile and signs out.
#include "auth_state.h"
#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>

#include <chrono>

namespace tv {

class ProviderScope;

class AuthNotifier : public StateNotifier<AuthState> {
    Q_OBJECT
public:
    static inline const QString kPinScope = QStringLiteral("login_pin");
    // How long an e-mail code check allows a PIN change afterwards.
    static constexpr std::chrono::minutes kPinChangeWindow{15};

    // Starts the restore without waiting for it.
    explicit AuthNotifier(QObject* parent = nullptr);

    QCoro::Task<> checkAutoLogin();
    QCoro::Task<bool> setupPin(QString pin);
    QCoro::Task<bool> verifyPin(QString pin);
    QCoro::Task<bool> toggleBiometric();
    QCoro::Task<bool> authenticateWithBiometrics();
    QCoro::Task<bool> checkBiometricAvailable();
    // An empty address sends nothing and succeeds.
    QCoro::Task<bool> sendPinChallengeOtp(QString email) { return sendOtp(std::move(email), OtpPurpose::challenge); }
    QCoro::Task<bool> sendForgotPinOtp(QString email) { return sendOtp(std::move(email), OtpPurpose::recovery); }
    QCoro::Task<> logout();
    // Signing out empties the local database: first hands what is waiting to the server when it
    // can, then answers how many changes would still be lost (screens ask before going on).
    QCoro::Task<int> unsyncedChangesBeforeSignOut();

    struct ProfileEdit {
        QString fullName{};
        QString address{};
        QString cnic{};
        bool removePicture = false;
        std::optional<QByteArray> newPicture{};
    };
    QCoro::Task<bool> updateUserProfile(ProfileEdit edit);

    // A passed e-mail code check of the PIN challenge: unlocks the session of the signed-in user.
    // Without a signed-in user nothing becomes unlocked.
    void resetPinAttempts();
    // An e-mail code was verified for this address just now: the signed-in account with that
    // address may set a new PIN for a short while.
    void notePinChangeVerified(const QString& email);
    // Whether setupPin would accept a new PIN now.
    bool mayChangePin() const;

    // Picks up the profile refresh that the restore started (tests wait for it).
    bool backgroundWorkRunning() const { return m_backgroundRuns > 0; }

private:
    enum class OtpPurpose { challenge, recovery };
    QCoro::Task<bool> sendOtp(QString email, OtpPurpose purpose);
    void silentBackgroundAuth(UserProfile profile);
    QCoro::Task<> runBackgroundAuth(UserProfile profile);
    QCoro::Task<> refreshProfileFromCloud(UserProfile local);
    QCoro::Task<bool> hasPinVerifier(const UserProfile* user);
    QCoro::Task<> writeProfile(UserProfile profile, bool withPreferences);

    // Set when the current PIN was entered or a fresh e-mail code of this account was checked.
    std::optional<QString> m_pinChangeAccount;
    QDateTime m_pinChangeUntil;
    bool m_pinKnownAbsent = false; // the restore found no PIN on this device
    int m_backgroundRuns = 0;
};

AuthNotifier& authProvider(ProviderScope& scope);
AuthNotifier& authProvider();

} // namespace tv
