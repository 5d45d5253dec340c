/*
 * Answers HTTP on a loopback port in place of Google's sign-in and Drive services, with codes,
 * tokens, upload sessions and files kept in memory. start() comes first, because baseUrl() is
 * built from the port it obtains. Bytes gather per socket in onReadable() until a request is
 * whole; it is then recorded and handed to handle(), and the connection closes after the answer. A
 * sign-in goes through authorize() and then a token request, whose access token opens the Drive
 * paths. The shared counter m_serial numbers codes, tokens, sessions, files and times, so the
 * values follow from the order of calls.
 */
#include "google_drive_stand_in.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace tv::test {

namespace {

QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray errorBody(const QString& error)
{
    return json({{"error", error}});
}

// The PKCE S256 transform: the 32-byte digest becomes 43 characters of URL-safe base64 without "="
// padding. token() compares the result as text with the stored challenge, so alphabet and padding
// both matter.
QString s256(const QString& verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrlQuery formOf(const QByteArray& body)
{
    // A form encodes spaces as "+"; QUrlQuery reads "+" literally.
    QByteArray text = body;
    // A plus sign that belongs to a value arrives as "%2B" and is untouched here: "a+b%2Bc"
    // becomes "a%20b%2Bc", which formValue() decodes to "a b+c".
    text.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(text));
}

QString formValue(const QUrlQuery& q, const char* key)
{
    return q.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

QByteArray statusLine(int status)
{
    switch (status) {
    case 200:
        return "200 OK";
    case 204:
        return "204 No Content";
    case 400:
        return "400 Bad Request";
    case 401:
        return "401 Unauthorized";
    case 404:
        return "404 Not Found";
    default:
        return QByteArray::number(status) + " Error";
    }
}

} // namespace

GoogleDriveStandIn::GoogleDriveStandIn(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    // One signal may stand for several waiting connections, so the loop takes them until none is
    // left. On disconnect the buffer goes too, or a half-received request would stay under a dead
    // pointer; deleteLater() is used because the socket is still emitting its signal.
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server->nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadable(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                m_buffers.remove(s);
                s->deleteLater();
            });
        }
    });
}

GoogleDriveStandIn::~GoogleDriveStandIn() = default;

bool GoogleDriveStandIn::start()
{
    // Port 0 lets the system choose a free one, so several instances can run side by side.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QString GoogleDriveStandIn::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_server->serverPort());
}

QString GoogleDriveStandIn::authorize(const QUrl& consentUrl)
{
    const QUrlQuery q(consentUrl);
    auto v = [&q](const char* key) { return q.queryItemValue(QLatin1String(key), QUrl::FullyDecoded); };
    if (consentUrl.path() != QLatin1String("/o/oauth2/v2/auth") || v("client_id") != clientId || v("response_type") != QLatin1String("code")
        || v("code_challenge_method") != QLatin1String("S256") || v("code_challenge").isEmpty() || v("state").isEmpty())
        return {};
    const QString code = QStringLiteral("4/code-") + QString::number(++m_serial);
    // token() later compares both values, so the exchange must repeat this redirect address and
    // bring the verifier that hashes to this challenge.
    m_codes.insert(code, {v("redirect_uri"), v("code_challenge")});
    return code;
}

QString GoogleDriveStandIn::issueRefreshToken()
{
    // Tests can call this directly to start out already signed in, without authorize() and a code
    // exchange.
    const QString token = QStringLiteral("1//refresh-") + QString::number(++m_serial);
    m_refreshTokens.insert(token);
    return token;
}

QList<GoogleDriveStandIn::Request> GoogleDriveStandIn::requestsTo(const QString& path) const
{
    QList<Request> out;
    for (const Request& r : m_requests)
        if (r.path == path)
            out << r;
    return out;
}

QString GoogleDriveStandIn::nextTime()
{
    // The counter moves on one second per call, so a file created later has a later time without
    // reading the clock. With m_serial at 4 the result is 09:00:05.
    return QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC).addSecs(++m_serial).toString(Qt::ISODateWithMs);
}

