/*
 * Sends push messages over HTTP and keeps a history of them. Both send methods take the same path:
 * load the service account document, trade a signed assertion for an access token, post the
 * messages with it, sum up the answers and record one history entry. The steps that set up the
 * connection report failure by throwing, and the send methods turn that into the error text of
 * their result. A message the service refuses is no exception: it comes back as a status and is
 * still recorded, whereas a failed setup leaves no history entry.
 */
#include "fcm_admin_service.h"

#include "push_history_store.h"
#include "push_targets.h"
#include "service_account_token.h"

#include "core/app_context.h"
#include "core/services/secure_store.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QCoro/QCoroNetworkReply>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <functional>
#include <stdexcept>
#include <vector>

namespace tv {

namespace {
struct FcmAnswer {
    int status = 0; // 0: no answer (network failure, time-out)
    QByteArray body;

    // Empty when the body is no JSON object or its name is no string, so it may be called on an
    // error answer as well.
    QString messageName() const
    {
        const QJsonValue name = QJsonDocument::fromJson(body).object().value(QLatin1String("name"));
        return name.isString() ? name.toString() : QString();
    }
};

// The data is taken by value because the coroutine outlives the call's temporaries; the network
// manager is a pointer and must live until the task ends. Failure is not thrown but shows as
// status 0.
QCoro::Task<FcmAnswer> fcmPost(QNetworkAccessManager* network, QUrl url, QByteArray contentType, QByteArray body,
                               QByteArray bearer, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // The token request itself has no bearer yet and goes out without this header.
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer);
    // The bearer token rides on the headers: no redirect may carry it elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A transfer that times out is aborted, which also emits finished, so the wait below ends.
    // Zero would switch the limit off.
    request.setTransferTimeout(int(timeout.count()));
    QNetworkReply* reply = network->post(request, body);
    // The coroutine resumes from the reply's own finished signal, so the reply may not be deleted
    // on the spot; deleteLater() leaves that to the event loop.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply, [](QNetworkReply* r) { r->deleteLater(); });
    // A reply that has already finished does not emit the signal again, and waiting for it would
    // never end.
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    FcmAnswer answer;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An error status such as 404 is an answer too, and its body is kept for the caller.
    if (status.isValid()) {
        answer.status = status.toInt();
        answer.body = reply->readAll();
    }
    co_return answer;
}

// Local time with milliseconds and without a zone offset.
QString fcmTimestamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QByteArray fcmJson(const QJsonValue& v)
{
    // A lone value as JSON text: wrapped in a list, then the brackets taken off.
    QByteArray text = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    // For all_users the list's text is ["all_users"], 13 characters long; taking 11 from position
    // 1 leaves the value with its quotes.
    return text.mid(1, text.size() - 2);
}

// The message's parts in the order the service documents them.
QByteArray fcmMessage(const QString& targetKey, const QString& target, const QString& title, const QString& body,
                      const QString& clickAction, const QString& type)
{
    const QJsonObject notification{{"title", title}, {"body", body}};
    const QJsonObject data{{"click_action", clickAction}, {"type", type}, {"timestamp", fcmTimestamp()}};
    const QJsonObject android{{"priority", "HIGH"},
                              {"notification", QJsonObject{{"sound", "default"}, {"channel_id", "talvoro_general"}}}};
    // Joined by hand because QJsonObject sorts its keys and would change the order of the parts.
    // The values still pass through fcmJson(), so quotes in a title or a target are escaped.
    return "{\"message\":{" + fcmJson(targetKey) + ':' + fcmJson(target) + ",\"notification\":" + fcmJson(notification)
           + ",\"data\":" + fcmJson(data) + ",\"android\":" + fcmJson(android) + "}}";
}

QString fcmNowId()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}
} // namespace

// One send operation's connection to the service: its own network access and access token,
// dropped when the operation ends.
class FcmAdminService::Client {
public:
    explicit Client(Setup setup) : m_setup(std::move(setup))
    {
        // A system proxy must never see the bearer token of a send it was not asked to carry.
        m_network.setProxy(QNetworkProxy::NoProxy);
    }

