/*
 * Sends HTTP requests and turns what comes back into an HttpAnswer, waiting in a coroutine so that
 * the event loop keeps running. postForm encodes its fields and goes through send, which holds the
 * deadline and the reply's lifetime. An HTTP error such as 404 is returned as a normal answer with
 * its status; network failures and time-outs leave the status at 0 and fill in the error text.
 */
#include "google_http.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <memory>

namespace tv {

GoogleHttp::GoogleHttp(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    // A system proxy must never see the tokens of a loopback or Google exchange it was not asked to carry.
    m_network->setProxy(QNetworkProxy::NoProxy);
}

QCoro::Task<HttpAnswer> GoogleHttp::send(Method method, QUrl url, HttpHeaders headers, QByteArray body, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(url);
    // Tokens ride on the headers: a redirect is followed only within the same service.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = nullptr;
    switch (method) {
    case Method::get:
        reply = m_network->get(request);
        break;
    case Method::remove:
        reply = m_network->deleteResource(request);
        break;
    case Method::post:
        reply = m_network->post(request, body);
        break;
    case Method::put:
        reply = m_network->put(request, body);
        break;
    }
    // The coroutine may resume from inside the reply's own finished signal, so the reply is
    // deleted later by the event loop and not on the spot.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply, [](QNetworkReply* r) { r->deleteLater(); });

    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    // abort() makes the reply emit finished, so a time-out wakes the same wait as a normal end;
    // the flag tells the two apart.
    connect(&deadline, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(timeout);
    // A reply that has already finished will not emit the signal again, and waiting for it would
    // not end.
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    deadline.stop();

    HttpAnswer answer;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The flag is tested first because a reply cut off midway may already have a valid status with
    // only part of its body.
    if (timedOut || !status.isValid()) {
        answer.error = timedOut ? QStringLiteral("no answer within %1 s").arg(timeout.count() / 1000) : reply->errorString();
        co_return answer;
    }
    answer.status = status.toInt();
    answer.body = reply->readAll();
    answer.location = reply->rawHeader("Location");
    co_return answer;
}

QCoro::Task<HttpAnswer> GoogleHttp::postForm(QUrl url, QList<QPair<QString, QString>> fields)
{
    // Every name and value fully percent-encoded: a "+" or "&" in a code or token stays itself.
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // A code "a+b" is sent as "a%2Bb"; a bare "+" would be read as a space.
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    const HttpHeaders headers{{"Content-Type", "application/x-www-form-urlencoded"}};
    const HttpAnswer answer = co_await send(Method::post, url, headers, body, std::chrono::seconds(30));
    co_return answer;
}

} // namespace tv

#include "moc_google_http.cpp"