void GoogleDriveStandIn::onReadable(QTcpSocket* socket)
{
    // A reference into the hash, created empty on the first bytes. It stays valid until the entry
    // is removed below, so the body has to be copied out before that.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    // The head is still incomplete; the bytes stay in the buffer and the next readyRead tries
    // again.
    if (headEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    Request r;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r.method = first.value(0);
    // The request line carries just a path and query, so a host is put in front for QUrl to split
    // them.
    const QUrl target(QStringLiteral("http://127.0.0.1") + QString::fromLatin1(first.value(1)));
    r.path = target.path(QUrl::FullyEncoded);
    r.query = QUrlQuery(target);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing Content-Length reads as 0, so a request without a body is whole once its head is.
    const qsizetype length = r.headers.value("content-length").toLongLong();
    if (buffer.size() < headEnd + 4 + length)
        return;
    r.body = buffer.mid(headEnd + 4, length);
    m_buffers.remove(socket);
    // Recorded before it is handled, so tests also see requests that were refused.
    m_requests << r;

    const Answer a = handle(r);
    QByteArray out = "HTTP/1.1 " + statusLine(a.status) + "\r\nConnection: close\r\nContent-Type: application/json\r\n";
    for (const auto& [name, value] : a.headers)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body;
    socket->write(out);
    // Pending bytes are still written before the socket closes, so the answer is not cut short.
    socket->disconnectFromHost();
}

bool GoogleDriveStandIn::authorized(const Request& r) const
{
    const QByteArray auth = r.headers.value("authorization");
    // Skips the 7 characters of "Bearer ". revokeRefreshTokens() does not touch this set, so
    // access tokens already issued still work afterwards.
    return auth.startsWith("Bearer ") && m_accessTokens.contains(QString::fromLatin1(auth.mid(7)));
}

// The order of the checks matters: the token endpoint and the session upload come before the
// bearer check, so neither needs an access token.
GoogleDriveStandIn::Answer GoogleDriveStandIn::handle(const Request& r)
{
    if (r.method == "POST" && r.path == QLatin1String("/token"))
        return token(r);
    if (r.path.startsWith(QLatin1String("/upload/session/")) && r.method == "PUT") {
        const QString session = r.path.mid(16);
        if (!m_sessions.contains(session))
            return {404, errorBody("no such upload"), {}};
        // Joins the metadata kept when the session started with the bytes sent now. take() removes
        // the session, so a second PUT to it gets 404.
        return createFile(QJsonDocument::fromJson(m_sessions.take(session)).object(), r.body);
    }
    if (!authorized(r))
        return {401, errorBody("invalid_token"), {}};
    if (r.path == QLatin1String("/oauth2/v2/userinfo"))
        return profileFails ? Answer{500, errorBody("backendError"), {}} : Answer{200, json(profile), {}};
    if (r.path == QLatin1String("/drive/v3/files") && r.method == "GET")
        return listFiles(r);
    if (r.path == QLatin1String("/drive/v3/files") && r.method == "POST") {
        if (foldersFail)
            return {500, errorBody("backendError"), {}};
        return createFile(QJsonDocument::fromJson(r.body).object(), {});
    }
    if (r.path == QLatin1String("/upload/drive/v3/files") && r.method == "POST") {
        const QString type = r.query.queryItemValue(QStringLiteral("uploadType"));
        if (type == QLatin1String("resumable")) {
            const QString session = QString::number(++m_serial);
            // Stored before the switches are looked at, so the session exists even when the answer
            // withholds or replaces its address.
            m_sessions.insert(session, r.body);
            if (resumableOmitsLocation)
                return {200, {}, {}};
            const QByteArray location = resumableLocationOverride.isEmpty()
                                            ? (baseUrl() + QStringLiteral("/upload/session/") + session).toLatin1()
                                            : resumableLocationOverride;
            return {200, {}, {{"Location", location}}};
        }
        if (type == QLatin1String("multipart")) {
            const QByteArray contentType = r.headers.value("content-type");
            const qsizetype at = contentType.indexOf("boundary=");
            if (!contentType.startsWith("multipart/related") || at < 0)
                return {400, errorBody("bad multipart"), {}};
            const QByteArray boundary = "--" + contentType.mid(at + 9);
            // --b CRLF headers CRLF CRLF meta CRLF --b CRLF headers CRLF CRLF content CRLF --b-- CRLF
            QList<QByteArray> pieces;
            qsizetype from = 0;
            // Each piece is what lies between two boundaries. The first match only sets the
            // starting point, so a body with two parts has three matches, the closing one
            // included, and gives two pieces.
            while (true) {
                const qsizetype next = r.body.indexOf(boundary, from);
                if (next < 0)
                    break;
                if (from > 0)
                    pieces << r.body.mid(from, next - from);
                from = next + boundary.size();
            }
            if (pieces.size() != 2 || !r.body.endsWith(boundary + "--\r\n"))
                return {400, errorBody("bad multipart"), {}};
            // For the 14-byte piece CRLF "A: b" CRLF CRLF "hi" CRLF, the blank line is found at 6,
            // start is 10 and the length is 14 - 10 - 2 = 2, which leaves "hi".
            auto contentOf = [](const QByteArray& piece) {
                const qsizetype start = piece.indexOf("\r\n\r\n") + 4;
                return piece.mid(start, piece.size() - start - 2); // the CRLF before the next boundary
            };
            return createFile(QJsonDocument::fromJson(contentOf(pieces[0])).object(), contentOf(pieces[1]));
        }
        return {400, errorBody("bad uploadType"), {}};
    }
    if (r.path.startsWith(QLatin1String("/drive/v3/files/"))) {
        // The path was kept percent-encoded, so the id is decoded before the lookup. A trashed
        // file answers like one that does not exist.
        const QString id = QUrl::fromPercentEncoding(r.path.mid(16).toLatin1());
        const auto it = m_files.find(id);
        if (it == m_files.end() || it->trashed)
            return {404, errorBody("File not found: " + id), {}};
        if (r.method == "DELETE") {
            m_files.erase(it);
            return {204, {}, {}};
        }
        if (r.method == "GET" && r.query.queryItemValue(QStringLiteral("alt")) == QLatin1String("media"))
            return {200, it->content, {}};
    }
    return {404, errorBody("not found"), {}};
}

GoogleDriveStandIn::Answer GoogleDriveStandIn::token(const Request& r)
{
    const QUrlQuery form = formOf(r.body);
    if (r.headers.value("content-type") != "application/x-www-form-urlencoded" || formValue(form, "client_id") != clientId
        || formValue(form, "client_secret") != clientSecret)
        return {401, errorBody("invalid_client"), {}};
    const QString grant = formValue(form, "grant_type");
    // The number is used up even if the grant is then refused. From a fresh counter, a sign-in
    // gives code 1, access token 2 and refresh token 3.
    const QString access = QStringLiteral("ya29.access-") + QString::number(++m_serial);
    if (grant == QLatin1String("authorization_code")) {
        const QString code = formValue(form, "code");
        const auto it = m_codes.find(code);
        // A mismatch returns before the erase, so a failed exchange leaves the code in place.
        if (it == m_codes.end() || it->redirectUri != formValue(form, "redirect_uri") || it->challenge != s256(formValue(form, "code_verifier")))
            return {400, errorBody("invalid_grant"), {}};
        m_codes.erase(it); // a code is good once
        m_accessTokens.insert(access);
        return {200, json({{"access_token", access}, {"refresh_token", issueRefreshToken()}, {"expires_in", 3599}, {"token_type", "Bearer"}}), {}};
    }
    if (grant == QLatin1String("refresh_token")) {
        if (!m_refreshTokens.contains(formValue(form, "refresh_token")))
            return {400, errorBody("invalid_grant"), {}};
        m_accessTokens.insert(access);
        // No refresh token is sent back here; the client has to go on using the one it holds.
        return {200, json({{"access_token", access}, {"expires_in", 3599}, {"token_type", "Bearer"}}), {}};
    }
    return {400, errorBody("unsupported_grant_type"), {}};
}

GoogleDriveStandIn::Answer GoogleDriveStandIn::listFiles(const Request& r)
{
    const QString q = r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
    // These two patterns are the whole query language understood here, down to the spaces around
    // "=". A query worded otherwise gets 400, so a change to the app's search text needs a
    // matching change here.
    static const QRegularExpression folderSearch(QStringLiteral("^mimeType = '([^']+)' and name = '([^']+)' and trashed = false$"));
    static const QRegularExpression nameSearch(QStringLiteral("^name contains '([^']+)' and trashed=false$"));
    QList<File> found;
    if (const auto m = folderSearch.match(q); m.hasMatch()) {
        if (foldersFail)
            return {500, errorBody("backendError"), {}};
        for (const File& f : std::as_const(m_files))
            if (!f.trashed && f.mimeType == m.captured(1) && f.name == m.captured(2))
                found << f;
    } else if (const auto n = nameSearch.match(q); n.hasMatch()) {
        if (backupListingFails)
            return {500, errorBody("backendError"), {}};
        for (const File& f : std::as_const(m_files))
            if (!f.trashed && f.name.contains(n.captured(1)))
                found << f;
    } else {
        return {400, errorBody("Invalid Value"), {}};
    }
    // Times written by nextTime() have the same width, so comparing them as text orders them by
    // time. Without orderBy the files come in the map's key order, where "file-10" precedes
    // "file-9".
    if (r.query.queryItemValue(QStringLiteral("orderBy"), QUrl::FullyDecoded) == QLatin1String("modifiedTime desc"))
        std::sort(found.begin(), found.end(), [](const File& a, const File& b) { return a.modifiedTime > b.modifiedTime; });
    const int pageSize = r.query.queryItemValue(QStringLiteral("pageSize")).toInt();
    // Cut after sorting, so a page of 2 from 5 matches holds the two newest when that order was
    // asked for. A missing pageSize reads as 0 and means no limit.
    if (pageSize > 0 && found.size() > pageSize)
        found = found.mid(0, pageSize);
    QJsonArray files;
    for (const File& f : found) {
        QJsonObject o{{"id", f.id}, {"name", f.name}, {"createdTime", f.modifiedTime}, {"modifiedTime", f.modifiedTime}};
        // Sent as a string, as Drive does with 64-bit numbers; withoutSize leaves the key out
        // altogether.
        if (!f.withoutSize)
            o.insert(QStringLiteral("size"), QString::number(f.content.size()));
        files.append(o);
    }
    return {200, json({{"files", files}}), {}};
}

// Folders and both kinds of upload end here; a folder is just metadata with empty content. Names
// are not checked for duplicates, so the same name twice gives two files with different ids.
GoogleDriveStandIn::Answer GoogleDriveStandIn::createFile(const QJsonObject& meta, const QByteArray& content)
{
    File f;
    f.id = QStringLiteral("file-") + QString::number(++m_serial);
    f.name = meta.value(QStringLiteral("name")).toString();
    f.mimeType = meta.value(QStringLiteral("mimeType")).toString();
    for (const QJsonValue& p : meta.value(QStringLiteral("parents")).toArray())
        f.parents << p.toString();
    f.description = meta.value(QStringLiteral("description")).toString();
    f.content = content;
    f.modifiedTime = nextTime();
    m_files.insert(f.id, f);
    return {200, json({{"id", f.id}, {"name", f.name}}), {}};
}

} // namespace tv::test

#include "moc_google_drive_stand_in.cpp"