    // Has to finish before the first send(), because m_token is empty until then and a message
    // would go out without authorization. The credential is taken by value to last through the
    // wait.
    QCoro::Task<> authorize(ServiceAccountCredential credential)
    {
        QString why;
        const QByteArray assertion =
            serviceAccountAssertion(credential, m_setup.settings.scope, m_setup.settings.tokenUrl, QDateTime::currentDateTimeUtc(), &why);
        // An empty assertion is the sign of failure, with the reason in why.
        if (assertion.isEmpty())
            throw std::runtime_error(why.toStdString());
        // The JWT bearer grant: the signed assertion proves the service account's identity, so no
        // password is sent.
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("urn:ietf:params:oauth:grant-type:jwt-bearer"));
        form.addQueryItem(QStringLiteral("assertion"), QString::fromLatin1(assertion));
        const QByteArray body = form.query(QUrl::FullyEncoded).toUtf8();
        auto post = fcmPost(&m_network, QUrl(m_setup.settings.tokenUrl), "application/x-www-form-urlencoded", body, {},
                            m_setup.requestTimeout);
        const FcmAnswer answer = co_await std::move(post);
        // No answer, a refusal and an answer without a token get different texts, so the reader of
        // the error can tell a network problem from a bad service account.
        if (answer.status == 0)
            throw std::runtime_error("the access token service did not answer");
        if (answer.status != 200)
            throw std::runtime_error("the access token service refused the service account (status "
                                     + std::to_string(answer.status) + ")");
        const QJsonValue token = QJsonDocument::fromJson(answer.body).object().value(QLatin1String("access_token"));
        if (!token.isString() || token.toString().isEmpty())
            throw std::runtime_error("the access token service answered no token");
        m_token = token.toString().toUtf8();
    }

    // Several sends may run at the same time over the one network manager. A refusal is not
    // thrown; the caller judges the status.
    QCoro::Task<FcmAnswer> send(QByteArray message)
    {
        auto post = fcmPost(&m_network, QUrl(m_setup.settings.sendUrl()), "application/json", std::move(message), m_token,
                            m_setup.requestTimeout);
        co_return co_await std::move(post);
    }

    const Setup& setup() const { return m_setup; }

private:
    Setup m_setup;
    QNetworkAccessManager m_network;
    QByteArray m_token;
};

const QString& FcmAdminService::credentialKey()
{
    static const QString k = QStringLiteral("talvoro_push_service_account");
    return k;
}

// The test for nothing sent comes first, so 0 sent and 0 failed is "Failed". 3 and 0 give "Sent",
// 3 and 2 give "Partly sent 3 of 5".
QString FcmAdminService::selectiveStatus(int sentCount, int failedCount)
{
    if (sentCount <= 0)
        return QStringLiteral("Failed");
    if (failedCount <= 0)
        return QStringLiteral("Sent");
    return QStringLiteral("Partly sent %1 of %2").arg(sentCount).arg(sentCount + failedCount);
}

