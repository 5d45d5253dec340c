#pragma once
// The PIN verifier and the credential vault. A PIN is kept only as a salted, iterated hash
// ("tv_mh1$salt$hash") that travels between devices, so its computation is fixed bit for bit.
// Small secrets the app must use again (the backend password, the operator console's record) are
// sealed into text envelopes that only this device can open: an AEAD cipher under a key derived
// from a random secret that never leaves this device's secure store.
#include "core/platform/platform_result.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tv {

class AppContext;

// What a PIN check against the stored verifier found.
struct QuarnPinCheck {
    bool matched = false;
    bool needsUpgrade = false;       // the verifier used was a plain PIN: re-save it as a hash
    std::optional<QString> verifier; // the stored text that was used
};

class QuarnMtdShield {
public:
    // --- PIN verifier ---
    // count bytes from the system's cryptographically secure generator.
    static QByteArray randomBytes(int count);
    // The PIN is trimmed first. An empty salt means a fresh 16-byte one.
    static QString hashPinMemoryHard(const QString& pin, const QByteArray& saltBytes = {});
    // A stored text that is not a hardened hash is a plain PIN from an older installation.
    static bool verifyPinMemoryHard(const QString& pin, const QString& stored);
    static bool isHardenedHash(const QString& text);
    // For secrets that were never kept in the clear (the operator console's password): a stored
    // text without the hash form matches nothing.
    static bool verifyHardenedOnly(const QString& secret, const QString& stored);
    // Stores a fresh hash under "user_pin_hash", drops the plain "user_pin", marks the PIN enabled.
    static QCoro::Task<PlatformResult<QString>> saveHashedPin(QString pin);
    // Checks against "user_pin_hash", else the plain "user_pin", else the profile's verifier.
    static QCoro::Task<PlatformResult<QuarnPinCheck>> verifyStoredPin(QString pin, QString profileVerifier);

    // --- Credential vault ---
    // Whole minutes since 1970-01-01 00:00 UTC on the application clock.
    static qint64 currentEpoch();
    // "qmtd1$epoch$nonce$ciphertext$tag"; empty only if the cipher itself fails.
    static QString sealEnvelope(const QString& secret, const QString& context, const QByteArray& bindingSecret);
    // None for anything that is not an intact envelope sealed with this context and secret.
    static std::optional<QString> openEnvelope(const QString& envelope, const QString& context,
                                               const QByteArray& bindingSecret);

    // The vault of the current context. Each has a form taking the context, for work that may
    // resume after another context became current: it keeps to the device it started on.
    static QCoro::Task<PlatformStatus> saveAuthPassword(QString password);
    static QCoro::Task<PlatformStatus> saveAuthPassword(AppContext& context, QString password);
    // The operator console's credential record.
    static QCoro::Task<PlatformStatus> saveVaultSecret(QString secret);
    static QCoro::Task<PlatformStatus> saveVaultSecret(AppContext& context, QString secret);
    // The value is none when nothing is stored or the envelope does not open here.
    static QCoro::Task<PlatformResult<QString>> readVaultSecret(QString name);
    static QCoro::Task<PlatformResult<QString>> readVaultSecret(AppContext& context, QString name);
    static QCoro::Task<PlatformResult<QString>> readAuthPassword();
    static QCoro::Task<PlatformResult<QString>> readAuthPassword(AppContext& context);
    // 48 characters with upper and lower case letters, digits and symbols, never "=".
    static QString generateStrongAuthSecret();

    // This device's 32-byte binding secret, created on first use and kept in the secure store
    // only. None when the secure store can neither give the secret nor keep a new one: a secret
    // that is not stored would seal envelopes that no later start could open.
    static QCoro::Task<std::optional<QByteArray>> ensureDeviceBindingSecret();
    static QCoro::Task<std::optional<QByteArray>> ensureDeviceBindingSecret(AppContext& context);

private:
    static QCoro::Task<PlatformStatus> sealAndStore(AppContext& context, QString name, QString secret, QStringList keys);
};

namespace detail {
// The binding secret held in memory for one application context; overlapping first calls wait
// on settled() so a device never ends up with two secrets.
class BindingSecretCache : public QObject {
    Q_OBJECT
public:
    QByteArray secret;
    bool busy = false;
signals:
    void settled();
};
} // namespace detail

} // namespace tv
