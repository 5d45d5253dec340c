/*
 * Works out when installments fall due and how much each is, spreads payments over them and keeps
 * a plan's figures in step. A new plan goes through financedAmount and build; a payment goes
 * through spread, whose schedule withProgress then puts into the plan. The rebuild from ledger
 * receipts uses the same walk over the open items and the same progress step. The functions keep
 * no state of their own and hand back new values, so storing a result is up to the caller.
 */
#include "installment_schedule.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace tv::installment_schedule {

// `number` counts from 1 for the first installment, which falls one full period after the start. A
// frequency other than the three tested here is treated as monthly. The day-based ones keep the
// start's time of day, the monthly one is set to local midnight.
QDateTime dueDate(const QDateTime& start, const QString& frequency, int number)
{
    if (frequency == InstallmentModel::kWeekly)
        return start.addDays(qint64(number) * 7);
    if (frequency == InstallmentModel::kBiWeekly)
        return start.addDays(qint64(number) * 14);
    if (frequency == InstallmentModel::kDaily)
        return start.addDays(number);
    // Counted from the start every time, so a short month never shifts the months after it;
    // addMonths keeps the day or falls back to the month's last one.
    return QDateTime(start.date().addMonths(number), QTime(0, 0), Qt::LocalTime);
}

Money financedAmount(Money total, Money downPayment)
{
    // For a total of 1000, an advance of 200 leaves 800, one of 1200 leaves 0 and a negative one
    // leaves 1000. The inner max keeps the upper bound from falling below zero, since std::clamp
    // needs ordered bounds.
    return std::clamp(total - downPayment, Money(), std::max(total, Money()));
}

Money perInstallment(Money financed, int count)
{
    // With no valid count the whole sum is one installment, which also avoids dividing by zero.
    return count < 1 ? financed : financed.dividedBy(count);
}

// Splits without losing a paisa: the shares always add up to `financed`. 1000 paisas over 3 give
// 334, 333 and 333; -1000 give -334, -333 and -333. A count below 1 gives an empty list.
QList<Money> shares(Money financed, int count)
{
    QList<Money> out;
    if (count < 1)
        return out;
    const qint64 paisas = financed.paisas();
    const qint64 each = paisas / count;
    // The remainder has the amount's sign; its paisas go one each to the first items.
    const qint64 rest = paisas % count;
    const qint64 step = rest < 0 ? -1 : 1;
    const qint64 extra = rest < 0 ? -rest : rest;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(Money::fromPaisas(each + (i < extra ? step : 0)));
    return out;
}

QList<InstallmentScheduleItem> build(const QDateTime& start, const QString& frequency, Money financed, int count)
{
    QList<InstallmentScheduleItem> items;
    // The number of shares sets the number of items, so a count below 1 gives an empty schedule.
    const QList<Money> amounts = shares(financed, count);
    items.reserve(amounts.size());
    for (int i = 0; i < amounts.size(); ++i) {
        InstallmentScheduleItem item;
        item.installmentNumber = i + 1;
        item.dueDate = dueDate(start, frequency, i + 1);
        item.amount = amounts[i];
        items.append(item);
    }
    return items;
}

