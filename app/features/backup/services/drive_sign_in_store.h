#pragma once
// Where the Drive sign-in is kept between runs: the tokens in the secure store, the account's
// public details in the preferences. A token an older installation left in the preferences is
// moved into the secure store the first time it is read.
#include "features/backup/models/google_account.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>

#include <optional>

namespace tv {

class AppContext;

namespace drive_keys {
inline const QString refreshToken = QStringLiteral("google_drive_desktop_refresh_token");
inline const QString accessToken = QStringLiteral("google_drive_desktop_access_token");
inline const QString email = QStringLiteral("google_drive_desktop_email");
inline const QString name = QStringLiteral("google_drive_desktop_name");
inline const QString photo = QStringLiteral("google_drive_desktop_photo");
inline const QString id = QStringLiteral("google_drive_desktop_id");
inline const QString lastBackupTime = QStringLiteral("google_drive_last_backup_time");
} // namespace drive_keys

class DriveSignInStore {
public:
    explicit DriveSignInStore(AppContext& context) : m_context(context) {}

    // Empty when none is stored.
    QCoro::Task<QString> refreshToken();
    QCoro::Task<> saveTokens(QString accessToken, std::optional<QString> refreshToken);
    void saveProfile(const DesktopGoogleSignInAccount& account);
    // The stored account details with the token given ("desktop_user" when no id is stored).
    DesktopGoogleSignInAccount storedAccount(const QString& accessToken) const;
    // The six items of the sign-in; the time of the last backup stays.
    QCoro::Task<> clear();

    void setLastBackupTime(const QDateTime& localTime);
    std::optional<QDateTime> lastBackupTime() const;

private:
    // The secure store's value, or one left in the preferences by an older installation (then moved).
    QCoro::Task<QString> readSecret(QString key);

    AppContext& m_context;
};

} // namespace tv
