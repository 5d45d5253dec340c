/*
 * Keeps the app's sign-in state: it restores a stored session at start, locks it behind a PIN or
 * fingerprint, changes the PIN and the profile, and clears the account's data at sign-out.
 * Constructing the notifier starts the restore, which publishes a state from the secure store and
 * then refreshes the profile from the backend in the background. The coroutines answer through
 * their result and through setState. A verified PIN or e-mail address opens a time-limited window,
 * held in m_pinChangeAccount and m_pinChangeUntil, and setupPin needs it unless the account is
 * known to have no PIN.
 */
#include "auth_notifier.h"
#include "auth_keys.h"
#include "core/utils/text_values.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/sync_engine.h"
#include "core/platform/local_auth_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/providers/business_list.h"
#include "core/providers/device_permission_notifier.h"
#include "core/providers/provider_scope.h"
#include "core/security/quarn_defense_controller.h"
#include "core/security/quarn_input_guard.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/entity_media_service.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "features/auth/data/profile_repository.h"
#include "signed_in_user_publisher.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <stdexcept>

namespace tv {

using namespace std::chrono_literals;

using namespace auth_keys;

namespace {

// These limits keep a slow secure store or backend from holding up the caller. In checkAutoLogin
// the first read gets 600 ms and the other four, counting the fallback to the profile key, get 400
// ms each, so the reads add up to at most 600 + 4 * 400 = 2200 ms.
constexpr auto kSessionReadLimit = 600ms;
constexpr auto kKeyReadLimit = 400ms;
constexpr auto kWriteLimit = 1500ms;
constexpr auto kSilentSignInLimit = 3s;
constexpr auto kProfileQueryLimit = 4s;
constexpr auto kPermissionLimit = 2s;
// Much longer than the other limits, because it covers pushing the whole queue and not a single
// row.
constexpr auto kSignOutPushLimit = 15s;

// Shown by both confirmCurrentPin and verifyPin while the limiter imposes no wait; once there is a
// wait, the limiter's own message takes its place.
const QString kWrongPin = QStringLiteral("Incorrect PIN. Access Denied.");
const QString kNotThisAccount =
    QStringLiteral("This is not the e-mail address of the account on this PC. Please enter the address you registered with.");



// The pointer can be null, so test it: biometricsPossible does, and authenticateWithBiometrics
// dereferences it only after that test has passed.
LocalAuthPlugin* localAuth()
{
    return PluginRegistry::instance().get<LocalAuthPlugin>(plugin_names::localAuth);
}


// Identifies the account that a PIN change window belongs to: the trimmed id, else the e-mail
// address in lower case. The key changes when a profile without an id gains one, and a window
// opened under the e-mail key then no longer matches.
QString accountKey(const UserProfile& user)
{
    const QString id = user.id.value_or(QString()).trimmed();
    if (!id.isEmpty())
        return id;
    return user.email.trimmed().toLower();
}


// Kept out of the coroutines: g++ 12 mishandles the temporaries of a conditional expression
// inside a coroutine body.
QString userId(const AuthState& s)
{
    // Empty both when nobody is signed in and when the profile has no id; verifyPin then keeps an
    // upgraded verifier on the device.
    return s.currentUser ? trimmedOr(s.currentUser->id) : QString();
}

// Whose profile row a change belongs to: the profile's own id, else the signed-in session's
// user; empty when neither is known.
QString profileIdOf(const UserProfile& profile)
{
    const QString own = trimmedOr(profile.id);
    if (!own.isEmpty())
        return own;
    const auto& session = BackendClient::instance().auth().session();
    return session ? session->user.id : QString();
}

// The verifier is what another PC unlocks with: sent at once when the backend answers in time,
// else it waits in the queue.
QCoro::Task<> savePinOnServer(QString id, QString verifier)
{
    // The change is queued first, and sendNow gets the answer so it can push that row. A failed
    // push is logged and not thrown, so setting or upgrading a PIN does not fail because of the
    // server.
    const bool queued = co_await ProfileRepository::savePin(id, verifier);
    const SyncEngine::Outcome pushed = co_await ProfileRepository::sendNow(queued, id, kProfileQueryLimit);
    if (!pushed.ok)
        notice(QStringLiteral("PIN save notice: "), pushed.error);
}

// Asks the backend client and not AuthState. The two can differ: a session restored from the
// device can be unlocked here while the backend has no session, and profile rows must not be
// written then.
bool mayWriteProfiles()
{
    auto& client = BackendClient::instance();
    return client.isConfigured() && client.auth().isSignedIn();
}

QString userMobile(const AuthState& s)
{
    return s.currentUser ? s.currentUser->mobileNumber.trimmed() : QString();
}

// A failed read and a missing value both become an empty string, which runBackgroundAuth takes as
// "no password stored" and so makes no sign-in attempt.
QString valueOr(const PlatformResult<QString>& stored)
{
    return stored.ok() ? stored.value.value_or(QString()) : QString();
}

// The two wordings of one failed code request: logPrefix goes before the error in the notice log,
// messagePrefix before the same error in the state's errorMessage.
struct OtpTexts {
    QString logPrefix;
    QString messagePrefix;
};

OtpTexts otpTexts(bool recovery)
{
    if (recovery)
        return {QStringLiteral("sendForgotPinOtp error: "), QStringLiteral("Failed to send recovery OTP: ")};
    return {QStringLiteral("sendPinChallengeOtp error: "), QStringLiteral("Failed to send security OTP: ")};
}

// The biometric prompt's error codes, as the user should read them.
QString biometricMessage(const QString& code)
{
    // The comparison is case-sensitive, so both spellings of a code have to be listed.
    if (code == QLatin1String("NotEnrolled") || code == QLatin1String("notEnrolled"))
        return QStringLiteral("Koi fingerprint register nahi hai. Phone Settings > Security mein add karein.");
    if (code == QLatin1String("LockedOut") || code == QLatin1String("permanentlyLockedOut"))
        return QStringLiteral("Biometrics lock ho gaya. Thodi der baad dobara try karein.");
    if (code == QLatin1String("notAvailable"))
        return QStringLiteral("Biometric is waqt available nahi. Phone unlock karke try karein.");
    // Also the answer for a code not listed above; it points the user to the PIN, which works
    // without the sensor.
    return QStringLiteral("Fingerprint kaam nahi kiya. PIN use karein.");
}

// True as soon as one of the two plugin queries says yes; the second is asked only after the first
// said no. Exceptions pass to the callers, which catch them and answer false.
QCoro::Task<bool> biometricsPossible()
{
    auto* plugin = localAuth();
    if (!plugin)
        co_return false;
    const bool hardware = co_await plugin->canCheckBiometrics();
    if (hardware)
        co_return true;
    co_return co_await plugin->isDeviceSupported();
}

// Keys a signed-out device must not keep. What stays: the device fingerprint, the attempt
// limiter's counts (signing out must not hand a guesser fresh tries), the device binding secret
// and the Drive sign-in, which belong to the device rather than to the account.
const QStringList& signOutSecureKeys()
{
    // Shared by logout and dropPreviousAccount, so a new secure key that holds account data has to
    // be added here or it outlives both. kRememberSession is not listed because logout writes it
    // instead of removing it.
    static const QStringList keys{
        kUserSession, kUserProfile, kUserPin, kUserPinHash,
        kPinEnabled, BusinessList::kCacheKey, BusinessService::kSecureKey,
        kAuthEmail, kAuthPassword, kVaultAuthPassword,
        kBiometricEnabled, kDeviceVerified, kIsSubDevice,
        kSubDeviceRole, kSubDeviceCashierSlot, kPendingSignupProfile};
    return keys;
}

const QStringList& signOutPreferenceKeys()
{
    // kUserSession and kUserProfile appear here as well as in the secure list because writeProfile
    // can store a copy in both places.
    static const QStringList keys{kUserSession,         kUserProfile,
                                  kUserId,              kUserPhone,
                                  kCachedIsSubDevice,   kCachedDeviceRole,
                                  kCachedDevicePerm,    kCachedDeviceLabel};
    return keys;
}

} // namespace

// Older builds wrote the whole profile, PIN verifier and CNIC included, into the preferences,
// which are a plain file: those copies lose both on the next start.
void cleanPreferenceCopies()
{
    auto& prefs = AppContext::current().preferences();
    for (const QString& name : {kUserProfile, kUserSession}) {
        // A missing entry becomes empty text, which does not parse to an object, so the loop skips
        // it.
        const QString text = prefs.getString(name).value_or(QString());
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        if (!doc.isObject())
            continue;
        UserProfile::PreferencesCleanup cleaned = UserProfile::withoutPin(doc.object());
        // take() removes the field and returns Undefined only when it was absent, so a cnic that
        // is present but null also counts as found.
        const bool hadCnic = !cleaned.json.take(QStringLiteral("cnic")).isUndefined();
        // The entry is rewritten only when something was removed; otherwise a start leaves the
        // preferences untouched.
        if (cleaned.hadPin || hadCnic)
            prefs.setValue(name, compactJson(cleaned.json));
    }
}

// The old preference copies are cleaned before the restore starts, and a failure there is
// swallowed so that it cannot stop the app from starting. QCoro tasks start eagerly, so
// checkAutoLogin has already set isLoading when the constructor returns.
AuthNotifier::AuthNotifier(QObject* parent) : StateNotifier(AuthState{}, parent)
{
    publishSignedInUser(*this);
    try {
        cleanPreferenceCopies();
    } catch (...) {
    }
    startDetached(checkAutoLogin());
}

// Ends in one of four states: empty when there is nothing to restore, unlocked when no PIN is set,
// locked when one is or may be set, or an error message when the stored session cannot be read.
QCoro::Task<> AuthNotifier::checkAutoLogin()
{
    // The notifier can be destroyed while a coroutine is suspended. The QPointer turns null then,
    // so it must be tested after a co_await before members or state are used.
    QPointer self(this);
    setState(state().copyWith({.isLoading = true}));
    try {
        auto session = co_await SecureStore::instance().readWithin(kUserSession, kSessionReadLimit);
        // writeProfile stores the same JSON under both keys, the profile first, so the profile key
        // can still hold the user when the session key is empty.
        if (session.text().isEmpty())
            session = co_await SecureStore::instance().readWithin(kUserProfile, kKeyReadLimit);
        const auto remember = co_await SecureStore::instance().readWithin(kRememberSession, kKeyReadLimit);
        const auto pinEnabled = co_await SecureStore::instance().readWithin(kPinEnabled, kKeyReadLimit);
        const auto deviceVerified = co_await SecureStore::instance().readWithin(kDeviceVerified, kKeyReadLimit);
        if (!self)
            co_return;

        const QString text = session.text();
        // Only the exact text "false" blocks the restore; a missing flag lets it go on.
        const bool mayRestore = remember.text() != QLatin1String("false");
        if (text.isEmpty() || !mayRestore) {
            // A fresh state rather than a copy, which also ends the loading state set above.
            setState(AuthState{});
            co_return;
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
        if (!doc.isObject())
            throw std::runtime_error("the stored session is not a JSON object");
        QString bad;
        // On failure, bad is used to name the unreadable part in the error thrown below.
        auto profile = UserProfile::fromJson(doc.object(), &bad);
        if (!profile)
            throw std::runtime_error(("the stored session has an unreadable " + bad).toStdString());

        // A lock that cannot be read stays shut: when the flag's read failed or came too late, the
        // session is locked unless the device conclusively holds no PIN verifier at all.
        bool pinSet = pinEnabled.text() == kTrue;
        // A flag that was answered is taken at its word; only an unanswered read leads to the
        // longer search. The pointer stays valid during the wait because profile lives in this
        // coroutine's frame.
        if (!pinEnabled.answered)
            pinSet = co_await hasPinVerifier(&*profile);
        if (!self)
            co_return;
        // This permits setting a first PIN without proof, so it needs certainty: the flag was
        // really read, it does not say a PIN is set, and the profile carries no verifier. A read
        // that timed out leaves it false.
        m_pinKnownAbsent = pinEnabled.answered && !pinSet && trimmedOr(profile->pin).isEmpty();

        // With a PIN set, the user is present but isAuthenticated and isPinVerified are both
        // false: that is the locked session verifyPin and authenticateWithBiometrics later open.
        // Without a PIN both are true at once.
        setState(AuthState{}.copyWith({.isAuthenticated = !pinSet,
                                       .currentUser = *profile,
                                       .isPinVerified = !pinSet,
                                       .isDeviceVerified = deviceVerified.text() == kTrue,
                                       .isLoading = false}));
        // Started after the state is published, so the user does not wait for the network.
        silentBackgroundAuth(*profile);
    } catch (...) {
        notice(QStringLiteral("checkAutoLogin error: "), error_hooks::currentExceptionText());
        if (self)
            setState(state().copyWith({.errorMessage = QStringLiteral("Failed to read session data"), .isLoading = false}));
    }
}

// Whether a PIN verifier may exist on this device or in the profile; an unanswered read counts
// as "may exist".
QCoro::Task<bool> AuthNotifier::hasPinVerifier(const UserProfile* user)
{
    // The profile's own verifier settles the question without touching the store.
    if (user && !trimmedOr(user->pin).isEmpty())
        co_return true;
    // The flag is read once more here, which gives a store that was too slow for checkAutoLogin a
    // second chance. If it is slow again, the answer is yes and the session stays locked.
    const auto enabled = co_await SecureStore::instance().readWithin(kPinEnabled, kKeyReadLimit);
    if (!enabled.answered || enabled.text() == kTrue)
        co_return true;
    // A flag that is off or missing is not enough, because a verifier may still be stored under
    // one of these keys.
    const QStringList pinKeys{kUserPinHash, kUserPin};
    for (const QString& key : pinKeys) {
        const auto stored = co_await SecureStore::instance().readWithin(key, kKeyReadLimit);
        if (!stored.answered || !stored.text().isEmpty())
            co_return true;
    }
    // Reached only when the flag and both keys were answered and none of them points to a PIN.
    co_return false;
}

void AuthNotifier::silentBackgroundAuth(UserProfile profile)
{
    // Counted here and not when the timer fires, so the counter already covers a run that is
    // scheduled but not started. runBackgroundAuth takes it back at its end.
    ++m_backgroundRuns;
    QPointer self(this);
    // A zero timeout defers the work to the event loop, so the caller finishes first; with this as
    // context, Qt drops the call if the notifier is destroyed before it fires.
    QTimer::singleShot(0, this, [self, profile] {
        if (self)
            startDetached(self->runBackgroundAuth(profile));
    });
}

// Signs in to the backend with the stored credentials, then refreshes the profile. The profile is
// taken by value because the coroutine runs detached and outlives the caller's arguments.
QCoro::Task<> AuthNotifier::runBackgroundAuth(UserProfile profile)
{
    QPointer self(this);
    try {
        // A failure here skips the sign-in below, but not the refresh, which stands outside this
        // try block.
        co_await QuarnMtdShield::ensureDeviceBindingSecret();
        auto& client = BackendClient::instance();
        // An existing backend session is kept, so the stored password is not even read.
        if (client.isConfigured() && !client.auth().isSignedIn()) {
            const auto email = co_await SecureStore::instance().readWithin(kAuthEmail, kKeyReadLimit);
            const auto password = co_await QuarnMtdShield::readAuthPassword();
            const QString address = email.text();
            const QString secret = valueOr(password);
            // Both parts are needed; if either is missing or was not read in time, no request is
            // sent.
            if (!address.isEmpty() && !secret.isEmpty())
                co_await withTimeout(client.auth().signInWithPassword(address, secret), kSilentSignInLimit);
        }
    } catch (...) {
        // The restored session works offline; the backend sign-in is tried again next start.
    }
    if (!self)
        co_return;
    // Runs after the sign-in attempt so that the queries can use the new session when there is
    // one.
    co_await refreshProfileFromCloud(profile);
    // Pairs with the increment in silentBackgroundAuth.
    if (self)
        --m_backgroundRuns;
}

// Looks the row up by id, then by mobile number, lays its non-empty fields over the local profile,
// and stores and publishes the result if something changed. Finding nothing, or failing, leaves
// the local profile in place.
QCoro::Task<> AuthNotifier::refreshProfileFromCloud(UserProfile local)
{
    QPointer self(this);
    try {
        auto& client = BackendClient::instance();
        if (!client.isConfigured())
            co_return;
        std::optional<UserProfile> remote;
        const QString id = trimmedOr(local.id);
        if (!id.isEmpty()) {
            // The inner try keeps a failed id query from ending the refresh; the search by number
            // still follows.
            try {
                remote = co_await ProfileRepository::fetch(id, kProfileQueryLimit);
            } catch (...) {
            }
        }
        const QString number = local.mobileNumber.trimmed();
        if (!remote && !number.isEmpty()) {
            const QString digits = QuarnInputGuard::sanitizeDigitsOnly(number);
            // For digits 03001234567 the last ten are 3001234567, so the forms are 03001234567
            // twice, 923001234567 and 3001234567. A number with fewer than ten digits is used
            // whole, since right(10) returns all of a shorter string.
            const QString last10 = digits.right(10);
            if (!last10.isEmpty()) {
                // Only the exact stored forms of the number: a looser match could return
                // another subscriber's profile.
                const QStringList forms{digits, QStringLiteral("0") + last10, QStringLiteral("92") + last10, last10};
                remote = co_await ProfileRepository::fetchByMobile(forms, kProfileQueryLimit);
            }
        }
        if (!remote || !self)
            co_return;

        UserProfile::Changes changes;
        if (remote->id)
            changes.id = remote->id;
        // A blank remote field becomes "no change", so an incomplete row cannot erase what the
        // device knows: a local address survives a remote one of only spaces.
        auto nonEmpty = [](const QString& v) { return v.trimmed().isEmpty() ? std::optional<QString>() : std::optional<QString>(v.trimmed()); };
        changes.fullName = nonEmpty(remote->fullName);
        changes.address = nonEmpty(remote->address);
        changes.cnic = nonEmpty(remote->cnic);
        changes.email = nonEmpty(remote->email);
        changes.profilePicPath = nonEmpty(trimmedOr(remote->profilePicPath));
        // Taken over as it is, unlike the text fields, so that both blocking and unblocking reach
        // the device.
        changes.isBlocked = remote->isBlocked;
        const UserProfile merged = local.copyWith(changes);
        // Without a difference in one of these fields nothing is written and no new state is
        // published.
        const bool changed = merged.profilePicPath != local.profilePicPath || merged.fullName != local.fullName
            || merged.address != local.address || merged.cnic != local.cnic || merged.isBlocked != local.isBlocked;

        const QString picture = trimmedOr(merged.profilePicPath);
        if (!picture.isEmpty()) {
            QString owner = trimmedOr(merged.id);
            if (owner.isEmpty())
                owner = merged.mobileNumber;
            const QString key = EntityMediaService::entityKey(MediaKind::avatar, owner);
            // Awaited before the merged profile is published; the returned bytes are not used
            // here. The key is built from the profile's id, or from the mobile number when there
            // is none.
            co_await EntityMediaService::instance().resolveBytes(picture, key);
        }
        if (changed && self) {
            // Stored first, published second: if the store refuses, the exception leaves the state
            // on the old profile, in step with what the next start reads.
            co_await writeProfile(merged, true);
            if (self)
                setState(state().copyWith({.currentUser = merged}));
        }
    } catch (...) {
        // The restored profile stays as it was.
    }
}

// Stores the profile under both secure keys and, if asked, a copy without the PIN in the
// preferences. A secure write that fails throws, so callers must not publish the profile before
// this returns.
QCoro::Task<> AuthNotifier::writeProfile(UserProfile profile, bool withPreferences)
{
    const QString full = compactJson(profile.toJson());
    co_await SecureStore::instance().writeOrThrow(kUserProfile, full, QStringLiteral("the profile"));
    // The same JSON as the profile key, because checkAutoLogin reads either one as the session.
    co_await SecureStore::instance().writeOrThrow(kUserSession, full, QStringLiteral("the session"));
    if (!withPreferences)
        co_return;
    // The preferences are a plain file: never the PIN verifier there.
    const QString plain = compactJson(profile.toPreferencesJson());
    auto& prefs = AppContext::current().preferences();
    // The second preference is written only if the first was accepted.
    if (prefs.setValue(kUserProfile, plain))
        prefs.setValue(kUserSession, plain);
}

// There are two ways to be allowed: an open window for this very account, or an unlocked session
// whose account is known to have no PIN. setupPin relies on this check, so loosening it lets a PIN
// be replaced without proof.
bool AuthNotifier::mayChangePin() const
{
    const auto& user = state().currentUser;
    if (!user)
        return false;
    // The account is compared as well as the time, so a window opened for one user is of no use
    // after another has signed in. At the exact end time the window is already closed.
    if (m_pinChangeAccount && *m_pinChangeAccount == accountKey(*user) && Clock::instance().now() < m_pinChangeUntil)
        return true;
    // An open session of an account that has no PIN yet: there is no current PIN to ask for.
    return m_pinKnownAbsent && state().isAuthenticated && trimmedOr(user->pin).isEmpty();
}

// Takes an e-mail address that was just verified as proof for a PIN change. A blank address, one
// that differs from the signed-in user's apart from case and outer spaces, or no user at all
// changes nothing, and the caller is not told.
void AuthNotifier::notePinChangeVerified(const QString& email)
{
    const auto& user = state().currentUser;
    if (!user || email.trimmed().isEmpty() || user->email.trimmed().compare(email.trimmed(), Qt::CaseInsensitive) != 0)
        return;
    openPinChangeWindow();
}

void AuthNotifier::openPinChangeWindow()
{
    const auto& user = state().currentUser;
    if (!user)
        return;
    // A later call overwrites both fields, so the time starts again from now and one window at
    // most is open.
    m_pinChangeAccount = accountKey(*user);
    m_pinChangeUntil = Clock::instance().now().addSecs(std::chrono::duration_cast<std::chrono::seconds>(kPinChangeWindow).count());
}

// Asks the limiter before a PIN is checked and puts its refusal into the state. It counts nothing
// itself: the callers report the outcome with recordSuccess or recordFailure.
QCoro::Task<bool> AuthNotifier::pinAttemptAllowed()
{
    QPointer self(this);
    const QuarnRateLimitResult allowed = co_await QuarnDefenseController::instance().checkRateLimit(kPinScope);
    // False here means the notifier is gone and not that the limiter refused; callers therefore
    // test their own pointer as well.
    if (!self)
        co_return false;
    if (!allowed.allowed)
        setState(state().copyWith({.errorMessage = allowed.message}));
    co_return allowed.allowed;
}

// Checks the PIN of a user who is already known, in order to open the PIN change window. Unlike
// verifyPin it leaves isAuthenticated and isPinVerified alone and does not try the PIN as a
// pairing PIN.
QCoro::Task<bool> AuthNotifier::confirmCurrentPin(QString pin)
{
    QPointer self(this);
    try {
        if (!state().currentUser)
            throw std::runtime_error("nobody is signed in");
        const bool mayTry = co_await pinAttemptAllowed();
        if (!self || !mayTry)
            co_return false;
        auto& limiter = QuarnDefenseController::instance();
        const QString profileVerifier = trimmedOr(state().currentUser->pin);
        const auto checked = co_await QuarnMtdShield::verifyStoredPin(pin, profileVerifier);
        // An error means the check could not be made, which is not a wrong PIN: it goes to the
        // catch block and is not counted against the user.
        if (!checked.ok())
            throw std::runtime_error(checked.error.toStdString());
        if (!self)
            co_return false;
        // The user is tested again because a sign-out may have happened during the wait; a match
        // without a user is then handled like a wrong PIN.
        if (checked.value.value_or(QuarnPinCheck{}).matched && state().currentUser) {
            co_await limiter.recordSuccess(kPinScope);
            if (self)
                openPinChangeWindow();
            co_return true;
        }
        const QuarnRateLimitResult after = co_await limiter.recordFailure(kPinScope);
        QString why = after.message;
        // No wait yet means attempts are left, so the plain wrong-PIN text is shown instead of the
        // limiter's.
        if (after.waitDuration.count() <= 0)
            why = kWrongPin;
        if (self)
            setState(state().copyWith({.errorMessage = why}));
        co_return false;
    } catch (...) {
        notice(QStringLiteral("confirmCurrentPin error: "), error_hooks::currentExceptionText());
        if (self)
            setState(state().copyWith({.errorMessage = QStringLiteral("The PIN could not be checked. Please try again.")}));
        co_return false;
    }
}

// Stores a new PIN on the device, then in the profile, then on the server if possible, and leaves
// the session unlocked. The caller must have earned mayChangePin first; otherwise it fails before
// anything is saved.
QCoro::Task<bool> AuthNotifier::setupPin(QString pin)
{
    QPointer self(this);
    setState(state().copyWith({.isLoading = true}));
    try {
        if (!state().currentUser)
            throw std::runtime_error("nobody is signed in");
        if (!mayChangePin())
            throw std::runtime_error("the current PIN or an e-mail code of this account must be verified first");
        const auto saved = co_await QuarnMtdShield::saveHashedPin(pin);
        if (!saved.ok())
            throw std::runtime_error(saved.error.toStdString());
        // From here on only the verifier is used; the typed PIN goes neither into the profile nor
        // to the server.
        const QString hash = saved.value.value_or(QString());
        co_await QuarnDefenseController::instance().recordSuccess(kPinScope);
        if (!self)
            co_return false;
        // The user may have signed out while the PIN was being saved.
        if (!state().currentUser)
            throw std::runtime_error("nobody is signed in");
        const UserProfile updated = state().currentUser->copyWith({.pin = hash});
        // Only the secure store is written, since the verifier must stay out of the preferences
        // and nothing else in the profile changed.
        co_await writeProfile(updated, false);

        if (mayWriteProfiles()) {
            // Rows are written by id only; a profile that names none takes the session's user.
            const QString id = profileIdOf(updated);
            if (id.isEmpty())
                notice(QStringLiteral("setupPin notice: "), QStringLiteral("no account id is known, so the PIN stays on this device"));
            else
                co_await savePinOnServer(id, hash);
        }
        if (!self)
            co_return false;
        // The account now has a PIN, so the way in for accounts without one closes and the next
        // change needs an open window.
        m_pinKnownAbsent = false;
        setState(state().copyWith({.isAuthenticated = true, .currentUser = updated, .isPinVerified = true, .isLoading = false}));
        co_return true;
    } catch (...) {
        notice(QStringLiteral("setupPin error: "), error_hooks::currentExceptionText());
        if (self)
            setState(state().copyWith({.errorMessage = QStringLiteral("Failed to save PIN"), .isLoading = false}));
        co_return false;
    }
}

// Tries the PIN in two roles. First it is compared with the stored verifier, which unlocks the
// known user; if that fails, a four-character PIN is tried as a pairing PIN for the owner's
// number. Only when both fail is one wrong attempt recorded.
QCoro::Task<bool> AuthNotifier::verifyPin(QString pin)
{
    QPointer self(this);
    try {
        const bool mayTry = co_await pinAttemptAllowed();
        if (!self || !mayTry)
            co_return false;
        auto& limiter = QuarnDefenseController::instance();
        // Stays empty when nobody is signed in; the stored verifier is still checked, and the
        // pairing route below can still succeed.
        QString profileVerifier;
        if (state().currentUser)
            profileVerifier = trimmedOr(state().currentUser->pin);
        const auto checked = co_await QuarnMtdShield::verifyStoredPin(pin, profileVerifier);
        if (!checked.ok())
            throw std::runtime_error(checked.error.toStdString());
        const QuarnPinCheck check = checked.value.value_or(QuarnPinCheck{});
        auto& devices = DeviceSessionService::instance();
        // Settled before the unlock because it decides further down whether an existing device
        // session is loaded or this device is registered.
        const bool subDevice = co_await devices.resolveIsSubDevice();
        if (!self)
            co_return false;

        // The PIN unlocks only the session of a user known here, like the fingerprint: a verifier
        // left without one opens nothing (and is answered like a wrong PIN).
        if (check.matched && state().currentUser) {
            co_await limiter.recordSuccess(kPinScope);
            // The stored verifier is in an older form, and the typed PIN needed to make a new one
            // is at hand only now. A failure is ignored: the PIN was right, so the unlock goes on.
            if (check.needsUpgrade) {
                try {
                    const auto upgraded = co_await QuarnMtdShield::saveHashedPin(pin);
                    const QString id = userId(state());
                    if (upgraded.ok() && !id.isEmpty() && mayWriteProfiles()) {
                        const QString verifier = upgraded.value.value_or(QString());
                        co_await savePinOnServer(id, verifier);
                    }
                } catch (...) {
                }
            }
            if (!self)
                co_return false;
            // Having just entered the current PIN, the user may set a new one for a while without
            // being asked again.
            openPinChangeWindow();
            // Published before the device session, permissions and businesses load, so a slow
            // backend does not keep the user at the lock screen.
            setState(state().copyWith({.isAuthenticated = true, .isPinVerified = true}));

            // Permissions are loaded only after the device session was loaded or registered. If
            // that fails, it is logged and the session stays unlocked.
            bool sessionReady = false;
            try {
                if (subDevice)
                    co_await devices.loadCurrentSession();
                else
                    co_await devices.registerCurrentDevice();
                sessionReady = true;
            } catch (...) {
                notice(QStringLiteral("verifyPin device session notice: "), error_hooks::currentExceptionText());
            }
            if (sessionReady) {
                try {
                    co_await finishesWithin(devicePermissionProvider().loadPermissions(), kPermissionLimit);
                } catch (...) {
                }
            }
            co_await businessListProvider().loadBusinesses();
            // Left running so the unlock can return; the pairing branch below waits for the same
            // reload instead.
            startDetached(AppResetService::instance().reloadAllAppData());
            co_return true;
        }

        // The signed-in user's number comes first, and the device service is asked only when that
        // is blank. Without a number there is no owner to pair with.
        QString ownerMobile = userMobile(state());
        if (ownerMobile.isEmpty())
            ownerMobile = co_await devices.getOwnerMobileNumber();
        // Only the length is tested here: "1234" goes on to pairing, while "12345" goes straight
        // to the failed attempt below.
        if (pin.size() == 4 && !ownerMobile.isEmpty()) {
            const QVariantMap paired = co_await devices.connectSubDeviceWith4DigitPin(ownerMobile, pin);
            if (!self)
                co_return false;
            // A missing "success" entry reads as an invalid QVariant, which toBool() turns into
            // false, so pairing needs an explicit yes.
            if (paired.value(QStringLiteral("success")).toBool()) {
                co_await limiter.recordSuccess(kPinScope);
                co_await limiter.clearRateLimitsForNewAuth();
                // If the owner's profile cannot be read, the call answers false without recording
                // a failure, because the PIN itself was accepted.
                const auto owner = UserProfile::fromJson(QJsonObject::fromVariantMap(paired.value(QStringLiteral("profile")).toMap()));
                if (!self || !owner)
                    co_return false;
                // Replaces the current user with the owner and marks the device as verified too,
                // which the plain unlock above does not do.
                setState(state().copyWith(
                    {.isAuthenticated = true, .currentUser = *owner, .isPinVerified = true, .isDeviceVerified = true, .isLoading = false}));
                try {
                    co_await finishesWithin(devicePermissionProvider().loadPermissions(), kPermissionLimit);
                } catch (...) {
                }
                co_await businessListProvider().loadBusinesses();
                co_await AppResetService::instance().reloadAllAppData();
                co_return true;
            }
        }
        // One typed PIN counts as one failure, though it may have been tried in both roles.
        const QuarnRateLimitResult after = co_await limiter.recordFailure(kPinScope);
        if (self) {
            if (after.waitDuration.count() <= 0)
                setState(state().copyWith({.errorMessage = kWrongPin}));
            else
                setState(state().copyWith({.errorMessage = after.message}));
        }
        co_return false;
    } catch (...) {
        // An exception means the check broke down, so no attempt is recorded here and the state
        // gets no message.
        notice(QStringLiteral("verifyPin error: "), error_hooks::currentExceptionText());
        co_return false;
    }
}

QCoro::Task<bool> AuthNotifier::checkBiometricAvailable()
{
    try {
        co_return co_await biometricsPossible();
    } catch (...) {
        co_return false;
    }
}

// Turns fingerprint unlock on, on the device and in the account's row. Calling it when it is
// already on writes the same values again.
QCoro::Task<bool> AuthNotifier::toggleBiometric()
{
    QPointer self(this);
    try {
        if (!co_await biometricsPossible()) {
            if (self)
                setState(state().copyWith({.errorMessage = QStringLiteral("Biometric hardware not available on this device.")}));
            co_return false;
        }
        co_await SecureStore::instance().writeOrThrow(kBiometricEnabled, kTrue, QStringLiteral("the biometric flag"));
        if (!self)
            co_return false;
        const auto user = state().currentUser;
        // A user without an id has no row to change, so the device flag alone is enough and the
        // answer is yes.
        if (user && !trimmedOr(user->id).isEmpty()) {
            const UserProfile updated = user->copyWith({.isBiometricEnabled = true});
            // Only the account's own session may change its row; a change queued without one
            // would be refused for ever.
            if (!mayWriteProfiles())
                throw std::runtime_error("nobody is signed in on the server");
            const QString id = trimmedOr(user->id);
            // Offline the change waits in the queue and the answer is yes; only the backend's
            // refusal answers no.
            const bool queued = co_await ProfileRepository::saveBiometric(id, true);
            const SyncEngine::Outcome pushed = co_await ProfileRepository::sendNow(queued, id, kProfileQueryLimit);
            // Example: a push that fails with unreachable set goes on and returns true, while one
            // the backend refused throws and returns false.
            if (!pushed.ok && !pushed.unreachable)
                throw std::runtime_error(pushed.error.toStdString());
            co_await writeProfile(updated, false);
            if (self)
                setState(state().copyWith({.currentUser = updated}));
        }
        co_return true;
    } catch (...) {
        co_return false;
    }
}

// Unlocks a restored session by fingerprint. It does not pass through the PIN limiter and opens no
// PIN change window, so changing an existing PIN afterwards still needs the PIN or an e-mail code.
QCoro::Task<bool> AuthNotifier::authenticateWithBiometrics()
{
    QPointer self(this);
    try {
        if (!co_await biometricsPossible()) {
            if (self)
                setState(state().copyWith({.errorMessage = QStringLiteral("Is device mein biometric hardware nahi hai.")}));
            co_return false;
        }
        const QString reason = QStringLiteral("Talvoro unlock karne ke liye apna fingerprint use karein");
        bool confirmed = false;
        // A separate try, so that a plugin error is shown with its own text; other exceptions end
        // in the outer catch without a message.
        try {
            confirmed = co_await localAuth()->authenticate(reason);
        } catch (const std::exception& e) {
            // The platform reports its failures by code.
            if (self)
                setState(state().copyWith({.errorMessage = biometricMessage(QString::fromUtf8(e.what()))}));
            co_return false;
        }
        if (!confirmed || !self)
            co_return false;
        // Biometrics unlock only a session that is already known on this device.
        if (!state().currentUser)
            co_return false;
        // The result is ignored on purpose of order: the fingerprint is already confirmed, and a
        // slow store delays the unlock by the write limit at most.
        co_await SecureStore::instance().writeWithin(kBiometricEnabled, kTrue, kWriteLimit);
        if (self)
            setState(state().copyWith({.isAuthenticated = true, .isPinVerified = true}));
        co_return true;
    } catch (...) {
        co_return false;
    }
}

// Both e-mail code requests: the challenge of a locked session and the PIN recovery.
QCoro::Task<bool> AuthNotifier::sendOtp(QString email, OtpPurpose purpose)
{
    QPointer self(this);
    // The purpose decides whether an address is required and which error texts are used; the
    // request itself is the same.
    const bool recovery = purpose == OtpPurpose::recovery;
    setState(state().copyWith({.isLoading = true}));
    try {
        const QString address = email.trimmed();
        if (address.isEmpty() && recovery)
            throw std::runtime_error("Exception: Email address is required.");
        // Only the signed-in account's own code can be used here: a code for another address
        // would be refused after it was sent, so it is not sent.
        const auto& user = state().currentUser;
        // Case and outer spaces do not matter. With nobody signed in there is nothing to compare
        // with, so the address is accepted as typed.
        if (!address.isEmpty() && user && user->email.trimmed().compare(address, Qt::CaseInsensitive) != 0) {
            if (self)
                setState(state().copyWith({.errorMessage = kNotThisAccount, .isLoading = false}));
            co_return false;
        }
        if (!address.isEmpty()) {
            const auto sent = co_await BackendClient::instance().auth().signInWithOtp(address, true);
            if (!sent.ok())
                throw std::runtime_error(sent.errorText().toStdString());
        }
        // The console flag describes the code sent by this call, so it is false whenever no
        // address was given, whatever an earlier request left behind.
        if (self)
            setState(state().copyWith(
                {.isLoading = false, .codeOnServerConsole = !address.isEmpty() && BackendClient::instance().auth().lastCodeOnServerConsole()}));
        co_return true;
    } catch (...) {
        const QString why = error_hooks::currentExceptionText();
        notice(otpTexts(recovery).logPrefix, why);
        const QString prefix = otpTexts(recovery).messagePrefix;
        if (self)
            setState(state().copyWith({.errorMessage = prefix + why, .isLoading = false}));
        co_return false;
    }
}

void AuthNotifier::resetPinAttempts()
{
    if (!state().currentUser)
        return;
    setState(state().copyWith({.isAuthenticated = true, .isPinVerified = true}));
}

// Updates the picture first, then stores the profile on the device, then sends it to the backend.
// Only a failure before or during the device write makes it answer false on its own account; a
// failed push is logged.
QCoro::Task<bool> AuthNotifier::updateUserProfile(ProfileEdit edit)
{
    QPointer self(this);
    if (!state().currentUser)
        co_return false;
    setState(state().copyWith({.isLoading = true}));
    try {
        // A copy, because the state can change while the picture is uploaded or deleted.
        const UserProfile current = *state().currentUser;
        const QString id = trimmedOr(current.id);
        // Whose picture it is: the profile, else the session's user, else the number.
        QString owner = id;
        if (owner.isEmpty() && BackendClient::instance().auth().session())
            owner = BackendClient::instance().auth().session()->user.id;
        if (owner.isEmpty())
            owner = current.mobileNumber;
        auto& media = EntityMediaService::instance();
        std::optional<QString> picture = current.profilePicPath;
        // Removal wins when the edit also carries a new picture.
        if (edit.removePicture) {
            if (!trimmedOr(picture).isEmpty())
                co_await media.deleteEntityMedia(*picture, owner, MediaKind::avatar);
            picture = QString();
        } else if (edit.newPicture && !edit.newPicture->isEmpty()) {
            const QString previous = trimmedOr(picture);
            const QString noBusiness;
            const auto uploaded = co_await media.uploadCompressedImage(owner, MediaKind::avatar, *edit.newPicture, noBusiness, previous);
            // An upload that returns nothing keeps the old path, so a failed upload does not leave
            // the profile without a picture.
            if (uploaded && !uploaded->isEmpty())
                picture = uploaded;
        }
        if (!self)
            co_return false;
        QString fullName = edit.fullName.trimmed();
        // A blank name keeps the old one, whereas cnic and address are taken as given: clearing
        // the address field really empties it.
        if (fullName.isEmpty())
            fullName = current.fullName;
        UserProfile updated = current.copyWith({.fullName = fullName, .cnic = edit.cnic.trimmed(), .address = edit.address.trimmed()});
        // Set directly, so the empty path of a removed picture replaces the old one.
        updated.profilePicPath = picture;
        co_await writeProfile(updated, true);

        // Stored on this device already; the backend receives it through the queue, now when it
        // answers in time, else later.
        if (!id.isEmpty() && mayWriteProfiles()) {
            const bool queued = co_await ProfileRepository::saveDetails(id, updated);
            const SyncEngine::Outcome pushed = co_await ProfileRepository::sendNow(queued, id, kProfileQueryLimit);
            if (!pushed.ok)
                notice(QStringLiteral("updateUserProfile backend notice: "), pushed.error);
        }
        if (self)
            setState(state().copyWith({.currentUser = updated, .isLoading = false}));
        co_return true;
    } catch (...) {
        if (self)
            setState(state().copyWith({.errorMessage = QStringLiteral("Failed to update profile: ") + error_hooks::currentExceptionText(),
                                       .isLoading = false}));
        co_return false;
    }
}

// Pushes the queue if there is one and the backend can be reached, then returns how many changes
// are still waiting. A push that fails or runs past 15 seconds is no error; zero means nothing was
// left unsent.
QCoro::Task<int> AuthNotifier::unsyncedChangesBeforeSignOut()
{
    auto& sync = SyncEngine::instance();
    try {
        if (sync.unsyncedCount() > 0 && BackendClient::instance().isConfigured() && ConnectivityService::instance().isOnline())
            co_await finishesWithin(sync.pushPendingChanges(), kSignOutPushLimit);
    } catch (...) {
        // Whatever is still queued is counted below.
    }
    co_return sync.unsyncedCount();
}

// Clears the account that was on this device while another is being signed in. The caller lists in
// keep the secure keys that already hold the new session, since they would be removed with the old
// ones.
QCoro::Task<> AuthNotifier::dropPreviousAccount(QStringList keep)
{
    QPointer self(this);
    const SecureStore& store = SecureStore::instance();
    const auto stored = co_await store.readWithin(kUserProfile, kKeyReadLimit);
    // Must be read before the loop below, which can remove this very profile. Missing or
    // unreadable JSON gives an empty id, and the per-account caches are then skipped.
    const QString previous = QJsonDocument::fromJson(stored.text().toUtf8()).object().value(QStringLiteral("id")).toString().trimmed();
    // What sign-out removes of an account, but not the session being opened: its token is
    // already the new account's.
    QStringList keys = signOutSecureKeys();
    keys << kSubDevicePermLevel << kSubDeviceLabel;
    for (const QString& key : keys)
        if (!keep.contains(key))
            co_await store.removeWithin(key, kWriteLimit);
    // These caches exist under the plain key and also with the account's id appended, in the form
    // key + "_" + id; the loop above covers only the plain ones.
    if (!previous.isEmpty()) {
        co_await store.removeWithin(BusinessList::kCacheKey + QLatin1Char('_') + previous, kWriteLimit);
        co_await store.removeWithin(BusinessService::kSecureKey + QLatin1Char('_') + previous, kWriteLimit);
    }
    try {
        auto& prefs = AppContext::current().preferences();
        for (const QString& key : signOutPreferenceKeys())
            prefs.remove(key);
    } catch (...) {
    }
    // A linked counter of the account before is no counter of the new one.
    DeviceSessionService::instance().clearCache(true);
    try {
        devicePermissionProvider().resetToOwnerDefault();
    } catch (...) {
    }
    co_await BusinessService::instance().clearCache();
    AppResetService::instance().clearAllAppData();
    co_await businessListProvider().clearBusinesses();
    if (!self)
        co_return;
    // Proofs earned under the previous account must not allow a PIN change in the new one.
    m_pinChangeAccount.reset();
    m_pinKnownAbsent = false;
}

// Opens the owner's session on a linked device. An unreadable profile is logged and leaves the
// sign-in state as it was; a later failure, such as in the permission refresh, is logged too but
// keeps the session open.
QCoro::Task<> AuthNotifier::setSubDeviceSession(QVariantMap ownerProfile)
{
    QPointer self(this);
    try {
        DeviceSessionService::instance().setExplicitOwnerLogin(false);
        const auto owner = UserProfile::fromJson(QJsonObject::fromVariantMap(ownerProfile));
        if (!owner)
            throw std::runtime_error("the owner's profile is unreadable");
        // A linked device is not asked for the owner's app PIN: its pairing PIN was the proof.
        setState(state().copyWith(
            {.isAuthenticated = true, .currentUser = *owner, .isPinVerified = true, .isDeviceVerified = true, .isLoading = false}));
        co_await finishesWithin(devicePermissionProvider().refresh(), kPermissionLimit);
        if (!self)
            co_return;
        co_await businessListProvider().loadBusinesses();
        if (!self)
            co_return;
        startDetached(AppResetService::instance().reloadAllAppData());
    } catch (...) {
        notice(QStringLiteral("Error activating sub-device session: "), error_hooks::currentExceptionText());
    }
}

// Signs out of the device registration, the backend and the local stores, in that order, and
// publishes an empty state at the end. Failures in the first and in the preferences are tolerated,
// while a store that does not take the sign-out flag makes the whole call report an error.
QCoro::Task<> AuthNotifier::logout()
{
    QPointer self(this);
    setState(state().copyWith({.isLoading = true}));
    // Read before anything is cleared, so that it can be written back at the end; the fingerprint
    // belongs to the device and has to outlast the account.
    const auto kept = co_await SecureStore::instance().readWithin(DeviceSessionService::kFingerprintKey, kKeyReadLimit);
    auto& devices = DeviceSessionService::instance();
    try {
        // Done before the backend sign-out, while the account's session still exists; a failure,
        // for example offline, does not stop the sign-out.
        co_await devices.deactivateCurrentDevice();
    } catch (...) {
    }
    try {
        devices.clearCache(true);
        devices.setExplicitOwnerLogin(false);
        EntityMediaService::instance().clearAllMemoryCaches();
        auto& client = BackendClient::instance();
        if (client.isConfigured())
            co_await client.auth().signOut();

        const SecureStore& store = SecureStore::instance();
        // Asked for before the keys are removed, because the per-account cache names below are
        // built from it.
        const auto userId = co_await BusinessService::instance().getEffectiveUserId();
        for (const QString& key : signOutSecureKeys())
            co_await store.removeWithin(key, kWriteLimit);
        // The nil id stands for no real account, so there is no cache under its name to remove.
        if (BusinessService::isValidUuid(userId) && userId != BusinessService::kNilUserId) {
            co_await store.removeWithin(BusinessList::kCacheKey + QLatin1Char('_') + userId, kWriteLimit);
            co_await store.removeWithin(BusinessService::kSecureKey + QLatin1Char('_') + userId, kWriteLimit);
        }
        // This flag is what makes checkAutoLogin refuse a restore, even if one of the timed
        // removals above did not finish. That is why this write must succeed while the results of
        // the removals are ignored.
        if (!co_await store.writeWithin(kRememberSession, kFalse, kWriteLimit))
            throw std::runtime_error("the secure store did not take the sign-out");
        try {
            auto& prefs = AppContext::current().preferences();
            for (const QString& key : signOutPreferenceKeys())
                prefs.remove(key);
        } catch (...) {
        }
        const QString fingerprint = kept.text().trimmed();
        if (!fingerprint.isEmpty())
            co_await store.writeWithin(DeviceSessionService::kFingerprintKey, fingerprint, kWriteLimit);

        co_await BusinessService::instance().clearCache();
        AppResetService::instance().clearAllAppData();
        co_await businessListProvider().clearBusinesses();
        m_pinChangeAccount.reset();
        m_pinKnownAbsent = false;
        if (self)
            setState(AuthState{});
    } catch (...) {
        notice(QStringLiteral("logout error: "), error_hooks::currentExceptionText());
        if (self)
            setState(state().copyWith({.errorMessage = QStringLiteral("Logout failed"), .isLoading = false}));
    }
}

// Constructing the notifier cleans the preferences and starts the restore, so the app context must
// be in place before the first call.
AuthNotifier& authProvider(ProviderScope& scope)
{
    return scope.get<AuthNotifier>([] { return new AuthNotifier; }, KeepAlive::yes);
}

AuthNotifier& authProvider()
{
    return authProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_auth_notifier.cpp"
