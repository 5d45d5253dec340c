// The ways into an account: the owner's mobile number (with an e-mail code on a device that does
// not hold the account's credential), the e-mail sign-up and its code, the codes of the PIN
// challenge and recovery, and the account block that three wrong codes set.
#include "auth_notifier.h"
#include "auth_keys.h"
#include "core/utils/text_values.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/providers/business_list.h"
#include "core/providers/device_permission_notifier.h"
#include "core/security/quarn_defense_controller.h"
#include "core/security/quarn_input_guard.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "features/auth/data/profile_repository.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>

#include <stdexcept>

namespace tv {

using namespace std::chrono_literals;

using namespace auth_keys;

namespace {

// Limit passed to one secure-store operation. The operations here run one after another, so their
// limits add up: the four removals at the start of completeSignIn may wait up to 4 × 1.5 = 6
// seconds in all.
constexpr auto kStoreLimit = 1500ms;
// Limit for one profile fetch or one immediate send, and for the silent password sign-in. A
// password sign-in that takes longer counts as no answer, and loginWithMobile goes on to the
// e-mail code.
constexpr auto kLookupLimit = 5s;


const QString kNetworkError = QStringLiteral("Server Connection Error: Network rabta nahi ho saka. Internet check karke dobara try karein.");
const QString kLoginError = QStringLiteral("Login Error: Login nahi ho saka. Dobara koshish karein.");
const QString kInvalidCode = QStringLiteral("Invalid OTP code. Please try again.");
const QString kBlocked = QStringLiteral("Account Blocked for security. Please contact support/admin to verify identity.");
const QString kProfileUnread = QStringLiteral("The code was right, but the account could not be loaded. Please try again.");
// Shown when mayReplaceLocalData says no. At that point the code has not been sent to the server,
// so it has not been used up by this attempt.
const QString kKeptLocalData =
    QStringLiteral("Sign-in stopped: this PC holds changes of another account that have not reached the server yet.");


BackendClient& client()
{
    return BackendClient::instance();
}


// Reduces the spellings of one number to one key by keeping its last 10 digits: "923001234567" and
// "03001234567" both give "3001234567". Shorter input is kept whole. The key also names the
// attempt counter, so changing this rule separates a number from its earlier count.
QString numberKeyOf(const QString& digits)
{
    return digits.size() >= 10 ? digits.right(10) : digits;
}

// Whether a stored number is the same subscriber's: the last 10 digits agree (numbers of fewer
// than 7 digits identify nobody).
bool sameNumber(const QString& stored, const QString& key)
{
    // The stored number may carry spaces, a plus sign or a country code, so it is reduced to
    // digits before its length is judged.
    const QString digits = QuarnInputGuard::sanitizeDigitsOnly(stored);
    if (digits.size() < 7 || key.size() < 7)
        return false;
    // The first test covers a stored number that is longer than the key, the second one that is
    // shorter. Stored "923001234567" ends with key "3001234567"; stored "1234567" does not, but
    // the key ends with it, so that matches too.
    return digits.endsWith(key) || key.endsWith(digits.right(10));
}

// Reads the profile this device last kept, whoever is signed in. Text that is no JSON object gives
// an empty object, and then textOf finds nothing: no number matches and the stored id is empty, so
// the device counts as holding no account.
QCoro::Task<QJsonObject> storedProfile()
{
    const auto stored = co_await SecureStore::instance().readWithin(kUserProfile, kStoreLimit);
    co_return QJsonDocument::fromJson(stored.text().toUtf8()).object();
}

// Tries the keys in order and returns the first text that is not blank, trimmed. A value that is
// missing or not a string reads as empty and the next key is tried, which is how both
// "mobile_number" and "mobileNumber" are accepted.
QString textOf(const QJsonObject& o, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        if (const QString v = o.value(QLatin1String(key)).toString().trimmed(); !v.isEmpty())
            return v;
    return {};
}

// Kept out of the coroutines: g++ 12 mishandles the temporaries of a conditional expression
// inside a coroutine body.
QString failureText(const BackendError& e)
{
    return e.isNetwork ? kNetworkError : kLoginError;
}

// The variant for caught exceptions, where only the text is left: the wording itself has to show
// whether the device was offline. The text goes to the log, while the user sees one of the two
// fixed messages.
QString failureText(const QString& why)
{
    return ConnectivityService::meansOffline(why) ? kNetworkError : kLoginError;
}

QString flagText(bool on)
{
    return on ? kTrue : kFalse;
}

// A read that failed and a vault without a password both give an empty string, which the caller
// takes as "no credential here" and not as an error.
QString passwordOf(const PlatformResult<QString>& stored)
{
    return stored.ok() ? stored.value.value_or(QString()) : QString();
}

// Queues a new account's profile and sends it at once. Throws only when the backend refused it;
// one that could not be sent now waits in the queue and arrives later.
QCoro::Task<> createProfile(UserProfile profile)
{
    // The profile is a by-value parameter, so the coroutine frame owns it and it stays valid
    // across the waits below. The id is what sendNow uses to find the queued change.
    const QString id = profile.id.value_or(QString());
    const bool queued = co_await ProfileRepository::create(profile);
    const SyncEngine::Outcome pushed = co_await ProfileRepository::sendNow(queued, id, kLookupLimit);
    // An unreachable server is no failure here, because the queued change is still waiting. Only
    // an answer that is a refusal stops the sign-up or sign-in that called this.
    if (!pushed.ok && !pushed.unreachable)
        throw std::runtime_error(pushed.error.toStdString());
}

// The signed-in user's own profile, made when the account has none yet.
QCoro::Task<std::optional<UserProfile>> ownProfile(QString fallbackMobile)
{
    // Gives nothing without a session. Otherwise the account's row is fetched by the session's
    // user id, and only an empty result leads to a new row.
    const auto& session = client().auth().session();
    if (!session)
        co_return std::nullopt;
    // Id and address are copied before the first wait, so a session that changes during the fetch
    // cannot mix two accounts in the profile made below.
    const QString uid = session->user.id;
    const QString email = session->user.email;
    auto found = co_await ProfileRepository::fetch(uid, kLookupLimit);
    if (found)
        co_return found;
    // A minimal row with the placeholder name "User". The mobile number is whatever the caller
    // knows: the typed digits on the mobile login, an empty string on the e-mail paths.
    const UserProfile made{.id = uid, .fullName = QStringLiteral("User"), .mobileNumber = fallbackMobile, .email = email};
    co_await createProfile(made);
    co_return made;
}

} // namespace

// Another account's data may only go when the server has it, or the user agreed to lose it.
QCoro::Task<bool> AuthNotifier::mayReplaceLocalData(bool sameAccount, DiscardConfirm confirm)
{
    // The same account keeps its data, so there is nothing to ask and no send is attempted.
    if (sameAccount)
        co_return true;
    // This call first tries to hand the waiting changes to the server; the number is what is still
    // left after that. With 5 waiting and 5 delivered it is 0, and the user is not asked.
    const int waiting = co_await unsyncedChangesBeforeSignOut();
    if (waiting == 0)
        co_return true;
    // Without a question to ask, the answer is no: a caller that passes no confirm can never cause
    // a loss of unsent changes.
    if (!confirm)
        co_return false;
    co_return co_await confirm(waiting);
}

// The common end of the mobile sign-ins. It clears the linked-counter role, drops another
// account's data if needed, writes the new account's values and publishes the state last, so
// listeners see the user only once the values are stored. The writeOrThrow calls leave by
// exception, so callers must run it inside a try block, as loginWithMobile and verifyMobileCode
// do.
QCoro::Task<> AuthNotifier::completeSignIn(UserProfile profile, bool remember, bool sameAccount, QString numberKey)
{
    auto& store = SecureStore::instance();
    // The device becomes the owner's device only now: a sign-in that fails leaves a linked
    // counter as it was.
    const QStringList deviceKeys{kIsSubDevice, kSubDeviceRole, kSubDevicePermLevel, kSubDeviceLabel};
    for (const QString& key : deviceKeys)
        co_await store.removeWithin(key, kStoreLimit);
    auto& prefs = AppContext::current().preferences();
    // The preferences hold a second copy of the device role beside the secure store. Both must go,
    // or the cached copy would still describe a linked counter after the owner signed in.
    const QStringList cachedDeviceKeys{kCachedIsSubDevice, kCachedDeviceRole, kCachedDevicePerm, kCachedDeviceLabel};
    for (const QString& key : cachedDeviceKeys)
        prefs.remove(key);
    auto& devices = DeviceSessionService::instance();
    devices.clearCache(true);
    devices.setExplicitOwnerLogin(true);
    // A failing permission reset must not undo a sign-in that the server has already accepted, so
    // whatever it throws is swallowed.
    try {
        devicePermissionProvider().resetToOwnerDefault();
    } catch (...) {
    }

    const QString id = profile.id.value_or(QString());
    // This has to come before the writes below: dropPreviousAccount clears this PC's data and
    // keys, and would take the new account's values with it if it ran later.
    if (!sameAccount) {
        co_await dropPreviousAccount();
        // Whatever an earlier stay of the new account left here is not what the server holds now.
        if (!id.isEmpty()) {
            // The business entries are kept per account, with the id appended to the key after an
            // underscore. With an empty id there is no such key to name, hence the check above.
            co_await store.removeWithin(BusinessService::kSecureKey + QLatin1Char('_') + id, kStoreLimit);
            co_await store.removeWithin(BusinessList::kCacheKey + QLatin1Char('_') + id, kStoreLimit);
        }
    }

    // Only this sign-in's own attempt count starts afresh; a PIN guesser keeps his.
    co_await QuarnDefenseController::instance().recordSuccess(kMobileLoginScopePrefix + numberKey);
    // The offline sign-in gets here without a session; the address stored earlier then stays as it
    // is. It is the one loginWithMobile later pairs with the vault's password.
    if (const auto& session = client().auth().session())
        co_await store.writeOrThrow(kAuthEmail, session->user.email, QStringLiteral("the account e-mail"));
    co_await writeProfile(profile, true);
    if (!id.isEmpty())
        prefs.setValue(kUserId, id);
    prefs.setValue(kUserPhone, profile.mobileNumber);
    const QString rememberText = flagText(remember);
    co_await store.writeOrThrow(kRememberSession, rememberText, QStringLiteral("the remember flag"));
    const QString pin = profile.pin.value_or(QString());
    // An account without a PIN on its profile writes no PIN entries here. That absence is
    // remembered in m_pinKnownAbsent further down.
    if (!pin.isEmpty()) {
        // A PIN that is already a hardened hash is stored as it is, because hashing it again would
        // make the right PIN fail. The plain entry is removed next to it. Anything else goes
        // through saveHashedPin first.
        if (QuarnMtdShield::isHardenedHash(pin)) {
            co_await store.writeOrThrow(kUserPinHash, pin, QStringLiteral("the PIN"));
            co_await store.removeWithin(kUserPin, kStoreLimit);
            co_await store.writeOrThrow(kPinEnabled, kTrue, QStringLiteral("the PIN flag"));
        } else {
            const auto saved = co_await QuarnMtdShield::saveHashedPin(pin);
            if (!saved.ok())
                throw std::runtime_error(saved.error.toStdString());
        }
    }
    co_await store.writeOrThrow(kDeviceVerified, kTrue, QStringLiteral("the device flag"));
    // The code step is over. From here verifyMobileCode refuses until loginWithMobile has sent a
    // new code.
    m_pendingMobile.reset();
    m_pinKnownAbsent = pin.isEmpty();
    // Built from a fresh AuthState and not from the current one, so an old error text, a pending
    // sign-up or a block flag does not carry over into the new session.
    setState(AuthState{}.copyWith({.currentUser = profile, .isDeviceVerified = true, .isLoading = false}));
}

// Tries the routes in order: the account's own session or vault password, then the stored profile
// when the server cannot be reached, then a code by e-mail. The first two need a stored profile
// with the same number. Every early return has cleared isLoading or goes through refuseBlocked or
// completeSignIn, which do.
QCoro::Task<AuthNotifier::LoginStep> AuthNotifier::loginWithMobile(QString mobile, bool remember)
{
    // The coroutine can resume after this object is gone, for instance when its window closed
    // during a wait. The QPointer turns null then, so it is checked before members or the state
    // are touched.
    QPointer self(this);
    setState(state().copyWith({.isLoading = true}));
    try {
        const QString digits = QuarnInputGuard::sanitizeDigitsOnly(mobile);
        if (digits.isEmpty()) {
            setState(state().copyWith({.errorMessage = QStringLiteral("Please enter a valid mobile number."), .isLoading = false}));
            co_return LoginStep::refused;
        }
        const QString key = numberKeyOf(digits);
        const QJsonObject device = co_await storedProfile();
        const bool deviceHoldsAccount = sameNumber(textOf(device, {"mobile_number", "mobileNumber"}), key);
        const QString deviceAccountId = textOf(device, {"id"});
        auto& auth = client().auth();
        // Both are needed: a configured backend and a network. If either is missing, the offline
        // route below is taken for a number this device knows.
        const bool reachable = client().isConfigured() && ConnectivityService::instance().isOnline();

        // This device holds the account's own credential: its session, or the vault's password.
        if (deviceHoldsAccount && reachable && !auth.isSignedIn()) {
            const auto email = co_await SecureStore::instance().readWithin(kAuthEmail, kStoreLimit);
            const auto password = co_await QuarnMtdShield::readAuthPassword();
            const QString secret = passwordOf(password);
            // The vault route needs both the address and the password. If one is missing, the
            // sign-in is skipped and the login goes on to the e-mail code.
            if (!email.text().isEmpty() && !secret.isEmpty()) {
                const auto opened = co_await withTimeout(auth.signInWithPassword(email.text(), secret), kLookupLimit);
                // Only a ban ends the login here. A timeout, a network error or a password that no
                // longer fits falls through, and the owner can still get in with a code.
                if (opened && !opened->ok() && opened->error->code == QLatin1String("user_banned")) {
                    co_await keepBlockTicket(*opened->error);
                    co_await refuseBlocked();
                    co_return LoginStep::refused;
                }
            }
        }
        // The session is looked at again because the password sign-in above may just have opened
        // it. Its user id must equal the stored profile's id; a matching number with another
        // account's session goes on to the code.
        if (deviceHoldsAccount && reachable && auth.isSignedIn() && auth.session()->user.id == deviceAccountId) {
            auto profile = co_await ownProfile(digits);
            if (!self)
                co_return LoginStep::refused;
            // When the server gives no profile, the copy kept on this device is used, and only if
            // that cannot be read either does the login fail.
            if (!profile)
                profile = UserProfile::fromJson(device);
            if (!profile)
                throw std::runtime_error("the account's profile cannot be read");
            // The credential kept here passes no block: the server's word on the account decides,
            // as it does for a code.
            if (co_await blockedNow(*profile)) {
                co_await refuseBlocked();
                co_return LoginStep::refused;
            }
            // sameAccount is true because number and id both matched, so completeSignIn keeps the
            // local data and nobody has to be asked.
            co_await completeSignIn(*profile, remember, true, key);
            co_return LoginStep::signedIn;
        }
        // Offline, the last owner of this device may still reach the PIN lock with the copy kept
        // here, unless this device knows the account to be blocked.
        if (deviceHoldsAccount && !reachable) {
            const auto profile = UserProfile::fromJson(device);
            if (!profile)
                throw std::runtime_error("the stored profile cannot be read");
            // The flag in the secure store is checked beside the profile's own, since
            // refuseBlocked and blockUserAccount write only the flag and leave the stored profile
            // untouched.
            const auto flag = co_await SecureStore::instance().readWithin(kAccountBlocked, kStoreLimit);
            if (profile->isBlocked || flag.text() == kTrue) {
                co_await refuseBlocked();
                co_return LoginStep::refused;
            }
            co_await completeSignIn(*profile, remember, true, key);
            co_return LoginStep::signedIn;
        }

        // Reached when this device holds no usable credential for the number. The digits go out
        // without the formatting: "+92 3001234567" is sent as "923001234567".
        const auto sent = co_await auth.signInWithPhoneOtp(digits);
        if (!self)
            co_return LoginStep::refused;
        if (!sent.ok()) {
            const BackendError& e = *sent.error;
            QString message = failureText(e);
            // The status picks the text: 404 for a number that is not registered, 429 for too many
            // requests, 422 for a malformed number. Any other status keeps the general network or
            // login message.
            if (e.httpStatus == 404)
                message = QStringLiteral("Yeh mobile number (") + mobile
                    + QStringLiteral(") register nahi hai. Pehle Sign Up / Register Now par click karein.");
            else if (e.httpStatus == 429)
                message = QStringLiteral("Too many codes were asked for this number. Please try again in a few minutes.");
            else if (e.httpStatus == 422)
                message = QStringLiteral("Please enter a valid mobile number.");
            setState(state().copyWith({.errorMessage = message, .isLoading = false}));
            co_return LoginStep::refused;
        }
        // Kept only after the code was really sent. verifyMobileCode reads both values later,
        // because the code screen passes in neither the number nor the remember choice.
        m_pendingMobile = digits;
        m_pendingRemember = remember;
        setState(state().copyWith({.isLoading = false}));
        co_return LoginStep::codeSent;
    } catch (...) {
        const QString why = error_hooks::currentExceptionText();
        notice(QStringLiteral("loginWithMobile error: "), why);
        if (self)
            setState(state().copyWith({.errorMessage = failureText(why), .isLoading = false}));
        co_return LoginStep::refused;
    }
}

// Second half of loginWithMobile. A failed try leaves m_pendingMobile set, so the user can enter
// another code for the same number; only completeSignIn clears it.
QCoro::Task<bool> AuthNotifier::verifyMobileCode(QString code, DiscardConfirm confirm)
{
    QPointer self(this);
    if (!m_pendingMobile) {
        setState(state().copyWith({.errorMessage = kLoginError}));
        co_return false;
    }
    setState(state().copyWith({.isLoading = true}));
    try {
        const QString digits = *m_pendingMobile;
        const QString key = numberKeyOf(digits);
        // The counter hangs on the 10-digit key and not on the typed text, so writing the number
        // with "92" or with "0" in front does not start a new count.
        const QString scope = kMobileLoginScopePrefix + key;
        auto& limiter = QuarnDefenseController::instance();
        const QuarnRateLimitResult allowed = co_await limiter.checkRateLimit(scope);
        if (!allowed.allowed) {
            if (self)
                setState(state().copyWith({.errorMessage = allowed.message, .isLoading = false}));
            co_return false;
        }
        // Asked before the code is used: the session it gives replaces the one that could still
        // hand the other account's waiting changes to the server.
        const QJsonObject device = co_await storedProfile();
        const bool sameAccount = sameNumber(textOf(device, {"mobile_number", "mobileNumber"}), key);
        if (!co_await mayReplaceLocalData(sameAccount, confirm)) {
            if (self)
                setState(state().copyWith({.errorMessage = kKeptLocalData, .isLoading = false}));
            co_return false;
        }
        const auto verified = co_await client().auth().verifyPhoneOtp(digits, code.trimmed());
        if (!self)
            co_return false;
        // Three kinds of failure are told apart. A ban stores the ticket and the device's block
        // flag, a network error changes nothing, and only the remaining refusals count as a wrong
        // code, so a bad connection does not use up tries.
        if (!verified.ok()) {
            const BackendError& e = *verified.error;
            QString message = kInvalidCode;
            if (e.code == QLatin1String("user_banned")) {
                co_await keepBlockTicket(e);
                co_await SecureStore::instance().writeWithin(kAccountBlocked, kTrue, kStoreLimit);
                message = kBlocked;
                if (self)
                    setState(state().copyWith({.isBlocked = true}));
            } else if (e.isNetwork) {
                message = kNetworkError;
            } else {
                co_await limiter.recordFailure(scope);
            }
            if (self)
                setState(state().copyWith({.errorMessage = message, .isLoading = false}));
            co_return false;
        }
        // The verified code has opened the session, so the profile is looked up by the server's
        // user id. The typed digits only fill the number of a profile that has to be made.
        const auto profile = co_await ownProfile(digits);
        if (!self)
            co_return false;
        if (!profile)
            throw std::runtime_error("the account's profile cannot be read");
        // An equal number alone does not make it the same account: the stored id must also be the
        // one the server gave.
        const bool sameUser = sameAccount && textOf(device, {"id"}) == profile->id.value_or(QString());
        co_await completeSignIn(*profile, m_pendingRemember, sameUser, key);
        co_return true;
    } catch (...) {
        const QString why = error_hooks::currentExceptionText();
        notice(QStringLiteral("verifyMobileCode error: "), why);
        if (self)
            setState(state().copyWith({.errorMessage = failureText(why), .isLoading = false}));
        co_return false;
    }
}

// Order matters: the input checks run before any request, the availability check before any code
// is mailed, and the pending profile is stored before the mail goes out, so it is there when the
// code comes back.
QCoro::Task<bool> AuthNotifier::initiateEmailSignup(UserProfile pending)
{
    QPointer self(this);
    setState(state().copyWith({.pendingProfile = pending, .isLoading = true}));
    // Uses this directly, so it may be called only where the object is known to be alive; after a
    // wait, self has to be tested first.
    auto refuse = [this](const QString& message) { setState(state().copyWith({.errorMessage = message, .isLoading = false})); };
    try {
        const auto email = QuarnInputGuard::sanitizeEmail(pending.email);
        if (!email || email->isEmpty()) {
            refuse(QStringLiteral("Valid email address is required."));
            co_return false;
        }
        const QString digits = QuarnInputGuard::sanitizeDigitsOnly(pending.mobileNumber);
        if (digits.isEmpty()) {
            refuse(QStringLiteral("Valid mobile number is required."));
            co_return false;
        }
        // Whether the address or the number is taken: the server answers yes or no, never whose.
        const QJsonObject params{{"p_email", *email}, {"p_mobile", digits}};
        // A failed check does not stop the sign-up. It is logged and the flow goes on, leaving the
        // decision to the sign-up request itself.
        const auto status = co_await client().rpc(QStringLiteral("registration_status"), params);
        if (!self)
            co_return false;
        if (status.ok()) {
            const QJsonObject taken = status.value.value_or(QJsonValue()).toObject();
            if (taken.value(QStringLiteral("email_taken")).toBool()) {
                refuse(QStringLiteral("This email (") + *email + QStringLiteral(") is already registered. Please go to Login."));
                co_return false;
            }
            if (taken.value(QStringLiteral("mobile_taken")).toBool()) {
                refuse(QStringLiteral("This mobile number (") + pending.mobileNumber + QStringLiteral(") is already registered. Please go to Login."));
                co_return false;
            }
        } else {
            notice(QStringLiteral("Registration check error: "), status.errorText());
        }
        // The second copy of pendingProfile: if the app restarts before the code is entered, the
        // state is empty and verifyEmailOtp reads the profile from here.
        co_await SecureStore::instance().writeWithin(kPendingSignupProfile, compactJson(pending.toJson()), kStoreLimit);
        m_signupSealedPassword = false;

        // The code request comes first. If it is refused, an account is created with a generated
        // password instead, and that password is sealed in the vault, since the user never sees
        // it. m_signupSealedPassword records that this second way was taken.
        const auto sent = co_await client().auth().signInWithOtp(*email, true);
        if (!sent.ok()) {
            const QString password = QuarnMtdShield::generateStrongAuthSecret();
            const auto made = co_await client().auth().signUp(*email, password, pending.fullName, digits);
            if (!made.ok())
                throw std::runtime_error(made.errorText().toStdString());
            const auto sealed = co_await QuarnMtdShield::saveAuthPassword(password);
            if (!sealed.ok())
                throw std::runtime_error(sealed.error.toStdString());
            m_signupSealedPassword = true;
        }
        if (self)
            setState(state().copyWith({.isLoading = false, .codeOnServerConsole = client().auth().lastCodeOnServerConsole()}));
        co_return true;
    } catch (...) {
        const QString why = error_hooks::currentExceptionText();
        notice(QStringLiteral("initiateEmailSignup error: "), why);
        if (self)
            refuse(QStringLiteral("Failed to send OTP: ") + why);
        co_return false;
    }
}

// One entry for sign-up, PIN recovery, PIN challenge and a plain address check. The shared part
// settles whose data is on this PC and verifies the code; afterwards each flow sets its own state.
// Problems found on the way are thrown and end in the one catch block.
QCoro::Task<bool> AuthNotifier::verifyEmailOtp(QString email, QString code, bool isForgotPin, bool isPinChallenge, bool isSignup,
                                               DiscardConfirm confirm)
{
    QPointer self(this);
    setState(state().copyWith({.isLoading = true}));
    try {
        const QString address = email.trimmed();
        // Taken once at the start, so the checks before and after the waits compare with the same
        // user even if the state changes in between.
        const auto current = state().currentUser;
        const bool pinFlow = isForgotPin || isPinChallenge;
        // A code resets or unlocks only the account it was sent to: with somebody signed in,
        // another address is refused before its code is even tried.
        if (!isSignup && current && current->email.trimmed().compare(address, Qt::CaseInsensitive) != 0)
            throw std::runtime_error("the code belongs to another account");
        // Nobody signed in: whose this PC's data is, asked before the code is used.
        QJsonObject device;
        bool sameAccount = false;
        if (!current) {
            device = co_await storedProfile();
            // Without a signed-in user the stored profile's address tells whose data this is. An
            // empty address never matches, or it would equal an empty stored one.
            sameAccount = !address.isEmpty() && textOf(device, {"email"}).compare(address, Qt::CaseInsensitive) == 0;
            // A sign-up is let through without a question here; registerOwner is the step that
            // takes a confirm for that flow.
            if (!co_await mayReplaceLocalData(sameAccount || isSignup, confirm)) {
                if (self)
                    setState(state().copyWith({.errorMessage = kKeptLocalData, .isLoading = false}));
                co_return false;
            }
        }
        // One try per code: the server counts every wrong try against the account.
        const QString type = isSignup ? QStringLiteral("signup") : QStringLiteral("email");
        const auto verified = co_await client().auth().verifyOtp(address, code.trimmed(), type);
        if (!self)
            co_return false;
        if (!verified.ok()) {
            // Does nothing unless the refusal is a ban that carries a ticket, so it can be called
            // for every failure before the exception is thrown.
            co_await keepBlockTicket(*verified.error);
            throw std::runtime_error(verified.errorText().toStdString());
        }
        const QString uid = verified.value->user.id;
        if (uid.isEmpty())
            throw std::runtime_error("OTP Verification failed: User ID is null.");
        // The address was compared before the code was sent; this compares the account id the
        // server gave. A user whose profile has no id yet passes on the address alone.
        if (!isSignup && current && current->id && !current->id->isEmpty() && *current->id != uid)
            throw std::runtime_error("the code belongs to another account");
        // The code opened another account than the one this PC's data and keys belong to: they
        // go before anything of the new account is written (the owner agreed above).
        if (!isSignup && !current) {
            const QString owner = textOf(device, {"id"});
            // The stored id decides when there is one; the address match counts only when the id
            // is missing. Stored id "a1" with a verified "b2" drops the data even if the addresses
            // agree; no id and an equal address keeps it.
            if (!(owner.isEmpty() ? sameAccount : owner == uid))
                co_await dropPreviousAccount();
            if (!self)
                co_return false;
        }

        if (isSignup) {
            // The state's copy is preferred; the stored one serves after a restart. If neither
            // exists, the sign-up falls through to the account's own profile below.
            std::optional<UserProfile> profile = state().pendingProfile;
            if (!profile) {
                const auto stored = co_await SecureStore::instance().readWithin(kPendingSignupProfile, kStoreLimit);
                if (!stored.text().isEmpty())
                    profile = UserProfile::fromJson(QJsonDocument::fromJson(stored.text().toUtf8()).object());
            }
            if (profile) {
                // The pending profile was filled in before the account existed. The server's id
                // has to be set first, because createProfile and the local copy both go by it.
                profile->id = uid;
                co_await createProfile(*profile);
                co_await writeProfile(*profile, true);
                co_await SecureStore::instance().writeOrThrow(kRememberSession, kTrue, QStringLiteral("the remember flag"));
                co_await SecureStore::instance().removeWithin(kPendingSignupProfile, kStoreLimit);
                if (!self)
                    co_return false;
                // The new owner is the current user but not yet unlocked: both flags are false
                // until a PIN is set. The pending profile is cleared on the copy, so listeners get
                // a single change.
                AuthState next = state().copyWith({.isAuthenticated = false, .currentUser = *profile, .isPinVerified = false, .isLoading = false});
                next.pendingProfile.reset();
                setState(next);
                // A brand-new account has no PIN, and the code just checked opens the time window
                // in which one may be set.
                m_pinKnownAbsent = true;
                notePinChangeVerified(address);
                co_return true;
            }
            const auto found = co_await ownProfile(QString());
            if (found && self) {
                co_await writeProfile(*found, true);
                setState(state().copyWith({.currentUser = *found, .isLoading = false}));
                notePinChangeVerified(address);
                co_return true;
            }
        }
        // Neither recovery nor challenge: the code only had to be right. Nothing is unlocked and
        // no user is set. A sign-up for which no profile was found ends here too.
        if (!pinFlow) {
            if (self)
                setState(state().copyWith({.isLoading = false}));
            co_return true;
        }

        // A right code proves the account as a PIN would, so the count of wrong PINs is cleared;
        // otherwise a user locked out by the limit would still have to wait after recovering.
        co_await QuarnDefenseController::instance().recordSuccess(kPinScope);
        try {
            const auto found = co_await ownProfile(QString());
            if (found && self) {
                co_await writeProfile(*found, true);
                setState(state().copyWith({.currentUser = *found}));
            }
        } catch (...) {
            // The profile stays as this device knows it.
        }
        if (!self)
            co_return false;
        // Nothing is unlocked for nobody: without the account's profile no session opens here.
        if (!state().currentUser) {
            setState(state().copyWith({.errorMessage = kProfileUnread, .isLoading = false}));
            co_return false;
        }
        // Runs after the profile was set, because the window is meant for the signed-in account
        // with this address.
        notePinChangeVerified(address);
        // Only the challenge counts as a passed PIN. Recovery leaves isPinVerified false, and the
        // user goes on to choose a new PIN.
        setState(state().copyWith({.isAuthenticated = true, .isPinVerified = isPinChallenge, .isLoading = false}));
        co_return true;
    } catch (...) {
        // The different reasons thrown above end in the same message on screen; the real one is
        // found only in the notice log.
        notice(QStringLiteral("verifyEmailOtp error: "), error_hooks::currentExceptionText());
        if (self)
            setState(state().copyWith({.errorMessage = kInvalidCode, .isLoading = false}));
        co_return false;
    }
}

// Returns the error text and leaves errorMessage alone, so the calling screen decides how to show
// it. The pending sign-up is not touched either: a new code belongs to the same registration.
QCoro::Task<std::optional<QString>> AuthNotifier::resendEmailCode(QString email)
{
    const QString address = email.trimmed();
    QPointer self(this);
    const auto sent = co_await client().auth().signInWithOtp(address, true);
    if (!sent.ok())
        co_return sent.errorText();
    if (self)
        setState(state().copyWith({.codeOnServerConsole = client().auth().lastCodeOnServerConsole()}));
    co_return std::nullopt;
}

// The state changes before the first wait, so the app is locked at once, whatever the store or the
// server does afterwards. The stored flag then keeps the block over a restart.
QCoro::Task<> AuthNotifier::blockUserAccount(QString email)
{
    setState(state().copyWith({.isAuthenticated = false, .isPinVerified = false, .isBlocked = true}));
    if (!co_await SecureStore::instance().writeWithin(kAccountBlocked, kTrue, kStoreLimit)) {
        notice(QStringLiteral("blockUserAccount error: "), QStringLiteral("the secure store did not take the flag"));
        co_return;
    }
    // The server blocks the account that the wrong codes were tried for; from here only the
    // signed-in user's own row may be written, never a typed address.
    const QString address = email.trimmed();
    const auto& session = client().auth().session();
    if (address.isEmpty() || !session || session->user.email.compare(address, Qt::CaseInsensitive) != 0)
        co_return;
    // Copied before the wait, so a session that ends meanwhile does not change whose row is
    // marked.
    const QString id = session->user.id;
    const QDateTime at = Clock::instance().now();
    // Queued first and then sent, like a new profile. A send that fails is only logged, as the
    // block already holds on this device.
    const bool queued = co_await ProfileRepository::markBlocked(id, at);
    const SyncEngine::Outcome pushed = co_await ProfileRepository::sendNow(queued, id, kLookupLimit);
    if (!pushed.ok)
        notice(QStringLiteral("blockUserAccount notice: "), pushed.error);
}

QCoro::Task<bool> AuthNotifier::blockedNow(UserProfile profile)
{
    // The profile's own flag settles it without a request.
    if (profile.isBlocked)
        co_return true;
    try {
        const QString address = profile.email.trimmed();
        // Only a clear "blocked" counts. No backend (an empty optional) and "unknown" both compare
        // unequal and give false, and so does a look-up that throws, through the catch below.
        if (!address.isEmpty())
            co_return co_await blockedOnServer(address) == AccountBlockCheck::blocked;
    } catch (...) {
        notice(QStringLiteral("Account block check notice: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

// The session the kept credential opened is let go and the device remembers the block.
QCoro::Task<> AuthNotifier::refuseBlocked()
{
    QPointer self(this);
    // Written before the sign-out, so the device knows of the block even if the sign-out request
    // fails.
    co_await SecureStore::instance().writeWithin(kAccountBlocked, kTrue, kStoreLimit);
    if (client().isConfigured() && client().auth().isSignedIn())
        co_await client().auth().signOut();
    if (self)
        setState(state().copyWith({.isBlocked = true, .errorMessage = kBlocked, .isLoading = false}));
}

QCoro::Task<> AuthNotifier::keepBlockTicket(const BackendError& refusal)
{
    // Other refusals leave the store alone, so a ticket kept from an earlier ban is not
    // overwritten by an empty one.
    if (refusal.code != QLatin1String("user_banned") || refusal.blockTicket.trimmed().isEmpty())
        co_return;
    if (!co_await SecureStore::instance().writeWithin(kAccountBlockTicket, refusal.blockTicket.trimmed(), kStoreLimit))
        notice(QStringLiteral("blockUserAccount error: "), QStringLiteral("the secure store did not take the block ticket"));
}

// Three outcomes: empty when no backend is configured, a status when the server gave one, and an
// exception when the request failed or the answer was not understood. Each caller decides what the
// exception means: blockedNow takes it as not blocked, checkAccountBlockState as blocked.
QCoro::Task<std::optional<AccountBlockCheck>> AuthNotifier::blockedOnServer(QString email)
{
    if (!client().isConfigured())
        co_return std::nullopt;
    const auto ticket = co_await SecureStore::instance().readWithin(kAccountBlockTicket, kStoreLimit);
    QJsonObject params{{"p_email", email.trimmed()}};
    // The ticket is optional: a device that never got one asks with the address alone.
    if (!ticket.text().trimmed().isEmpty())
        params.insert(QStringLiteral("p_ticket"), ticket.text().trimmed());
    const auto answer = co_await client().rpc(QStringLiteral("account_block_status"), params);
    if (!answer.ok())
        throw std::runtime_error(answer.errorText().toStdString());
    // A missing or malformed answer turns into an empty string here, matches none of the three
    // words and reaches the throw at the end, so it is never mistaken for "free".
    const QString status = answer.value.value_or(QJsonValue()).toObject().value(QStringLiteral("status")).toString();
    if (status == QLatin1String("free"))
        co_return AccountBlockCheck::free;
    if (status == QLatin1String("blocked"))
        co_return AccountBlockCheck::blocked;
    if (status == QLatin1String("unknown"))
        co_return AccountBlockCheck::unknown;
    throw std::runtime_error("the block look-up answered no status");
}

// Blocked if either side says so. A "free" or "unknown" from the server does not end the check:
// the device's flag is still read, and it stays set until checkAccountBlockState removes it.
QCoro::Task<bool> AuthNotifier::isAccountBlocked(QString email)
{
    try {
        if (!email.trimmed().isEmpty()) {
            if (co_await blockedOnServer(email) == AccountBlockCheck::blocked)
                co_return true;
        }
    } catch (...) {
        // The device's own flag decides.
    }
    const auto flag = co_await SecureStore::instance().readWithin(kAccountBlocked, kStoreLimit);
    co_return flag.text() == kTrue;
}

QCoro::Task<bool> AuthNotifier::checkAccountBlockedStatus(std::optional<QString> email)
{
    // Both "blocked" and "unknown" give false here. Callers that must tell them apart need
    // checkAccountBlockState.
    co_return co_await checkAccountBlockState(std::move(email)) == AccountBlockCheck::free;
}

// Only the server's "free" lifts the device's flag: an address it cannot confirm, and a look-up
// that fails, leave the block standing.
QCoro::Task<AccountBlockCheck> AuthNotifier::checkAccountBlockState(std::optional<QString> email)
{
    QPointer self(this);
    try {
        QString address = email.value_or(QString()).trimmed();
        // Without a given address the signed-in user's own is checked.
        if (address.isEmpty() && state().currentUser)
            address = state().currentUser->email.trimmed();
        // With no address at all there is nobody to ask the server about, so the device's flag
        // alone decides and is left as it is.
        if (address.isEmpty()) {
            const auto flag = co_await SecureStore::instance().readWithin(kAccountBlocked, kStoreLimit);
            co_return flag.text() == kTrue ? AccountBlockCheck::blocked : AccountBlockCheck::free;
        }
        const auto answer = co_await blockedOnServer(address);
        // No backend to ask means nobody confirmed that the account is free, so the answer is
        // blocked.
        if (!answer)
            co_return AccountBlockCheck::blocked;
        if (*answer != AccountBlockCheck::free)
            co_return *answer;
        // The stored flag goes first and the state follows, so the screen is released only after
        // the removal was tried.
        co_await SecureStore::instance().removeWithin(kAccountBlocked, kStoreLimit);
        if (self)
            setState(state().copyWith({.isBlocked = false}));
        co_return AccountBlockCheck::free;
    } catch (...) {
        notice(QStringLiteral("checkAccountBlockedStatus error: "), error_hooks::currentExceptionText());
        co_return AccountBlockCheck::blocked;
    }
}

} // namespace tv
