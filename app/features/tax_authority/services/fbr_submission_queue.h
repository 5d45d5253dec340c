#pragma once
// Bills the authority has not answered yet ("pending upload"): the stored bills of the active
// business in the tax-authority mode whose status is "pending_upload", so the queue lives with
// the bill, syncs and survives a restart. Posted again oldest first, one at a time, with
// back-off, at once when the PC comes online; an accepted or refused answer goes onto the
// stored bill. A bill is always posted under its own reference, so a re-post never makes a
// second invoice: it is how an answer that was lost is checked.
#include "features/tax_authority/services/fbr_api_service.h"
#include "features/pos/models/invoice_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <chrono>
#include <functional>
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
    // A bill handed on as "pending upload": posted with the same body once it is stored.
    QCoro::Task<> enqueue(FbrInvoiceRequest invoice);
    // Bills of the active business still waiting.
    int pendingCount() const;
    // One pass over what is due now.
    QCoro::Task<> drainNow();

    // The profile the bills are posted with: the settings store's unless replaced.
    using SettingsSource = std::function<std::optional<FbrSettingsModel>()>;
    void setSettingsSource(SettingsSource source);

    // The waiting bills of the active business, oldest first.
    QList<InvoiceModel> waitingBills() const;
    // The bill as the authority is told of it.
    static FbrInvoiceRequest requestOf(const InvoiceModel& bill);

signals:
    void pendingChanged();

private:
    struct Wait {
        QDateTime due;
        std::chrono::milliseconds last{0};
    };
    void watch();
    void storedBillsChanged();
    void recount();
    void scheduleNext();
    void postponeAfterNoAnswer(const QString& billId);
    std::optional<FbrSettingsModel> settings() const;

    AppContext& m_context;
    QPointer<InvoiceNotifier> m_store;
    SettingsSource m_settingsSource;
    QHash<QString, Wait> m_waits;
    QHash<QString, FbrInvoiceRequest> m_handedOn;
    QSet<QString> m_inFlight;
    bool m_watchingConnection = false;
    bool m_draining = false;
    bool m_passAgain = false;
    int m_lastCount = -1;
    quint64 m_timerGeneration = 0;
};

} // namespace tv
