#pragma once
// The staff payments of the active business: salary paid, advances, bonuses and deductions. A
// payment posted as an expense is stored with its ledger entry, that entry's cash-book copy and
// their queued changes in one local transaction, so neither is ever kept without the other.
#include "core/providers/notifier.h"
#include "features/staff/models/staff_model.h"
#include "features/staff/models/staff_payment_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

class AppContext;
class ProviderScope;
class StaffPaymentRecords;

struct StaffPaymentDraft {
    StaffModel staff;
    // "salary", "advance", "bonus" or "deduction".
    QString type;
    Money amount{};
    // "yyyy-MM": the payroll month it belongs to.
    QString monthKey;
    // "Cash", "Bank" or "Online".
    QString paymentMethod = QStringLiteral("Cash");
    QString notes;
    QDateTime paymentDate;
    // Also an expense in the ledger (and the cash book when paid in cash), with these notes; a
    // blank text stands for expenseNotesOf(type, name, notes). Never for a deduction.
    std::optional<QString> expenseNotes;
};

struct StaffPaymentsState {
    // Every payment of the business, newest payment date first.
    QList<StaffPaymentModel> payments;
    bool loaded = false;
};

class StaffPaymentsNotifier : public StateNotifier<StaffPaymentsState> {
    Q_OBJECT
public:
    // The recycle bin's kind for a deleted payment.
    static inline const QString kBinKind = QStringLiteral("staff_payment");
    // What lastError says besides the store's refusals and "not saved".
    static inline const QString kAmountNotAboveZero = QStringLiteral("Enter an amount above zero.");
    static inline const QString kNoStaff = QStringLiteral("Choose a member of staff first.");
    static inline const QString kNotListed = QStringLiteral("This payment no longer exists.");
    static inline const QString kUnreadableCopy = QStringLiteral("This deleted payment cannot be read, so it cannot be put back.");

    // The ledger entry's notes of a posted payment: "SALARY - Ali: Salary Payment (2025-03)".
    static QString expenseNotesOf(const QString& type, const QString& staffName, const QString& notes);

    explicit StaffPaymentsNotifier(AppContext& context, QObject* parent = nullptr);
    ~StaffPaymentsNotifier() override;

    QCoro::Task<> loadPayments(bool pullCloud = true);
    // false when not stored (nothing of it kept); the reason is lastError().
    QCoro::Task<bool> addPayment(StaffPaymentDraft draft);
    // Into the recycle bin, in the same transaction as the delete.
    QCoro::Task<bool> deletePayment(QString paymentId);
    QCoro::Task<bool> restorePayment(QJsonObject data);

    // The member's payments of the month (of every month when none), newest first.
    QList<StaffPaymentModel> paymentsOf(const QString& staffId, const std::optional<QString>& monthKey) const;

    const QString& lastError() const { return m_lastError; }
    void dispose();
    // The payments' store, for an action of another store that writes payments in its own
    // transaction (a member restored under a new id).
    StaffPaymentRecords& records() { return *m_records; }

private:
    AppContext& m_context;
    StaffPaymentRecords* m_records;
    QString m_lastError;
    // Where a member's payments stand in the published list, of every month and by month key;
    // made on the first look-up after each published change.
    struct StaffPayments {
        QList<qsizetype> all;
        QHash<QString, QList<qsizetype>> byMonth;
    };
    mutable std::optional<QHash<QString, StaffPayments>> m_index;
    // The published list the index was made of: another list published means another index.
    mutable QList<StaffPaymentModel> m_indexed;
    bool m_disposed = false;
};

StaffPaymentsNotifier& staffPaymentsProvider(ProviderScope& scope);
StaffPaymentsNotifier& staffPaymentsProvider();

void registerStaffPaymentRestorer();

} // namespace tv