namespace {

// The one walk over the open items that both a payment and the ledger rebuild make. A method or
// receipt number that is none leaves the item's own; notes that are none keep the item's.
Money settleOpenItems(QList<InstallmentScheduleItem>& schedule, Money amount, const QDateTime& paidOn, const std::optional<QString>& method,
             const std::optional<QString>& receiptNumber, const std::optional<QString>& notes)
{
    // Fills items in list order and returns what no item could take. With two open items of 500, a
    // payment of 700 closes the first and leaves 200 on the second; a payment of 1200 closes both
    // and returns 200.
    Money left = amount;
    for (InstallmentScheduleItem& item : schedule) {
        // Tested before an item is touched, so one the money does not reach keeps its date, method
        // and notes.
        if (!left.isPositive())
            break;
        if (item.isPaid)
            continue;
        const Money open = item.openAmount();
        if (left >= open) {
            item.isPaid = true;
            // Set to the full amount rather than added to, as earlier part payments are already in
            // paidAmount.
            item.paidAmount = item.amount;
            left -= open;
        } else {
            item.paidAmount += left;
            left = Money();
        }
        // A part payment is dated as well, so a paid date alone does not mean that the item is
        // paid.
        item.paidDate = paidOn;
        if (method)
            item.paymentMethod = method;
        if (receiptNumber)
            item.receiptNumber = receiptNumber;
        if (notes)
            item.notes = notes;
    }
    return left;
}

int countPaidItems(const QList<InstallmentScheduleItem>& schedule)
{
    return int(std::count_if(schedule.begin(), schedule.end(), [](const InstallmentScheduleItem& i) { return i.isPaid; }));
}

// The plan's paid count, completion and next due date from its (new) schedule and paid amount.
// A plan not complete keeps its status unless `activeWhenOpen` asks for "active".
void applyPlanProgress(InstallmentModel& plan, bool activeWhenOpen)
{
    // Reads the plan's own schedule and paid amount, so both must be set before this is called.
    plan.paidCount = countPaidItems(plan.schedule);
    // An empty schedule has zero of zero items paid; without the first test such a plan would
    // count as complete.
    const bool everyItemPaid = !plan.schedule.isEmpty() && plan.paidCount == plan.schedule.size();
    if (plan.remainingAmount().isZero() || everyItemPaid) {
        plan.status = InstallmentModel::kCompleted;
        plan.nextDueDate.reset();
        return;
    }
    if (activeWhenOpen)
        plan.status = InstallmentModel::kActive;
    const auto firstOpen =
        std::find_if(plan.schedule.begin(), plan.schedule.end(), [](const InstallmentScheduleItem& i) { return !i.isPaid; });
    // With no open item to go by, as in an empty schedule, the earlier next due date stays.
    if (firstOpen != plan.schedule.end())
        plan.nextDueDate = firstOpen->dueDate;
}

} // namespace

// Takes the schedule by value and changes only that copy. `left` is the part of the amount beyond
// all open items.
PaymentSpread spread(QList<InstallmentScheduleItem> schedule, Money amount, const QDateTime& paidOn, const QString& method,
                     const QString& receiptNumber, const std::optional<QString>& notes)
{
    const Money left = settleOpenItems(schedule, amount, paidOn, method, receiptNumber, notes);
    return {std::move(schedule), left};
}

Money openAmountOfNext(const QList<InstallmentScheduleItem>& schedule, int installments)
{
    Money sum;
    for (const InstallmentScheduleItem& item : schedule) {
        if (installments < 1)
            break;
        // Paid items do not use up the count. With a paid item, one with 300 open and one with 500
        // open, asking for 2 gives 800.
        if (item.isPaid)
            continue;
        sum += item.openAmount();
        --installments;
    }
    return sum;
}

InstallmentModel withProgress(InstallmentModel plan, QList<InstallmentScheduleItem> schedule, Money received)
{
    // Schedule and paid amount go in before the progress step, which reads both. `received` is
    // added to the earlier sum and is not checked against what the schedule shows.
    plan.schedule = std::move(schedule);
    plan.paidAmount += received;
    applyPlanProgress(plan, true);
    return plan;
}

