#pragma once
// Bills the authority has not answered yet ("pending upload"): the stored bills of the active
// business in the tax-authority mode whose status is "pending_upload", so the queue lives with
// the bill, syncs and survives a restart. A bill is reported when its save stores it
// (reportNow); the ones that wait go oldest first, with back-off, at once when the PC comes
// online. Only a counter that holds the token posts, and only under the shop server's claim on
// the bill, so two counters never post one bill. A post whose answer was lost is never repeated:
// the bill is marked "to check". Every answer goes onto the stored bill.
#include "features/tax_authority/services/fbr_api_service.h"
#include "features/tax_authority/services/fbr_post_claims.h"
#include "features/pos/models/invoice_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tv {

class AppContext;
class InvoiceNotifier;

class FbrSubmissionQueue : public QObject {
    Q_OBJECT
public:
    // A bill that got no answer waits this long, then twice as long each time, at most kLongestWait.
    static constexpr std::chrono::milliseconds kFirstWait{std::chrono::seconds(30)};
    static constexpr std::chrono::milliseconds kLongestWait{std::chrono::minutes(30)};

    explicit FbrSubmissionQueue(AppContext& context);
    ~FbrSubmissionQueue() override;
    static FbrSubmissionQueue& instance();
    // Follows the stored bills and the connection from now on; the first pass waits for the
    // start-up to finish. Safe to call again.
    void start();
    // Reports one stored bill now, ahead of those waiting (the bill preview's save), and answers
    // what came of it: the authority's answer, or why the bill still waits. A bill another pass
    // is posting is waited for. A bill that does not wait answers its stored status.
    QCoro::Task<FbrSubmissionResult> reportNow(QString billId);
    // Bills of the active business still waiting, as last counted (0 before the first count);
    // pendingChanged follows each new count. A pass and a report count again before they end.
    int pendingCount() const;
    // One pass over what is due now.
    QCoro::Task<> drainNow();
    // A pass or a post is under way.
    bool isBusy() const { return m_draining || !m_inFlight.isEmpty(); }

    // The profile the bills are posted with: the settings store's unless replaced.
    using SettingsSource = std::function<std::optional<FbrSettingsModel>()>;
    void setSettingsSource(SettingsSource source);
    // Who may post a bill: the shop server's claims unless replaced.
    void setClaims(std::unique_ptr<FbrPostClaims> claims);

    // The waiting bills of the active business, oldest first, read from the book (none when it
    // cannot be read, logged).
    QCoro::Task<QList<InvoiceModel>> waitingBills();
    // The bill as the authority is told of it.
    static FbrInvoiceRequest requestOf(const InvoiceModel& bill);

signals:
    void pendingChanged();
    // An attempt on the bill ended (answered, or left waiting).
    void billSettled(const QString& billId);

private:
    struct Wait {
        QDateTime due;
        std::chrono::milliseconds last{0};
    };
    void watch();
    QCoro::Task<> storedBillsChanged();
    // Counts the waiting bills again (without waiting, or awaited).
    void recount();
    QCoro::Task<> recountNow();
    void scheduleNext(const QList<InvoiceModel>& waiting);
    void postponeAfterNoAnswer(const QString& billId);
    std::optional<FbrSettingsModel> settings() const;
    // Why nothing is posted from this PC now (settings, token, connection); empty when it may.
    QString holdBack(const std::optional<FbrSettingsModel>& profile) const;
    // The bill as the book holds it now.
    QCoro::Task<std::optional<InvoiceModel>> storedBill(QString billId);
    // Bills an older build stored refused without the authority's refusal wait again (once per
    // business and start, on a PC that may post).
    QCoro::Task<> reopenUnsentRefusals(QString businessId);
    // One bill: claimed, posted and its answer stored. The bill is in flight meanwhile.
    QCoro::Task<FbrSubmissionResult> attempt(InvoiceModel bill, FbrSettingsModel profile);

    AppContext& m_context;
    QPointer<InvoiceNotifier> m_store;
    SettingsSource m_settingsSource;
    QHash<QString, Wait> m_waits;
    // Answers the store has not taken yet: stored again, never posted again.
    QHash<QString, FbrSubmissionResult> m_unrecorded;
    std::unique_ptr<FbrPostClaims> m_claims;
    // Bills a save waits for while another pass posts them, and what that pass answered.
    QHash<QString, std::optional<FbrSubmissionResult>> m_awaited;
    QSet<QString> m_reopened;
    QSet<QString> m_inFlight;
    bool m_watchingConnection = false;
    bool m_draining = false;
    bool m_passAgain = false;
    int m_lastCount = -1;
    quint64 m_countGeneration = 0;
    quint64 m_timerGeneration = 0;
};

} // namespace tv
