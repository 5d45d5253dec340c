/*
 * Posts a bill to the tax authority, works out what the reply means for it, and tests the link for
 * the settings page. A submission passes refusalHere, then the connectivity check, then post,
 * which boils the exchange down to a status, a body and a sent flag; fbr_invoice_body writes the
 * request and reads the reply. The outcome turns on whether the authority can already hold the
 * bill: if not, it stays pending_upload; if it may, it becomes to_check. The audit row is filled
 * in alongside the result and handed to the sink before the result is returned.
 */
#include "fbr_api_service.h"

#include "features/tax_authority/services/fbr_invoice_body.h"
#include "features/tax_authority/state/fbr_audit_logs_notifier.h"

#include "core/app_context.h"
#include "core/config/build_settings.h"
#include "core/offline/connectivity_service.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <memory>

namespace tv {

namespace {

const QString kApiSubmitFailed = QStringLiteral("FBR submission not answered, queued for upload: ");
const QString kApiPingFailed = QStringLiteral("FBR connection test error: ");
const QString kApiNoInternet = QStringLiteral("No internet connection");

// Counts ASCII digits only, so separators do not help a short number along: "1234567-8" counts 8,
// while "12-345" counts 5 and fails the minimum of 7 in testConnection.
int apiNtnDigits(const QString& ntn)
{
    int n = 0;
    for (const QChar ch : ntn)
        if (ch >= u'0' && ch <= u'9')
            ++n;
    return n;
}

} // namespace

FbrEndpoints FbrEndpoints::configured()
{
    return {QUrl(fbrSandboxPostDataUrl()), QUrl(fbrLivePostDataUrl()), QUrl(fbrPortalUrl())};
}

FbrApiService::FbrApiService(AppContext& context)
    : m_context(context), m_endpoints(FbrEndpoints::configured()), m_network(new QNetworkAccessManager)
{
}

FbrApiService::~FbrApiService()
{
    delete m_network;
}

FbrApiService& FbrApiService::instance()
{
    return AppContext::current().service<FbrApiService>();
}

void FbrApiService::setEndpoints(FbrEndpoints endpoints)
{
    m_endpoints = std::move(endpoints);
}

// An empty sink brings back logFbrAudit, since audit tests the function before calling it.
void FbrApiService::setAuditSink(AuditSink sink)
{
    m_auditSink = std::move(sink);
}

void FbrApiService::setLimits(std::chrono::milliseconds submit, std::chrono::milliseconds test)
{
    m_submitLimit = submit;
    m_testLimit = test;
}

// Decides by the URL alone, without a name lookup: QHostAddress parses only literal addresses, so
// a host name other than "localhost" gives a null address, which is not loopback. Plain HTTP to
// another machine on the local network is therefore refused.
bool FbrApiService::isSafeEndpoint(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

QUrl FbrApiService::endpointFor(const FbrSettingsModel& settings) const
{
    return settings.isSandbox() ? m_endpoints.sandboxPostData : m_endpoints.livePostData;
}

bool FbrApiService::isOnline() const
{
    return m_context.service<ConnectivityService>().isOnline();
}

// Swallows whatever the sink throws and leaves a notice instead: by the time a row is written the
// authority may already have taken the bill, and a failed log must not hide that outcome from the
// caller.
QCoro::Task<> FbrApiService::audit(FbrAuditLogModel entry)
{
    try {
        if (m_auditSink) {
            QCoro::Task<> writing = m_auditSink(std::move(entry));
            co_await writing;
        } else {
            QCoro::Task<> writing = logFbrAudit(std::move(entry));
            co_await writing;
        }
    } catch (...) {
        notice(QStringLiteral("Error writing FBR audit log locally: "), error_hooks::currentExceptionText());
    }
}

// Status 0 means no usable answer, and sent then tells two cases apart. A refused connection
// leaves sent false, so submitInvoice may queue the bill; 10000 ms of silence after the request
// went out leaves sent true, so the bill must not be posted again. The arguments are taken by
// value because the coroutine goes on after the caller's statement has ended.
QCoro::Task<FbrApiService::Exchange> FbrApiService::post(QUrl url, QByteArray body, QString token, std::chrono::milliseconds limit)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer " + token.trimmed().toUtf8());
    // The token rides on the header: a redirect is never followed with it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QPointer<QNetworkReply> reply = m_network->post(request, body);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply.data(), [](QNetworkReply* r) { r->deleteLater(); });

    // Shared flags rather than locals: the handlers connected to the reply hold them, and the
    // reply is released with deleteLater, so it can outlive this coroutine's frame.
    auto timedOut = std::make_shared<bool>(false);
    // Once the request is out, a missing answer no longer means the authority never saw it.
    auto sent = std::make_shared<bool>(false);
    QObject::connect(reply.data(), &QNetworkReply::requestSent, reply.data(), [sent] { *sent = true; });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.data(), [timedOut, reply] {
        *timedOut = true;
        // abort() makes the reply emit finished, which is what wakes the wait below. The flag is
        // set first so that the code after the wait can tell a deadline from a network error.
        if (reply)
            reply->abort();
    });
    deadline.start(limit);
    // A reply that has already finished will not emit the signal again, and waiting for it would
    // never end.
    if (!reply->isFinished())
        co_await qCoro(reply.data(), &QNetworkReply::finished);
    deadline.stop();

