/*
 * Translates between the three lock choices and the two flags in the secure store, and decides
 * whether a change from one to another may go ahead. Nothing is held between calls: the caller
 * passes the lock in use, and the rest is read afresh from the store and the sign-in provider. A
 * change runs through its checks in a fixed order and writes only after the last one, so every
 * earlier exit leaves the stored flags as they were.
 */
#include "app_lock_settings.h"

#include "core/services/secure_store.h"
#include "core/utils/notice_log.h"
#include "features/auth/state/auth_keys.h"
#include "features/auth/state/auth_notifier.h"

namespace tv {

namespace {
// The limit is given to each read, not to a whole method: readLock makes two reads in turn and may
// so wait up to 6000 ms.
constexpr std::chrono::milliseconds kAppLockReadLimit{3000};
} // namespace

const QList<AppLockKind>& AppLockSettings::options()
{
    // Built once and kept for the whole run, so the returned reference stays valid.
    static const QList<AppLockKind> all{AppLockKind::none, AppLockKind::pin, AppLockKind::fingerprint};
    return all;
}

QString AppLockSettings::label(AppLockKind kind)
{
    switch (kind) {
    case AppLockKind::pin:
        return QStringLiteral("PIN Lock");
    case AppLockKind::fingerprint:
        return QStringLiteral("Fingerprint");
    case AppLockKind::none:
        break;
    }
    return QStringLiteral("None");
}

AppLockKind AppLockSettings::fromFlags(const QString& pinEnabled, const QString& biometricEnabled)
{
    // The PIN flag decides first: a fingerprint flag left on without it still means no lock. The
    // comparison is exact, so an empty text counts as off.
    if (pinEnabled != auth_keys::kTrue)
        return AppLockKind::none;
    return biometricEnabled == auth_keys::kTrue ? AppLockKind::fingerprint : AppLockKind::pin;
}

QCoro::Task<std::optional<AppLockKind>> AppLockSettings::readLock()
{
    const SecureStore& store = SecureStore::instance();
    const auto pin = co_await store.readWithin(auth_keys::kPinEnabled, kAppLockReadLimit);
    const auto biometric = co_await store.readWithin(auth_keys::kBiometricEnabled, kAppLockReadLimit);
    // An unanswered read is kept apart from a flag that is off, so the caller can tell "no lock"
    // from "not known". One of the two missing is enough, since half the pair could describe the
    // wrong lock.
    if (!pin.answered || !biometric.answered)
        co_return std::nullopt;
    co_return fromFlags(pin.text(), biometric.text());
}

QCoro::Task<bool> AppLockSettings::pinIsSet()
{
    const auto& user = authProvider().state().currentUser;
    // The profile in memory is tried first and spares the store reads. A PIN of blanks only counts
    // as none.
    if (user && !user->pin.value_or(QString()).trimmed().isEmpty())
        co_return true;
    const SecureStore& store = SecureStore::instance();
    for (const QString& key : {auth_keys::kUserPinHash, auth_keys::kUserPin}) {
        const auto stored = co_await store.readWithin(key, kAppLockReadLimit);
        if (!stored.answered || !stored.text().isEmpty())
            co_return true;
    }
    co_return false;
}

QCoro::Task<bool> AppLockSettings::fingerprintAvailable()
{
    co_return co_await authProvider().checkBiometricAvailable();
}

QCoro::Task<AppLockSettings::Outcome> AppLockSettings::choose(AppLockKind current, AppLockKind chosen, AskPin askPin)
{
    if (chosen == current)
        co_return Outcome::kept;
    // Asked before the PIN, so nobody types it for a choice this PC cannot carry out. The reader
    // is queried only when the fingerprint is chosen.
    if (chosen == AppLockKind::fingerprint && !co_await fingerprintAvailable())
        co_return Outcome::notAvailable;
    const bool hasPin = co_await pinIsSet();
    // Whoever holds the unlocked PC must not take the lock off (or swap it) without the PIN;
    // without any PIN there is nothing that could be asked for.
    if (current != AppLockKind::none && hasPin) {
        std::optional<QString> pin;
        if (askPin) {
            auto asked = askPin();
            pin = co_await std::move(asked);
        }
        // An empty askPin, a question turned down and an empty entry all end here, so an empty PIN
        // is never sent for confirmation.
        if (!pin || pin->isEmpty())
            co_return Outcome::cancelled;
        const bool confirmed = co_await authProvider().confirmCurrentPin(*pin);
        if (!confirmed)
            co_return Outcome::wrongPin;
    }
    // A lock with no PIN behind it could never be opened: the PIN is set first, and saving it
    // turns the lock on.
    if (chosen != AppLockKind::none && !hasPin)
        co_return Outcome::needsPinSetup;
    // The reverse of fromFlags: none writes off and off, pin writes on and off, fingerprint writes
    // on and on. The fingerprint needs the PIN flag too, or it would read back as none.
    const bool pinOn = chosen != AppLockKind::none;
    const bool biometricOn = chosen == AppLockKind::fingerprint;
    // One write of both, in the order the start-up reads them.
    SecureStore::Entries flags{{auth_keys::kPinEnabled, pinOn ? auth_keys::kTrue : auth_keys::kFalse},
                               {auth_keys::kBiometricEnabled, biometricOn ? auth_keys::kTrue : auth_keys::kFalse}};
    auto write = SecureStore::instance().writeAll(std::move(flags));
    const PlatformStatus written = co_await std::move(write);
    // The store's reason goes to the log only; the caller learns just that the change was not
    // saved.
    if (!written.ok()) {
        notice(QStringLiteral("App lock notice: "), written.error);
        co_return Outcome::notSaved;
    }
    co_return Outcome::changed;
}

} // namespace tv
