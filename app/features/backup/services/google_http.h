#pragma once
// Plain HTTP calls to Google's services: an answer is its status, body and the headers the
// callers read, never an exception. Status 0 means no answer came (network failure, time-out).
#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QUrl>

#include <chrono>

class QNetworkAccessManager;

namespace tv {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QByteArray location;
    QString error; // why no answer came

    bool ok() const { return status == 200 || status == 201; }
    // The body as text, or the reason there is none.
    QString bodyText() const { return status == 0 ? error : QString::fromUtf8(body); }
};

class GoogleHttp : public QObject {
    Q_OBJECT
public:
    explicit GoogleHttp(QObject* parent = nullptr);

    enum class Method { get, post, put, remove };

    QCoro::Task<HttpAnswer> send(Method method, QUrl url, HttpHeaders headers, QByteArray body = {},
                                 std::chrono::milliseconds timeout = std::chrono::seconds(120));
    // A form POST (application/x-www-form-urlencoded) of the fields.
    QCoro::Task<HttpAnswer> postForm(QUrl url, QList<QPair<QString, QString>> fields);

private:
    QNetworkAccessManager* m_network;
};

} // namespace tv
