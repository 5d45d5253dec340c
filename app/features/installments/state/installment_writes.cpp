// The store's writes: a new plan, a payment and marking a plan completed. Each is one local
// transaction with its queued changes: the plan's row, its payment record and the customer's
// ledger entries are stored together or not at all. The delete and the restore are in
// installment_write_bin.cpp.
#include "features/installments/state/installment_notifier.h"
#include "features/installments/state/installment_notifier_private.h"
#include "features/installments/state/installment_write_steps.h"

#include "core/app_context.h"
#include "core/offline/alongside_refused.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/utils/amount_text.h"
#include "core/utils/clock.h"
#include "core/utils/text_values.h"
#include "features/customers/state/customer_notifier.h"
#include "features/installments/services/installment_schedule.h"
#include "features/ledger/state/transaction_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

namespace tv {

namespace steps = installment_write_steps;

namespace {

// A receipt number the business already holds is drawn again this many times.
constexpr int kReceiptTries = 3;

std::optional<QString> storedCustomer(const std::optional<QString>& id)
{
    const std::optional<QString> kept = trimmedOrNone(id);
    // An id that is not a valid UUID counts as no customer, so the plan or payment is stored
    // without ledger entries instead of failing.
    return kept && BusinessService::isValidUuid(*kept) ? kept : std::nullopt;
}

QString wholeUnits(Money amount)
{
    // For note texts only, where the fraction is dropped by rounding: 1666.67 reads "1667". The
    // stored amounts keep their full value.
    return QString::number(qRound64(amount.toDouble()));
}

} // namespace

// Joins the table's row with the copy the list shows, so a write starts from the newest progress
// known here. None means the plan must not be written: it was not listed, has no row, or its row
// waits for its delete.
std::optional<InstallmentModel> InstallmentNotifier::currentCopy(const QString& id, const std::optional<InstallmentModel>& listed) const
{
    if (!listed)
        return std::nullopt;
    // One row by its key, with no wait before the write's transaction.
    const QList<QVariantMap> rows = context().service<OfflineDatabase>().connection().query(
        "SELECT * FROM installments WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {id}, {QStringLiteral("reminder_enabled")});
    if (rows.isEmpty())
        return std::nullopt;
    // A row that exists but cannot be read falls back to the listed copy, so the write can still
    // go on.
    const std::optional<InstallmentModel> stored = readRow(rows.first(), nullptr);
    return stored ? installment_schedule::mergeTwo(*stored, *listed) : listed;
}

// Checks the draft, fills the plan once, then tries to store it with its advance record and ledger
// entries. What has to differ between tries, the ids and the receipt number, is made inside
// `make`.
QCoro::Task<bool> InstallmentNotifier::createInstallment(InstallmentDraft draft)
{
    if (!draft.totalAmount.isPositive()) {
        setOutcome(StoreOutcome::refused(kTotalRequired));
        co_return false;
    }
    // Checked before the count reaches the amount per installment and the schedule, which are both
    // worked out from it.
    if (draft.installmentCount < 1) {
        setOutcome(StoreOutcome::refused(kCountRequired));
        co_return false;
    }
    // Zero is allowed and means no advance: no payment record and no down payment entry are made
    // further down.
    if (draft.downPayment.isNegative()) {
        setOutcome(StoreOutcome::refused(kDownPaymentNegative));
        co_return false;
    }
    AppContext& c = context();
    const std::optional<QString> customerId = storedCustomer(draft.customerId);
    std::optional<QString> customerName = trimmedOrNone(draft.customerName);
    std::optional<QString> customerPhone = trimmedOrNone(draft.customerPhone);
    // The customer list fills gaps only: a name or phone given in the draft wins. If the customer
    // is not in the list, the missing values stay unset.
    if (customerId && (!customerName || !customerPhone)) {
        for (const CustomerModel& m : customersProvider(c.scope()).state().listOrEmpty()) {
            if (m.id != customerId)
                continue;
            if (!customerName && !m.name.trimmed().isEmpty())
                customerName = m.name.trimmed();
            if (!customerPhone && !m.phoneNumber.trimmed().isEmpty())
                customerPhone = m.phoneNumber.trimmed();
            break;
        }
    }
    // The plan and its booking are one: a device that may not add ledger entries stores neither.
    if (customerId && !record_store_steps::allowed(c, StoreRight::add)) {
        setOutcome(StoreOutcome::refused(kAddRefused));
        co_return false;
    }

    // Read once, so the creation time, the default start date and the day in the advance's receipt
    // number agree even when the work runs past midnight.
    const QDateTime now = Clock::instance().now();
    InstallmentModel plan;
    plan.customerId = customerId;
    plan.customerName = customerName;
    plan.customerPhone = customerPhone;
    const QString item = draft.itemName.trimmed();
    // From here on the item name has a value, which `make` relies on when it dereferences it.
    plan.itemName = item.isEmpty() ? InstallmentModel::kDefaultItem : item;
    plan.totalAmount = draft.totalAmount;
    plan.downPayment = draft.downPayment;
    // The order counts: the amount per installment and the schedule below are both computed from
    // the financed amount, and the schedule also from the start date and frequency set in between.
    plan.financedAmount = installment_schedule::financedAmount(draft.totalAmount, draft.downPayment);
    plan.installmentCount = draft.installmentCount;
    plan.amountPerInstallment = installment_schedule::perInstallment(plan.financedAmount, draft.installmentCount);
    plan.startDate = draft.startDate.isValid() ? draft.startDate : now;
    plan.frequency = draft.frequency.trimmed().isEmpty() ? InstallmentModel::kMonthly : draft.frequency.trimmed();
    plan.schedule = installment_schedule::build(plan.startDate, plan.frequency, plan.financedAmount, plan.installmentCount);
    // A date given in the draft wins over the first scheduled one; with neither, the next due date
    // stays unset.
    if (draft.firstDueDate.isValid())
        plan.nextDueDate = draft.firstDueDate;
    else if (!plan.schedule.isEmpty())
        plan.nextDueDate = plan.schedule.first().dueDate;
    plan.guarantorName = trimmedOrNone(draft.guarantorName);
    plan.guarantorPhone = trimmedOrNone(draft.guarantorPhone);
    plan.reminderEnabled = draft.reminderEnabled;
    plan.notes = trimmedOrNone(draft.notes);
    plan.status = InstallmentModel::kActive;
    plan.createdAt = now;

    // Null stands for a plan without a stored customer. The plan and its advance record are then
    // stored without ledger entries.
    TransactionNotifier* ledger = customerId ? &transactionsProvider(c.scope()) : nullptr;
    for (int attempt = 0; attempt < kReceiptTries; ++attempt) {
        // Both are shared with the callbacks and made anew for each try, so a flag or record left
        // by a failed try cannot be mistaken for the current one.
        auto taken = std::make_shared<bool>(false);
        auto advance = std::make_shared<std::optional<InstallmentPaymentRecord>>();
        MakeRow make = [&c, plan, ledger, taken, advance, now](QString business) -> QCoro::Task<NewRow> {
            // A fresh copy for each try: the captured plan stays without id and business, and the
            // new ids drawn here give the next try another receipt number.
            InstallmentModel p = plan;
            p.id = newUuid();
            p.businessId = business;
            // The row is taken at this point, so the id and business must be set above it; a later
            // change to `p` would not reach the stored row.
            NewRow made{p.id, steps::planRow(p)};
            const QString itemName = *p.itemName;
            if (p.downPayment.isPositive()) {
                InstallmentPaymentRecord r;
                r.id = newUuid();
                r.businessId = business;
                r.installmentId = p.id;
                r.amountPaid = p.downPayment;
                r.paymentMethod = QStringLiteral("cash");
                // The number is built from the record's own id, so the id has to be drawn first.
                r.receiptNumber = steps::receiptNumber(InstallmentPaymentRecord::kAdvancePrefix, r.id, now);
                r.notes = QStringLiteral("Advance / Down payment for ") + itemName;
                r.createdAt = now;
                made.alongside.append(steps::recordWrites(c, r, taken));
                *advance = r;
            }
            if (ledger) {
                // A sale on credit: the customer owes the whole price and no cash moved.
                TransactionNotifier::NewEntry sale{.amount = p.totalAmount,
                                                   .customerId = p.customerId,
                                                   .notes = QStringLiteral("Installment plan (") + itemName + QStringLiteral(") \u2014 ") +
                                                            QString::number(p.installmentCount) + QStringLiteral(" payments of ") +
                                                            wholeUnits(p.amountPerInstallment),
                                                   .subType = TransactionSubType::creditEntry,
                                                   .skipCashMirror = true};
                made.alongside.append(ledger->mirroredEntryWrites(sale, business));
                // Booked as a second entry, not taken off the sale. With a total of 30000 and 5000
                // down, the ledger gets a credit entry of 30000 and a payment of 5000, which
                // leaves 25000 owed.
                if (p.downPayment.isPositive()) {
                    TransactionNotifier::NewEntry down{.amount = p.downPayment,
                                                       .customerId = p.customerId,
                                                       .notes = QStringLiteral("Down payment for ") + itemName,
                                                       .subType = TransactionSubType::paymentReceived,
                                                       .paymentMethod = LedgerPaymentMethod::cash};
                    made.alongside.append(ledger->mirroredEntryWrites(down, business));
                }
            }
            co_return made;
        };
        AfterStored after = [this, &c, advance](QString business, InstallmentModel stored) -> QCoro::Task<> {
            // The list is read when this runs, after the store, and not when the callback is made.
            // Without a down payment `*advance` is empty, so the payment copies are left alone.
            steps::followInBackground(c, std::move(business), state().listOrEmpty(), std::move(stored), *advance);
            co_return;
        };
        QCoro::Task<bool> adding = addRecord(std::move(make), std::move(after));
        if (co_await adding)
            co_return true;
        // Only a held receipt number is worth another try, as a new id changes it. Any other
        // failure would meet the same plan again, so it ends here.
        if (!*taken)
            co_return false;
    }
    // Reached when each of the tries drew a number the business already held.
    co_return false;
}

// Checks the payment twice: here against the listed plan, to refuse early, and again in `edit`
// against the plan as stored, which is the check that decides. The plan's new progress, the
// payment record and the ledger entry then go into one edit.
QCoro::Task<bool> InstallmentNotifier::recordPayment(InstallmentPaymentDraft payment)
{
    const std::optional<InstallmentModel> held = record(payment.planId);
    if (!held) {
        setOutcome(StoreOutcome::refused(kPlanGone));
        co_return false;
    }
    if (!payment.amount.isPositive()) {
        setOutcome(StoreOutcome::refused(kAmountRequired));
        co_return false;
    }
    AppContext& c = context();
    // What the unpaid items still hold is what a payment can settle; more would sit in none.
    const auto openOf = [](const InstallmentModel& plan) {
        // Paid items are skipped and part-paid ones count with what is left. With one item paid
        // and two open at 1000 and 400 the limit is 1400: a payment of exactly 1400 passes, a
        // larger one is refused.
        Money open;
        for (const InstallmentScheduleItem& item : plan.effectiveSchedule())
            if (!item.isPaid)
                open += item.openAmount();
        return open;
    };
    const auto tooMuch = [&c](Money open) {
        if (!open.isPositive())
            return kFullyPaid;
        // Filled in here, so it is translated here: the screens show it as it is.
        return translate(kAboveOpen).arg(amountGroupedText(currencyProvider(c.scope()).state().symbol(), open));
    };
    if (const Money open = openOf(*held); payment.amount > open) {
        setOutcome(StoreOutcome::refused(tooMuch(open)));
        co_return false;
    }
    // The right is asked for only when the payment will also be booked to a customer; without one
    // no ledger entry is added.
    const std::optional<QString> customerId = storedCustomer(held->customerId);
    if (customerId && !record_store_steps::allowed(c, StoreRight::add)) {
        setOutcome(StoreOutcome::refused(kAddRefused));
        co_return false;
    }

    // One date serves the receipt number, the record, the schedule and the ledger entry, so a
    // payment entered for an earlier day carries that day throughout.
    const QDateTime paidOn = payment.paymentDate.isValid() ? payment.paymentDate : Clock::instance().now();
    const std::optional<QString> notes = trimmedOrNone(payment.notes);
    // Blank means cash. The trimmed, lower-case form goes to the record and the schedule as well
    // as the ledger, so they name the method alike.
    const QString method = payment.paymentMethod.trimmed().isEmpty() ? QStringLiteral("cash") : payment.paymentMethod.trimmed().toLower();
    TransactionNotifier* ledger = &transactionsProvider(c.scope());
    for (int attempt = 0; attempt < kReceiptTries; ++attempt) {
        // An edit can fail in two ways this method handles itself: `taken` asks for another try,
        // while a filled `refusal` ends the payment with its text.
        auto taken = std::make_shared<bool>(false);
        // Why the edit was given up once the current plan was looked at again.
        auto refusal = std::make_shared<QString>();
        // Carries the record from `edit` to `after`, which needs it for the device copy and the
        // mirror.
        auto recorded = std::make_shared<std::optional<InstallmentPaymentRecord>>();
        MakeEdit edit = [this, &c, ledger, payment, paidOn, notes, method, taken, refusal, recorded, openOf,
                         tooMuch](QString business, std::optional<InstallmentModel> shown) -> QCoro::Task<Changed> {
            // The plan as it is now: another payment may have been stored or pulled meanwhile.
            const std::optional<InstallmentModel> listed = currentCopy(payment.planId, shown);
            if (!listed) {
                *refusal = kPlanGone;
                // The throw stops the edit before anything is stored; the text was put in
                // `refusal` first because the caller gets just a false from the edit.
                throw AlongsideRefused(kPlanGone);
            }
            // Say the list showed 1000 open and another payment of 600 has since been stored. A
            // payment of 500 passed the first check, but 400 is open now, so it is refused with
            // the 400 in the message.
            if (const Money open = openOf(*listed); payment.amount > open) {
                *refusal = tooMuch(open);
                throw AlongsideRefused(*refusal);
            }
            InstallmentPaymentRecord r;
            r.id = newUuid();
            r.businessId = business;
            r.installmentId = listed->id;
            r.amountPaid = payment.amount;
            r.paymentMethod = method;
            r.receiptNumber = steps::receiptNumber(InstallmentPaymentRecord::kReceiptPrefix, r.id, paidOn);
            r.notes = notes;
            r.createdAt = paidOn;
            // Works on the current copy, so progress stored since the list was read is built upon
            // and not overwritten. The receipt number must already be set, as it goes into the
            // spread too.
            const installment_schedule::PaymentSpread spread =
                installment_schedule::spread(listed->effectiveSchedule(), payment.amount, paidOn, method, r.receiptNumber, notes);
            const InstallmentModel paid = installment_schedule::withProgress(*listed, spread.schedule, payment.amount);
            QVariantMap columns = steps::planRow(paid);
            // The id says which row is edited and is not itself a change, so it leaves the
            // columns.
            columns.remove(QStringLiteral("id"));
            Changed changed{std::move(columns)};
            changed.alongside.append(steps::recordWrites(c, r, taken));
            // Taken from the current copy, not from `held`, so the entry goes to the customer the
            // plan names now. Without a valid one, just the plan and the payment record are
            // written.
            if (const std::optional<QString> customer = storedCustomer(listed->customerId)) {
                const QString received = QStringLiteral("Installment received for ") + steps::itemWords(*listed) + QStringLiteral(" (") +
                                         r.receiptNumber + QLatin1Char(')');
                // The payer's own notes, when given, replace the standard text in the ledger
                // entry, and the receipt number is then not in its notes.
                TransactionNotifier::NewEntry entry{.amount = payment.amount,
                                                    .customerId = customer,
                                                    .notes = notes.value_or(received),
                                                    .subType = TransactionSubType::paymentReceived,
                                                    .paymentMethod = steps::ledgerMethodOf(method),
                                                    .date = paidOn};
                // The cash book's copy keeps saying what it is, so the sales figures leave it out.
                if (notes)
                    entry.cashDescription = received + QStringLiteral(": ") + *notes;
                changed.alongside.append(ledger->mirroredEntryWrites(entry, business));
            }
            *recorded = r;
            co_return changed;
        };
        AfterStored after = [this, &c, recorded](QString business, InstallmentModel stored) -> QCoro::Task<> {
            steps::followInBackground(c, std::move(business), state().listOrEmpty(), std::move(stored), *recorded);
            co_return;
        };
        QCoro::Task<bool> editing = editRecord(payment.planId, std::move(edit), std::move(after));
        if (co_await editing)
            co_return true;
        // Looked at before `taken`: a refusal is final, and its exact reason becomes the outcome
        // after the edit has ended.
        if (!refusal->isEmpty()) {
            setOutcome(StoreOutcome::refused(*refusal));
            co_return false;
        }
        // As with a new plan, another round is for a held receipt number only. It runs `edit`
        // again, so the current plan is read and the open amount checked anew.
        if (!*taken)
            co_return false;
    }
    co_return false;
}

// Takes no status because it sets a single one, completed. The schedule and paid amounts stay as
// they are, and the open amount is not looked at. There is no loop of tries, as no receipt number
// is drawn.
QCoro::Task<bool> InstallmentNotifier::updateStatus(QString planId)
{
    if (!record(planId)) {
        setOutcome(StoreOutcome::refused(kPlanGone));
        co_return false;
    }
    auto refusal = std::make_shared<QString>();
    // The whole row goes out with the status, so the backend's copy keeps the paid progress.
    MakeChanges changes = [this, refusal, planId](QString, std::optional<InstallmentModel> shown) -> QCoro::Task<QVariantMap> {
        // Starting from the merged copy matters because the full row is written: an outdated
        // listed copy would put old progress back over a newer payment.
        const std::optional<InstallmentModel> listed = currentCopy(planId, shown);
        if (!listed) {
            *refusal = kPlanGone;
            throw AlongsideRefused(kPlanGone);
        }
        InstallmentModel done = *listed;
        done.status = InstallmentModel::kCompleted;
        QVariantMap columns = installment_write_steps::planRow(done);
        columns.remove(QStringLiteral("id"));
        co_return columns;
    };
    AppContext& c = context();
    AfterStored after = [this, &c](QString business, InstallmentModel stored) -> QCoro::Task<> {
        // No payment is passed, so the plans are refreshed and the payment copies are not.
        steps::followInBackground(c, std::move(business), state().listOrEmpty(), std::move(stored), std::nullopt);
        co_return;
    };
    // `planId` may be moved away here because `changes` captured its own copy earlier.
    QCoro::Task<bool> editing = editRecord(std::move(planId), std::move(changes), std::move(after));
    if (co_await editing)
        co_return true;
    // Replaces the outcome only when the plan turned out to be gone; after any other failure this
    // method sets none.
    if (!refusal->isEmpty())
        setOutcome(StoreOutcome::refused(*refusal));
    co_return false;
}

} // namespace tv