    Exchange e;
    e.sent = *sent;
    if (!reply) {
        e.error = QStringLiteral("the request was cancelled");
        co_return e;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The deadline is tested before the status, because an aborted reply may already hold a status
    // and part of a body. That still counts as no answer.
    if (*timedOut) {
        e.error = QStringLiteral("no answer within %1 ms").arg(limit.count());
    } else if (!status.isValid() || status.toInt() <= 0) {
        e.error = reply->errorString();
    } else {
        // An HTTP status proves that the request got through, whatever requestSent reported. A
        // JSON body cut off midway also arrives here; it fails to parse later and the bill becomes
        // to_check.
        e.status = status.toInt();
        e.body = reply->readAll();
        e.sent = true;
    }
    co_return e;
}

QString FbrApiService::refusalHere(const FbrSettingsModel& settings) const
{
    // No made-up id is ever sent in place of a missing one: the bill waits for the settings.
    if (!fbr_invoice_body::posIdNumber(settings.posId))
        return kNoPosIdMessage;
    // A post without the token is refused by the authority: it only ever goes from a counter
    // that holds one.
    if (settings.authToken.trimmed().isEmpty())
        return kNoTokenMessage;
    if (!isSafeEndpoint(endpointFor(settings)))
        return kInsecureMessage;
    return {};
}

namespace {

// Answers of the authority that make no invoice and may pass: a token it does not take (yet), a
// counter told to slow down, a service down for the moment. The bill waits; it is never refused for them.
bool refusedForNow(int httpStatus)
{
    return httpStatus == 401 || httpStatus == 403 || httpStatus == 429 || httpStatus == 503;
}

} // namespace

QCoro::Task<FbrSubmissionResult> FbrApiService::submitInvoice(FbrInvoiceRequest invoice, FbrSettingsModel settings)
{
    namespace body = fbr_invoice_body;
    // Taken before the wait and checked after it: the context can go away while the request is
    // out, and the code past the wait uses members again.
    const ContextAlive alive = ContextAlive::of(m_context);
    FbrSubmissionResult result;
    if (const QString refusal = refusalHere(settings); !refusal.isEmpty()) {
        // A refusal ends before the audit row is begun, so it leaves none. The status is the same
        // as for an offline bill; refusedHere tells the two apart.
        result.status = kPendingUpload;
        result.message = refusal;
        result.refusedHere = true;
        co_return result;
    }
    // Cannot be empty: refusalHere has just parsed the same settings. Loosening its POS id check
    // would break this line.
    const qint64 posId = *body::posIdNumber(settings.posId);
    const QUrl url = endpointFor(settings);

    FbrAuditLogModel entry;
    entry.id = newUuid();
    entry.businessId = settings.businessId;
    entry.invoiceId = invoice.invoiceId;
    entry.invoiceNumber = invoice.invoiceNumber;
    entry.action = QStringLiteral("invoice_submit");
    entry.endpoint = url.toString();
    entry.environment = settings.environment;
    entry.createdAt = Clock::instance().now().toLocalTime();
    const QByteArray request = body::requestBody(invoice, settings, posId);
    entry.requestPayload = QString::fromUtf8(request);

    // Not answered: the bill waits when the authority cannot have taken it, and is to be checked
    // when it may have.
    const auto unanswered = [&](const QString& why, int statusCode, bool maybeTaken) {
        // Row and result are set together so that they can't disagree. With maybeTaken the row
        // gets both the reason and the instruction to look on the portal, while the result carries
        // the instruction alone.
        notice(kApiSubmitFailed, invoice.invoiceNumber + QStringLiteral(": ") + why);
        const QString status = maybeTaken ? kToCheck : kPendingUpload;
        entry.statusCode = statusCode;
        entry.status = status;
        entry.responsePayload = QString::fromUtf8(
            body::textObject({{"status", status}, {"error", maybeTaken ? why + QStringLiteral(". ") + kToCheckMessage : why}}));
        result.status = status;
        result.message = maybeTaken ? kToCheckMessage : kPendingMessage;
    };

    // Checked after the row has been filled in, so an offline attempt is recorded too, with status
    // code 0.
    if (!isOnline()) {
        unanswered(kApiNoInternet, 0, false);
    } else {
        QCoro::Task<Exchange> posting = post(url, request, settings.authToken, m_submitLimit);
        const Exchange answer = co_await posting;
        alive.check();
        if (answer.status == 0) {
            unanswered(answer.error, 0, answer.sent);
        } else if (refusedForNow(answer.status)) {
            // This branch has to come before the general reading of the answer: there, a 401 with
            // a JSON body would be classed as rejected and a 503 would end as to_check. Here
            // readAnswer only supplies the authority's words for the notice and the row.
            const body::Answer read = body::readAnswer(answer.status, answer.body);
            const QString said = read.message.trimmed().isEmpty() ? QString() : QStringLiteral(": ") + read.message.trimmed();
            notice(kApiSubmitFailed, invoice.invoiceNumber + QStringLiteral(": HTTP ") + QString::number(answer.status) + said);
            entry.statusCode = answer.status;
            entry.status = kPendingUpload;
            entry.responsePayload = QString::fromUtf8(body::textObject(
                {{"status", kPendingUpload},
                 {"error", QStringLiteral("FBR refused the request for now (HTTP %1)%2. The bill waits and is sent again.")
                               .arg(answer.status)
                               .arg(said)},
                 {"answer", QString::fromUtf8(answer.body)}}));
            result.status = kPendingUpload;
            result.message = kPendingMessage;
        } else {
            const body::Answer read = body::readAnswer(answer.status, answer.body);
            // A 502 page from a gateway lands here: its status code goes into the row, but the
            // bill becomes to_check and is not queued.
            if (read.kind == body::Answer::Kind::unreadable) {
                // A reply that tells nothing (a gateway's error page): the post may have been taken.
                unanswered(read.message, answer.status, true);
            } else {
                entry.statusCode = answer.status;
                entry.responsePayload = QString::fromUtf8(answer.body);
                if (read.kind == body::Answer::Kind::accepted && settings.isSandbox()) {
                    // The sandbox's number proves the link, not a sale: it never goes on a receipt as fiscal.
                    entry.status = kAccepted;
                    // The row says accepted and its environment field shows where; the result says
                    // sandbox_accepted, so accepted() is false, and no qrCode is set.
                    result.status = kSandboxAccepted;
                    result.irn = read.invoiceNumber;
                    result.message = QStringLiteral("FBR Sandbox invoice accepted and IRN verified.");
                } else if (read.kind == body::Answer::Kind::accepted) {
                    entry.status = kAccepted;
                    result.status = kAccepted;
                    result.irn = read.invoiceNumber;
                    result.qrCode = body::verificationLink(m_endpoints.portal, read.invoiceNumber, settings.posId, settings.ntn,
                                                           invoice.totalAmount, invoice.createdAt);
                    result.message = QStringLiteral("Invoice successfully fiscalized with FBR Production REZ.");
                } else {
                    entry.status = kRejected;
                    result.status = kRejected;
                    result.message = read.message;
                }
            }
        }
    }
    // Answered, unanswered and offline attempts all meet here for their single row. The entry must
    // be complete by now, as later changes to it would not be recorded.
    QCoro::Task<> writing = audit(entry);
    co_await writing;
    co_return result;
}

QCoro::Task<FbrSubmissionResult> FbrApiService::noteToCheck(FbrInvoiceRequest invoice, FbrSettingsModel settings)
{
    FbrAuditLogModel entry;
    entry.id = newUuid();
    entry.businessId = settings.businessId;
    entry.invoiceId = invoice.invoiceId;
    entry.invoiceNumber = invoice.invoiceNumber;
    entry.action = QStringLiteral("invoice_submit");
    entry.endpoint = endpointFor(settings).toString();
    entry.environment = settings.environment;
    entry.createdAt = Clock::instance().now().toLocalTime();
    entry.statusCode = 0;
    entry.status = kToCheck;
    entry.responsePayload = QString::fromUtf8(fbr_invoice_body::textObject(
        {{"status", kToCheck}, {"error", QStringLiteral("A post of this bill was begun before and never answered. ") + kToCheckMessage}}));
    QCoro::Task<> writing = audit(entry);
    co_await writing;
    FbrSubmissionResult result;
    result.status = kToCheck;
    result.message = kToCheckMessage;
    co_return result;
}

// Checks its settings itself rather than through refusalHere: the POS id must be non-empty but
// need not be a number. A short NTN and a test that was posted leave an audit row; the three early
// returns in between leave none.
QCoro::Task<FbrTestResult> FbrApiService::testConnection(FbrSettingsModel settings)
{
    namespace body = fbr_invoice_body;
    const ContextAlive alive = ContextAlive::of(m_context);
    const QUrl url = endpointFor(settings);
    FbrAuditLogModel entry;
    entry.id = newUuid();
    entry.businessId = settings.businessId;
    entry.action = settings.isSandbox() ? QStringLiteral("sandbox_test") : QStringLiteral("production_ping");
    entry.endpoint = url.toString();
    entry.environment = settings.environment;
    entry.createdAt = Clock::instance().now().toLocalTime();

    if (apiNtnDigits(settings.ntn) < 7) {
        // No request is made: the 400 is filled in locally, and the action is sandbox_test even
        // with production settings.
        entry.action = QStringLiteral("sandbox_test");
        entry.requestPayload = QString::fromUtf8(body::textObject({{"ntn", settings.ntn}, {"posId", settings.posId}}));
        entry.responsePayload = QString::fromUtf8(body::textObject({{"status", QStringLiteral("error")}, {"message", QStringLiteral("Invalid NTN length")}}));
        entry.statusCode = 400;
        entry.status = QStringLiteral("failed");
        QCoro::Task<> writing = audit(entry);
        co_await writing;
        co_return FbrTestResult{false, QStringLiteral("Invalid NTN. Business NTN must be at least 7 digits.")};
    }
    if (settings.posId.trimmed().isEmpty())
        co_return FbrTestResult{false, QStringLiteral("POS Registration ID is required for verification.")};
    if (!isSafeEndpoint(url))
        co_return FbrTestResult{false, kInsecureMessage};
    if (!isOnline())
        co_return FbrTestResult{false, kOfflineTestMessage};

    const QByteArray request = body::testBody(settings, entry.createdAt);
    entry.requestPayload = QString::fromUtf8(request);
    QCoro::Task<Exchange> posting = post(url, request, settings.authToken, m_testLimit);
    const Exchange answer = co_await posting;
    alive.check();
    FbrTestResult result;
    if (answer.status == 0) {
        notice(kApiPingFailed, answer.error);
        entry.statusCode = 0;
        entry.status = QStringLiteral("failed");
        entry.responsePayload = QString::fromUtf8(body::textObject({{"status", QStringLiteral("failed")}, {"error", answer.error}}));
        result = {false, QStringLiteral("Test connection failed: ") + answer.error};
    } else {
        // The HTTP status alone decides; the body is logged but, unlike in a submission, not read
        // for a code. A 404 gives "FBR Server returned code 404".
        const bool passed = answer.status == 200 || answer.status == 201;
        entry.statusCode = answer.status;
        entry.status = passed ? QStringLiteral("success") : QStringLiteral("failed");
        entry.responsePayload = QString::fromUtf8(answer.body);
        result = {passed, passed ? QStringLiteral("Connection verified with FBR server.")
                                 : QStringLiteral("FBR Server returned code ") + QString::number(answer.status)};
    }
    QCoro::Task<> writing = audit(entry);
    co_await writing;
    co_return result;
}

} // namespace tv
