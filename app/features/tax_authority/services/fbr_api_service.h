#pragma once
// The tax authority's invoice-posting service (PostData) over HTTPS: one bill posted under its
// own reference, so a retry never makes a second invoice; the connection test of the wizard.
// Only the authority's answer makes a bill "accepted"; nothing here makes up a number.
#include "features/tax_authority/models/fbr_settings_model.h"
#include "features/ledger/models/transaction_item.h"
#include "core/utils/money.h"

#include "features/tax_authority/models/fbr_audit_log_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace tv {

class AppContext;

// The sandbox and live PostData addresses and the verification portal: settings of the build.
struct FbrEndpoints {
    QUrl sandboxPostData, livePostData, portal;
    static FbrEndpoints configured();
};

// One bill as the authority is told of it.
struct FbrInvoiceRequest {
    QString invoiceId{};     // the bill's own id: its reference with the authority
    QString invoiceNumber{};
    QString customerId{};
    Money totalAmount{}, discount{}, taxAmount{};
    QDateTime createdAt{};
    QList<TransactionItem> items{};
    QString paymentMethod{};
};

struct FbrSubmissionResult {
    // "accepted" (by the live service), "sandbox_accepted" (a test: no tax invoice), "rejected",
    // "pending_upload" (the authority made no invoice: not sent, or refused for now: a token it
    // does not take, too many requests) or "to_check" (sent, but its answer was lost: the
    // authority may hold the invoice, and posting it again could make a second one).
    QString status{};
    std::optional<QString> irn{};    // the authority's invoice number; only when accepted (live or sandbox)
    std::optional<QString> qrCode{}; // the verification link; only when accepted live
    QString message{};
    // Refused on this PC before anything was sent (the settings lack what the authority needs):
    // the authority never saw the bill.
    bool refusedHere = false;
    bool accepted() const { return status == QLatin1String("accepted"); }
    // Whether the request may have reached the authority without an answer telling what it did.
    bool answerLost() const { return status == QLatin1String("to_check"); }
};

// One per application context.
class FbrApiService {
public:
    // The bill's stored spellings (kFbrStatus… beside the bill's model), named here for the service's answers.
    static inline const QString kAccepted = QStringLiteral("accepted");
    static inline const QString kRejected = QStringLiteral("rejected");
    static inline const QString kPendingUpload = QStringLiteral("pending_upload");
    static inline const QString kSandboxAccepted = QStringLiteral("sandbox_accepted");
    static inline const QString kToCheck = QStringLiteral("to_check");
    static inline const QString kPendingMessage = QStringLiteral("Saved offline. Invoice queued for FBR upload.");
    static inline const QString kNoPosIdMessage =
        QStringLiteral("POS Registration ID is missing or not a number. Set it in FBR settings.");
    static inline const QString kInsecureMessage =
        QStringLiteral("The FBR address is not a secure (HTTPS) address. Nothing was sent.");
    static inline const QString kNoTokenMessage =
        QStringLiteral("This counter holds no FBR token. The bill waits for a counter that reports to FBR.");
    static inline const QString kToCheckMessage =
        QStringLiteral("FBR's answer was lost. Check this bill on the FBR portal; it is not sent again.");
    static inline const QString kOfflineTestMessage = QStringLiteral("No internet connection. Connect and test again.");
    static constexpr std::chrono::milliseconds kSubmitLimit{10000};
    static constexpr std::chrono::milliseconds kTestLimit{8000};

    explicit FbrApiService(AppContext& context);
    ~FbrApiService();
    static FbrApiService& instance();
    void setEndpoints(FbrEndpoints endpoints);
    const FbrEndpoints& endpoints() const { return m_endpoints; }
    // Where the audit rows go: logFbrAudit unless replaced.
    using AuditSink = std::function<QCoro::Task<>(FbrAuditLogModel)>;
    void setAuditSink(AuditSink sink);
    // How long a submission and a test wait for the answer (kSubmitLimit, kTestLimit).
    void setLimits(std::chrono::milliseconds submit, std::chrono::milliseconds test);

    // Posts the bill (waits at most 10 s) and writes one audit row of the attempt; offline, the
    // bill is not posted and waits (its row says so). A bill refused here (see refusalHere) is
    // not sent and leaves no row.
    QCoro::Task<FbrSubmissionResult> submitInvoice(FbrInvoiceRequest invoice, FbrSettingsModel settings);
    // A bill whose earlier post was never answered: not posted again; its audit row says it is
    // to be checked with the authority. Answers the "to_check" outcome.
    QCoro::Task<FbrSubmissionResult> noteToCheck(FbrInvoiceRequest invoice, FbrSettingsModel settings);
    // Why this PC posts nothing with these settings (no whole-number POS id, no token here, an
    // address that is not HTTPS); empty when it may post.
    QString refusalHere(const FbrSettingsModel& settings) const;
    QCoro::Task<FbrTestResult> testConnection(FbrSettingsModel settings);

    // HTTPS, or plain HTTP to this PC's own loopback address (a local stand-in); nothing else
    // ever carries the token.
    static bool isSafeEndpoint(const QUrl& url);

private:
    struct Exchange {
        int status = 0;     // 0: no answer
        QByteArray body;
        QString error;      // why there is no answer
        bool sent = false;  // the request left this PC: without an answer, it may have been taken
    };
    QCoro::Task<Exchange> post(QUrl url, QByteArray body, QString token, std::chrono::milliseconds limit);
    QUrl endpointFor(const FbrSettingsModel& settings) const;
    QCoro::Task<> audit(FbrAuditLogModel entry);
    bool isOnline() const;

    AppContext& m_context;
    FbrEndpoints m_endpoints;
    AuditSink m_auditSink;
    std::chrono::milliseconds m_submitLimit = kSubmitLimit;
    std::chrono::milliseconds m_testLimit = kTestLimit;
    QNetworkAccessManager* m_network = nullptr;
};

} // namespace tv
