#pragma once
// A loopback stand-in of the Google services the Drive backup talks to: the token endpoint
// (authorization-code with PKCE, refresh), the user-info profile and the Drive v3 files API
// (search, folder creation, resumable and multipart upload, download, delete). Tests play the
// browser themselves: authorize() stands for the user's consent and gives the code that the
// redirect then carries.
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

class QTcpServer;
class QTcpSocket;

namespace tv::test {

class GoogleDriveStandIn : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QString path;
        QUrlQuery query;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct File {
        QString id;
        QString name;
        QString mimeType;
        QStringList parents;
        QString description;
        QByteArray content;
        QString modifiedTime;
        bool trashed = false;
        bool withoutSize = false;
    };

    QString clientId = QStringLiteral("stand-in-client.apps.example");
    QString clientSecret = QStringLiteral("stand-in-secret");
    QJsonObject profile{{"id", "g-1001"}, {"email", "owner@example.com"}, {"name", "Ayesha Khan"}, {"picture", "https://example.com/a.png"}};

    // Switches for the paths that are hard to reach with the real service.
    bool resumableOmitsLocation = false;
    bool foldersFail = false;
    bool profileFails = false;
    // The search for backup files answers a server error.
    bool backupListingFails = false;
    // A resumable start answers with this upload address in place of its own.
    QByteArray resumableLocationOverride;

    explicit GoogleDriveStandIn(QObject* parent = nullptr);
    ~GoogleDriveStandIn() override;

    bool start();
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // The user consents on the page at consentUrl: a code bound to its client, redirect and
    // challenge. Empty when the page's request is not one Google would accept.
    QString authorize(const QUrl& consentUrl);
    // Refresh tokens stop working (revoked by the user).
    void revokeRefreshTokens() { m_refreshTokens.clear(); }
    QString issueRefreshToken();

    const QList<Request>& requests() const { return m_requests; }
    QList<Request> requestsTo(const QString& path) const;
    QMap<QString, File>& files() { return m_files; }

private:
    struct Grant {
        QString redirectUri;
        QString challenge;
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    void onReadable(QTcpSocket* socket);
    Answer handle(const Request& r);
    Answer token(const Request& r);
    Answer listFiles(const Request& r);
    Answer createFile(const QJsonObject& meta, const QByteArray& content);
    bool authorized(const Request& r) const;
    QString nextTime();

    QTcpServer* m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QString, Grant> m_codes;
    QSet<QString> m_refreshTokens;
    QSet<QString> m_accessTokens;
    QHash<QString, QByteArray> m_sessions; // upload session -> metadata
    QMap<QString, File> m_files;
    QList<Request> m_requests;
    int m_serial = 0;
};

} // namespace tv::test
