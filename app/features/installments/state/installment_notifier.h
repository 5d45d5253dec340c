#pragma once
// The installment plans of the active business: the rows of the synced table `installments`,
// loaded local-first (the device copy for the first paint, the table, then the backend's rows
// and the mirror document, each copy of a plan met by the one merge rule) and written through the
// one write path: a plan, its schedule, its advance and the customer's ledger entries in one
// local transaction with their queued changes; a payment likewise. A deleted plan goes to the
// recycle bin and stays deleted on every counter.
#include "core/offline/local_unit_of_work.h"
#include "core/providers/record_store.h"
#include "features/installments/models/installment_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace tv {

class AppContext;
class ProviderScope;
namespace installment_load {
struct ReadStamp;
}

// What the new-plan sheet hands over.
struct InstallmentDraft {
    std::optional<QString> customerId;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    QDateTime firstDueDate;
    QString frequency = InstallmentModel::kMonthly;
    Money downPayment{};
    Money totalAmount{};
    std::optional<QString> guarantorName;
    std::optional<QString> guarantorPhone;
    int installmentCount = 1;
    QString itemName;
    std::optional<QString> notes;
    bool reminderEnabled = true;
    QDateTime startDate;
};

// What the payment sheet hands over.
struct InstallmentPaymentDraft {
    QString planId;
    Money amount{};
    std::optional<QString> notes;
    QDateTime paymentDate;
    // "cash", "bank", "jazzcash" or "cheque".
    QString paymentMethod = QStringLiteral("cash");
};

class InstallmentNotifier : public RecordStore<InstallmentModel> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("installments");
    // The recycle bin's kind for a deleted plan.
    static inline const QString kBinKind = QStringLiteral("installment");

    // What a write that did not happen says (lastError(), translated where it is shown).
    static inline const QString kTotalRequired = QStringLiteral("Please enter valid Total Price");
    static inline const QString kCountRequired = QStringLiteral("Number of installments must be at least 1");
    static inline const QString kDownPaymentNegative = QStringLiteral("The down payment cannot be below zero.");
    static inline const QString kPlanGone = QStringLiteral("This installment plan no longer exists.");
    static inline const QString kAmountRequired = QStringLiteral("Enter an amount above zero.");
    // %1: what is still open, with the currency.
    static inline const QString kAboveOpen = QStringLiteral("This payment is more than the %1 still open on this plan.");
    static inline const QString kFullyPaid = QStringLiteral("This plan is already fully paid.");
    static inline const QString kUnreadableCopy = QStringLiteral("This deleted installment plan cannot be read, so it cannot be put back.");
    // Marks a bin copy of a plan the backend never knew.
    static inline const QString kNeverSent = QStringLiteral("_never_sent");

    explicit InstallmentNotifier(AppContext& context, QObject* parent = nullptr);
    ~InstallmentNotifier() override;

    QCoro::Task<> loadInstallments() { return load(); }
    QCoro::Task<> load() override;
    void joinAppReset();
    void resetState() override;

    // Each answers false (nothing stored) with the reason in lastError().
    QCoro::Task<bool> createInstallment(InstallmentDraft draft);
    QCoro::Task<bool> recordPayment(InstallmentPaymentDraft payment);
    QCoro::Task<bool> deleteInstallment(QString planId);
    // Marks the plan "completed" (paid figures, schedule and due date as they are).
    QCoro::Task<bool> updateStatus(QString planId);
    // Puts a deleted plan back from its recycle-bin copy.
    QCoro::Task<bool> restoreInstallment(QJsonObject data);

private:
    // The load's online half: the backend's rows, the mirror's copies, the ledger rebuild.
    QCoro::Task<> mergeOnline(QString business, Guard guard, const WatchedWrites& watched);
    // Of the business: plans deleted here or named deleted by the mirror, kept out of every list.
    QCoro::Task<QSet<QString>> deletedPlanIds(QString business);
    // The plans the ledger rebuilt stored with their queued changes, then put in the list; not
    // stored when one of their rows changed since the load read it (the list stays as read).
    QCoro::Task<QList<InstallmentModel>> storeRebuilt(QList<InstallmentModel> list, QList<InstallmentModel> rebuilt,
                                                      QHash<QString, installment_load::ReadStamp> stamps, Guard guard);

    // The plan a write builds on, read right before its transaction: the table's copy (a pull may
    // have taken it further than the list shows), met by the listed one; none when either lost it.
    std::optional<InstallmentModel> currentCopy(const QString& id, const std::optional<InstallmentModel>& listed) const;

    struct Private;
    std::unique_ptr<Private> d;
};

InstallmentNotifier& installmentsProvider(ProviderScope& scope);
InstallmentNotifier& installmentsProvider();

// The recycle bin's restorer for deleted plans.
void registerInstallmentRestorer();

} // namespace tv
