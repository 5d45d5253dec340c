#pragma once
// The backup service pointed at the Google stand-in, and a browser the tests drive by hand.
#include "backup_fixture.h"
#include "core/utils/async.h"
#include "features/backup/services/drive_sign_in_store.h"
#include "support/google_drive_stand_in.h"

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QNetworkReply>

#include <memory>

namespace tv::test {

// A sign-in under way, started without waiting.
struct PendingSignIn {
    bool done = false;
    std::optional<DesktopGoogleSignInAccount> account;
    QString error;
};

inline QCoro::Task<> awaitSignIn(GoogleDriveBackupService& service, std::shared_ptr<PendingSignIn> pending)
{
    try {
        pending->account = co_await service.signIn();
    } catch (const std::exception& e) {
        pending->error = QString::fromUtf8(e.what());
    }
    pending->done = true;
}

struct PageAnswer {
    int status = 0; // 0: no answer (nothing listens any more)
    QByteArray body;
};

// One GET as the browser sends it after the consent page.
inline PageAnswer browse(const QUrl& url)
{
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    waitUntil([reply] { return reply->isFinished(); });
    PageAnswer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    return a;
}

template <class Base>
class DriveTestOn : public BackupTestOn<Base> {
protected:
    void SetUp() override
    {
        BackupTestOn<Base>::SetUp();
        ASSERT_TRUE(google.start());
        pointAtStandIn(BackupTestOn<Base>::service());
    }

    void pointAtStandIn(GoogleDriveBackupService& s)
    {
        GoogleDriveSettings settings;
        settings.clientId = google.clientId;
        settings.clientSecret = google.clientSecret;
        settings.authBase = settings.tokenBase = settings.apiBase = google.baseUrl();
        s.setSettings(settings);
    }
    // The state of an earlier sign-in: a refresh token Google still accepts.
    void signedInBefore() { fakeSecureStorage().values.insert(drive_keys::refreshToken, google.issueRefreshToken()); }

    std::shared_ptr<PendingSignIn> startSignIn()
    {
        auto pending = std::make_shared<PendingSignIn>();
        startDetached(awaitSignIn(BackupTestOn<Base>::service(), pending));
        return pending;
    }
    // The consent page the sign-in opened in the browser.
    QUrl consentPage()
    {
        waitUntil([] { return !fakeUrlLauncher().launched.isEmpty(); });
        return fakeUrlLauncher().launched.value(0);
    }
    static QString member(const QUrl& url, const char* key)
    {
        return QUrlQuery(url).queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    }
    static QUrl redirect(const QUrl& consent, const QList<QPair<QString, QString>>& members)
    {
        QUrl url(member(consent, "redirect_uri") + "/");
        QUrlQuery q;
        q.setQueryItems(members);
        url.setQuery(q);
        return url;
    }

    GoogleDriveStandIn google;
};

using DriveTest = DriveTestOn<AppTest>;

} // namespace tv::test
