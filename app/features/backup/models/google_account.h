#pragma once
// The Google account the Drive backups go to, as the sign-in left it.
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct DesktopGoogleSignInAccount {
    QString email;
    std::optional<QString> displayName;
    QString id;
    std::optional<QString> photoUrl;
    QString accessToken;

    // The headers every Drive call carries.
    QList<QPair<QByteArray, QByteArray>> authHeaders() const
    {
        return {{"Authorization", "Bearer " + accessToken.toUtf8()}, {"X-Goog-AuthUser", "0"}};
    }
};

} // namespace tv
