#pragma once
// The plan's arithmetic, kept apart from the stores so each rule has one home: due dates, the
// split of the financed amount into installments, spreading a payment over the schedule, the
// choice between two copies of one plan, and the rebuild of a plan's payments from the ledger
// entries its payments booked.
#include "features/installments/models/installment_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv::installment_schedule {

// Installment `number` (1 for the first) of a plan started at `start`: weekly, bi-weekly and
// daily add whole days; monthly falls on the start's day of the month `number` months on, or on
// that month's last day when it is shorter (31 January: 28/29 February, 31 March, 30 April).
QDateTime dueDate(const QDateTime& start, const QString& frequency, int number);

// What a new plan finances: the price less the advance, within 0 … the price.
Money financedAmount(Money total, Money downPayment);
// One installment as the screens show it: `financed` over `count` to the paisa (the financed
// amount itself for a count below 1). The schedule's items carry the exact shares below.
Money perInstallment(Money financed, int count);

// `count` shares of `financed` in paisa, adding up to it exactly (the remainder paisas placed
// one each on the first items); none for a count below 1.
QList<Money> shares(Money financed, int count);

// A new plan's schedule: `count` unpaid items with the shares and the due dates above.
QList<InstallmentScheduleItem> build(const QDateTime& start, const QString& frequency, Money financed, int count);

struct PaymentSpread {
    QList<InstallmentScheduleItem> schedule;
    // Of the amount, what no open installment took.
    Money leftOver{};
};
// Spreads `amount` over the unpaid items in order: an item whose open part the rest covers
// exactly (in paisa) or more is paid, the first it does not cover takes what is left.
PaymentSpread spread(QList<InstallmentScheduleItem> schedule, Money amount, const QDateTime& paidOn, const QString& method,
                     const QString& receiptNumber, const std::optional<QString>& notes);

// What the next `installments` unpaid items still lack, exactly: the amount a payment must carry
// to settle them (one, two, …; a count past the last open item takes them all).
Money openAmountOfNext(const QList<InstallmentScheduleItem>& schedule, int installments);

// The plan with a new schedule's figures: paid count, paid amount raised by `received`, status
// "completed" with no next due date once nothing remains, else "active" and the first unpaid
// item's due date.
InstallmentModel withProgress(InstallmentModel plan, QList<InstallmentScheduleItem> schedule, Money received);

// Of two copies of one plan, the one with more payment progress (paid amount, then paid count,
// then schedule length; ties keep `existing`), its missing names and schedule taken from the other.
InstallmentModel mergeTwo(const InstallmentModel& existing, const InstallmentModel& incoming);

// A ledger entry as the rebuild reads it.
struct LedgerReceipt {
    std::optional<QString> customerId;
    QString subType;
    QString notes;
    Money amount{};
    QDateTime date;
};
// A plan that shows no payment progress, rebuilt from the "payment_received" entries its
// installment payments booked ("Installment received for <item> (REC-…)"); unchanged otherwise.
InstallmentModel reconciledFromLedger(const InstallmentModel& plan, const QList<LedgerReceipt>& entries);

} // namespace tv::installment_schedule