// Picks one copy as a whole and fills its gaps from the other; amounts are never added together.
// The larger paid amount decides, then the higher paid count, then the longer schedule, and on a
// full tie `existing` stays.
InstallmentModel mergeTwo(const InstallmentModel& existing, const InstallmentModel& incoming)
{
    bool incomingWins = false;
    if (incoming.paidAmount != existing.paidAmount)
        incomingWins = incoming.paidAmount > existing.paidAmount;
    else if (incoming.paidCount != existing.paidCount)
        incomingWins = incoming.paidCount > existing.paidCount;
    else
        incomingWins = incoming.schedule.size() > existing.schedule.size();
    InstallmentModel out = incomingWins ? incoming : existing;
    const InstallmentModel& other = incomingWins ? existing : incoming;
    // An empty name counts as missing here, while the phone, item and guarantor fields are filled
    // only when they hold no value.
    if (!out.customerName || out.customerName->isEmpty())
        out.customerName = other.customerName;
    if (!out.customerPhone)
        out.customerPhone = other.customerPhone;
    if (!out.itemName)
        out.itemName = other.itemName;
    if (!out.guarantorName)
        out.guarantorName = other.guarantorName;
    if (!out.guarantorPhone)
        out.guarantorPhone = other.guarantorPhone;
    if (out.frequency.isEmpty())
        out.frequency = other.frequency;
    if (out.schedule.isEmpty())
        out.schedule = other.schedule;
    return out;
}

InstallmentModel reconciledFromLedger(const InstallmentModel& plan, const QList<LedgerReceipt>& entries)
{
    const bool showsProgress = plan.paidAmount.isPositive() || plan.paidCount > 0 ||
                               std::any_of(plan.schedule.begin(), plan.schedule.end(),
                                           [](const InstallmentScheduleItem& i) { return i.isPaid || i.paidAmount.isPositive(); });
    // A plan that already shows any payment is returned as it is, so receipts are never counted on
    // top of recorded money.
    if (showsProgress)
        return plan;

    static const QString kPaymentReceived = QStringLiteral("payment_received");
    static const QString kMarker = QStringLiteral("installment received for");
    // Ledger entries made a little before the plan (a clock a minute off) still count.
    const QDateTime earliest = plan.createdAt.addSecs(-120);
    const QString item = plan.itemName ? plan.itemName->trimmed().toLower() : QString();
    QList<LedgerReceipt> kept;
    for (LedgerReceipt entry : entries) {
        // An undated entry takes the plan's creation time and so passes the date test below.
        if (!entry.date.isValid())
            entry.date = plan.createdAt;
        if (entry.subType != kPaymentReceived)
            continue;
        // Rejects only when both sides name a customer and they differ; an entry or plan without
        // an id is judged by its notes.
        if (plan.customerId && !plan.customerId->isEmpty() && entry.customerId && !entry.customerId->isEmpty() &&
            *plan.customerId != *entry.customerId)
            continue;
        // The notes are compared in lower case, like the item name. For a plan without an item
        // name the marker alone is enough.
        const QString notes = entry.notes.toLower();
        if (!notes.contains(kMarker) || (!item.isEmpty() && !notes.contains(item)))
            continue;
        if (entry.date < earliest)
            continue;
        kept.append(entry);
    }
    if (kept.isEmpty())
        return plan;
    // Receipts must be settled oldest first, so that the earliest installments get the earliest
    // dates. The stable sort keeps the given order for equal dates.
    std::stable_sort(kept.begin(), kept.end(), [](const LedgerReceipt& a, const LedgerReceipt& b) { return a.date < b.date; });

    static const QRegularExpression kReceipt(QStringLiteral("\\((REC-[A-Za-z0-9-]+)\\)"));
    InstallmentModel out = plan;
    out.schedule = plan.effectiveSchedule();
    Money total;
    for (const LedgerReceipt& entry : kept) {
        total += entry.amount;
        // Matched against the original notes, as the pattern wants a capital REC: "(REC-12A)"
        // gives "REC-12A". Without a match the item keeps its receipt number.
        const QRegularExpressionMatch m = kReceipt.match(entry.notes);
        const std::optional<QString> receipt = m.hasMatch() ? std::optional<QString>(m.captured(1)) : std::nullopt;
        settleOpenItems(out.schedule, entry.amount, entry.date, std::nullopt, receipt, entry.notes);
    }
    // Every kept entry counts, an excess beyond the schedule included.
    out.paidAmount = total;
    // Passing false leaves the status alone unless the receipts complete the plan.
    applyPlanProgress(out, false);
    return out;
}

} // namespace tv::installment_schedule
