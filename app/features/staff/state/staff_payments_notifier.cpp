/*
 * Publishes the payment list held by its record store and runs adding, deleting and restoring on
 * top of it. Each action checks its input, gives the store whatever must be written beside the
 * payment (a ledger entry or a bin copy), awaits it and then copies the store's last error into
 * its own. Look-ups by member and month go through an index built from the published list when
 * first needed. The functions at the end create the notifier for a scope with its first load
 * started, and tie the recycle bin's kind to restorePayment.
 */
#include "staff_payments_notifier.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/providers/record_store_steps.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/start_only.h"
#include "core/utils/text_values.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/recycle_bin/models/recycle_bin_label.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/staff/state/staff_notifier.h"
#include "features/staff/state/staff_payment_records.h"

#include <QtCore/QPointer>

namespace tv {

namespace {

const QString kDeduction = QStringLiteral("deduction");

// originalData holds the whole payment as JSON, which restorePayment later reads with fromJson, so
// toJson and fromJson must stay able to read each other. A title ends like ": Ali (2025-03)",
// after the type's label.
RecycleBinNotifier::NewItem binItemOf(const StaffPaymentModel& p)
{
    return {.entityType = StaffPaymentsNotifier::kBinKind,
            .moduleCategory = QStringLiteral("staff"),
            .title = p.typeLabel() + QStringLiteral(": ") + p.staffName + QStringLiteral(" (") + p.monthKey + u')',
            .amountOrDetails = recycleBinAmount(p.amount),
            .originalData = p.toJson()};
}

} // namespace

// The connection is made before joinAppReset so that no change the store reports from then on is
// missed.
StaffPaymentsNotifier::StaffPaymentsNotifier(AppContext& context, QObject* parent)
    : StateNotifier<StaffPaymentsState>(StaffPaymentsState{}, parent), m_context(context), m_records(new StaffPaymentRecords(context, this))
{
    // The store's list is what this publishes, each time it changes: a write, a load, a pull of
    // rows from another counter, a business switch.
    connect(m_records, &Notifier::changed, this, [this] {
        const ListState<StaffPaymentModel>& records = m_records->state();
        // The loaded flag goes out with the list so that a business without payments can be told
        // from a list not read yet; both show as an empty list.
        setState(StaffPaymentsState{records.listOrEmpty(), records.loaded()});
    });
    m_records->joinAppReset();
}

StaffPaymentsNotifier::~StaffPaymentsNotifier() = default;

QCoro::Task<> StaffPaymentsNotifier::loadPayments(bool pullCloud)
{
    // Every load merges the backend's rows in whenever it can reach the backend: there is no
    // pull to ask for apart.
    Q_UNUSED(pullCloud);
    // After dispose nothing listens to the store any more, so a load could not reach the published
    // state.
    if (m_disposed)
        co_return;
    QCoro::Task<> loading = m_records->load();
    co_await loading;
}

// The type is upper-cased here whatever its case in the payment. With empty notes the colon and
// space remain: "ADVANCE - Ali: ".
QString StaffPaymentsNotifier::expenseNotesOf(const QString& type, const QString& staffName, const QString& notes)
{
    return type.toUpper() + QStringLiteral(" - ") + staffName + QStringLiteral(": ") + notes;
}

// Checks the draft, then gives the store a function that builds the row and its ledger writes once
// the business is known. Both refusals come before the store is touched, so they leave only
// lastError behind.
QCoro::Task<bool> StaffPaymentsNotifier::addPayment(StaffPaymentDraft draft)
{
    // Zero and negative amounts are refused for every type. A deduction is stored as a positive
    // amount too: its type, not its sign, sets it apart.
    if (!draft.amount.isPositive()) {
        m_lastError = kAmountNotAboveZero;
        co_return false;
    }
    if (draft.staff.id.trimmed().isEmpty()) {
        m_lastError = kNoStaff;
        co_return false;
    }
    // Becomes null if the notifier is destroyed during the await below, which is how the code
    // after it knows whether m_lastError may still be written.
    const QPointer<StaffPaymentsNotifier> self(this);
    // A deduction moves no money: it is never an expense.
    const bool posted = draft.expenseNotes.has_value() && draft.type.toLower() != kDeduction;
    // The draft is captured by value because the store calls this later. A coroutine lambda keeps
    // its captures in the function object, not in the coroutine's frame, so that object has to
    // live until the task ends.
    StaffPaymentRecords::MakePayment make = [this, draft, posted](QString business) -> QCoro::Task<StaffPaymentRecords::NewRow> {
        StaffPaymentModel p;
        p.id = newUuid();
        p.businessId = business;
        p.staffId = draft.staff.id;
        p.staffName = draft.staff.name;
        // Stored in lower case whatever the draft used: "Salary" becomes "salary".
        p.type = draft.type.toLower();
        p.amount = draft.amount;
        p.monthKey = draft.monthKey;
        p.paymentMethod = draft.paymentMethod;
        p.notes = draft.notes;
        p.createdAt = Clock::instance().now();
        // A draft without a valid date counts as paid now, so the list's sort column and the
        // ledger entry below both get a real date.
        p.paymentDate = draft.paymentDate.isValid() ? draft.paymentDate : p.createdAt;
        StaffPaymentRecords::NewRow made{p.id, StaffPaymentRecords::rowOf(p)};
        if (posted) {
            const QString given = draft.expenseNotes->trimmed();
            // Blank notes are replaced by built ones: "salary", "Ali" and "March" give "SALARY -
            // Ali: March". The method is matched in lower case, and text the ledger does not know
            // counts as cash; the payment's own row keeps the draft's spelling.
            TransactionNotifier::NewEntry entry{.amount = p.amount,
                                                .notes = given.isEmpty() ? expenseNotesOf(p.type, p.staffName, p.notes) : given,
                                                .type = TransactionType::expense,
                                                .paymentMethod = ledgerPaymentMethodFromText(p.paymentMethod.toLower()).value_or(LedgerPaymentMethod::cash),
                                                .date = p.paymentDate};
            // The entry, its cash-book copy when paid in cash and their queued changes go in the
            // payment's own transaction: neither is ever stored without the other.
            made.alongside = transactionsProvider(m_context.scope()).mirroredEntryWrites(entry, business);
        }
        co_return made;
    };
    QCoro::Task<bool> adding = m_records->add(std::move(make));
    const bool stored = co_await adding;
    if (!self)
        co_return stored;
    // Also clears a message left by an earlier action when the store reports no error.
    m_lastError = m_records->lastError().value_or(QString());
    co_return stored;
}

// Deletes a payment found in the store's list; its copy is taken now, since the recycle bin needs
// the content after the row is gone.
QCoro::Task<bool> StaffPaymentsNotifier::deletePayment(QString paymentId)
{
    if (paymentId.isEmpty()) {
        m_lastError = kNotListed;
        co_return false;
    }
    const std::optional<StaffPaymentModel> listed = m_records->record(paymentId);
    if (!listed) {
        m_lastError = kNotListed;
        co_return false;
    }
    const QPointer<StaffPaymentsNotifier> self(this);
    ProviderScope* scope = &m_context.scope();
    // Captures the scope and a copy of the payment, not this, so building the bin copy does not
    // depend on the notifier. The store's own copy of the record, the second argument, is not
    // used.
    StaffPaymentRecords::RemovedAlongside alongside = [scope, payment = *listed](QString business, std::optional<StaffPaymentModel>) {
        RecycleBinNotifier::NewItem item = binItemOf(payment);
        // A payment the backend never knew comes back under its own id: no counter can hold it.
        const QVariant status = scope->context().service<OfflineDatabase>().connection().scalar("SELECT _sync_status FROM staff_payments WHERE id = ?",
                                                                                                {payment.id});
        // The mark travels inside the bin copy and comes back in restorePayment as putBack's
        // neverSent. It has to be read before the delete is written, while the row still shows its
        // pending_create status.
        if (status.toString() == QLatin1String("pending_create"))
            item.originalData.insert(StaffNotifier::kNeverSent, true);
        return recycleBinProvider(*scope).itemWrites(std::move(item), business);
    };
    QCoro::Task<bool> removing = m_records->remove(paymentId, std::move(alongside));
    const bool removed = co_await removing;
    if (!self)
        co_return removed;
    m_lastError = m_records->lastError().value_or(QString());
    co_return removed;
}

// Parses the bin copy, checks that it belongs to the active business, then leaves the choice of id
// and of write to putBack.
QCoro::Task<bool> StaffPaymentsNotifier::restorePayment(QJsonObject data)
{
    QString error;
    std::optional<StaffPaymentModel> payment = StaffPaymentModel::fromJson(data, &error);
    // Applies addPayment's rule on amounts, and needs an id because putBack works out the way back
    // from it.
    if (!payment || payment->id.isEmpty() || !payment->amount.isPositive()) {
        m_lastError = kUnreadableCopy;
        co_return false;
    }
    const QPointer<StaffPaymentsNotifier> self(this);
    QCoro::Task<QString> asking = record_store_steps::business(m_context);
    const QString business = co_await asking;
    if (!self)
        co_return false;
    // A copy of another business is put back into its own business only from there.
    if (!payment->businessId.isEmpty() && payment->businessId != business) {
        m_lastError = kUnreadableCopy;
        co_return false;
    }
    // Changes something only for a copy that names no business: it joins the active one. Any other
    // copy has just been found equal.
    payment->businessId = business;
    // A copy without the mark reads as false, so it is treated as a payment the backend may know.
    QCoro::Task<bool> putting = m_records->putBack(*payment, data.value(StaffNotifier::kNeverSent).toBool());
    const bool stored = co_await putting;
    if (!self)
        co_return stored;
    m_lastError = m_records->lastError().value_or(QString());
    co_return stored;
}

// Answers from an index of positions, rebuilt only when the published list has changed since the
// last call. An unknown member or month gives an empty list.
QList<StaffPaymentModel> StaffPaymentsNotifier::paymentsOf(const QString& staffId, const std::optional<QString>& monthKey) const
{
    const QList<StaffPaymentModel>& list = state().payments;
    // m_indexed shares the published list's data, so as long as it is held that memory cannot be
    // reused by another list, and a change to the published one makes it detach. Sharing plus
    // equal size therefore means the positions still fit.
    if (!m_index || !m_indexed.isSharedWith(list) || m_indexed.size() != list.size()) {
        // One walk of the list per published change, keeping places only; every card and row
        // then looks its own up.
        m_index.emplace();
        m_indexed = list;
        // Example: Ali 2025-03, Sara 2025-03, Ali 2025-02 gives Ali the places 0 and 2 in all, and
        // 2 alone under 2025-02. Walking upwards keeps each list of places in published order.
        for (qsizetype i = 0; i < list.size(); ++i) {
            StaffPayments& of = (*m_index)[list.at(i).staffId];
            of.all.append(i);
            of.byMonth[list.at(i).monthKey].append(i);
        }
    }
    const auto found = m_index->constFind(staffId);
    if (found == m_index->cend())
        return {};
    const QList<qsizetype>* places = &found->all;
    // No month means all months, while an empty string is looked up as a month key like any other.
    if (monthKey) {
        const auto month = found->byMonth.constFind(*monthKey);
        if (month == found->byMonth.cend())
            return {};
        places = &*month;
    }
    QList<StaffPaymentModel> out;
    out.reserve(places->size());
    for (qsizetype i : *places)
        out.append(m_indexed.at(i));
    return out;
}

// Stops publishing and further loads. The store itself remains, as the constructor's child, until
// this object is destroyed.
void StaffPaymentsNotifier::dispose()
{
    m_disposed = true;
    m_records->disconnect(this);
}

StaffPaymentsNotifier& staffPaymentsProvider(ProviderScope& scope)
{
    return scope.get<StaffPaymentsNotifier>(
        [&scope] {
            auto* store = new StaffPaymentsNotifier(scope.context());
            // Started without waiting: the first caller may see an empty list with loaded still
            // false, and has to follow the state's changes.
            startDetached(store->loadPayments(true));
            return store;
        },
        KeepAlive::yes);
}

StaffPaymentsNotifier& staffPaymentsProvider()
{
    return staffPaymentsProvider(AppContext::current().scope());
}

namespace {

// Turns restorePayment's yes or no into the bin's result, with lastError as the reason shown. The
// item is taken by value, so it stays alive in the coroutine during the wait.
QCoro::Task<RecycleBinRestore> restorePaymentItem(AppContext& context, RecycleBinItem item)
{
    StaffPaymentsNotifier& store = staffPaymentsProvider(context.scope());
    QCoro::Task<bool> restoring = store.restorePayment(item.originalData);
    if (co_await restoring)
        co_return RecycleBinRestore::done();
    co_return RecycleBinRestore::failed(store.lastError());
}

} // namespace

// Has to run before a deleted payment can be restored from the bin, which finds this function by
// the kind that binItemOf writes.
TV_START_ONLY void registerStaffPaymentRestorer()
{
    RecycleBinRestorers::add(StaffPaymentsNotifier::kBinKind, &restorePaymentItem);
}

} // namespace tv

#include "moc_staff_payments_notifier.cpp"