QCoro::Task<QString> FcmAdminService::credentialDocument(AppContext& context, PushServiceSettings settings)
{
    const SecureStore& store = context.secureStore();
    auto read = store.read(credentialKey());
    const PlatformResult<QString> held = co_await std::move(read);
    // A read error is not taken for a missing entry; going on to the file could overwrite a
    // credential the store still holds.
    if (!held.ok())
        throw std::runtime_error(("the secure store could not be read: " + held.error).toStdString());
    // An empty entry counts as none and leads on to the file.
    if (held.value && !held.value->isEmpty())
        co_return *held.value;

    // First use on this device: the deployment's file is taken into the secure store once.
    if (settings.credentialFile.isEmpty())
        throw std::runtime_error("no push service account is set up on this device");
    QFile file(settings.credentialFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the push service account file cannot be read");
    const QByteArray document = file.readAll();
    QString why;
    // The parsed value is dropped; the call is there to reject a bad file before it is stored.
    // Once stored, it would be preferred to the file on each later use.
    if (!ServiceAccountCredential::fromDocument(document, &why))
        throw std::runtime_error(why.toStdString());
    auto write = store.write(credentialKey(), QString::fromUtf8(document));
    const PlatformStatus written = co_await std::move(write);
    if (!written.ok())
        throw std::runtime_error(("the push service account could not be kept in the secure store: " + written.error).toStdString());
    co_return QString::fromUtf8(document);
}

// The client it returns already holds its token and is ready to send. Anything that prevents this
// is thrown.
QCoro::Task<std::unique_ptr<FcmAdminService::Client>> FcmAdminService::getAuthenticatedClient(AppContext& context, Setup setup)
{
    // Tested first, so a device without a push project touches neither the secure store nor the
    // network.
    if (setup.settings.projectId.isEmpty())
        throw std::runtime_error("no push project is set up (TALVORO_PUSH_PROJECT_ID)");
    // Passes a copy of the settings, because setup is still needed whole for the client further
    // down.
    auto load = credentialDocument(context, setup.settings);
    const QString document = co_await std::move(load);
    QString why;
    const auto credential = ServiceAccountCredential::fromDocument(document.toUtf8(), &why);
    if (!credential)
        throw std::runtime_error(why.toStdString());
    auto client = std::make_unique<Client>(std::move(setup));
    // The coroutine works on the object behind the unique_ptr. Handing that pointer on to the
    // caller does not move the object, so its network manager keeps its address.
    auto authorize = client->authorize(*credential);
    co_await std::move(authorize);
    co_return client;
}

void FcmAdminService::recordNotificationHistory(AppContext& context, const NotificationRecord& record)
{
    PushHistoryStore::record(context.preferences(), record);
}

QCoro::Task<QList<NotificationRecord>> FcmAdminService::getNotificationHistory()
{
    co_return PushHistoryStore::read(AppContext::current().preferences());
}

// Sends one message to a topic. Success means the service accepted it and says nothing about how
// many devices it reached.
QCoro::Task<PushSendResult> FcmAdminService::sendToAllUsers(QString body, QString title, Setup setup)
{
    AppContext& context = AppContext::current();
    try {
        auto connect = getAuthenticatedClient(context, std::move(setup));
        std::unique_ptr<Client> client = co_await std::move(connect);
        auto send = client->send(fcmMessage(QStringLiteral("topic"), QStringLiteral("all_users"), title, body,
                                            client->setup().settings.clickAction, QStringLiteral("broadcast")));
        const FcmAnswer answer = co_await std::move(send);
        // The answer is an own copy, so the connection and its token can go before the result is
        // put together.
        client.reset();
        debugLine(QStringLiteral("Push to all users: status %1").arg(answer.status));

        PushSendResult result;
        result.success = answer.status == 200;
        result.statusCode = answer.status;
        result.messageId = answer.messageName();
        result.response = QString::fromUtf8(answer.body);
        if (answer.status == 0)
            result.error = QStringLiteral("the push service did not answer");
        else if (!result.success)
            result.error = QStringLiteral("the push service refused the message (status %1)").arg(answer.status);

        NotificationRecord record;
        record.id = fcmNowId();
        record.title = title;
        record.body = body;
        record.targetType = QStringLiteral("All Users");
        // One topic message counts as one recipient, as the number of subscribers is not known
        // here.
        record.recipientCount = 1;
        record.status = result.success ? QStringLiteral("Sent") : QStringLiteral("Failed");
        record.sentAt = QDateTime::currentDateTime();
        if (!result.messageId.isEmpty())
            record.fcmMessageId = result.messageId;
        recordNotificationHistory(context, record);
        co_return result;
    } catch (...) {
        // Turns whatever was thrown into the result's error, so the caller has one place to look
        // and needs no handler for a failed setup.
        const QString why = error_hooks::currentExceptionText();
        notice(QStringLiteral("Error sending push to all users: "), why);
        PushSendResult failed;
        failed.error = why;
        co_return failed;
    }
}

namespace {
// Message and answer share one entry, so answers keep the order of the list whichever arrives
// first. An entry without an answer has status 0 and counts as failed.
struct FcmJob {
    QByteArray message;
    FcmAnswer answer;
};

// Takes the next waiting message until none is left; several of these share one list.
QCoro::Task<> fcmWorker(std::function<QCoro::Task<FcmAnswer>(QByteArray)> send,
                        std::vector<FcmJob>* jobs, std::size_t* next)
{
    while (*next < jobs->size()) {
        // The index is taken and advanced before the wait, so workers on the same thread never
        // pick the same message. The reference stays valid because the list does not grow while
        // they run.
        FcmJob& job = (*jobs)[(*next)++];
        auto task = send(job.message);
        job.answer = co_await std::move(task);
    }
}
} // namespace

QCoro::Task<PushSendResult> FcmAdminService::sendToSelectiveUsers(QString body, QStringList phones, QStringList tokens,
                                                                  QStringList userIds, QString title, Setup setup)
{
    AppContext& context = AppContext::current();
    try {
        // Read before setup is moved away in the next step. At least one lane is needed, since
        // zero would leave each message unsent.
        const int maxInFlight = qMax(1, setup.maxInFlight);
        auto connect = getAuthenticatedClient(context, std::move(setup));
        std::unique_ptr<Client> client = co_await std::move(connect);
        const QString clickAction = client->setup().settings.clickAction;
        const QString type = QStringLiteral("selective");

        // Filled completely before the first worker starts, because the workers hold a pointer to
        // it and growing could move its entries.
        std::vector<FcmJob> jobs;
        for (const QString& token : tokens)
            jobs.push_back({fcmMessage(QStringLiteral("token"), token, title, body, clickAction, type), {}});
        for (const QString& id : userIds)
            jobs.push_back({fcmMessage(QStringLiteral("topic"), pushUserTopic(id), title, body, clickAction, type), {}});
        // One phone number can stand for several topics and then adds a message for each.
        for (const QString& phone : phones)
            for (const QString& topic : pushPhoneTopics(pushPhoneDigits(phone)))
                jobs.push_back({fcmMessage(QStringLiteral("topic"), topic, title, body, clickAction, type), {}});

        // A few messages wait for their answers at once; the list's order still decides the ids' order.
        Client* c = client.get();
        // Holds the bare pointer, so the client must stay until the workers are done; it is reset
        // after the loop that waits for them.
        const auto send = [c](QByteArray message) { return c->send(std::move(message)); };
        std::size_t next = 0;
        std::vector<QCoro::Task<>> workers;
        // No more lanes than messages: a limit of 4 with 2 messages starts 2 workers, and an empty
        // list starts none.
        const std::size_t lanes = std::min<std::size_t>(std::size_t(maxInFlight), jobs.size());
        // A QCoro task runs up to its first wait as soon as it is created, so the first messages
        // are on their way before the loop below waits.
        for (std::size_t i = 0; i < lanes; ++i)
            workers.push_back(fcmWorker(send, &jobs, &next));
        // Waiting for one worker after another does not serialise them; the others go on
        // meanwhile, and the loop takes as long as the slowest.
        for (auto& worker : workers)
            co_await std::move(worker);
        client.reset();

        PushSendResult result;
        for (const FcmJob& job : jobs) {
            if (job.answer.status == 200) {
                ++result.sentCount;
                const QString id = job.answer.messageName();
                // An accepted message without a readable name counts as sent but adds no id.
                if (!id.isEmpty())
                    result.messageIds.append(id);
            } else {
                ++result.failedCount;
            }
        }
        // Counts the recipients asked for, not the messages. One phone with two topics gives a
        // total of 1 but can give a sentCount of 2.
        result.totalCount = int(phones.size() + tokens.size() + userIds.size());
        // One accepted message is enough; selectiveStatus() tells a partial success from a full
        // one.
        result.success = result.sentCount > 0;
        if (!result.success)
            result.error = jobs.empty() ? QStringLiteral("there was no one to send to")
                                        : QStringLiteral("no message was accepted (%1 failed)").arg(result.failedCount);
        debugLine(QStringLiteral("Selective push: %1 sent, %2 failed").arg(result.sentCount).arg(result.failedCount));

        NotificationRecord record;
        record.id = fcmNowId();
        record.title = title;
        record.body = body;
        // Phones and user ids are counted together as users: 2 tokens, 1 phone and 3 ids read
        // "Selective (2 devices, 4 users)".
        record.targetType = QStringLiteral("Selective (%1 devices, %2 users)").arg(tokens.size()).arg(phones.size() + userIds.size());
        record.recipientCount = result.sentCount;
        record.status = selectiveStatus(result.sentCount, result.failedCount);
        record.sentAt = QDateTime::currentDateTime();
        // The record has room for one id, so the first accepted message in list order stands for
        // the whole send.
        if (!result.messageIds.isEmpty())
            record.fcmMessageId = result.messageIds.first();
        recordNotificationHistory(context, record);
        co_return result;
    } catch (...) {
        const QString why = error_hooks::currentExceptionText();
        notice(QStringLiteral("Error sending selective push: "), why);
        PushSendResult failed;
        failed.error = why;
        co_return failed;
    }
}

} // namespace tv
