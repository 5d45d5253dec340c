#pragma once
// The sign-in store: restores the saved session at start, keeps the profile in step with the
// backend, sets and checks the app PIN, unlocks with biometrics, sends the e-mail codes of the
// PIN challenge and recovery, edits the profile and signs out.
#include "auth_state.h"
#include "core/providers/notifier.h"
#include "core/services/picture_pick.h"
#include "features/auth/models/account_block_check.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <chrono>
#include <functional>

namespace tv {

class ProviderScope;
struct BackendError;

class AuthNotifier : public StateNotifier<AuthState> {
    Q_OBJECT
public:
    static inline const QString kPinScope = QStringLiteral("login_pin");
    // How long an e-mail code check allows a PIN change afterwards.
    static constexpr std::chrono::minutes kPinChangeWindow{15};

    // Starts the restore without waiting for it.
    explicit AuthNotifier(QObject* parent = nullptr);

    // Asked before this device's data of another account, which the server has not received yet,
    // would be dropped; answers whether to go on. Unset: such data is never dropped.
    using DiscardConfirm = std::function<QCoro::Task<bool>(int unsyncedChanges)>;

    enum class LoginStep { signedIn, codeSent, refused };
    // The owner's number as the login screen builds it ("+92 " and the digits). A device that
    // holds this account's credential signs in at once (it keeps its data: it is the same
    // account); any other device gets a code at the account's own e-mail address, which
    // verifyMobileCode then checks. refused: errorMessage.
    QCoro::Task<LoginStep> loginWithMobile(QString mobile, bool remember);
    QCoro::Task<bool> verifyMobileCode(QString code, DiscardConfirm confirm = {});
    // The number a code was sent for, while one is awaited.
    std::optional<QString> awaitingMobileCode() const { return m_pendingMobile; }

    // Keeps the profile as pending and mails a code to its address, unless the address or the
    // number is already registered.
    QCoro::Task<bool> initiateEmailSignup(UserProfile pending);
    enum class SignupStep { codeSent, refused, kept };
    // The sign-up page's registration: uploads the photo, has the code mailed, and only then
    // drops this PC's data of any earlier account, once confirm agreed to lose what the server
    // has not received. refused: errorMessage, never empty; kept: the owner kept that data, so
    // nothing was dropped and no code screen should open.
    QCoro::Task<SignupStep> registerOwner(UserProfile pending, std::optional<QByteArray> photo, DiscardConfirm confirm = {});
    // A profile picture chosen on this device, made small enough to upload.
    QCoro::Task<PicturePick> pickProfilePicture(bool preferCamera = false);
    QCoro::Task<bool> verifyEmailOtp(QString email, QString code, bool isForgotPin, bool isPinChallenge, bool isSignup,
                                     DiscardConfirm confirm = {});
    // A new code for the address; the failure's text, or nothing once it was sent.
    QCoro::Task<std::optional<QString>> resendEmailCode(QString email);
    QCoro::Task<> blockUserAccount(QString email);
    QCoro::Task<bool> isAccountBlocked(QString email);
    // true when the account is free again (note the sense).
    QCoro::Task<bool> checkAccountBlockedStatus(std::optional<QString> email = std::nullopt);
    // The same check with the server's whole answer: an address it does not confirm is neither
    // free nor known to be blocked.
    QCoro::Task<AccountBlockCheck> checkAccountBlockState(std::optional<QString> email = std::nullopt);

    QCoro::Task<> checkAutoLogin();
    QCoro::Task<bool> setupPin(QString pin);
    QCoro::Task<bool> verifyPin(QString pin);
    QCoro::Task<bool> toggleBiometric();
    QCoro::Task<bool> authenticateWithBiometrics();
    QCoro::Task<bool> checkBiometricAvailable();
    // Wrong PINs in a row as the attempt limiter keeps them, so a restart hands out no fresh tries.
    QCoro::Task<int> wrongPinAttempts();
    // Whether the fingerprint prompt opens by itself: on the owner's PC, not on a linked counter.
    QCoro::Task<bool> promptsBiometricsByItself();
    enum class Home { dashboard, pos };
    // Where an unlocked session lands: a cashier's counter opens the POS. refreshPermissions
    // asks for this device's rights first (briefly); otherwise the cached rights decide.
    QCoro::Task<Home> homeAfterUnlock(bool refreshPermissions);
    // An empty address sends nothing and succeeds.
    QCoro::Task<bool> sendPinChallengeOtp(QString email) { return sendOtp(std::move(email), OtpPurpose::challenge); }
    QCoro::Task<bool> sendForgotPinOtp(QString email) { return sendOtp(std::move(email), OtpPurpose::recovery); }
    QCoro::Task<> logout();
    // A successful pairing signs this device in as the owner's follower: the owner's profile
    // becomes the current user with the PIN step passed. Never throws.
    QCoro::Task<> setSubDeviceSession(QVariantMap ownerProfile);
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
    // The signed-in user's current PIN, asked before a change once the short while after
    // unlocking has passed: a right one allows the change again (wrong ones count as at the lock).
    QCoro::Task<bool> confirmCurrentPin(QString pin);

    // Picks up the profile refresh that the restore started (tests wait for it).
    bool backgroundWorkRunning() const { return m_backgroundRuns > 0; }

private:
    enum class OtpPurpose { challenge, recovery };
    // The PIN attempt limit: false, with the wait's message in the state, while attempts must wait.
    QCoro::Task<bool> pinAttemptAllowed();
    QCoro::Task<bool> sendOtp(QString email, OtpPurpose purpose);
    void openPinChangeWindow();
    void silentBackgroundAuth(UserProfile profile);
    QCoro::Task<> runBackgroundAuth(UserProfile profile);
    QCoro::Task<> refreshProfileFromCloud(UserProfile local);
    QCoro::Task<bool> hasPinVerifier(const UserProfile* user);
    QCoro::Task<> writeProfile(UserProfile profile, bool withPreferences);
    QCoro::Task<bool> mayReplaceLocalData(bool sameAccount, DiscardConfirm confirm);
    // A sign-in ended in another account than the one this PC's data and keys belong to: both
    // go (the sign-out's list), except the keys named. Asked for first by mayReplaceLocalData.
    QCoro::Task<> dropPreviousAccount(QStringList keep = {});
    QCoro::Task<> completeSignIn(UserProfile profile, bool remember, bool sameAccount, QString numberKey);
    // The server's word on the address; none when there is no server to ask.
    QCoro::Task<std::optional<AccountBlockCheck>> blockedOnServer(QString email);
    // Keeps the ticket a refusal for a block came with, so this device may ask about it later.
    QCoro::Task<> keepBlockTicket(const BackendError& refusal);
    // The profile's own flag, else the server's answer for its address; no answer: not blocked.
    QCoro::Task<bool> blockedNow(UserProfile profile);
    QCoro::Task<> refuseBlocked();

    // Set when the current PIN was entered or a fresh e-mail code of this account was checked.
    std::optional<QString> m_pendingMobile;
    bool m_pendingRemember = true;
    std::optional<QString> m_pinChangeAccount;
    QDateTime m_pinChangeUntil;
    bool m_pinKnownAbsent = false; // the restore found no PIN on this device
    bool m_signupSealedPassword = false; // the pending registration sealed the new account's password
    int m_backgroundRuns = 0;
};

AuthNotifier& authProvider(ProviderScope& scope);
AuthNotifier& authProvider();

} // namespace tv
