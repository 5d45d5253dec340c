/*
 * Each token key is known to both stores: a read asks the secure store first and falls back to the
 * preferences, so a stored token and a sign-out also remove the preferences copy, which could
 * otherwise be read back later. The account details are plain preferences that storedAccount()
 * joins with a token supplied by the caller. The time of the last backup is kept apart from the
 * sign-in.
 */
#include "drive_sign_in_store.h"

#include "core/app_context.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"
#include "core/utils/notice_log.h"

namespace tv {

QCoro::Task<QString> DriveSignInStore::readSecret(QString key)
{
    // A failed read, a missing value and an empty one are treated alike: each goes on to the
    // preferences.
    const auto stored = co_await m_context.secureStore().read(key);
    if (stored.ok() && stored.value && !stored.value->isEmpty())
        co_return *stored.value;
    Preferences& prefs = m_context.preferences();
    const QString legacy = prefs.getString(key).value_or(QString());
    if (legacy.isEmpty())
        co_return QString();
    // Moved only once the secure store has it: a failed write leaves the token where it was.
    const auto moved = co_await m_context.secureStore().write(key, legacy);
    if (moved.ok())
        prefs.remove(key);
    else
        notice(QStringLiteral("Drive sign-in token move note: "), moved.error);
    // Returned even when the move failed, so the sign-in works in this run; the next read tries
    // the move again.
    co_return legacy;
}

QCoro::Task<QString> DriveSignInStore::refreshToken()
{
    co_return co_await readSecret(drive_keys::refreshToken);
}

QCoro::Task<> DriveSignInStore::saveTokens(QString accessToken, std::optional<QString> refreshToken)
{
    const SecureStore& store = m_context.secureStore();
    // An absent or empty refresh token leaves the stored one alone, since a renewal of the access
    // token commonly brings no new refresh token.
    if (refreshToken && !refreshToken->isEmpty()) {
        const auto saved = co_await store.write(drive_keys::refreshToken, *refreshToken);
        // Thrown before the preferences copy is removed and before the access token is written.
        // Failing to store the access token is only noted below, because a refresh token can
        // obtain another.
        if (!saved.ok())
            throw std::runtime_error(("the sign-in could not be stored: " + saved.error).toStdString());
        m_context.preferences().remove(drive_keys::refreshToken);
    }
    const auto saved = co_await store.write(drive_keys::accessToken, accessToken);
    if (!saved.ok())
        notice(QStringLiteral("Drive access token store note: "), saved.error);
    m_context.preferences().remove(drive_keys::accessToken);
}

void DriveSignInStore::saveProfile(const DesktopGoogleSignInAccount& account)
{
    Preferences& prefs = m_context.preferences();
    prefs.setValue(drive_keys::email, account.email);
    if (account.displayName)
        prefs.setValue(drive_keys::name, *account.displayName);
    if (account.photoUrl)
        prefs.setValue(drive_keys::photo, *account.photoUrl);
    prefs.setValue(drive_keys::id, account.id);
}

DesktopGoogleSignInAccount DriveSignInStore::storedAccount(const QString& accessToken) const
{
    const Preferences& prefs = m_context.preferences();
    DesktopGoogleSignInAccount account;
    account.email = prefs.getString(drive_keys::email).value_or(QString());
    account.displayName = prefs.getString(drive_keys::name);
    account.id = prefs.getString(drive_keys::id).value_or(QString());
    if (account.id.isEmpty())
        account.id = QStringLiteral("desktop_user");
    account.photoUrl = prefs.getString(drive_keys::photo);
    account.accessToken = accessToken;
    return account;
}

QCoro::Task<> DriveSignInStore::clear()
{
    // A failed removal is noted and the loop goes on, so the other token and the account details
    // are still removed.
    for (const QString& key : {drive_keys::refreshToken, drive_keys::accessToken}) {
        const auto removed = co_await m_context.secureStore().remove(key);
        if (!removed.ok())
            notice(QStringLiteral("Drive sign-out note: "), removed.error);
        m_context.preferences().remove(key);
    }
    for (const QString& key : {drive_keys::email, drive_keys::name, drive_keys::photo, drive_keys::id})
        m_context.preferences().remove(key);
}

void DriveSignInStore::setLastBackupTime(const QDateTime& localTime)
{
    // The format must stay the one lastBackupTime() parses with.
    m_context.preferences().setValue(drive_keys::lastBackupTime, localTime.toString(Qt::ISODateWithMs));
}

std::optional<QDateTime> DriveSignInStore::lastBackupTime() const
{
    const auto text = m_context.preferences().getString(drive_keys::lastBackupTime);
    if (!text)
        return std::nullopt;
    const QDateTime t = QDateTime::fromString(*text, Qt::ISODateWithMs);
    // Text that does not parse counts as no backup time.
    return t.isValid() ? std::optional<QDateTime>(t) : std::nullopt;
}

} // namespace tv
