#pragma once
// The app lock as the settings change it: the two stored flags the start-up reads, and the rules
// of a change. Leaving a lock takes the current PIN, a lock needs a PIN to open with, and the
// fingerprint is offered only where this PC can read one.
#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace tv {

enum class AppLockKind { none, pin, fingerprint };

class AppLockSettings {
public:
    // The choices in the order the sheet lists them.
    static const QList<AppLockKind>& options();
    // "None", "PIN Lock", "Fingerprint": the English names, translated where they are shown.
    static QString label(AppLockKind kind);
    // Both flags "true": the fingerprint; only the PIN flag: the PIN; anything else: none.
    static AppLockKind fromFlags(const QString& pinEnabled, const QString& biometricEnabled);

    // The lock the stored flags describe; none when the store could not be read.
    static QCoro::Task<std::optional<AppLockKind>> readLock();
    // Whether a PIN to unlock with exists (here or in the profile); a store that does not
    // answer counts as "it may", so a lock is never taken off on a guess.
    static QCoro::Task<bool> pinIsSet();
    static QCoro::Task<bool> fingerprintAvailable();

    enum class Outcome {
        changed,       // both flags written
        kept,          // the lock chosen is the one in use: nothing written
        cancelled,     // the current PIN was not given
        wrongPin,      // the current PIN was refused (the sign-in store says why)
        needsPinSetup, // no PIN yet: one must be set first, which turns the lock on itself
        notAvailable,  // no fingerprint reader here
        notSaved,      // the store refused a flag
    };
    // Asks for the current PIN; none when the user turned the question down.
    using AskPin = std::function<QCoro::Task<std::optional<QString>>()>;
    static QCoro::Task<Outcome> choose(AppLockKind current, AppLockKind chosen, AskPin askPin);
};

} // namespace tv
